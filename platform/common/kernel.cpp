/* kernel.cpp - the KERNEL32 and string calls of win32.h that both
 * non-Windows backends share: they touch no window, so one
 * implementation serves both.
 *
 * The rules they keep are platform/contract.md's (Kernel).  GetACP
 * reports 932, the code page both backends keep their text in.
 * MultiByteToWideChar, which the program calls only where GetACP is not
 * 932, is refused; wsprintfA takes the program's "%s%s" and refuses
 * every other format (unsupported.h). */
#include "kernel.h"
#include "unsupported.h"

#include "codepage.h"

#include <stdarg.h>
#include <string.h>

#include <string>

static DWORD lastError;

void TvSetLastError(DWORD code)
{
    lastError = code;
}

int WINAPI lstrlenA(LPCSTR text)
{
    if (text == NULL)
        TvUnsupported("lstrlenA", "no text");
    return (int)strlen(text);
}

DWORD WINAPI GetLastError(void)
{
    return lastError;
}

/* wsprintfA as the program calls it: "%s%s", the two strings one after
 * the other, the result within the 1024 bytes Win32 writes at most. */
int WINAPIV wsprintfA(LPSTR out, LPCSTR format, ...)
{
    enum { WSPRINTF_LIMIT = 1024 };
    if (out == NULL)
        TvUnsupported("wsprintfA", "no buffer to write");
    if (format == NULL || strcmp(format, "%s%s") != 0)
        TvUnsupported("wsprintfA", "a format other than \"%s%s\"");
    va_list args;
    va_start(args, format);
    const char *a = va_arg(args, const char *);
    const char *b = va_arg(args, const char *);
    va_end(args);
    if (a == NULL || b == NULL)
        TvUnsupported("wsprintfA", "a NULL string");
    std::string text = std::string(a) + b;
    if (text.size() >= WSPRINTF_LIMIT)
        TvUnsupported("wsprintfA", "a result longer than 1023 bytes");
    memcpy(out, text.c_str(), text.size() + 1);
    return (int)text.size();
}

UINT WINAPI GetACP(void)
{
    return TV_ANSI_CODE_PAGE;
}

bool TvIsLeadByte(char c)
{
    return TvCp932LeadByte((unsigned char)c);
}

/* The program converts only its labels, where GetACP is not 932: never
 * here.  Fields convert through codepage.h. */
int WINAPI MultiByteToWideChar(UINT, DWORD, LPCSTR, int, LPWSTR, int)
{
    TvUnsupported("MultiByteToWideChar",
                  "a call of the labels' path for a code page other than 932");
}
