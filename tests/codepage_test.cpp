// Code page 932 to and from UTF-16: the one converter both backends and
// MultiByteToWideChar use, with its two rules for undefined bytes.
#include "platform/common/codepage.h"
#include "platform/common/kernel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Decode(const std::string &bytes, TvUndefinedByte rule)
{
    std::u16string out;
    TvCp932ToUtf16(bytes.data(), bytes.size(), rule, &out);
    return out;
}

std::string Encode(const std::u16string &text)
{
    return TvUtf16ToCp932(text.data(), text.size());
}

TEST(Codepage, DecodesDefinedTextAndEachUndefinedByteByItsRule)
{
    struct Row {
        const char *name;
        std::string bytes;
        std::u16string replaced, kept;
    };
    const Row rows[] = {
        {"ascii digits", "0129AF", u"0129AF", u"0129AF"},
        {"full-width 2 and colon", "\x82\x51\x81\x46", u"\uFF12\uFF1A", u"\uFF12\uFF1A"},
        {"half-width katakana", "\xB1", u"\uFF71", u"\uFF71"},
        {"label 16", "\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46",
         u"\uFF11\uFF16\u9032\u6570\uFF1A", u"\uFF11\uFF16\u9032\u6570\uFF1A"},
        {"0x80", "1\x80" "2", u"1\uFFFD2", u"1\uF7802"},
        {"0xFD 0xFE 0xFF", "\xFD\xFE\xFF", u"\uFFFD\uFFFD\uFFFD", u"\uF7FD\uF7FE\uF7FF"},
        {"lead byte at the end", "7\x82", u"7\uFFFD", u"7\uF782"},
        {"lead byte before a space", "\x82 1", u"\uFFFD 1", u"\uF782 1"},
        {"empty", "", u"", u""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Decode(row.bytes, TV_UNDEFINED_REPLACE), row.replaced);
        EXPECT_EQ(Decode(row.bytes, TV_UNDEFINED_KEEP), row.kept);
    }
}

TEST(Codepage, EncodesBackWithKeptBytesAndADefaultCharacter)
{
    EXPECT_EQ(Encode(u"\uFF12\uFF1A"), "\x82\x51\x81\x46");
    EXPECT_EQ(Encode(u"\uF780\uF7FF"), "\x80\xFF");
    EXPECT_EQ(Encode(u"caf\u00E9"), "caf?");
    EXPECT_EQ(Encode(u"a\U0001F600b"), "a?b");       // a pair is one character
    EXPECT_EQ(Encode(std::u16string(u"x") + (char16_t)0xD800 + u"y"), "x?y");
}

TEST(Codepage, EverySingleByteReadsBackUnchangedWhenKept)
{
    for (int b = 1; b < 256; ++b) {
        std::string byte(1, (char)b);
        EXPECT_EQ(Encode(Decode(byte, TV_UNDEFINED_KEEP)), byte) << "byte " << b;
    }
}

TEST(Codepage, MultiByteToWideCharSizesAndRefusesAShortBuffer)
{
    const char label[] = "\x82\x51\x90\x69\x90\x94\x81\x46"; // 4 characters
    EXPECT_EQ(MultiByteToWideChar(932, 0, label, 8, NULL, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(932, 0, label, -1, NULL, 0), 5);
    WCHAR wide[4];
    EXPECT_EQ(MultiByteToWideChar(932, 0, label, 8, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide, 4), u"\uFF12\u9032\u6570\uFF1A");
    EXPECT_EQ(MultiByteToWideChar(932, 0, label, 8, wide, 3), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(932, 0, "\x80", 1, wide, 4), 1);
    EXPECT_EQ(wide[0], 0xFFFD);
}

} // namespace
