/* kernel.h - what the non-Windows backends share besides win32.h. */
#ifndef TARNVELL_KERNEL_H
#define TARNVELL_KERNEL_H

#include "../win32.h"

/* Sets the number GetLastError returns, as SetLastError does on Windows. */
void TvSetLastError(DWORD code);

/* The ANSI code page both backends work in. */
enum { TV_ANSI_CODE_PAGE = 932 };

/* Makes GetACP report another code page, so tests can run the program as
 * it runs on a Windows system with another ANSI code page.  The backends
 * keep working in code page 932 whatever it reports. */
void TvSetReportedCodePage(UINT codePage);

#endif
