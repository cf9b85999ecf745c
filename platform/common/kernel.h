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
    TV_STOCK_ICON = 32512,   /* IDI_APPLICATION's number */
    TV_PROGRAM_ICON = 101    /* the program's icon resource */
};

/* Sets the number GetLastError returns, as SetLastError does on Windows. */
void TvSetLastError(DWORD code);

/* The ANSI code page both backends work in. */
enum { TV_ANSI_CODE_PAGE = 932 };

/* Makes GetACP report another code page, so tests can run the program as
 * it runs on a Windows system with another ANSI code page.  The backends
 * keep working in code page 932 whatever it reports. */
void TvSetReportedCodePage(UINT codePage);

/* IsDBCSLeadByte in the code page GetACP reports: the first byte of a
 * double-byte character, 0x81-0x9F and 0xE0-0xFC in code page 932
 * (codepage.h), 0x81-0xFE in 936, 949 and 950 (their tables' ranges; only
 * 932 and 1252 are checked against Wine); none in a single-byte code page
 * such as 1252 (EditContract.InASingleByteCodePageEveryByteIsACharacter). */
bool TvIsLeadByte(char c);

/* The character set of a code page's System font, as Win32 pairs them:
 * 932 SHIFTJIS_CHARSET (128), 936 GB2312 (134), 949 HANGUL (129), 950
 * CHINESEBIG5 (136), 874 THAI (222), 1250 EASTEUROPE (238), 1251 RUSSIAN
 * (204), 1252 ANSI (0), 1253 GREEK (161), 1254 TURKISH (162), 1255
 * HEBREW (177), 1256 ARABIC (178), 1257 BALTIC (186), 1258 VIETNAMESE
 * (163); any other code page ANSI (0). */
BYTE TvCharsetOfCodePage(UINT codePage);

#endif
