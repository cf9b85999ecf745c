/* unsupported.h - how both non-Windows backends refuse a use of win32.h
 * that their contract does not cover.
 *
 * A backend that quietly returned something for such a use would let the
 * program come to rely on it, and the other backend or Win32 itself would
 * then do something else.  So both stop at once, alike: one line on
 * standard error, then abort.
 *
 *   Tarnvell platform (headless): MessageBeep: a sound other than MB_OK
 *   is not supported
 *
 * What the backends serve is the scope table of platform/contract.md:
 * the calls the program makes, in its forms, and what its user can do.
 * The rules for window creation are the same in both, so they live here
 * too.
 *
 * Departures from Win32 of both backends, one a line: what they do;
 * "Win32:" what it does instead; the case whose skip marks it, or
 * "no case" and why.
 *  - Only what the program uses, in its forms:
 *    classes: one, of a printable ASCII name spelt as registered, with a
 *    window procedure, CS_HREDRAW | CS_VREDRAW, no extra bytes, the white
 *    brush, the program's instance, the stock icon, icon 101 as the small
 *    one and the arrow, no menu;
 *    windows: one top-level window in the process's life, of the
 *    program's title, style, size, instance and CW_USEDEFAULT place, no
 *    lpParam,
 *    no WM_CREATE answered with -1; ShowWindow (SW_SHOWDEFAULT) of it
 *    once and then UpdateWindow once; no title read or written; nothing
 *    sent to it; DefWindowProcA of it alone;
 *    fields: four at most, made before the show in the program's styles
 *    (WS_GROUP on the first alone), empty, of child id 100, the i-th at
 *    110, 10 + 40 i, 270 x 25, each limited first
 *    (EM_LIMITTEXT of its row's 32, 11, 20 or 8, lParam 0, once);
 *    EM_GETMODIFY 0, 0;
 *    EM_SETMODIFY 0, 0; EM_GETSEL into two DWORDs and EM_SETSEL within the
 *    text, start first, both on a live field; GetWindowTextA with a size
 *    of 255; SetWindowTextA of no more than the limit and no line break;
 *    no other message, no handle that never was a window;
 *    DefWindowProcA of no WM_PAINT (the window paints itself);
 *    the loop: GetMessageA with no filter until WM_QUIT and not after,
 *    in no window procedure and no message box's loop, and only once the
 *    message it gave out before is dispatched; each message it gave out
 *    translated once, then dispatched once, none built by the program;
 *    timers: SetTimer of the live top-level window, id 1001, period 1, no
 *    TIMERPROC, not set again while it runs; every one killed by the end
 *    of its window's WM_DESTROY; PostQuitMessage(0) once;
 *    painting: one BeginPaint and EndPaint in a WM_PAINT, EndPaint given
 *    the PAINTSTRUCT as BeginPaint filled it in; TextOutA of
 *    whole characters at x 0, y 14 + 40 i, 8 bytes on the first two rows
 *    and 10 on the others, each row once a paint;
 *    the rest: wsprintfA "%s%s"; MB_OK boxes with a text and a caption,
 *    owned by the shown window or by none; MessageBeep(MB_OK); none of
 *    the labels' path of a code page other than 932 (GetTextMetricsA,
 *    CreateFontA, SelectObject, DeleteObject, TextOutW,
 *    MultiByteToWideChar), as GetACP is 932.
 *    Any other use stops the process with one line naming the call.
 *    Win32: serves it.  no case: Win32 has nothing to skip;
 *    Refused.EveryUseOutsideTheContractStopsBothBackendsAlike checks the
 *    stop on both backends.
 *  - WM_CREATE's lParam is 0.  Win32: a CREATESTRUCT of CreateWindowExA's
 *    arguments (no lpParam in it: one is refused).  no case: the program
 *    hands it to DefWindowProcA unread, and a case would hold only that
 *    it is missing.
 *  - EM_GETSEL returns 0.  Win32: the selection's ends packed in the
 *    result too.  no case: the program reads the DWORDs alone.
 *  - Alt+Space opens no window menu: the window and its fields take
 *    nothing of it, and the keys after it go where the focus is; on a
 *    Linux desktop the window manager owns the key, for its own window
 *    menu.  Win32: the default handling of the key opens the window's
 *    system menu, a modal loop that takes the keys after it until one
 *    picks an entry or Escape closes it.
 *    MessagesContract.AltSpaceOpensNoWindowMenu
 *  - Ctrl+A in a field selects all, as Linux users expect.  Win32 (seen
 *    under Wine): the edit control does nothing, and what is typed next
 *    is appended.  EditContract.CtrlASelectsEverything
 *  - The limit beeps when it cuts or refuses a paste too (on the Qt layer
 *    an input method's text as well).  Win32: the edit control is known
 *    to beep only for a key it refuses.
 *    EditContract.TheLimitBeepsWhenItCutsAPaste
 *  - An edit control's window is sent no notification of it.  Win32 (seen
 *    under Wine): WM_PARENTNOTIFY when the control is made and clicked,
 *    WM_COMMAND with EN_SETFOCUS when it takes the focus and EN_UPDATE and
 *    EN_CHANGE for each change, typed or written, WM_CTLCOLOREDIT when it
 *    paints; win32.h has none of these and the program passes them to
 *    DefWindowProcA.  EditContract.AFieldsWindowIsToldNothingOfItsField */
#ifndef TARNVELL_UNSUPPORTED_H
#define TARNVELL_UNSUPPORTED_H

#include "../win32.h"

#include <stddef.h>

/* The line names the backend in use, which TvSetBackend (user.h) gives
 * here. */
[[noreturn]] void TvUnsupported(const char *call, const char *what);
void TvNameRefusingBackend(const char *name);

/* What CreateWindowExA refuses, for a window of a registered class or an
 * edit control, or NULL: the backends make top-level windows of
 * registered classes with edit controls as their children, nothing else. */
inline const char *TvCreationProblem(bool isEdit, DWORD exStyle, DWORD style,
                                     HWND parent, bool parentIsEdit,
                                     HMENU menu)
{
    if (exStyle != 0)
        return "an extended style";
    if (isEdit && !(style & WS_CHILD))
        return "an edit control that is not a child window";
    if (!isEdit && (style & WS_CHILD))
        return "a child window of a registered class";
    if (!isEdit && parent != NULL)
        return "an owned top-level window";
    if (!isEdit && menu != NULL)
        return "a window menu";
    if (parent != NULL && parentIsEdit)
        return "a child of an edit control";
    return NULL;
}

#endif
