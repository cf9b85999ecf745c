/* qt_user.h - what the Qt user of qt_user.cpp does that the Qt tests also
 * do with input of their own (the soak's input methods, menus and
 * drags). */
#ifndef TARNVELL_TESTS_QT_USER_H
#define TARNVELL_TESTS_QT_USER_H

class QWidget;
class QWindow;

/* A click-to-focus window manager activates the window clicked;
 * offscreen there is none, so the user does it, and fails the test
 * naming the window when the window system does not make it active.  A
 * disabled window is left as it is: it takes no click. */
void ActivateForInput(QWidget *top);

/* The window that keys go to: the focus window, or, when the last box
 * closed and nothing took the focus back, the program's window, which a
 * window manager would activate. */
QWindow *KeyWindow();

#endif
