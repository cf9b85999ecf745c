/* host.h - a window for tests to put edit controls in, as the program's
 * main window holds its fields.
 *
 * Written against win32.h alone, so it serves every backend and the real
 * Win32.  Each host gets a class of its own ("<name>1", "<name>2", ...),
 * so a test may make one after another without unregistering. */
#ifndef TARNVELL_TEST_HOST_H
#define TARNVELL_TEST_HOST_H

#include "../platform/win32.h"

#include <string>

inline LRESULT CALLBACK TestHostProc(HWND hwnd, UINT message, WPARAM wParam,
                                     LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/* A top-level window of a class of its own ("<name>1", "<name>2", ...)
 * with the given procedure, white where brush is true and with no class
 * brush otherwise, not shown unless style has WS_VISIBLE; NULL when
 * registration or creation fails. */
inline HWND MakeTopLevel(const char *name, WNDPROC proc, DWORD style, int width,
                         int height, bool brush = true)
{
    static int serial = 0;
    std::string className = name + std::to_string(++serial);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className.c_str();
    wc.hbrBackground = brush ? (HBRUSH)GetStockObject(WHITE_BRUSH) : NULL;
    if (RegisterClassExA(&wc) == 0)
        return NULL;
    return CreateWindowExA(0, className.c_str(), name, style, CW_USEDEFAULT,
                           CW_USEDEFAULT, width, height, NULL, NULL, NULL, NULL);
}

/* A fixed-size top-level window of 400 x 185, white, with a caption and a
 * close box (not shown yet). */
inline HWND MakeHost(const char *name, WNDPROC proc = TestHostProc,
                     DWORD style = WS_CAPTION | WS_SYSMENU)
{
    return MakeTopLevel(name, proc, style, 400, 185);
}

/* An edit control in host at (x, y), 25 pixels high, made as the program
 * makes its fields (style adds WS_GROUP, or bits the form has anyway) and
 * empty, text then written into it. */
inline HWND MakeEdit(HWND host, int x, int y, int width, DWORD style = 0,
                     const char *text = "")
{
    HWND field = CreateWindowExA(0, "EDIT", "",
                                 WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP |
                                     ES_UPPERCASE | style,
                                 x, y, width, 25, host, NULL, NULL, NULL);
    if (field != NULL && text[0] != '\0')
        SetWindowTextA(field, text);
    return field;
}

#endif
