#include "codepage.h"

#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>

enum {
    DEFAULT_CHARACTER = 0x30FB, /* katakana middle dot, "\x81\x45" */
    /* The private-use characters MultiByteToWideChar gives 0xA0 and
     * 0xFD..0xFF; 0x80 is U+0080. */
    PRIVATE_A0 = 0xF8F0,
    PRIVATE_FD = 0xF8F1
};

static iconv_t Open(const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) {
        fprintf(stderr, "Tarnvell platform (common): iconv has no "
                        "conversion from %s to %s (glibc's gconv modules are "
                        "missing)\n", from, to);
        abort();
    }
    return cd;
}

/* iconv on one character's bytes; the number of UTF-16 units written to
 * units, or 0 when the bytes are not one whole character. */
static size_t Convert(iconv_t cd, const char *bytes, size_t count, char16_t units[2])
{
    char buffer[8];
    char *in = const_cast<char *>(bytes), *out = buffer;
    size_t inLeft = count, outLeft = sizeof buffer;
    // With null buffers iconv only returns to its initial state, so a character that failed before
    // leaves nothing behind for this one.
    iconv(cd, NULL, NULL, NULL, NULL);
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == (size_t)-1 || inLeft != 0)
        return 0;
    // The bytes used in buffer, two to a unit: 4 bytes written are 2 units, a surrogate pair.
    size_t n = (sizeof buffer - outLeft) / 2;
    for (size_t k = 0; k < n && k < 2; ++k)
        units[k] = (char16_t)((unsigned char)buffer[2 * k] |
                              ((unsigned char)buffer[2 * k + 1] << 8));
    return n <= 2 ? n : 0;
}

/* The byte an undefined single byte stands for, read back; 0 for none. */
static char16_t UndefinedSingle(unsigned char b)
{
    if (b == 0x80)
        return 0x0080;
    if (b == 0xA0)
        return PRIVATE_A0;
    // 0xFE gives 0xF8F1 + 1 = U+F8F2.
    if (b >= 0xFD)
        return (char16_t)(PRIVATE_FD + (b - 0xFD));
    return 0;
}

bool TvCp932ToUtf16(const char *bytes, size_t count, std::u16string *out)
{
    static iconv_t cd = Open("UTF-16LE", "CP932");
    bool defined = true;
    size_t i = 0;
    while (i < count) {
        unsigned char b = (unsigned char)bytes[i];
        if (b < 0x80) { /* ASCII is itself in code page 932 */
            out->push_back((char16_t)b);
            ++i;
            continue;
        }
        if (char16_t u = UndefinedSingle(b)) {
            out->push_back(u);
            // These bytes do get a character, yet all but 0x80 still make the result false.
            defined = defined && b == 0x80;
            ++i;
            continue;
        }
        char16_t units[2];
        size_t n, used;
        if (TvCp932LeadByte(b)) {
            /* A lead byte takes the byte after it, whatever it is, but
             * the terminating zero. */
            used = i + 1 < count && bytes[i + 1] != '\0' ? 2 : 1;
            // A lead byte with no partner skips iconv; n = 0 sends it to the default character
            // below, as it does an undefined pair. The pair is consumed whole: 82 20 41 gives
            // U+30FB and then 'A', with no space between.
            n = used == 2 ? Convert(cd, bytes + i, 2, units) : 0;
        } else { /* half-width katakana */
            used = 1;
            n = Convert(cd, bytes + i, 1, units);
        }
        if (n == 0) {
            units[0] = DEFAULT_CHARACTER;
            n = 1;
            defined = false;
        }
        out->append(units, n);
        i += used;
    }
    return defined;
}

/* One character outside ASCII: its one or two bytes, or '?'. */
static void EncodeOne(std::string *out, const char16_t *units, size_t n)
{
    static iconv_t cd = Open("CP932", "UTF-16LE");
    if (n == 1) /* the way back of an undefined single byte */
        for (unsigned char b : {0x80, 0xA0, 0xFD, 0xFE, 0xFF})
            if (UndefinedSingle(b) == units[0]) {
                out->push_back((char)b);
                return;
            }
    char in[4], buffer[8];
    for (size_t k = 0; k < n; ++k) {
        in[2 * k] = (char)(units[k] & 0xFF);
        in[2 * k + 1] = (char)(units[k] >> 8);
    }
    char *i = in, *o = buffer;
    size_t inLeft = 2 * n, outLeft = sizeof buffer;
    iconv(cd, NULL, NULL, NULL, NULL);
    if (iconv(cd, &i, &inLeft, &o, &outLeft) == (size_t)-1 || o == buffer)
        out->push_back('?');
    else
        out->append(buffer, (size_t)(o - buffer));
}

static bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
static bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string TvUtf16ToCp932(const char16_t *text, size_t count)
{
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char16_t u = text[i];
        if (u < 0x80) {
            out.push_back((char)u);
        } else if (IsHigh(u) && i + 1 < count && IsLow(text[i + 1])) {
            EncodeOne(&out, text + i, 2);
            // Steps over the low surrogate, which would otherwise be taken for an unpaired one and
            // add a '?'.
            ++i;
        } else if (IsHigh(u) || IsLow(u)) {
            out.push_back('?');
        } else {
            EncodeOne(&out, text + i, 1);
        }
    }
    return out;
}

// The length can change: a lone 82 is read as U+30FB and written back as the two bytes 81 45.
std::string TvCp932RoundTrip(const char *bytes, size_t count)
{
    std::u16string wide;
    TvCp932ToUtf16(bytes, count, &wide);
    return TvUtf16ToCp932(wide.data(), wide.size());
}

char16_t TvCp932Upper(char16_t u)
{
    // In these ranges the capital lies 0x20 below, as U+FF41 to U+FF21. Final sigma, U+03C2, is
    // left out because U+03A2 is no letter.
    if ((u >= 'a' && u <= 'z') || (u >= 0xFF41 && u <= 0xFF5A) ||
        (u >= 0x03B1 && u <= 0x03C9 && u != 0x03C2) || (u >= 0x0430 && u <= 0x044F))
        return (char16_t)(u - 0x20);
    if (u == 0x0451)
        return 0x0401;
    if (u >= 0x2170 && u <= 0x217F)
        return (char16_t)(u - 0x10);
    return u;
}
