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
 *    conversion but %c, %d, %i, %u, %x, %X and %s (a width, a precision
 *    but on %c, and the flags in the order -, #, 0, # on %x and %X only,
 *    allowed) and %% with nothing between.  Win32 (seen under Wine):
 *    writes "f" for %f, the letter of an unknown conversion, a flag out of
 *    order as text, reads a 32-bit long for %ld, and writes %% with a
 *    width as that many spaces, with "-" or a precision as nothing.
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

#include <string>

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

/* One conversion of wsprintfA's format, as Win32 writes it (seen under
 * Wine): the flags in the order '-', '#', '0'; a precision is the least
 * number of characters of a number, its sign among them, and the most
 * bytes of a string, 0 meaning no limit; '#' puts 0x or 0X before the
 * digits of %x and %X, zero too, outside the width; the width pads with
 * spaces, or with '0' before a number's digits. */
struct WsprintfSpec {
    bool left = false, prefix = false, zeros = false;
    int width = 0, precision = -1;
    char type = 0;
};

[[noreturn]] static void RefuseWsprintf(void)
{
    TvUnsupported("wsprintfA",
                  "a conversion other than %c, %d, %i, %u, %x, %X and %s (with the flags "
                  "-, # and 0 in that order, # on %x and %X only, and a precision on "
                  "numbers and strings)");
}

/* Reads the conversion after a '%' at *p; the process stops at one that
 * Win32 writes otherwise than below, or the program has no use for. */
static WsprintfSpec ReadWsprintfSpec(const char **p)
{
    WsprintfSpec spec;
    const char *q = *p;
    if (*q == '-') spec.left = true, ++q;
    if (*q == '#') spec.prefix = true, ++q;
    if (*q == '0') spec.zeros = true, ++q;
    for (; *q >= '0' && *q <= '9'; ++q)
        spec.width = spec.width * 10 + (*q - '0');
    if (*q == '.')
        for (spec.precision = 0, ++q; *q >= '0' && *q <= '9'; ++q)
            spec.precision = spec.precision * 10 + (*q - '0');
    spec.type = *q;
    if (*q == '\0' || strchr("cdiuxXs%", *q) == NULL ||
        (spec.prefix && *q != 'x' && *q != 'X') ||
        (*q == '%' && q != *p) || (*q == 'c' && spec.precision >= 0))
        RefuseWsprintf();
    *p = q + 1;
    return spec;
}

/* The text of one conversion, its argument taken from args. */
static std::string WsprintfConversion(const WsprintfSpec &spec, va_list *args)
{
    std::string body, prefix;
    bool number = false;
    switch (spec.type) {
    case '%':
        return "%";
    case 'c':
        body = std::string(1, (char)va_arg(*args, int));
        break;
    case 's': {
        const char *s = va_arg(*args, const char *);
        body = s != NULL ? s : "(null)";
        if (spec.precision > 0 && body.size() > (size_t)spec.precision)
            body.resize((size_t)spec.precision);
        break;
    }
    default: {
        number = true;
        char digits[16];
        if (spec.type == 'd' || spec.type == 'i') {
            int v = va_arg(*args, int);
            snprintf(digits, sizeof digits, "%u", v < 0 ? 0u - (unsigned)v : (unsigned)v);
            prefix = v < 0 ? "-" : "";
        } else {
            unsigned v = va_arg(*args, unsigned);
            snprintf(digits, sizeof digits, spec.type == 'u' ? "%u" : spec.type == 'x' ? "%x" : "%X", v);
        }
        body = digits;
        if (spec.precision > 0 && prefix.size() + body.size() < (size_t)spec.precision)
            body.insert(0, (size_t)spec.precision - prefix.size() - body.size(), '0');
    }
    }
    size_t length = prefix.size() + body.size();
    if (length < (size_t)spec.width) {
        size_t pad = (size_t)spec.width - length;
        if (spec.left)
            body.append(pad, ' ');
        else if (spec.zeros && number)
            body.insert(0, pad, '0');
        else
            prefix.insert(0, pad, ' ');
    }
    if (spec.prefix)
        prefix += spec.type == 'x' ? "0x" : "0X";
    return prefix + body;
}

int WINAPIV wsprintfA(LPSTR out, LPCSTR format, ...)
{
    enum { WSPRINTF_LIMIT = 1024 };
    std::string text;
    va_list args;
    va_start(args, format);
    for (const char *p = format; *p != '\0';) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        ++p;
        text += WsprintfConversion(ReadWsprintfSpec(&p), &args);
    }
    va_end(args);
    size_t n = text.size() < WSPRINTF_LIMIT ? text.size() : WSPRINTF_LIMIT - 1;
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return (int)n;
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
        TvUnsupported("MultiByteToWideChar",
                      "a code page other than 932 (or CP_ACP)");
    if ((flags & ~(DWORD)(MB_PRECOMPOSED_ | MB_ERR_INVALID_CHARS_)) != 0)
        TvUnsupported("MultiByteToWideChar",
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
