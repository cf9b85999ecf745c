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
    EXPECT_EQ(lstrlenA(NULL), 0);
}

// The conversions wsprintfA writes as the C library's printf does, with
// flags, width and precision; the Linux layers refuse the others.
TEST_F(KernelContract, WsprintfWritesTheTextAndCountsItsBytes)
{
    char out[64];
    EXPECT_EQ(wsprintfA(out, "%s=%s.", "a", "\x82\xa0"), 5);
    EXPECT_STREQ(out, "a=\x82\xa0.");
    EXPECT_EQ(wsprintfA(out, "%d|%i|%u", -5, 7, 3000000000u), 15);
    EXPECT_STREQ(out, "-5|7|3000000000");
    EXPECT_EQ(wsprintfA(out, "%x|%X|%5d|%-5d|%05d|%#x", 255, 255, 42, 42, 42, 26), 28);
    EXPECT_STREQ(out, "ff|FF|   42|42   |00042|0x1a");
    EXPECT_EQ(wsprintfA(out, "%c%c%%", 'a', 0x82), 3);
    EXPECT_STREQ(out, "a\x82%");
    EXPECT_EQ(wsprintfA(out, "%3s|%-3s|%.1s", "a", "b", "xyz"), 9);
    EXPECT_STREQ(out, "  a|b  |x");
    EXPECT_EQ(wsprintfA(out, "%s", ""), 0);
    EXPECT_STREQ(out, "");
}

