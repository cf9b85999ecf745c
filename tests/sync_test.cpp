// The synchronizer on four headless edit controls: the user types into
// one field, a tick runs, all four fields are read back.
#include "core/sync.h"
#include "platform/headless/headless.h"
#include "host.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Fields = std::array<std::string, FIELD_COUNT>;

class Sync : public ::testing::Test {
protected:
    void SetUp() override
    {
        TvTestReset();
        host = MakeHost();
        for (int i = 0; i < FIELD_COUNT; ++i) {
            hwndField[i] = MakeEdit(host, 110, 10 + 40 * i, 270, ES_UPPERCASE);
            SendMessageA(hwndField[i], EM_LIMITTEXT, (WPARAM)fieldLimit[i], 0);
        }
        ShowWindow(host, SW_SHOWDEFAULT); // a hidden window takes no click
        // Boxes are answered as soon as they leave the user nothing else.
        TvTestOnIdle([] { HlAnswerBox(); });
    }

    // Clicks at the end of field i, types, delivers the keys.
    void Type(int i, const char *text)
    {
        ASSERT_TRUE(HlClick(hwndField[i]));
        HlType(text);
        TvTestPump();
    }

    void Key(UINT vk, int mods = 0)
    {
        HlKey(vk, mods);
        TvTestPump();
    }

    static Fields Read()
    {
        Fields f;
        for (int i = 0; i < FIELD_COUNT; ++i)
            f[i] = HlText(hwndField[i]);
        return f;
    }

    static bool AnyModified()
    {
        for (int i = 0; i < FIELD_COUNT; ++i)
            if (HlModified(hwndField[i]))
                return true;
        return false;
    }

    HWND host = NULL;
};

struct EditCase {
    const char *name;
    int field;
    const char *typed; // one tick after all of it
    Fields expected;
    int beeps;
};

