// The whole program on the headless platform, where a test can see what
// only this backend records: every window's style, size and class, the
// timer as asked, the label drawing, and a clock that stands still while
// the user acts.  What holds on every backend is in program_test.cpp; the
// labels' drawing is in label_font_test.cpp.
#include "host.h"
#include "program.h"
#include "window_layout.h"

#include "platform/common/kernel.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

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

// The window as its user knows it (window_layout.h), not as the shell's
// constants say: a wrong class, title, size, place or limit fails here.
TEST_F(HeadlessProgram, StartsWithTheWindowItsFieldsAndTheTimer)
{
    int code = RunProgram({
        {"the window is up", nullptr, [] {
            HWND main = TvTestFindWindow(layout::className);
            ASSERT_NE(main, (HWND)NULL) << "no window of class " << layout::className;
            EXPECT_EQ(HlClassName(main), layout::className);
            EXPECT_EQ(HlText(main), layout::title);
            // A caption, a system menu and a minimise box; no sizing
            // border and no maximise box.
            EXPECT_EQ(HlStyle(main), (DWORD)(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
            RECT r = HlRect(main);
            EXPECT_EQ(r.right - r.left, layout::width);
            EXPECT_EQ(r.bottom - r.top, layout::height);
            EXPECT_TRUE(HlVisible(main));
            EXPECT_EQ(HlFocus(), main); // no field has the focus

            const WNDCLASSEXA *wc = HlClass(layout::className);
            ASSERT_NE(wc, nullptr);
            EXPECT_EQ(wc->style, (UINT)(CS_HREDRAW | CS_VREDRAW));
            EXPECT_EQ(wc->lpfnWndProc, &WndProc);
            EXPECT_EQ(wc->hInstance, TvTestInstance());
            EXPECT_EQ(HlIconResource(wc->hIcon), 0); // the standard application icon
            EXPECT_EQ(HlIconResource(wc->hIconSm), layout::smallIconResource);
            EXPECT_EQ(wc->hbrBackground, (HBRUSH)GetStockObject(WHITE_BRUSH));
            EXPECT_NE(wc->hCursor, (HCURSOR)NULL);
            EXPECT_EQ(wc->cbClsExtra, 0);
            EXPECT_EQ(wc->cbWndExtra, 0);
            EXPECT_EQ(wc->lpszMenuName, nullptr);

            std::vector<HWND> children = HlChildren(main);
            ASSERT_EQ(children.size(), (size_t)FIELD_COUNT);
            for (int i = 0; i < FIELD_COUNT; ++i) {
                SCOPED_TRACE("field " + std::to_string(i));
                const layout::Row &row = layout::rows[i];
                HWND f = children[i];
                EXPECT_EQ(f, hwndField[i]);
                EXPECT_EQ(HlClassName(f), "EDIT");
                EXPECT_EQ(HlText(f), "");
                EXPECT_EQ(HlLimit(f), row.limit);
                DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME |
                              WS_TABSTOP | ES_UPPERCASE | (i == 0 ? WS_GROUP : 0);
                EXPECT_EQ(HlStyle(f), style);
                EXPECT_EQ(HlChildId(f), (UINT_PTR)layout::fieldChildId);
                EXPECT_EQ(HlWindowInstance(f), TvTestInstance());
                RECT fr = HlRect(f);
                EXPECT_EQ(fr.left, row.fieldX);
                EXPECT_EQ(fr.top, row.fieldY);
                EXPECT_EQ(fr.right - fr.left, row.fieldWidth);
                EXPECT_EQ(fr.bottom - fr.top, row.fieldHeight);
            }

            std::vector<HlTimer> timers = HlTimers();
            ASSERT_EQ(timers.size(), 1u);
            EXPECT_EQ(timers[0].hwnd, main);
            EXPECT_EQ(timers[0].id, (UINT_PTR)layout::timerId);
            EXPECT_EQ(timers[0].period, 10u); // period 1, at the floor
        }},
        {"each field takes as many characters as its limit, no more", nullptr, [] {
            for (int i = 0; i < FIELD_COUNT; ++i) {
                SCOPED_TRACE("field " + std::to_string(i));
                HlClick(hwndField[i]);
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
