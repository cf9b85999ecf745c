// Code page 932 to and from UTF-16: the one converter both backends use
// for their fields' text, its reading of the bytes the code page lacks
// and the round trip a field's text makes through it.
#include "platform/common/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length goes along with the bytes, so a zero byte does not end the text. The text is returned
// even when the converter reports undefined bytes.
std::u16string Decode(const std::string &bytes, bool *defined = nullptr)
{
    std::u16string out;
    bool all = TvCp932ToUtf16(bytes.data(), bytes.size(), &out);
    if (defined != nullptr)
        *defined = all;
    return out;
}

std::string Encode(const std::u16string &text)
{
    return TvUtf16ToCp932(text.data(), text.size());
}

TEST(Codepage, DecodesDefinedTextAndReadsUndefinedBytesAsWin32)
{
    struct Row {
        const char *name;
        std::string bytes;
        std::u16string text;
        bool defined;
    };
    // An undefined pair gives one U+30FB and uses up both bytes, so in 82 20 31 the space is lost
    // and only the 1 follows; a zero after a lead byte is kept. Literals are split where an escape
    // would otherwise take in the next digit, and the explicit length 3 carries the zero into the
    // string.
    const Row rows[] = {
        {"ascii digits", "0129AF", u"0129AF", true},
        {"full-width 2 and colon", "\x82\x51\x81\x46", u"\uFF12\uFF1A", true},
        {"half-width katakana", "\xB1", u"\uFF71", true},
        {"label 16", "\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46",
         u"\uFF11\uFF16\u9032\u6570\uFF1A", true},
        {"user-defined area", "\xF0\x40", u"\uE000", true},
        {"0x80 is U+0080", "1\x80" "2", u"1\u00802", true},
        {"0xA0", "\xA0", u"\uF8F0", false},
        {"0xFD 0xFE 0xFF", "\xFD\xFE\xFF", u"\uF8F1\uF8F2\uF8F3", false},
        {"lead byte at the end", "7\x82", u"7\u30FB", false},
        {"lead byte takes a space", "\x82 1", u"\u30FB1", false},
        {"lead byte takes a lead byte", "\x81\x81\x81", u"\uFF1D\u30FB", false},
        {"undefined pair", "\x85\x40", u"\u30FB", false},
        {"lead byte before a zero", std::string("\x82\0" "1", 3), std::u16string(u"\u30FB\0" "1", 3), false},
        {"empty", "", u"", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as the opposite of the expected value, so the check passes only if Decode stores
        // a result.
        bool defined = !row.defined;
        EXPECT_EQ(Decode(row.bytes, &defined), row.text);
        EXPECT_EQ(defined, row.defined);
    }
}

TEST(Codepage, EncodesBackWithWin32sCodesAndADefaultCharacter)
{
    EXPECT_EQ(Encode(u"\uFF12\uFF1A"), "\x82\x51\x81\x46");
    EXPECT_EQ(Encode(u"\u0080\uF8F0\uF8F1\uF8F3"), "\x80\xA0\xFD\xFF");
    EXPECT_EQ(Encode(u"\u30FB"), "\x81\x45");
    EXPECT_EQ(Encode(u"\u2252"), "\x81\xE0"); // also 0x8790 in the NEC row
    EXPECT_EQ(Encode(u"caf\u00E9"), "caf?");
    EXPECT_EQ(Encode(u"a\U0001F600b"), "a?b");       // a pair is one character
    EXPECT_EQ(Encode(std::u16string(u"x") + (char16_t)0xD800 + u"y"), "x?y");
}

TEST(Codepage, EverySingleByteButALeadByteReadsBackUnchanged)
{
    // A0 and FD to FF are covered too: they count as undefined yet return as the same byte.
    for (int b = 1; b < 256; ++b) {
        std::string byte(1, (char)b);
        std::string back = Encode(Decode(byte));
        // A lead byte alone decodes to U+30FB, which encodes as 81 45, so the original byte is
        // lost.
        if (TvCp932LeadByte((unsigned char)b))
            EXPECT_EQ(back, "\x81\x45") << "byte " << b;
        else
            EXPECT_EQ(back, byte) << "byte " << b;
    }
}

} // namespace
