// The whole program on the headless platform, where a test can see what
// only this backend records: every window's style, size and class, the
// timer as asked, the label drawing, and a clock that stands still while
// the user acts.  What holds on every backend is in program_test.cpp.
#include "program.h"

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

TEST_F(HeadlessProgram, StartsWithTheWindowItsFieldsAndTheTimer)
{
    int code = RunProgram({
        {"the window is up", nullptr, [] {
            HWND main = MainWindow();
            ASSERT_NE(main, (HWND)NULL);
            EXPECT_EQ(HlText(main), "Tarnvell");
            EXPECT_EQ(HlStyle(main), (DWORD)(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
            EXPECT_EQ(HlExStyle(main), 0u);
            RECT r = HlRect(main);
            EXPECT_EQ(r.right - r.left, 400);
            EXPECT_EQ(r.bottom - r.top, 185);
            EXPECT_TRUE(HlVisible(main));
            EXPECT_EQ(HlFocus(), main); // no field has the focus

            const WNDCLASSEXA *wc = HlClass(CLASS_NAME);
            ASSERT_NE(wc, nullptr);
            EXPECT_EQ(wc->style, (UINT)(CS_HREDRAW | CS_VREDRAW));
            EXPECT_EQ(wc->lpfnWndProc, &WndProc);
            EXPECT_EQ(wc->hInstance, TvTestInstance());
            EXPECT_EQ(HlIconResource(wc->hIcon), 0);
            EXPECT_EQ(HlIconResource(wc->hIconSm), 101);
            EXPECT_EQ(wc->hbrBackground, (HBRUSH)GetStockObject(WHITE_BRUSH));
            EXPECT_NE(wc->hCursor, (HCURSOR)NULL);
            EXPECT_EQ(wc->cbClsExtra, 0);
            EXPECT_EQ(wc->cbWndExtra, 0);
            EXPECT_EQ(wc->lpszMenuName, nullptr);

            std::vector<HWND> children = HlChildren(main);
            ASSERT_EQ(children.size(), (size_t)FIELD_COUNT);
            for (int i = 0; i < FIELD_COUNT; ++i) {
                SCOPED_TRACE("field " + std::to_string(i));
                HWND f = children[i];
                EXPECT_EQ(f, hwndField[i]);
                EXPECT_EQ(HlClassName(f), "EDIT");
                EXPECT_EQ(HlText(f), "");
                EXPECT_EQ(HlLimit(f), fieldLimit[i]);
                DWORD style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME |
                              WS_TABSTOP | ES_UPPERCASE | (i == 0 ? WS_GROUP : 0);
                EXPECT_EQ(HlStyle(f), style);
                EXPECT_EQ(HlChildId(f), (UINT_PTR)100);
                EXPECT_EQ(HlWindowInstance(f), TvTestInstance());
                RECT fr = HlRect(f);
                EXPECT_EQ(fr.left, 110);
                EXPECT_EQ(fr.top, 10 + 40 * i);
                EXPECT_EQ(fr.right - fr.left, 270);
                EXPECT_EQ(fr.bottom - fr.top, 25);
            }

            std::vector<HlTimer> timers = HlTimers();
            ASSERT_EQ(timers.size(), 1u);
            EXPECT_EQ(timers[0].hwnd, main);
            EXPECT_EQ(timers[0].id, (UINT_PTR)1001);
            EXPECT_EQ(timers[0].requested, 1u);
        }},
        Close(),
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(HlTimers().empty());
    EXPECT_EQ(MainWindow(), (HWND)NULL);
}

TEST_F(HeadlessProgram, PaintsTheFourLabelsInCodePage932)
{
    const char *labels[FIELD_COUNT] = {
        "\x82\x51\x90\x69\x90\x94\x81\x46", "\x82\x57\x90\x69\x90\x94\x81\x46",
        "\x82\x50\x82\x4f\x90\x69\x90\x94\x81\x46",
        "\x82\x50\x82\x55\x90\x69\x90\x94\x81\x46"};
    auto expectLabels = [&](size_t from) {
        const auto &log = HlPaintLog();
        ASSERT_EQ(log.size(), from + FIELD_COUNT);
        for (int i = 0; i < FIELD_COUNT; ++i) {
            const HlTextOut &t = log[from + (size_t)i];
            EXPECT_EQ(t.hwnd, MainWindow());
            EXPECT_EQ(t.x, 0);
            EXPECT_EQ(t.y, 14 + 40 * i);
            EXPECT_EQ(t.bytes, labels[i]);
        }
    };
    int code = RunProgram({
        {"painted once", nullptr, [&] {
            expectLabels(0);
            EXPECT_EQ(HlErases(MainWindow()), 1);
            HlInvalidate(MainWindow()); // covered and uncovered again
        }},
        {"painted again", nullptr, [&] {
            expectLabels(FIELD_COUNT);
            EXPECT_EQ(HlErases(MainWindow()), 2);
        }},
        Close(),
    });
    EXPECT_EQ(code, 0);
}

TEST_F(HeadlessProgram, DrawsTheLabelsAsUtf16WhereTheCodePageIsNot932)
{
    // As on a Windows system whose ANSI code page is 1252.
    TvSetReportedCodePage(1252);
    const std::u16string labels[FIELD_COUNT] = {
        u"\uFF12\u9032\u6570\uFF1A", u"\uFF18\u9032\u6570\uFF1A",
        u"\uFF11\uFF10\u9032\u6570\uFF1A", u"\uFF11\uFF16\u9032\u6570\uFF1A"};
    int code = RunProgram({
        {"painted", nullptr, [&] {
            const auto &log = HlPaintLog();
            ASSERT_EQ(log.size(), (size_t)FIELD_COUNT);
            for (int i = 0; i < FIELD_COUNT; ++i) {
                EXPECT_TRUE(log[i].isWide);
                EXPECT_EQ(log[i].wide, labels[i]);
                EXPECT_EQ(log[i].y, 14 + 40 * i);
            }
        }},
        Close(),
    });
    EXPECT_EQ(code, 0);
}

TEST_F(HeadlessProgram, AKeypadNoticeBeforeTheTickOfAnEditLeavesTheEditToATickInIt)
{
    // The clock stands still while the user acts: the 7 is still pending
    // when the notice opens.  (On Qt its timer may have run in between.)
    std::vector<Step> steps = {
        {"7 typed, then keypad 5 on the main window", nullptr, [] {
             HlClick(hwndField[2]);
             HlType("7");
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
