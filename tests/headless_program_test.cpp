// The whole program on the headless platform, where a test can see what
// only this backend records: the timer as asked, and a clock that stands
// still while the user acts.  What holds on every backend is in
// program_test.cpp; the labels' drawing is in label_font_test.cpp.
#include "program.h"
#include "window_layout.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HeadlessProgram : public ::testing::Test {
protected:
    void SetUp() override { TvTestReset(); }
    void TearDown() override { TvTestReset(); }
};

Step Close()
{
    return {"close", nullptr, [] { EXPECT_TRUE(HlClose(MainWindow())); }};
}

// The window as its user finds it: up, the keyboard on it and no field,
// and the program's timer running.  Its class record, title, style,
// size, place and its fields' forms are pinned by the refused forms
// (refused_test.cpp): the program would have stopped at a wrong one.
TEST_F(HeadlessProgram, StartsWithTheWindowItsFieldsAndTheTimer)
{
    int code = RunProgram({
        {"the window is up", nullptr, [] {
            HWND main = TvTestFindWindow(layout::className);
            ASSERT_NE(main, (HWND)NULL) << "no window of class " << layout::className;
            EXPECT_EQ(HlFocus(), main); // shown and active, no field has the focus

            std::vector<HlTimer> timers = HlTimers();
            ASSERT_EQ(timers.size(), 1u);
            EXPECT_EQ(timers[0].hwnd, main);
        }},
        // With nothing else to do, the clock moves from tick to tick: the
        // period asked for, 1 ms, runs at the floor of 10 ms.
        {"the timer ticks every 10 ms",
         [waits = std::make_shared<std::vector<DWORD>>()] {
             waits->push_back(HlNow());
             if (waits->size() < 4)
                 return false;
             EXPECT_EQ((*waits)[2] - (*waits)[1], 10u);
             EXPECT_EQ((*waits)[3] - (*waits)[2], 10u);
             return true;
         },
         [] {}},
        {"each field takes as many characters as its limit, no more", nullptr, [] {
            for (int i = 0; i < FIELD_COUNT; ++i) {
                SCOPED_TRACE("field " + std::to_string(i));
                ASSERT_TRUE(HlClick(hwndField[i]));
                HlType(std::string(40, '1').c_str());
                TvTestPump();
                EXPECT_EQ(HlText(hwndField[i]).size(), (size_t)layout::rows[i].limit);
                SetWindowTextA(hwndField[i], "");
                SendMessageA(hwndField[i], EM_SETMODIFY, 0, 0);
            }
        }},
        Close(),
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HlTimers().empty());
    EXPECT_EQ(TvTestFindWindow(layout::className), (HWND)NULL);
}

TEST_F(HeadlessProgram, AKeypadNoticeBeforeTheTickOfAnEditLeavesTheEditToATickInIt)
{
    // The clock stands still while the user acts: the 7 is still pending
    // when the notice opens.  (On Qt its timer may have run in between.)
    // A click beside the fields of the active window leaves the focus in
    // the field, so the user clicks another program's window and then the
    // main window back, which activates it with the focus on itself.
    std::vector<Step> steps = {
        {"7 typed, another program clicked, then the main window and keypad 5", nullptr, [] {
             HlClick(hwndField[2]);
             HlType("7");
             HlClickElsewhere();
             HlClick(MainWindow());
             HlKey(VK_NUMPAD5, 0);
         }},
        {"the notice is open before any tick", [] { return OpenBoxes() == 1; }, [] {
             EXPECT_EQ(HlNow(), 0u);
             EXPECT_TRUE(HlModified(hwndField[2]));
             EXPECT_FALSE(HlEnabled(MainWindow()));
         }},
        {"a tick in the box converted it", Settled, [] {
             EXPECT_EQ(ReadFields(), (Fields{"111", "7", "7", "7"}));
             EXPECT_EQ(OpenBoxes(), 1);
             HlAnswerBox();
         }},
        {"answered", [] { return OpenBoxes() == 0; }, [] {
             EXPECT_TRUE(HlEnabled(MainWindow()));
             EXPECT_TRUE(HlClose(MainWindow()));
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
}

} // namespace
