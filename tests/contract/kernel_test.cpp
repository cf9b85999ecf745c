// The contract's kernel calls: lstrlenA, GetLastError, wsprintfA, GetACP
// and MultiByteToWideChar, the strings of every A call.
#include "contract.h"

namespace contract {
namespace {

// No window needed.
class KernelContract : public ::testing::Test {};

TEST_F(KernelContract, LstrlenCountsBytesBeforeTheZero)
{
    EXPECT_EQ(lstrlenA(""), 0);
    EXPECT_EQ(lstrlenA("12\x82\xa0"), 4);
}

// wsprintfA as the program calls it, "%s%s": the two strings one after
// the other, the zero after them.  The Linux
// layers refuse every other format and a result of 1024 bytes or more.
TEST_F(KernelContract, WsprintfWritesTheTwoStringsOneAfterTheOther)
{
    char out[64] = "x";
    wsprintfA(out, "%s%s", "Error Code:", "1400");
    EXPECT_STREQ(out, "Error Code:1400");
    wsprintfA(out, "%s%s", "", "");
    EXPECT_STREQ(out, "");
}

// MultiByteToWideChar is called by the program only where GetACP is not
// 932, on Windows alone, to draw its labels: the Linux backends refuse it.
// Each label, its 8 or 10 bytes into 16 UTF-16 units, gives its 4 or 5
// characters.
TEST_F(KernelContract, MultiByteToWideCharConvertsTheCodePage)
{
    WINDOWS_ALONE("MultiByteToWideChar");
    struct Label {
        const char *bytes;
        int count;
        std::u16string wide;
    };
    const Label labels[] = {
        {"\x82\x51\x90\x69\x90\x94\x81\x46", 8, u"\uFF12\u9032\u6570\uFF1A"},
        {"\x82\x57\x90\x69\x90\x94\x81\x46", 8, u"\uFF18\u9032\u6570\uFF1A"},
        {"\x82\x50\x82\x4f\x90\x69\x90\x94\x81\x46", 10, u"\uFF11\uFF10\u9032\u6570\uFF1A"},
        {"\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46", 10, u"\uFF11\uFF16\u9032\u6570\uFF1A"},
    };
    for (const Label &l : labels) {
        WCHAR wide[16];
        int n = MultiByteToWideChar(932, 0, l.bytes, l.count, wide, 16);
        EXPECT_EQ(std::u16string((const char16_t *)wide, n > 0 ? (size_t)n : 0), l.wide);
    }
}

// The bytes code page 932 lacks, as Wine 8 reads them: 0x80 is U+0080,
// 0xA0 and 0xFD-0xFF private-use characters; a lead byte takes the byte
// after it, whatever it is but a zero, and an undefined pair, or a lead
// byte alone, is U+30FB (the default character).  MB_ERR_INVALID_CHARS
// refuses all of these but 0x80.
TEST_F(KernelContract, MultiByteToWideCharReadsBytesTheCodePageLacks)
{
    WINDOWS_ALONE("MultiByteToWideChar");
    const int MB_ERR_INVALID_CHARS_ = 8;
    struct Case {
        const char *name;
        std::string bytes;
        std::u16string wide;
        bool valid;
    };
    const Case cases[] = {
        {"0x80 0xA0 0xFD, a lead byte at the end", "\x80\xA0\xFD\x82", u"\u0080\uF8F0\uF8F1\u30FB", false},
        {"0x80", "\x80", u"\u0080", true},
        {"0xFE 0xFF", "\xFE\xFF", u"\uF8F2\uF8F3", false},
        {"a lead byte takes a space", "\x81\x20" "1", u"\u30FB" "1", false},
        {"a lead byte takes a digit", "\x82\x31", u"\u30FB", false},
        {"a lead byte takes 0x7F", "\x81\x7F", u"\u30FB", false},
        {"a lead byte takes 0xFD", "\x81\xFD", u"\u30FB", false},
        {"a lead byte takes a lead byte", "\x81\x81\x81", u"\uFF1D\u30FB", false},
        {"an undefined pair", "\x85\x40", u"\u30FB", false},
        {"a lead byte before a zero", std::string("\x82\0" "1", 3), std::u16string(u"\u30FB\0" "1", 3), false},
        {"defined, then 0xA0", "\x82\x82\xA0", u"\uFF42\uF8F0", false},
        {"the user-defined area", "\xF0\x40", u"\uE000", true},
        {"an ideographic space", "\x81\x40", u"\u3000", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int count = (int)c.bytes.size();
        WCHAR wide[8];
        int n = MultiByteToWideChar(932, 0, c.bytes.data(), count, wide, 8);
        EXPECT_EQ(std::u16string((const char16_t *)wide, n > 0 ? (size_t)n : 0), c.wide);
        EXPECT_EQ(MultiByteToWideChar(932, 0, c.bytes.data(), count, NULL, 0), (int)c.wide.size());
        n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS_, c.bytes.data(), count, wide, 8);
        if (c.valid) {
            EXPECT_EQ(n, (int)c.wide.size());
        } else {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION_);
        }
    }
}

} // namespace
} // namespace contract
