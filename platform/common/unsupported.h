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
 *
 * Departures from Win32 of both backends, one a line: what they do;
 * "Win32:" what it does instead; the case whose skip marks it, or
 * "no case" and why.
 *  - Only what the program uses, in its forms (the scope table, and the
 *    forms each section of platform/contract.md lists as refused): any
 *    other use stops the process with one line naming the call.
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

/* The line names the backend in use, which TvSetBackend (user.h) gives
 * here. */
[[noreturn]] void TvUnsupported(const char *call, const char *what);
void TvNameRefusingBackend(const char *name);

#endif
