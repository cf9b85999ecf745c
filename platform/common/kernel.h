/* kernel.h - what the non-Windows backends share besides win32.h.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_KERNEL_H
#define TARNVELL_KERNEL_H

#include "../win32.h"

/* Last-error codes the backends set, with Win32's numbers, and the other
 * numbers both backends share. */
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
/* The show commands the backends take besides win32.h's. */
#define SW_HIDE 0
#define SW_SHOW 5
enum {
    TV_TIMER_MINIMUM = 10,   /* ms: shorter periods run at this, as on Win32 */
    TV_TIMER_MAXIMUM = 0x7FFFFFFF, /* ms: longer periods run at this, as on Win32 */
    TV_EDIT_LIMIT_DEFAULT = 32767,     /* an edit control's limit before EM_LIMITTEXT */
    TV_EDIT_LIMIT_MAX = 0x7FFFFFFE,    /* EM_LIMITTEXT 0 */
    TV_STOCK_ICON = 32512,   /* IDI_APPLICATION's number */
    TV_PROGRAM_ICON = 101    /* the program's icon resource */
};

/* Sets the number GetLastError returns, as SetLastError does on Windows. */
void TvSetLastError(DWORD code);

/* The ANSI code page both backends work in. */
enum { TV_ANSI_CODE_PAGE = 932 };

/* IsDBCSLeadByte of code page 932: the first byte of a double-byte
 * character, 0x81-0x9F and 0xE0-0xFC (codepage.h). */
bool TvIsLeadByte(char c);

#endif
