// The labels, the whole program on the headless platform.  GetACP is 932
// there, so the labels' own bytes are drawn with TextOutA in the device
// context's defaults; the path of another code page (a font of the
// Japanese character set, TextOutW) runs on Windows alone and is checked
// under Wine in code page 1252 (tests/wine/glyphs.cpp, the contract's
// "Relied on from Windows alone").
#include "platform/headless/headless.h"
#include "shell/main_window.h"
#include "window_layout.h"
#include "host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HWND Main() { return TvTestFindWindow(CLASS_NAME); }

/* What the painting of the labels left: every TextOut, and the times
 * the window was erased by the first paint and by the second. */
struct Painted {
    int exitCode = -1;
    HWND main = NULL;
    int erasesFirst = 0, erasesSecond = 0;
};

/* Starts the program, lets it paint, has the window covered and
 * uncovered once, and closes it. */
Painted RunAndRepaint()
{
    TvTestReset();
    Painted p;
    int step = 0;
    TvTestOnIdle([&] {
        switch (step++) {
        case 0:
            p.main = Main();
            p.erasesFirst = HlErases(p.main);
            HlInvalidate(p.main);
            break;
        case 1:
            p.erasesSecond = HlErases(p.main);
            EXPECT_TRUE(HlClose(p.main));
            break;
        default:
            ADD_FAILURE() << "the program went on after its window closed";
            PostQuitMessage(0);
        }
    });
    p.exitCode = WinMain(TvProgramInstance(), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    TvTestOnIdle(nullptr);
    return p;
}

// The labels' own bytes go to TextOutA at their places, after the first
// erase and after the second.
TEST(LabelFont, TheLabelsAreDrawnAtTheirPlacesAfterEveryErase)
{
    Painted p = RunAndRepaint();
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_EQ(p.erasesFirst, 1);
    EXPECT_EQ(p.erasesSecond, 2);
    const auto &log = HlPaintLog();
    ASSERT_EQ(log.size(), 2u * FIELD_COUNT); // two paints
    for (size_t n = 0; n < log.size(); ++n) {
        const HlTextOut &t = log[n];
        const layout::Row &row = layout::rows[n % FIELD_COUNT];
        SCOPED_TRACE("label " + std::to_string(n % FIELD_COUNT));
        EXPECT_EQ(t.hwnd, p.main);
        EXPECT_EQ(t.x, row.labelX);
        EXPECT_EQ(t.y, row.labelY);
        EXPECT_EQ(t.bytes, row.label932);
    }
    TvTestReset();
}

// HlErases counts the erasures BeginPaint makes with the class brush,
// one a paint.
int beginPaints;
LRESULT CALLBACK TwicePaintedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++beginPaints; // the host's procedure begins and ends the paint
    return TestHostProc(hwnd, message, wParam, lParam);
}

TEST(HeadlessPaint, ErasesCountsOnlyWhatTheClassBrushErased)
{
    TvTestReset();
    beginPaints = 0;
    HWND hwnd = MakeHost(TwicePaintedProc);
    ASSERT_NE(hwnd, (HWND)NULL);
    ShowWindow(hwnd, SW_SHOWDEFAULT);
    UpdateWindow(hwnd);
    HlInvalidate(hwnd);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, NULL, 0, 0)); // the paint, the loop's
    ASSERT_EQ(m.message, (UINT)WM_PAINT);
    TranslateMessage(&m);
    DispatchMessageA(&m);
    EXPECT_EQ(beginPaints, 2);
    EXPECT_EQ(HlErases(hwnd), 2);
    TvTestReset();
}

} // namespace
