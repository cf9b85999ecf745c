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

#include <QImage>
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

} // namespace
