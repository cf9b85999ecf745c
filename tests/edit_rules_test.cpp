// The edit rules both Linux backends share, where the two count places
// differently: the headless field in code page 932 bytes, the Qt field in
// UTF-16.  EM_SETSEL hands either a byte place; one inside a double-byte
// character stands for that character's start in both.
#include "platform/common/codepage.h"
#include "platform/common/edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EditRules, APlaceInsideACharacterIsItsStartInBytesAndInUtf16)
{
    const std::string bytes = "\x82\xA0" "1" "\x82\xA2"; // two bytes, one, two
    std::u16string wide;
    TvCp932ToUtf16(bytes.data(), bytes.size(), &wide);
    ASSERT_EQ(wide.size(), 3u);
    struct Row {
        size_t place, byteStart, utf16;
    };
    const Row rows[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 2, 1}, {3, 3, 2}, {4, 3, 2}, {5, 5, 3}, {6, 5, 3},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.place);
        EXPECT_EQ(TvCharStartAt(bytes, r.place), r.byteStart);
        EXPECT_EQ(TvUtf16Place(wide, r.place), r.utf16);
    }
}

} // namespace
