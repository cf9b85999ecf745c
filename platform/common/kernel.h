/* kernel.h - what the non-Windows backends share besides win32.h.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_KERNEL_H
#define TARNVELL_KERNEL_H

#include "../win32.h"

/* The numbers of Win32 that the backends and their tests use and the
 * program does not (win32.h declares only what core/ and shell/ use),
 * with Win32's values.  The virtual keys and key messages are in
 * keycodes.h. */
#define TRUE 1
/* The last-error code the backends set. */
#define ERROR_INVALID_WINDOW_HANDLE 1400L
/* Messages. */
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
/* The show command the backends' main passes as the program's nCmdShow,
 * the one ShowWindow takes. */
#define SW_SHOWDEFAULT 10
/* What MessageBoxA returns for OK. */
#define IDOK 1
enum {
    TV_TIMER_MINIMUM = 10,   /* ms: the program's period 1 runs at this, as on Win32 */
    TV_PROGRAM_TIMER = 1001, /* the id of the program's one timer */
    TV_EDIT_LIMIT_DEFAULT = 32767,     /* an edit control's limit before EM_LIMITTEXT */
    TV_STOCK_ICON = 32512,   /* IDI_APPLICATION's number */
    TV_PROGRAM_ICON = 101    /* the program's icon resource */
};

/* The instance handle the process hands to WinMain (a test too); LoadIconA
 * finds the program's own icon through it. */
HINSTANCE TvProgramInstance(void);

/* Sets the number GetLastError returns, as SetLastError does on Windows. */
void TvSetLastError(DWORD code);

/* The ANSI code page both backends work in. */
enum { TV_ANSI_CODE_PAGE = 932 };

/* IsDBCSLeadByte of code page 932: the first byte of a double-byte
 * character, 0x81-0x9F and 0xE0-0xFC (codepage.h). */
bool TvIsLeadByte(char c);

#endif
