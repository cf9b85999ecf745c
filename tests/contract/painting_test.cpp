// The contract's painting: BeginPaint, EndPaint, TextOutA and
// GetStockObject.  The fonts of a painting DC are fonts_test.cpp.
#include "contract.h"

namespace contract {
namespace {

class PaintingContract : public Contract {};

// Runs the loop until a timer set now ticks: every paint that was due
// has come by then, as WM_PAINT comes out of the loop before WM_TIMER.
void RunPendingPaints(User &user, HWND w)
{
    StartTicks(w);
    MSG m;
    for (int n = 0; n < 10000; ++n) {
        user.Tick();
        if (!GetMessageA(&m, NULL, 0, 0))
            break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (m.message == WM_TIMER && m.hwnd == w && m.wParam == TICK_TIMER)
            break;
    }
    StopTicks();
}

// The window's class brush has erased its background before the
// program's paint: BeginPaint asks it to erase nothing, in the first
// paint and when the window is uncovered.
TEST_F(PaintingContract, BeginPaintFindsTheBackgroundErasedByTheClassBrush)
{
    ASSERT_GE(paintLog.paints, 1);
    EXPECT_FALSE(paintLog.fErase) << "the first paint";
    paintLog = PaintLog();
    user->Repaint(host);
    RunPendingPaints(*user, host);
    ASSERT_GE(paintLog.paints, 1);
    EXPECT_FALSE(paintLog.fErase) << "uncovered";
}

TEST_F(PaintingContract, TextIsDrawnBetweenBeginPaintAndEndPaint)
{
    EXPECT_NE(GetStockObject(WHITE_BRUSH), (HGDIOBJ)NULL);
    // Each text drawn at its row's place, as the program draws its
    // labels: double-byte labels of 8 and of 10 bytes, and one of digits
    // and signs.
    struct Case {
        const char *text;
        int count;
    };
    const Case cases[] = {
        {"\x93\xfa\x96\x7b\x93\xfa\x96\x7b", 8},
        {"0123:567", 8},
        {"\x93\xfa\x96\x7b\x93\xfa\x96\x7b\x93\xfa", 10},
    };
    paintLog = PaintLog();
    // The drawing reads this case's locals: a later case's paint must not
    // call it once they are gone.
    struct Forget {
        ~Forget() { paintLog.inPaint = nullptr; }
    } forget;
    paintLog.inPaint = [&](HDC dc) {
        int y = 14;
        for (const Case &c : cases) {
            TextOutA(dc, 0, y, c.text, c.count);
            y += 40;
        }
    };
    user->Repaint(host);
    RunPendingPaints(*user, host);
    ASSERT_GE(paintLog.paints, 1);
}

bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The window's first paint and one the user uncovers are of its whole
// client area (400 x 185 with the classic caption and border: 394 x 160).
TEST_F(PaintingContract, AWindowsPaintIsOfItsClientArea)
{
    const RECT client = {0, 0, 394, 160};
    RunPendingPaints(*user, host);
    ASSERT_GE(paintLog.paints, 1) << "the first paint";
    EXPECT_TRUE(paintLog.rcPaint == client)
        << "first: " << paintLog.rcPaint.right << " x " << paintLog.rcPaint.bottom;
    paintLog = PaintLog();
    user->Repaint(host);
    RunPendingPaints(*user, host);
    ASSERT_GE(paintLog.paints, 1);
    EXPECT_TRUE(paintLog.rcPaint == client)
        << "uncovered: " << paintLog.rcPaint.right << " x " << paintLog.rcPaint.bottom;
}

// A field repaints itself alone: clicking into it, moving between
// fields, typing, editing keys and writes by the program send its window
// no WM_PAINT.
TEST_F(PaintingContract, EditingAFieldDoesNotRepaintItsWindow)
{
    HWND first = field[0], second = field[2];
    paintLog = PaintLog();
    user->Click(first);
    user->Type("1234");
    user->Pump();
    EXPECT_EQ(paintLog.paints, 0) << "after a click and typing";
    Key(VK_BACK);
    Key(VK_LEFT);
    Key(VK_HOME, USER_SHIFT);
    Key(VK_DELETE);
    EXPECT_EQ(paintLog.paints, 0) << "after the editing keys";
    user->Click(second);
    user->Type("5");
    user->Pump();
    EXPECT_EQ(paintLog.paints, 0) << "after moving to another field";
    SetWindowTextA(first, "99");
    SendMessageA(first, EM_SETSEL, 0, 2);
    user->Pump();
    EXPECT_EQ(paintLog.paints, 0) << "after writes by the program";
    EXPECT_EQ(Text(first), "99");
    EXPECT_EQ(Text(second), "5");
}

} // namespace
} // namespace contract
