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
 *  - Only what the program uses: one class of a printable ASCII name
 *    with a window procedure, CS_HREDRAW | CS_VREDRAW, the white brush,
 *    the program's instance, the stock icon, icon 101 as the small one
 *    and the arrow (no atom, no menu, not EDIT, no extra bytes), its name
 *    spelt as registered; one top-level window of it in the process's
 *    life, of the program's style and size at a place of the system's
 *    choosing, of the program's instance and no lpParam, with edit controls as its children, in a live
 *    parent, no extended styles, no menus, no owned top-level windows, no
 *    WM_CREATE answered with -1; ShowWindow (SW_SHOWDEFAULT) once of the
 *    live window, and UpdateWindow of it once, shown; no title read or
 *    written by GetWindowTextA or SetWindowTextA; nothing sent to the
 *    window; to an edit control only the edit messages of win32.h, and from a
 *    loop's DispatchMessageA also the key and character messages it gave
 *    out (no WM_PAINT); TranslateMessage of the key messages a loop gave
 *    out; each message a loop gave out translated once and dispatched
 *    once, and no GetMessageA once it gave out WM_QUIT;
 *    edit controls made as the program's fields (its styles, no text,
 *    the i-th at 110, 10 + 40 i, 270 x 25, the program's instance),
 *    EM_LIMITTEXT 32, 11, 20 or 8 with lParam 0 once on a live field of
 *    a window not yet shown, EM_GETMODIFY 0, 0, EM_SETMODIFY 0, 0, EM_GETSEL
 *    into two DWORDs and EM_SETSEL within the text, start first, both on a
 *    live field, GetWindowTextA with a size of 255 and SetWindowTextA of
 *    no more than the limit and no line break, both of a field limited,
 *    and these on no handle that never was a window; DispatchMessageA and
 *    TranslateMessage of a MSG;
 *    DispatchMessageA of a live window's message, DefWindowProcA of a
 *    top-level window; SetTimer of a live top-level window, an id but 0,
 *    no TIMERPROC, a period up to USER_TIMER_MAXIMUM, KillTimer of a
 *    timer that is set, every timer of a window killed by the end of its
 *    WM_DESTROY; TextOutA of 8 or 10 bytes at x 0, y 14 + 40 i;
 *    wsprintfA of literal text and %s, NULL strings and results of 1024
 *    bytes or more aside; MB_OK boxes and beeps; the stock icon, icon 101
 *    and the arrow; no painting of an edit control; none of the labels'
 *    path of a code page other than 932 (GetTextMetricsA, CreateFontA,
 *    SelectObject, DeleteObject, TextOutW, MultiByteToWideChar), as
 *    GetACP is 932.  Any other use stops the process with one line naming
 *    the call.  Win32: serves it.  no case: Win32 has nothing to skip;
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
