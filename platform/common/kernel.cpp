/* kernel.cpp - the KERNEL32 and string calls of win32.h that both
 * non-Windows backends share: they touch no window, so one
 * implementation serves both.
 *
 * Implemented:
 *  [X] lstrlenA: bytes before the terminating zero; NULL counts as 0
 *  [X] GetLastError, and TvSetLastError for the backends to set it
 *  [X] wsprintfA: the C library's printf conversions, at most 1024 bytes
 *      written, as the real call's buffer limit
 * Departs from the real platform:
 *  [ ] wsprintfA also accepts the floating-point conversions the real one
 *      lacks; the program uses only %s. */
#include "kernel.h"

#include <stdarg.h>
#include <stdio.h>

static DWORD lastError;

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
