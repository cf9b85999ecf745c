/* main_window - the process entry and its one window.
 *
 * WinMain registers the class "Quillbar", creates the fixed-size window
 * "Tarnvell" and runs the message loop.  WndProc builds the four fields
 * on WM_CREATE, drives the synchronizer from a timer, draws the labels,
 * answers keypad 5 with a notice and ends the loop when the window is
 * destroyed. */
#ifndef TARNVELL_MAIN_WINDOW_H
#define TARNVELL_MAIN_WINDOW_H

#include "../core/radix.h"
#include "../platform/win32.h"

enum {
    ID_TIMER = 1001, /* the one timer */
    ID_FIELD = 100,  /* child identifier shared by all four fields */
    IDI_TARNVELL = 101
};

/* The main window's class. */
#define CLASS_NAME "Quillbar"

extern HINSTANCE hInst;

/* The labels by field index, in code page 932, and their byte counts. */
extern const char *const labelText[FIELD_COUNT];
extern const int labelBytes[FIELD_COUNT];

/* The font the labels are drawn in where the system's ANSI code page is
 * not 932, for the device context dc; NULL if it cannot be made.  The
 * caller deletes it. */
HFONT CreateLabelFont(HDC dc);

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam,
                         LPARAM lParam);

#endif
