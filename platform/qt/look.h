/* look - the classic look of a Win32 program on Qt: its colours and the
 * font its DC draws text in.
 *
 * A desktop theme does not change a classic program's colours: black
 * text on a white field and window, 3D edges from a light grey face;
 * only the selection keeps the theme's colours, and a window disabled
 * while its box is open looks as before, as Win32 does not grey the
 * children of a disabled window.  The DC's font is the application font
 * with a Japanese family (IPAGothic when installed), drawn glyph after
 * glyph without shaping as GDI's TextOut draws.  It paints nothing
 * itself and knows nothing of windows. */
#ifndef TARNVELL_QT_LOOK_H
#define TARNVELL_QT_LOOK_H

#include <QFont>
#include <QPalette>

/* The classic palette, with the selection colours of theme. */
QPalette TqClassicPalette(const QPalette &theme);

/* The font every DC draws in, made at the first call. */
const QFont &TqGdiFont(void);

#endif
