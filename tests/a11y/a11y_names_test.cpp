// What the Qt layer tells screen readers, offscreen: through Qt's own
// accessibility interfaces, the ones the AT-SPI bridge reads.  The
// window is a frame named by its title, and an edit control takes the
// name of the text the window draws to its left on its row.  The same
// seen through the real bus, with the real program: atspi_test.py.
#include "platform/qt/win32_qt_test.h"
#include "tests/host.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace {

struct Draw {
    int x, y;
    const char *text;
};

std::vector<Draw> draws; // what the host window paints

LRESULT CALLBACK PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        for (const Draw &d : draws)
            TextOutA(dc, d.x, d.y, d.text, (int)std::string(d.text).size());
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

QAccessibleInterface *Accessible(HWND hwnd)
{
    return QAccessible::queryAccessibleInterface(TqWidget(hwnd));
}

std::string Name(HWND hwnd)
{
    return Accessible(hwnd)->text(QAccessible::Name).toStdString();
}

class Names : public ::testing::Test {
protected:
    void SetUp() override
    {
        draws.clear();
        host = MakeHost(PaintingProc);
        ASSERT_NE(host, (HWND)NULL);
        // Three fields on the program's first three rows.
        first = Edit(110, 10, 270);
        second = Edit(110, 50, 270);
        third = Edit(110, 90, 270);
        ShowWindow(host, SW_SHOWDEFAULT);
        TvTestPump(); // shown and exposed: a repaint paints at once from here on
    }

    void TearDown() override { TvTestReset(); }

    // A field limited right after it is made, as the program limits its own.
    HWND Edit(int x, int y, int w)
    {
        HWND field = MakeEdit(host, x, y, w);
        const WPARAM limits[4] = {32, 11, 20, 8};
        SendMessageA(field, EM_LIMITTEXT, limits[(y - 10) / 40], 0);
        return field;
    }

    void Paint(std::vector<Draw> what)
    {
        draws = what;
        TqWidget(host)->repaint();
    }

    HWND host = NULL, first = NULL, second = NULL, third = NULL;
};

TEST_F(Names, TheWindowIsAFrameNamedByItsTitle)
{
    QAccessibleInterface *frame = Accessible(host);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window); // AT-SPI's frame
    EXPECT_EQ(Name(host), "Tarnvell");
    // Minimised, Qt would name a window by its icon text, here none.
    TqWidget(host)->showMinimized();
    EXPECT_EQ(Name(host), "Tarnvell");

    ASSERT_EQ(frame->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame->child(i)->role(), QAccessible::EditableText) << "child " << i;
}

TEST_F(Names, AFieldIsNamedByTheTextDrawnLeftOfItOnItsRow)
{
    struct Case {
        const char *name;
        std::vector<Draw> draws;
        std::string first, second, third; // the names afterwards
    };
    // The labels at the program's places (x 0, y 14 + 40 i) and counts
    // (8 or 10 bytes); the text cell is as high as the font's line (over
    // 10 px), from y down.
    const Case cases[] = {
        {"a label at the start of each row", {{0, 14, "First:  "}, {0, 54, "Second: "}},
         "First:  ", "Second: ", ""},
        {"the colon and spaces are kept", {{0, 14, " Bin :  "}}, " Bin :  ", "", ""},
        {"a row without a field names nothing", {{0, 134, "Lower:    "}}, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Paint(c.draws);
        EXPECT_EQ(Name(first), c.first);
        EXPECT_EQ(Name(second), c.second);
        EXPECT_EQ(Name(third), c.third);
    }
}

TEST_F(Names, ANewLabelRenamesAndAPaintWithoutOneKeepsTheName)
{
    Paint({{0, 14, "Old:    "}, {0, 54, "Keep:   "}});
    EXPECT_EQ(Name(first), "Old:    ");
    Paint({{0, 14, "New:    "}});
    EXPECT_EQ(Name(first), "New:    ");
    EXPECT_EQ(Name(second), "Keep:   ");
    Paint({});
    EXPECT_EQ(Name(first), "New:    ");
}

} // namespace
