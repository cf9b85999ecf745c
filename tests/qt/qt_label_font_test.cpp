// The labels on the Qt platform as on a Windows system whose code page
// is not 932: the program then draws them with TextOutW in a font it
// makes of the Japanese character set at the DC font's height.  The
// layer's DC font is Japanese already, so the labels must come out
// pixel for pixel as they do with code page 932.
#include "core/sync.h"
#include "platform/common/kernel.h"
#include "platform/qt/win32_qt_test.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

/* Runs the program with the reported code page until it has drawn the
 * four labels, and returns the labels' strip of the window. */
QImage LabelStrip(UINT codePage)
{
    TvTestReset();
    TvSetReportedCodePage(codePage);
    QImage strip;
    QTimer wake; // the loop looks again now and then
    wake.start(20);
    TvTestOnIdle([&] {
        if (TqPaintLog().size() < (size_t)FIELD_COUNT || !strip.isNull())
            return;
        QWidget *main = TqWidget(hwndField[0])->window();
        strip = main->grab(QRect(0, 0, 110, 160)).toImage();
        PostQuitMessage(0);
    });
    EXPECT_EQ(WinMain(TqInstance(), NULL, (LPSTR) "", SW_SHOWDEFAULT), 0);
    TvTestOnIdle(nullptr);
    TvTestReset();
    TvSetReportedCodePage(TV_ANSI_CODE_PAGE);
    return strip;
}

TEST(QtLabelFont, LabelsInTheJapaneseFontLookAsInTheDefaults)
{
    QImage defaults = LabelStrip(932);
    QImage japanese = LabelStrip(1252);
    ASSERT_FALSE(defaults.isNull());
    ASSERT_FALSE(japanese.isNull());
    int dark = 0;
    for (int y = 0; y < defaults.height(); ++y)
        for (int x = 0; x < defaults.width(); ++x)
            dark += qGray(defaults.pixel(x, y)) < 96 ? 1 : 0;
    EXPECT_GT(dark, 80) << "no labels drawn";
    EXPECT_EQ(japanese, defaults);
}

// GetTextMetricsA in a paint answers with the metrics and the weight of
// the font the layer draws with.  The case makes the application font
// bold before the layer makes its DC font from it, so a weight that does
// not come from the font shows; run alone, as ctest runs each case, it is
// the first to make the DC font.
TEXTMETRICA paintMetrics;
BOOL paintMetricsGot;
LRESULT CALLBACK MetricsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    paintMetricsGot = GetTextMetricsA(dc, &paintMetrics);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST(QtLabelFont, TheMetricsAreThoseOfTheFontDrawn)
{
    QFont before = QGuiApplication::font();
    QFont bold = before;
    bold.setWeight(QFont::Bold);
    QGuiApplication::setFont(bold);
    QFont drawn = TqDcFont();
    QGuiApplication::setFont(before);
    if (QFontInfo(drawn).weight() != QFont::Bold)
        GTEST_SKIP() << "the DC font was made by an earlier case; run this case alone";
    TvTestReset();
    paintMetricsGot = FALSE;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MetricsProc;
    wc.hInstance = TqInstance();
    wc.lpszClassName = "Metrics";
    ASSERT_NE(RegisterClassExA(&wc), (ATOM)0);
    HWND hwnd = CreateWindowExA(0, "Metrics", "", WS_CAPTION, 0, 0, 200, 100, NULL, NULL,
                                TqInstance(), NULL);
    ASSERT_NE(hwnd, (HWND)NULL);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    for (int n = 0; n < 100 && !paintMetricsGot; ++n)
        QTest::qWait(10); // Qt paints the window it has shown
    ASSERT_TRUE(paintMetricsGot) << "the window was never painted";
    QFontMetrics m(drawn);
    EXPECT_EQ(paintMetrics.tmHeight, m.height());
    EXPECT_EQ(paintMetrics.tmAscent, m.ascent());
    EXPECT_EQ(paintMetrics.tmDescent, m.descent());
    EXPECT_EQ(paintMetrics.tmAveCharWidth, m.averageCharWidth());
    EXPECT_EQ(paintMetrics.tmMaxCharWidth, m.maxWidth());
    EXPECT_EQ(paintMetrics.tmWeight, 700);
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    TvTestReset();
}

} // namespace
