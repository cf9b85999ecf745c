/* kernel.cpp - the KERNEL32 and string calls of win32.h that both
 * non-Windows backends share: they touch no window, so one
 * implementation serves both.
 *
 * The rules they keep are platform/contract.md's (Kernel).  GetACP
 * reports 932, the code page both backends keep their text in, unless a
 * test asks for another (TvSetReportedCodePage); TvIsLeadByte follows the
 * code page it reports.  MultiByteToWideChar converts through
 * codepage.h, which reads the bytes code page 932 lacks as Win32 does.
 *
 * Departures from Win32 of both backends, one a line: what they do;
 * "Win32:" what it does instead; the case whose skip marks it, or
 * "no case" and why.
 *  - wsprintfA stops the process with one line (unsupported.h) at any
 *    conversion but %c, %d, %i, %u, %x, %X, %s and %% (flags, width and
 *    precision allowed).  Win32 (seen under Wine): writes "f" for %f, the
 *    letter of an unknown conversion, and reads a 32-bit long for %ld.
 *    no case: the program uses only %s; the refusal is checked by
 *    Refused.EveryUseOutsideTheContractStopsBothBackendsAlike.
 *  - wsprintfA cut at its limit of 1024 bytes returns 1023, the bytes it
 *    stored, as documented.  Win32 (seen under Wine): 1024 for every
 *    result of 1023 bytes or more; the program does not read the count.
 *    KernelContract.WsprintfCountsTheBytesItStoredAtItsLimit
 *  - MultiByteToWideChar stops the process with one line at any code page
 *    but 932 and CP_ACP, and at a flag but MB_PRECOMPOSED and
 *    MB_ERR_INVALID_CHARS.  Win32: converts every installed code page and
 *    honours every flag.  no case: the program passes no flags, and only
 *    code page 932; the refusal is checked by
 *    Refused.EveryUseOutsideTheContractStopsBothBackendsAlike. */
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

/* Stops the process at a conversion of format that the C library would
 * not write as wsprintfA does: the flags "-#0", a width and a precision
 * in digits, and the types c, d, i, u, x, X and s (and %%) are the same in
 * both; a size prefix (long is 64 bits here), a '*', %p, the wide and the
 * floating-point conversions (Win32 has none) are not. */
static void CheckWsprintfFormat(LPCSTR format)
{
    for (const char *p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        while (*p == '-' || *p == '#' || *p == '0')
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.')
            for (++p; *p >= '0' && *p <= '9'; ++p) {
            }
        if (*p == '\0' || strchr("cdiuxXs%", *p) == NULL)
            TvUnsupported("common", "wsprintfA",
                          "a conversion other than %c, %d, %i, %u, %x, %X and %s");
    }
}

int WINAPIV wsprintfA(LPSTR out, LPCSTR format, ...)
{
    enum { WSPRINTF_LIMIT = 1024 };
    CheckWsprintfFormat(format);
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

bool TvIsLeadByte(char c)
{
    unsigned char b = (unsigned char)c;
    switch (reportedCodePage) {
    case 932:
        return TvCp932LeadByte(b);
    case 936:
    case 949:
    case 950:
        return b >= 0x81 && b <= 0xFE;
    default:
        return false;
    }
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes,
                               int byteCount, LPWSTR wide, int wideCount)
{
    enum { MB_PRECOMPOSED_ = 1, MB_ERR_INVALID_CHARS_ = 8 };
    if (codePage != 0 && codePage != TV_ANSI_CODE_PAGE)
        TvUnsupported("common", "MultiByteToWideChar",
                      "a code page other than 932 (or CP_ACP)");
    if ((flags & ~(DWORD)(MB_PRECOMPOSED_ | MB_ERR_INVALID_CHARS_)) != 0)
        TvUnsupported("common", "MultiByteToWideChar",
                      "a flag other than MB_PRECOMPOSED and MB_ERR_INVALID_CHARS");
    if (bytes == NULL || byteCount == 0 || wideCount < 0 ||
        (wide == NULL && wideCount > 0)) {
        TvSetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    /* A negative count converts up to and with the terminating zero. */
    int count = byteCount < 0 ? lstrlenA(bytes) + 1 : byteCount;
    std::u16string out;
    bool defined = TvCp932ToUtf16(bytes, (size_t)count, &out);
    if (!defined && (flags & MB_ERR_INVALID_CHARS_)) {
        TvSetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (wideCount == 0)
        return (int)out.size();
    if (out.size() > (size_t)wideCount) {
        TvSetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(wide, out.data(), out.size() * sizeof(WCHAR));
    return (int)out.size();
}
