/* beep - the sound of MessageBeep(MB_OK) on Linux desktops.
 *
 * The sound theme's "bell" through libcanberra, which is opened at the
 * first beep; where it cannot be loaded or cannot play, the window
 * system's bell (QApplication::beep).  Under the offscreen and minimal
 * platforms, which have nothing to hear, it plays nothing.  It does not
 * wait for the sound.  It knows nothing of windows. */
#ifndef TARNVELL_QT_BEEP_H
#define TARNVELL_QT_BEEP_H

void TqPlayBell(void);

#endif
