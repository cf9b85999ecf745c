/* icon101 - the program's own icon, group 101, as pixels in memory.
 *
 * The picture is drawn in res/icon101.txt; mkicon turns that grid into
 * icon101Argb at build time, together with tarnvell.ico (what the resource
 * compiler embeds as icon group 101 on Windows) and the PNGs for the
 * desktop.  A backend without resources makes its window icon from this
 * array: 32 x 32 pixels, row-major, top row first, each 0xAARRGGBB with
 * alpha 0x00 for a transparent pixel and 0xFF for every other.  This unit
 * holds data only; it knows nothing of windows or of any toolkit. */
#ifndef TARNVELL_ICON101_H
#define TARNVELL_ICON101_H

enum { ICON101_SIZE = 32 };

extern const unsigned int icon101Argb[ICON101_SIZE * ICON101_SIZE];

#endif
