/* kernel.cpp - the KERNEL32 and string calls of win32.h that both
 * non-Windows backends share: they touch no window, so one
 * implementation serves both.
 *
 * The rules they keep are platform/contract.md's (Kernel).  GetACP
 * reports 932, the code page both backends keep their text in, unless a
 * test asks for another (TvSetReportedCodePage); MultiByteToWideChar
 * converts through codepage.h.
 *
 * Departures from Win32 of both backends, one a line: what they do;
 * "Win32:" what it does instead; the case whose skip marks it, or
 * "no case" and why.
 *  - wsprintfA takes the C library's floating-point conversions too.
 *    Win32: it has none.  no case: the program uses only %s.
 *  - MultiByteToWideChar ignores its flags, and any code page but 932 and
 *    CP_ACP stops the process with one line (unsupported.h).  Win32:
 *    honours the flags and converts every installed code page.  no case:
 *    the program passes no flags, and only CP_ACP. */
#include "kernel.h"
#include "unsupported.h"

#include "codepage.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static DWORD lastError;
static UINT reportedCodePage = TV_ANSI_CODE_PAGE;

void TvSetLastError(DWORD code)
{
    lastError = code;
}

int WINAPI lstrlenA(LPCSTR text)
{
    if (text == NULL)
        return 0;
    int n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

DWORD WINAPI GetLastError(void)
{
    return lastError;
}

int WINAPIV wsprintfA(LPSTR out, LPCSTR format, ...)
{
    enum { WSPRINTF_LIMIT = 1024 };
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out, WSPRINTF_LIMIT, format, args);
    va_end(args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    return n < WSPRINTF_LIMIT ? n : WSPRINTF_LIMIT - 1;
}

BYTE TvCharsetOfCodePage(UINT codePage)
{
    static const struct { UINT codePage; BYTE charset; } pairs[] = {
        {932, 128}, {936, 134}, {949, 129}, {950, 136}, {874, 222},
        {1250, 238}, {1251, 204}, {1252, 0}, {1253, 161}, {1254, 162},
        {1255, 177}, {1256, 178}, {1257, 186}, {1258, 163},
    };
    for (const auto &p : pairs)
        if (p.codePage == codePage)
            return p.charset;
    return 0;
}

UINT WINAPI GetACP(void)
{
    return reportedCodePage;
}

void TvSetReportedCodePage(UINT codePage)
{
    reportedCodePage = codePage;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes,
                               int byteCount, LPWSTR wide, int wideCount)
{
    (void)flags;
    if (codePage != 0 && codePage != TV_ANSI_CODE_PAGE)
        TvUnsupported("MultiByteToWideChar",
                      "a code page other than 932 (or CP_ACP)");
    if (bytes == NULL || wideCount < 0) {
        TvSetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    /* -1 converts the terminating zero too. */
    int count = byteCount < 0 ? lstrlenA(bytes) + 1 : byteCount;
    std::u16string out;
    TvCp932ToUtf16(bytes, (size_t)count, TV_UNDEFINED_REPLACE, &out);
    if (wideCount == 0)
        return (int)out.size();
    if (out.size() > (size_t)wideCount) {
        TvSetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(wide, out.data(), out.size() * sizeof(WCHAR));
    return (int)out.size();
}