TEST_F(Sync, OneTickAfterAnEditConvertsIt)
{
    const EditCase cases[] = {
        {"valid decimal digits", 2, "255", {"11111111", "377", "255", "FF"}, 0},
        {"2 in the binary field", 0, "2", {"", "0", "0", "0"}, 1},
        {"8 in the octal field", 1, "8", {"0", "", "0", "0"}, 1},
        {"G in the hexadecimal field", 3, "1G", {"1", "1", "1", "1"}, 1},
        // "1221" -> "121", worth 1 x 4 + 2 x 2 + 1
        {"only the first non-digit goes", 0, "1221", {"121", "11", "9", "9"}, 1},
        {"lower-case hex is folded, so it is valid", 3, "ff",
         {"11111111", "377", "255", "FF"}, 0},
        {"a letter in binary is folded, then removed", 0, "1a",
         {"1", "1", "1", "1"}, 1},
        {"thirty-two ones", 0, "11111111111111111111111111111111",
         {"11111111111111111111111111111111", "37777777777", "-1", "FFFFFFFF"}, 0},
        {"2^31 in decimal", 2, "2147483648",
         {"10000000000000000000000000000000", "20000000000", "2147483648",
          "80000000"}, 0},
        // The limit refuses it with a beep of its own.
        {"the octal limit stops the twelfth digit", 1, "777777777777",
         {"11111111111111111111111111111111", "77777777777", "-1", "FFFFFFFF"}, 1},
        {"twenty decimal digits: the first is dropped", 2, "10000000000000000001",
         {"1", "1", "10000000000000000001", "1"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Type(c.field, c.typed);
        int caret = HlCaret(hwndField[c.field]);
        OnTimerTick();
        EXPECT_EQ(Read(), c.expected);
        EXPECT_EQ(TvTestBeeps(), c.beeps);
        EXPECT_FALSE(AnyModified());
        if (c.beeps == 0) { // the field typed in was not rewritten
            EXPECT_EQ(HlCaret(hwndField[c.field]), caret);
        }
        OnTimerTick(); // nothing left to do
        EXPECT_EQ(Read(), c.expected);
        EXPECT_EQ(TvTestBeeps(), c.beeps);
    }
}

TEST_F(Sync, TypingOnWithTheCaretLeftAloneSkipsTheRemovedByte)
{
    struct Case {
        const char *name;
        int field;
        std::vector<const char *> keys; // a tick after each
        Fields expected;
    };
    const Case cases[] = {
        // "1", "10", "102" -> "10" with a beep, "101".
        {"1, 0, 2, 1 in binary", 0, {"1", "0", "2", "1"}, {"101", "5", "5", "5"}},
        {"1, space, 1 in binary", 0, {"1", " ", "1"}, {"11", "3", "3", "3"}},
        {"1, 2, x, 3 in decimal", 2, {"1", "2", "x", "3"}, {"1111011", "173", "123", "7B"}},
        {"a minus first in decimal", 2, {"-", "4", "2"}, {"101010", "52", "42", "2A"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(HlClick(hwndField[c.field]));
        for (const char *key : c.keys) {
            HlType(key);
            TvTestPump();
            OnTimerTick();
        }
        EXPECT_EQ(Read(), c.expected);
        EXPECT_EQ(HlCaret(hwndField[c.field]), (int)c.expected[c.field].size());
        EXPECT_EQ(TvTestBeeps(), 1);
    }
}

TEST_F(Sync, TheRemovalKeepsTheCaretAndSelectionWithTheirText)
{
    struct Case {
        const char *name;
        const char *text;    // typed into the binary field, then
        int anchor, caret;   // selected by the user before the tick
        const char *after;   // the field after the tick
        DWORD start, end;    // the selection after the tick
        int caretAfter;
    };
    // The removed byte is the 2 at place 2 of "1021".
    const Case cases[] = {
        {"caret before the removed byte stays", "1021", 1, 1, "101", 1, 1, 1},
        {"caret just before it stays", "1021", 2, 2, "101", 2, 2, 2},
        {"caret just after it moves left", "1021", 3, 3, "101", 2, 2, 2},
        {"caret at the end moves left", "1021", 4, 4, "101", 3, 3, 3},
        {"a selection spanning it shrinks", "1021", 1, 4, "101", 1, 3, 3},
        {"the same, the caret at its start", "1021", 4, 1, "101", 1, 3, 3},
        {"a selection of just that byte becomes a caret", "1021", 2, 3, "101", 2, 2, 2},
        {"a selection after it moves left", "10211", 3, 5, "1011", 2, 4, 4},
        // Two non-digits, X at place 1 and Y at place 3 of "1X1Y" (the
        // field folds what is typed): only the X goes, and the caret or
        // selection between them moves with the text after the X.  Kept
        // as for the Y, which stays, they would land one place right.
        {"two non-digits, the caret between them", "1x1y", 3, 3, "11Y", 2, 2, 2},
        {"two non-digits, a selection between them", "1x1y", 2, 3, "11Y", 1, 2, 2},
        {"two non-digits, a selection over the second", "1x1y", 3, 4, "11Y", 2, 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Type(0, c.text);
        ASSERT_TRUE(HlSelect(hwndField[0], c.anchor, c.caret));
        OnTimerTick();
        EXPECT_EQ(HlText(hwndField[0]), c.after);
        DWORD start = 99, end = 99;
        SendMessageA(hwndField[0], EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        // EM_GETSEL cannot tell which end the caret was at: EM_SETSEL puts
        // it at the end of the selection.
        EXPECT_EQ(HlCaret(hwndField[0]), c.caretAfter);
        EXPECT_EQ(TvTestBeeps(), 1);
    }
}

TEST_F(Sync, DeletingTheLastCharacterLeavesZeroElsewhere)
{
    Type(2, "7");
    OnTimerTick();
    Key(VK_BACK);
    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"0", "0", "", "0"}));
    EXPECT_EQ(TvTestBeeps(), 0);
}

// The field emptied by the user is written empty by the tick, which
// empties its undo buffer too: neither undo key brings the old text back
// for a later tick to convert, as on Win32.
TEST_F(Sync, AFieldEmptiedByTheUserHasNothingLeftToUndo)
{
    const struct {
        const char *name;
        UINT vk;
        int mods;
    } undoKeys[] = {{"Ctrl+Z", 'Z', HL_CTRL}, {"Alt+Backspace", VK_BACK, HL_ALT}};
    for (const auto &undo : undoKeys) {
        SCOPED_TRACE(undo.name);
        Type(2, "7");
        OnTimerTick();
        Key(VK_BACK);
        OnTimerTick();
        Key(undo.vk, undo.mods);
        EXPECT_EQ(HlText(hwndField[2]), "");
        EXPECT_FALSE(AnyModified());
        OnTimerTick();
        EXPECT_EQ(Read(), (Fields{"0", "0", "", "0"}));
    }
}

TEST_F(Sync, ANegativeDecimalLosesItsSignOnTheNextEdit)
{
    Type(0, "11111111111111111111111111111111");
    OnTimerTick();
    ASSERT_EQ(HlText(hwndField[2]), "-1");

    Type(2, "5"); // "-15": the minus sign is the first non-digit
    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"1111", "17", "15", "F"}));
    EXPECT_EQ(TvTestBeeps(), 1);
}

