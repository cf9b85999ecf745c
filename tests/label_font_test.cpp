// The font of the labels, the whole program on the headless platform.
// On a system whose ANSI code page is 932 the labels are drawn with
// TextOutA in the device context's defaults; on any other the converted
// labels are drawn with TextOutW in a font of the Japanese character set,
// as tall as the System font's cell, selected for the labels only.
#include "platform/common/kernel.h"
#include "platform/headless/headless.h"
#include "shell/main_window.h"
#include "window_layout.h"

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

/* Starts the program as on a system with the code page, lets it paint,
 * has the window covered and uncovered once, and closes it. */
Painted RunAndRepaint(UINT codePage)
{
    TvTestReset();
    TvSetReportedCodePage(codePage);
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
            PostQuitMessage(1);
        }
    });
    p.exitCode = WinMain(TvTestInstance(), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    TvTestOnIdle(nullptr);
    return p;
}

// On a code page 932 system the labels' own bytes go to TextOutA in the
// device context's defaults; on any other the labels, converted, go to
// TextOutW in a Japanese font as tall as the System font's cell, made
// and put back within each paint.
TEST(LabelFont, TheLabelsAreDrawnAtTheirPlacesAfterEveryErase)
{
    for (UINT codePage : {932u, 1252u, 1251u, 936u}) {
        SCOPED_TRACE(codePage);
        bool converted = codePage != 932;
        Painted p = RunAndRepaint(codePage);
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
            EXPECT_EQ(t.isWide, converted);
            EXPECT_EQ(t.font.charset, SHIFTJIS_CHARSET);
            if (converted) {
                EXPECT_EQ(t.wide, row.label);
                EXPECT_FALSE(t.font.system);
                EXPECT_EQ(t.font.height, 16); // the headless System font's cell
                EXPECT_EQ(t.font.face, "");   // the font mapper's choice
            } else {
                EXPECT_EQ(t.bytes, row.label932);
                EXPECT_TRUE(t.font.system);
            }
        }
        // Put back before EndPaint, and none left over.
        EXPECT_EQ(HlEndPaintsWithFont(), 0);
        if (converted)
            EXPECT_GE(HlFontsCreated(), 1);
        else
            EXPECT_EQ(HlFontsCreated(), 0);
        EXPECT_EQ(HlFontsLive(), 0);
    }
    TvTestReset();
}

// The font calls of the headless platform as the shell relies on them:
// SelectObject hands back the font it replaces, a selected font cannot
// be deleted, and the metrics follow the selected font.
LRESULT CALLBACK FontProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    TEXTMETRICA tm;
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    // The System font of a code page 1252 system, as Wine has it there.
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent, 13);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 3);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmMaxCharWidth, 15);
    EXPECT_EQ(tm.tmWeight, 700);
    EXPECT_EQ(tm.tmCharSet, 0);
    HFONT font = CreateLabelFont(dc);
    EXPECT_NE(font, (HFONT)NULL);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_NE(old, (HGDIOBJ)NULL);
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_FALSE(DeleteObject(font)); // still selected
    EXPECT_EQ(SelectObject(dc, old), (HGDIOBJ)font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font)); // gone
    EXPECT_EQ(SelectObject(dc, font), (HGDIOBJ)NULL);
    EXPECT_TRUE(DeleteObject(old));   // the stock System font stays
    EXPECT_EQ(SelectObject(dc, old), old);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST(LabelFont, SelectAndDeleteFollowWin32)
{
    TvTestReset();
    TvSetReportedCodePage(1252);
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FontProc;
    wc.hInstance = TvTestInstance();
    wc.lpszClassName = "FontTest";
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(0, "FontTest", "", WS_CAPTION, 0, 0, 100, 100,
                                NULL, NULL, TvTestInstance(), NULL);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    EXPECT_EQ(HlFontsCreated(), 1);
    EXPECT_EQ(HlFontsLive(), 0);
    EXPECT_EQ(HlEndPaintsWithFont(), 0);
}

// HlErases counts the erasures BeginPaint makes with the class brush:
// not a window without one (the program is asked to erase), nor a
// BeginPaint with nothing to paint.
int beginPaints;
LRESULT CALLBACK TwicePaintedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    for (int i = 0; i < 2; ++i) { // the second has nothing left to paint
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        ++beginPaints;
        EndPaint(hwnd, &ps);
    }
    return 0;
}

TEST(HeadlessPaint, ErasesCountsOnlyWhatTheClassBrushErased)
{
    for (bool brush : {true, false}) {
        SCOPED_TRACE(brush ? "a class brush" : "no class brush");
        TvTestReset();
        beginPaints = 0;
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TwicePaintedProc;
        wc.hInstance = TvTestInstance();
        wc.lpszClassName = "Erased";
        wc.hbrBackground = brush ? (HBRUSH)GetStockObject(WHITE_BRUSH) : NULL;
        ASSERT_NE(RegisterClassExA(&wc), (ATOM)0);
        HWND hwnd = CreateWindowExA(0, "Erased", "", WS_CAPTION, 0, 0, 100, 100, NULL, NULL,
                                    TvTestInstance(), NULL);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        HlInvalidate(hwnd);
        UpdateWindow(hwnd);
        EXPECT_EQ(beginPaints, 4);
        EXPECT_EQ(HlErases(hwnd), brush ? 2 : 0);
    }
    TvTestReset();
}

} // namespace
