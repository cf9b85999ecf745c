/* keys - the Win32 virtual key of a Qt key event.
 *
 * A table and a few ranges, nothing more: letters and digits are their
 * ASCII upper-case codes, F1..F24 are 0x70.., and Qt's KeypadModifier
 * tells the keypad apart (keypad 5 with Num Lock on is Qt::Key_5 with the
 * modifier, VK_NUMPAD5 here).  It knows nothing of windows. */
#ifndef TARNVELL_QT_KEYS_H
#define TARNVELL_QT_KEYS_H

#include "../win32.h"

class QKeyEvent;

/* The virtual key, or 0 for a key Win32 has no code for. */
UINT TqVirtualKey(const QKeyEvent *event);

#endif
