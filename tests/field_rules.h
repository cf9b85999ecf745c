/* field_rules.h - what a field of the program shows, written plainly for
 * the tests to hold the program to: the text a write leaves in a field
 * with ES_UPPERCASE, the text the synchronizer's filter leaves, and the
 * text of a value in a field's base.  Knows no backend: the headless
 * scripted user, the Qt soak and the filter's fuzz target all use it. */
#ifndef TARNVELL_TESTS_FIELD_RULES_H
#define TARNVELL_TESTS_FIELD_RULES_H

#include "core/radix.h"
#include "core/sync.h"
#include "platform/common/codepage.h"

#include <string>

/* The first byte of a double-byte character of code page 932. */
inline bool LeadByte932(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

/* What a field holds of bytes written into it: their round trip through
 * UTF-16 in code page 932, the platform's own conversion (held to Win32
 * by EditContract.AFieldKeepsItsTextInUtf16). */
inline std::string FieldKept(const std::string &text)
{
    return TvCp932RoundTrip(text.data(), text.size());
}

/* A field with ES_UPPERCASE folds what is written into it, in code page
 * 932: a-z, and the lower-case letters of two bytes (full-width Latin,
 * Greek, Cyrillic, small Roman numerals); the second byte of a
 * double-byte character is not a letter.  So removing a lead byte can
 * turn the byte after it into one the field folds. */
inline std::string FieldFold(const std::string &text)
{
    // Lead byte, first and last second byte, and the upper-case letter of
    // the first (the rest follow in order).
    static const struct { unsigned char lead, first, last, upperLead, upperFirst; } letters[] = {
        {0x82, 0x81, 0x9A, 0x82, 0x60}, // full-width a-z
        {0x83, 0xBF, 0xD6, 0x83, 0x9F}, // Greek alpha-omega
        {0x84, 0x70, 0x7E, 0x84, 0x40}, // Cyrillic a-n, yo among them
        {0x84, 0x80, 0x91, 0x84, 0x4F}, // Cyrillic o-ya
        {0xEE, 0xEF, 0xF8, 0x87, 0x54}, // small Roman numerals i-x
        {0xFA, 0x40, 0x49, 0x87, 0x54}, // the same in the IBM rows
    };
    std::string out = text;
    for (size_t p = 0; p < out.size();) {
        unsigned char b = (unsigned char)out[p];
        bool lead = LeadByte932(b);
        if (out[p] >= 'a' && out[p] <= 'z')
            out[p] = (char)(out[p] - 'a' + 'A');
        if (lead && p + 1 < out.size()) {
            unsigned char t = (unsigned char)out[p + 1];
            for (const auto &l : letters) {
                if (b == l.lead && t >= l.first && t <= l.last) {
                    out[p] = (char)l.upperLead;
                    out[p + 1] = (char)(l.upperFirst + (t - l.first));
                    break;
                }
            }
        }
        p += (lead && p + 1 < out.size()) ? 2 : 1;
    }
    return out;
}

/* The field text as FilterField reads it (at most 254 bytes) less its
 * first byte that is not a digit of the field; false, and text untouched,
 * when there is none. */
inline bool Filtered(const std::string &text, int field, std::string *out)
{
    std::string seen = text.substr(0, 254);
    for (size_t p = 0; p < seen.size(); ++p) {
        if (IsInvalidDigit(seen[p], field)) {
            *out = seen.substr(0, p) + seen.substr(p + 1);
            return true;
        }
    }
    *out = text;
    return false;
}

/* What field shows for value once the synchronizer has written it. */
inline std::string Shown(int value, int field)
{
    char text[64];
    ValueToText(value, fieldBase[field], text, sizeof text);
    return FieldFold(text);
}

#endif
