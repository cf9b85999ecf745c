/* host.h - a window for tests to put edit controls in, in the form of the
 * program's main window.
 *
 * Written against win32.h alone, so it serves every backend and the real
 * Win32.  The program registers one class and makes one top-level window,
 * and the Linux backends take nothing else; so does a test.  The host's
 * class is registered as the program registers its own (CS_HREDRAW |
 * CS_VREDRAW, the white brush, the program's instance, the stock icon,
 * icon 101 as the small one and the arrow), its
 * procedure forwarding to hostProc, which MakeHost sets and a case may
 * set again: on Win32 once a process, on Linux once after each reset
 * (TvTestReset forgets the classes).  The window is the program's, 400 x
 * 185 with a caption, a close box and a minimize box, not shown yet. */
#ifndef TARNVELL_TEST_HOST_H
#define TARNVELL_TEST_HOST_H

#include "../platform/win32.h"
#ifndef _WIN32
#include "../platform/common/classes.h"
#include "../platform/common/test_platform.h"
#endif

/* The program's instance, which its class, window and fields name. */
inline HINSTANCE HostInstance()
{
#ifdef _WIN32
    return GetModuleHandleA(NULL);
#else
    return TvProgramInstance();
#endif
}

/* Paints itself and answers WM_DESTROY, as the program's procedure does,
 * and passes every other message on. */
inline LRESULT CALLBACK TestHostProc(HWND hwnd, UINT message, WPARAM wParam,
                                     LPARAM lParam)
{
    if (message == WM_DESTROY)
        return 0;
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

/* The procedure the host's messages go to, and whether the host has been
 * destroyed since MakeHost. */
inline WNDPROC hostProc = TestHostProc;
inline bool hostGone = false;

inline LRESULT CALLBACK HostClassProc(HWND hwnd, UINT message, WPARAM wParam,
                                      LPARAM lParam)
{
    if (message == WM_DESTROY)
        hostGone = true;
    return hostProc(hwnd, message, wParam, lParam);
}

static const char HOST_CLASS[] = "TarnvellHost";

/* A class record in the form of the program's, of the given name and
 * procedure. */
inline WNDCLASSEXA ProgramClassRecord(const char *name, WNDPROC proc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = HostInstance();
    wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    wc.hIconSm = LoadIconA(HostInstance(), MAKEINTRESOURCEA(101));
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = name;
    return wc;
}

/* The host's class, registered where it is not yet: false when that fails. */
inline bool RegisterHostClass()
{
#ifdef _WIN32
    static bool registered = false;
    if (registered)
        return true;
#else
    if (TvFindClass(HOST_CLASS) != NULL)
        return true;
#endif
    WNDCLASSEXA wc = ProgramClassRecord(HOST_CLASS, HostClassProc);
    if (RegisterClassExA(&wc) == 0)
        return false;
#ifdef _WIN32
    registered = true;
#endif
    return true;
}

/* The host window, titled as the program's, its messages going to proc;
 * not shown yet.  NULL when registration or creation fails. */
inline HWND MakeHost(WNDPROC proc = TestHostProc)
{
    if (!RegisterHostClass())
        return NULL;
    hostProc = proc;
    hostGone = false;
    return CreateWindowExA(0, HOST_CLASS, "Tarnvell", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           CW_USEDEFAULT, CW_USEDEFAULT, 400, 185, NULL, NULL, HostInstance(),
                           NULL);
}

/* An edit control in host at (x, y), 25 pixels high, made as the program
 * makes its fields: empty, its child id 100, WS_GROUP on the first (the
 * row at y 10; style may add it again, or bits the form has anyway); the
 * caller limits it next, as the program does. */
inline HWND MakeEdit(HWND host, int x, int y, int width, DWORD style = 0)
{
    return CreateWindowExA(0, "EDIT", "",
                           WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP | ES_UPPERCASE |
                               (y == 10 ? WS_GROUP : 0) | style,
                           x, y, width, 25, host, (HMENU)(UINT_PTR)100, HostInstance(), NULL);
}

#endif
