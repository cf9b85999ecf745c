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
