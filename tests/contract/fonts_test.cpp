// The contract's fonts: a painting DC's font, GetTextMetricsA,
// CreateFontA, SelectObject and DeleteObject, which the program calls
// only where GetACP is not 932, on Windows alone: the Linux backends
// refuse them (tests/refused_test.cpp), and these cases run under Wine.
#include "contract.h"

namespace contract {
namespace {

class FontsContract : public Contract {
protected:
    // The DC font's metrics, read in the paint.
    void DcMetrics()
    {
        InPaint([this](HDC dc) { read = GetTextMetricsA(dc, &cell) != FALSE; });
    }
    bool read = false;
    TEXTMETRICA cell = {};

    // Runs inPaint in a paint of the host, uncovered.
    void InPaint(std::function<void(HDC)> inPaint)
    {
        paintLog = PaintLog();
        paintLog.inPaint = std::move(inPaint);
        user->Repaint(host);
        user->Pump();
        paintLog.inPaint = nullptr;
        ASSERT_GE(paintLog.paints, 1);
    }
};

TEST_F(FontsContract, TheDcFontIsOfTheCodePagesCharacterSet)
{
    WINDOWS_ALONE("GetTextMetricsA");
    NEEDS_CODE_PAGE_932();
    DcMetrics();
    ASSERT_TRUE(read);
    EXPECT_EQ(cell.tmCharSet, SHIFTJIS_CHARSET);
    // A cell: ascent over descent.
    EXPECT_GT(cell.tmHeight, 0);
    EXPECT_EQ(cell.tmAscent + cell.tmDescent, cell.tmHeight);
}

// The stock System font of a code page 932 Windows, Japanese and bold
// at 96 dpi, as Wine has it too.  The program reads its cell height
// where it draws its labels in a font of its own.
TEST_F(FontsContract, TheSystemFontHasWin32sMetricsInCodePage932)
{
    WINDOWS_ALONE("GetTextMetricsA");
    NEEDS_CODE_PAGE_932();
    DcMetrics();
    ASSERT_TRUE(read);
    EXPECT_EQ(cell.tmHeight, 18);
    EXPECT_EQ(cell.tmAscent, 16);
    EXPECT_EQ(cell.tmDescent, 2);
    EXPECT_EQ(cell.tmInternalLeading, 0);
    EXPECT_EQ(cell.tmExternalLeading, 2);
    EXPECT_EQ(cell.tmAveCharWidth, 8);
    EXPECT_EQ(cell.tmMaxCharWidth, 16);
    EXPECT_EQ(cell.tmWeight, 700);
}

// Asked for with FW_NORMAL or with no weight (0), the font is of
// FW_NORMAL weight.
TEST_F(FontsContract, ACreatedFontIsSelectedAndSelectedBack)
{
    WINDOWS_ALONE("CreateFontA, SelectObject and DeleteObject");
    for (int weight : {FW_NORMAL, 0}) {
        SCOPED_TRACE(weight);
        HFONT font = NULL;
        HGDIOBJ before = NULL, back = NULL;
        TEXTMETRICA tm = {}, dcFont = {}, selectedBack = {};
        BOOL metrics = FALSE;
        InPaint([&](HDC dc) {
            font = CreateFontA(0, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, NULL);
            if (font == NULL)
                return;
            GetTextMetricsA(dc, &dcFont);
            before = SelectObject(dc, font);
            metrics = GetTextMetricsA(dc, &tm);
            back = SelectObject(dc, before); // the created font comes back
            GetTextMetricsA(dc, &selectedBack);
        });
        ASSERT_NE(font, (HFONT)NULL);
        EXPECT_NE(before, (HGDIOBJ)NULL);
        EXPECT_NE(before, (HGDIOBJ)font) << "not the font selected before";
        EXPECT_EQ(back, (HGDIOBJ)font);
        // Selected back, the DC's own font draws again.
        EXPECT_EQ(selectedBack.tmHeight, dcFont.tmHeight);
        EXPECT_EQ(selectedBack.tmWeight, dcFont.tmWeight);
        ASSERT_TRUE(metrics);
        EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        DeleteObject(font);
    }
}

} // namespace
} // namespace contract
