/* win32_qt.h - what the Qt platform's entry needs of the layer.
 *
 * qt_main.cpp creates the QApplication, calls TqInitApplication and then
 * WinMain with TvProgramInstance() (kernel.h); a test binary does the same before its
 * tests.  Everything else of the layer is reached through win32.h. */
#ifndef TARNVELL_WIN32_QT_H
#define TARNVELL_WIN32_QT_H

#include "../win32.h"

/* Names the application "tarnvell" (the X11 WM_CLASS and the Wayland
 * app id) and keeps Qt from quitting when the last window closes: only
 * WM_QUIT ends the program.  Call once, after the QApplication exists. */
void TqInitApplication(void);

#endif