// Where Win32's wsprintfA writes otherwise than printf: a precision is
// the least length of a number with its sign and the most bytes of a
// string (0: no limit); '0' pads a number to its width also with a
// precision; '#' puts 0x before the digits of any value, outside the
// width; a NULL string is "(null)".
TEST_F(KernelContract, WsprintfWritesFlagsWidthAndPrecisionAsWin32Does)
{
    struct Case {
        const char *format;
        int number;
        const char *string; // the argument when format is of a string
        const char *expected;
    };
    const Case cases[] = {
        {"[%.0d]", 0, nullptr, "[0]"},
        {"[%.3d]", -5, nullptr, "[-05]"},
        {"[%.2u]", 0, nullptr, "[00]"},
        {"[%08.3d]", 5, nullptr, "[00000005]"},
        {"[%#x]", 0, nullptr, "[0x0]"},
        {"[%#5x]", 255, nullptr, "[   0xff]"},
        {"[%-#8x]", 255, nullptr, "[0xff      ]"},
        {"[%#08X]", 255, nullptr, "[0X000000FF]"},
        {"[%.0s]", 0, "ab", "[ab]"},
        {"[%.3s]", 0, "", nullptr},   // NULL, cut to "(nu"
        {"[%05s]", 0, "ab", "[   ab]"},
        {"[%05c]", 'a', nullptr, "[    a]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        char out[64];
        int n = strchr(c.format, 's') != nullptr
                    ? wsprintfA(out, c.format, c.expected != nullptr ? c.string : nullptr)
                    : wsprintfA(out, c.format, c.number);
        const char *expected = c.expected != nullptr ? c.expected : "[(nu]";
        EXPECT_STREQ(out, expected);
        EXPECT_EQ(n, (int)strlen(expected));
    }
}

// wsprintfA writes at most 1024 bytes, its terminating zero among them:
// a longer result is cut to its first 1023 bytes and the bytes after
// the 1024th are not touched.  The program joins its error message with
// "%s%s".  The count at the limit is the next case.
TEST_F(KernelContract, WsprintfCutsItsResultAtItsBufferSize)
{
    const size_t BUFFER = 1024;
    const std::string head = "Error Code:";
    for (size_t total : {BUFFER - 2, BUFFER - 1, BUFFER, BUFFER + 1, 3 * BUFFER}) {
        SCOPED_TRACE(total);
        std::string tail;
        for (size_t n = head.size(); n < total; ++n)
            tail += (char)('0' + n % 10);
        const std::string whole = head + tail;
        std::vector<char> out(4 * BUFFER, 'x');
        int n = wsprintfA(out.data(), "%s%s", head.c_str(), tail.c_str());
        size_t kept = total < BUFFER ? total : BUFFER - 1;
        if (total < BUFFER - 1)
            EXPECT_EQ(n, (int)total);
        else
            EXPECT_GE(n, (int)kept);
        EXPECT_EQ(std::string(out.data()), whole.substr(0, kept));
        EXPECT_EQ(out[kept], '\0');
        EXPECT_EQ(std::string(out.data() + BUFFER, 8), std::string(8, 'x'))
            << "written past the buffer's 1024 bytes";
    }
}

// Cut at its limit, wsprintfA counts the 1023 bytes it stored, as the
// documented return value is; Wine returns 1024 for every result of
// 1023 bytes or more, one more than it stored.
TEST_F(KernelContract, WsprintfCountsTheBytesItStoredAtItsLimit)
{
    DEPARTS_FROM_WIN32("wsprintfA at its limit returns the 1023 bytes stored; Wine 1024");
    for (size_t total : {1022u, 1023u, 1024u, 3072u}) {
        SCOPED_TRACE(total);
        const std::string text(total, 'a');
        std::vector<char> out(4096, 'x');
        int n = wsprintfA(out.data(), "%s", text.c_str());
        EXPECT_EQ(n, (int)strlen(out.data()));
        EXPECT_EQ(n, total < 1023 ? (int)total : 1023);
    }
}

TEST_F(KernelContract, MultiByteToWideCharConvertsTheCodePage)
{
    NEEDS_CODE_PAGE_932();
    const char bytes[] = "A\x82\xa0\xb1"; // A, hiragana a, half-width katakana a
    const int CP_ACP_ = 0;
    // Asked for the size first, with the terminating zero (-1) or without.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP_, 0, bytes, -1, NULL, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(932, 0, bytes, 4, NULL, 0), 3);
    WCHAR wide[4] = {1, 1, 1, 1};
    EXPECT_EQ(MultiByteToWideChar(932, 0, bytes, -1, wide, 4), 4);
    EXPECT_EQ(wide[0], (WCHAR)'A');
    EXPECT_EQ(wide[1], (WCHAR)0x3042);
    EXPECT_EQ(wide[2], (WCHAR)0xFF71);
    EXPECT_EQ(wide[3], (WCHAR)0);
    // Too small a buffer: nothing, and the reason.
    EXPECT_EQ(MultiByteToWideChar(932, 0, bytes, -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
}

// The bytes code page 932 lacks, as Wine 8 reads them: 0x80 is U+0080,
// 0xA0 and 0xFD-0xFF private-use characters; a lead byte takes the byte
// after it, whatever it is but a zero, and an undefined pair, or a lead
// byte alone, is U+30FB (the default character).  MB_ERR_INVALID_CHARS
// refuses all of these but 0x80.
TEST_F(KernelContract, MultiByteToWideCharReadsBytesTheCodePageLacks)
{
    NEEDS_CODE_PAGE_932();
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
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
        }
    }
}

// No bytes, a count of 0 or a negative room fail with
// ERROR_INVALID_PARAMETER; a negative count other than -1 reads to the
// zero as -1 does.  A call that succeeds leaves the last error as it was.
TEST_F(KernelContract, MultiByteToWideCharRefusesNothingToConvert)
{
    const DWORD ERROR_INVALID_PARAMETER_ = 87;
    WCHAR wide[8];
    struct Case {
        const char *name;
        const char *bytes;
        int count, room;
    };
    const Case refused[] = {
        {"a count of 0", "abc", 0, 8},
        {"a count of 0, asking the size", "abc", 0, 0},
        {"no bytes", NULL, 3, 8},
        {"a negative room", "abc", 3, -1},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MultiByteToWideChar(932, 0, "x", 1, wide, 8), 1);
        EXPECT_EQ(MultiByteToWideChar(932, 0, c.bytes, c.count, c.room > 0 ? wide : NULL, c.room), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER_);
    }
    EXPECT_EQ(MultiByteToWideChar(932, 0, "abc", -2, wide, 8), 4);
    EXPECT_EQ(wide[3], (WCHAR)0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER_) << "changed by a call that succeeded";
}

} // namespace
} // namespace contract
