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

TEST_F(KernelContract, WsprintfWritesTheTextAndCountsItsBytes)
{
    char out[64];
    EXPECT_EQ(wsprintfA(out, "%s=%s.", "a", "\x82\xa0"), 5);
    EXPECT_STREQ(out, "a=\x82\xa0.");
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

} // namespace
} // namespace contract
