// The font of the labels, the whole program on the headless platform.
// On a system whose ANSI code page is 932 the labels are drawn with
// TextOutA in the device context's defaults; on any other the converted
// labels are drawn with TextOutW in a font of the Japanese character set,
// as tall as the System font's cell, selected for the labels only.
#include "platform/common/kernel.h"
#include "platform/headless/headless.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HWND Main() { return TvTestFindWindow(CLASS_NAME); }

/* Starts the program as on a system with the code page, lets it paint,
 * has the window covered and uncovered once, and closes it. */
int RunAndRepaint(UINT codePage)
{
    TvTestReset();
    TvSetReportedCodePage(codePage);
    int step = 0;
    TvTestOnIdle([&] {
        switch (step++) {
        case 0:
            HlInvalidate(Main());
            break;
        case 1:
            EXPECT_TRUE(HlClose(Main()));
            break;
        default:
            ADD_FAILURE() << "the program went on after its window closed";
            PostQuitMessage(1);
        }
    });
    return WinMain(TvTestInstance(), NULL, (LPSTR) "", SW_SHOWDEFAULT);
}

TEST(LabelFont, ElsewhereTheLabelsAreDrawnInAJapaneseFontOfTheSystemFontsHeight)
{
    const std::u16string labels[FIELD_COUNT] = {
        u"\uFF12\u9032\u6570\uFF1A", u"\uFF18\u9032\u6570\uFF1A",
        u"\uFF11\uFF10\u9032\u6570\uFF1A", u"\uFF11\uFF16\u9032\u6570\uFF1A"};
    for (UINT codePage : {1252u, 1251u, 936u}) {
        SCOPED_TRACE(codePage);
        EXPECT_EQ(RunAndRepaint(codePage), 0);
        const auto &log = HlPaintLog();
        ASSERT_EQ(log.size(), 2u * FIELD_COUNT); // two paints
        for (size_t n = 0; n < log.size(); ++n) {
            const HlTextOut &t = log[n];
            int i = (int)(n % FIELD_COUNT);
            EXPECT_TRUE(t.isWide);
            EXPECT_EQ(t.wide, labels[i]);
            EXPECT_EQ(t.y, 14 + 40 * i);
            EXPECT_FALSE(t.font.system) << "label " << i;
            EXPECT_EQ(t.font.charset, SHIFTJIS_CHARSET);
            EXPECT_EQ(t.font.height, 16); // the headless System font's cell
            EXPECT_EQ(t.font.face, "");   // the font mapper's choice
        }
        // Put back before EndPaint, and none left over.
        EXPECT_EQ(HlEndPaintsWithFont(), 0);
        EXPECT_GE(HlFontsCreated(), 1);
        EXPECT_EQ(HlFontsLive(), 0);
    }
}

TEST(LabelFont, OnACodePage932SystemTheLabelsKeepTheDefaults)
{
    EXPECT_EQ(RunAndRepaint(932), 0);
    const auto &log = HlPaintLog();
    ASSERT_EQ(log.size(), 2u * FIELD_COUNT);
    for (size_t n = 0; n < log.size(); ++n) {
        int i = (int)(n % FIELD_COUNT);
        EXPECT_FALSE(log[n].isWide);
        EXPECT_EQ(log[n].bytes, std::string(labelText[i], (size_t)labelBytes[i]));
        EXPECT_TRUE(log[n].font.system) << "label " << i;
        EXPECT_EQ(log[n].font.charset, SHIFTJIS_CHARSET);
    }
    EXPECT_EQ(HlFontsCreated(), 0);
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
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmCharSet, 0); // the System font of a code page 1252 system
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

} // namespace
