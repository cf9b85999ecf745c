/* kernel.cpp - the KERNEL32 and string calls of win32.h that both
 * non-Windows backends share: they touch no window, so one
 * implementation serves both.
 *
 * Implemented:
 *  [X] lstrlenA: bytes before the terminating zero; NULL counts as 0
 *  [X] GetLastError, and TvSetLastError for the backends to set it
 *  [X] wsprintfA: the C library's printf conversions, at most 1024 bytes
 *      written, as the real call's buffer limit
 *  [X] GetACP: 932, the code page both backends keep their text in
 *  [X] MultiByteToWideChar for code page 932 (or CP_ACP), through iconv;
 *      a byte sequence the code page lacks becomes U+FFFD
 * Departs from the real platform:
 *  [ ] wsprintfA also accepts the floating-point conversions the real one
 *      lacks; the program uses only %s.
 *  [ ] MultiByteToWideChar's flags are ignored; any other code page stops
 *      the process with one line (unsupported.h). */
#include "kernel.h"
#include "unsupported.h"

#include <errno.h>
#include <iconv.h>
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

UINT WINAPI GetACP(void)
{
    return reportedCodePage;
}

void TvSetReportedCodePage(UINT codePage)
{
    reportedCodePage = codePage;
}

int TvCp932ToUtf16(const char *bytes, int byteCount, WCHAR *wide, int wideCount)
{
    static iconv_t cd = (iconv_t)-1;
    if (cd == (iconv_t)-1) {
        cd = iconv_open("UTF-16LE", "CP932");
        if (cd == (iconv_t)-1) {
            fprintf(stderr, "Tarnvell: the C library cannot convert from code "
                            "page 932 (iconv CP932)\n");
            abort();
        }
    }
    iconv(cd, NULL, NULL, NULL, NULL);
    int written = 0;
    char *in = (char *)bytes;
    size_t inLeft = (size_t)byteCount;
    while (inLeft > 0) {
        char unit[8];
        char *out = unit;
        size_t outLeft = sizeof unit;
        /* One character at a time, so a bad one can be replaced. */
        size_t step = 1;
        size_t r = (size_t)-1;
        for (; step <= 2 && step <= inLeft; ++step) {
            char *tryIn = in;
            size_t tryLeft = step;
            out = unit;
            outLeft = sizeof unit;
            r = iconv(cd, &tryIn, &tryLeft, &out, &outLeft);
            if (r != (size_t)-1 && tryLeft == 0)
                break;
            iconv(cd, NULL, NULL, NULL, NULL);
        }
        WCHAR units[4];
        int n;
        if (r == (size_t)-1 || step > 2 || step > inLeft) {
            units[0] = 0xFFFD;
            n = 1;
            step = 1;
        } else {
            n = (int)((sizeof unit - outLeft) / 2);
            for (int k = 0; k < n; ++k)
                units[k] = (WCHAR)((unsigned char)unit[2 * k] |
                                   ((unsigned char)unit[2 * k + 1] << 8));
        }
        for (int k = 0; k < n; ++k) {
            if (wideCount > 0) {
                if (written >= wideCount)
                    return -1;
                wide[written] = units[k];
            }
            ++written;
        }
        in += step;
        inLeft -= step;
    }
    return written;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes,
                               int byteCount, LPWSTR wide, int wideCount)
{
    (void)flags;
    if (codePage != 0 && codePage != TV_ANSI_CODE_PAGE)
        TvUnsupported("common", "MultiByteToWideChar",
                      "a code page other than 932 (or CP_ACP)");
    if (bytes == NULL || wideCount < 0) {
        TvSetLastError(87); /* ERROR_INVALID_PARAMETER */
        return 0;
    }
    /* -1 converts the terminating zero too. */
    int count = byteCount < 0 ? lstrlenA(bytes) + 1 : byteCount;
    int n = TvCp932ToUtf16(bytes, count, wideCount > 0 ? wide : NULL, wideCount);
    if (n < 0) {
        TvSetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return n;
}
