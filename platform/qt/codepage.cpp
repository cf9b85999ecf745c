/*
 * Converts between CP932 bytes and QString through iconv, with UTF-8 as the step between. A byte
 * that cannot be decoded becomes a character in U+F780..U+F7FF, and encoding turns that character
 * back into the same byte, so the text survives a round trip. Each direction reuses one static
 * descriptor whose state the calls share, so two conversions in the same direction must not run at
 * once.
 */
#include "codepage.h"

#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>

// Data

enum {
    ESCAPE_BASE = 0xF700,  /* U+F780..U+F7FF stand for bytes 0x80..0xFF */
    ESCAPE_FIRST = 0xF780,
    ESCAPE_LAST = 0xF7FF
};

static iconv_t Open(const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) {
        fprintf(stderr, "qt platform: iconv has no conversion from %s to %s "
                        "(glibc's gconv modules are missing)\n", from, to);
        abort();
    }
    return cd;
}

static iconv_t Decoder(void)
{
    static iconv_t cd = Open("UTF-8", "CP932");
    return cd;
}

static iconv_t Encoder(void)
{
    static iconv_t cd = Open("CP932", "UTF-8");
    return cd;
}

// Main code

QString AnsiToQt(const char *bytes, size_t count)
{
    QString out;
    std::string utf8;
    char buffer[256];
    char *in = const_cast<char *>(bytes);
    size_t left = count;
    // Clears any state an earlier call left in the shared descriptor.
    iconv(Decoder(), NULL, NULL, NULL, NULL);
    while (left > 0) {
        char *o = buffer;
        size_t room = sizeof buffer;
        // iconv advances in and left past what it converted, so after a full buffer (E2BIG) the
        // loop resumes at the next character.
        size_t r = iconv(Decoder(), &in, &left, &o, &room);
        utf8.append(buffer, (size_t)(o - buffer));
        if (r != (size_t)-1 || errno == E2BIG)
            continue;
        /* EILSEQ or EINVAL: this byte starts no character of the code
         * page.  Keep it, and go on with the next byte. */
        out += QString::fromUtf8(utf8.data(), (qsizetype)utf8.size());
        utf8.clear();
        // A lone 0x82 at the end gives 0xF700 + 0x82 = U+F782. The unsigned cast keeps the byte
        // from being added as a negative number.
        out += QChar((char16_t)(ESCAPE_BASE + (unsigned char)*in));
        ++in;
        --left;
        iconv(Decoder(), NULL, NULL, NULL, NULL);
    }
    out += QString::fromUtf8(utf8.data(), (qsizetype)utf8.size());
    return out;
}

// Needs c >= 0x80, since even the shortest form written has two bytes. U+FF12 gives EF BC 92.
static void AppendUtf8(std::string &s, char32_t c)
{
    if (c < 0x800) {
        s += (char)(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        s += (char)(0xE0 | (c >> 12));
        s += (char)(0x80 | ((c >> 6) & 0x3F));
    } else {
        s += (char)(0xF0 | (c >> 18));
        s += (char)(0x80 | ((c >> 12) & 0x3F));
        s += (char)(0x80 | ((c >> 6) & 0x3F));
    }
    s += (char)(0x80 | (c & 0x3F));
}

/* One character outside ASCII: its one or two bytes, or '?'. */
static void EncodeOne(std::string &out, char32_t c)
{
    if (c >= ESCAPE_FIRST && c <= ESCAPE_LAST) {
        out += (char)(c - ESCAPE_BASE);
        return;
    }
    std::string utf8;
    AppendUtf8(utf8, c);
    char buffer[8];
    char *in = &utf8[0], *o = buffer;
    size_t left = utf8.size(), room = sizeof buffer;
    iconv(Encoder(), NULL, NULL, NULL, NULL);
    // A conversion that succeeds but writes no bytes also counts as unencodable.
    if (iconv(Encoder(), &in, &left, &o, &room) == (size_t)-1 || o == buffer)
        out += '?';
    else
        out.append(buffer, (size_t)(o - buffer));
}

std::string QtToAnsi(const QString &text)
{
    std::string out;
    out.reserve((size_t)text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        if (c < 0x80) {
            out += (char)c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n &&
                   text.at(i + 1).isLowSurrogate()) {
            EncodeOne(out, QChar::surrogateToUcs4(text.at(i), text.at(i + 1)));
            // The low surrogate was consumed with its pair.
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A surrogate without its partner is no character.
            out += '?';
        } else {
            EncodeOne(out, c);
        }
    }
    return out;
}