TEST_F(Sync, ALetterAfterAMinusSignCountsWithItsDigitValue)
{
    Type(0, "11111111111111111111111111111111");
    OnTimerTick();
    Type(2, "a"); // folded: "-1A" -> "1A", worth 1 x 10 + 10
    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"10100", "24", "1A", "14"}));
    EXPECT_EQ(TvTestBeeps(), 1);
}

TEST_F(Sync, PastingKeepsLaterNonDigits)
{
    ASSERT_TRUE(HlClick(hwndField[0]));
    HlSetClipboard("122");
    Key('V', HL_CTRL);
    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"12", "4", "4", "4"}));
    EXPECT_EQ(TvTestBeeps(), 1);
}

TEST_F(Sync, WrittenHexadecimalShowsUpperCaseAndStaysValid)
{
    Type(2, "3054"); // 0xBEE
    OnTimerTick();
    ASSERT_EQ(HlText(hwndField[3]), "BEE");
    Type(3, "F"); // BEEF
    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"1011111011101111", "137357", "48879", "BEEF"}));
    EXPECT_EQ(TvTestBeeps(), 0);
}

TEST_F(Sync, TheLowerFlaggedFieldWinsAndTheOtherIsOverwritten)
{
    Type(3, "A");
    Type(1, "7");
    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"111", "7", "7", "7"}));
    EXPECT_FALSE(AnyModified());
}

TEST_F(Sync, AnIdleTickWritesNothing)
{
    Type(2, "12");
    OnTimerTick();
    TvTestFailWrites(hwndField[0], 1, 5); // any write would now show a box
    OnTimerTick();
    EXPECT_TRUE(TvTestBoxes().empty());
}

TEST_F(Sync, AFailedWriteIsReportedOncePerFieldAndTheRestIsWritten)
{
    TvTestFailWrites(hwndField[0], 1, 5);
    TvTestFailWrites(hwndField[3], 1, 0x80000005u);
    Type(2, "255");
    OnTimerTick();

    const auto &boxes = TvTestBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Error Code:5");
    EXPECT_EQ(boxes[1].text, "Error Code:-2147483643");
    for (const auto &b : boxes) {
        EXPECT_EQ(b.caption, "Fatal Error");
        EXPECT_EQ(b.owner, (HWND)NULL);
        EXPECT_FALSE(b.open);
    }
    EXPECT_EQ(Read(), (Fields{"", "377", "255", ""}));
    EXPECT_FALSE(AnyModified());
}

TEST_F(Sync, AnEditMadeWhileTheNoticeIsOpenIsNotLost)
{
    // The user types into the octal field while the notice is open and
    // closes it before the next tick: that edit must still be handled.
    TvTestFailWrites(hwndField[0], 1, 5);
    int step = 0;
    TvTestOnIdle([&] {
        switch (step++) {
        case 0: HlClick(hwndField[1]); HlType("7"); break;
        default: HlAnswerBox(); break;
        }
    });
    Type(2, "255");
    OnTimerTick();
    ASSERT_EQ(TvTestBoxes().size(), 1u);
    EXPECT_TRUE(HlModified(hwndField[1]));

    EXPECT_EQ(HlText(hwndField[1]), "7");

    OnTimerTick();
    EXPECT_EQ(Read(), (Fields{"111", "7", "7", "7"}));
}

} // namespace
