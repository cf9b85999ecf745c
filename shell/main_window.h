/* main_window - the process entry and its one window.
 *
 * WinMain registers the class "Quillbar", creates the fixed-size window
 * "Tarnvell" and runs the message loop.  WndProc builds the four fields
 * on WM_CREATE, drives the synchronizer from a timer, draws the labels,
 * answers keypad 5 with a notice and ends the loop when the window is
 * destroyed. */
#ifndef TARNVELL_MAIN_WINDOW_H
#define TARNVELL_MAIN_WINDOW_H

#include "../platform/win32.h"

enum {
    ID_TIMER = 1001, /* the one timer */
    ID_FIELD = 100,  /* child identifier shared by all four fields */
    IDI_TARNVELL = 101
};

/* The main window's class. */
#define CLASS_NAME "Quillbar"

extern HINSTANCE hInst;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam,
                         LPARAM lParam);

#endif
