// The contract's painting: BeginPaint, EndPaint, TextOutA, TextOutW (on
// Windows alone) and GetStockObject.  The fonts of a painting DC are fonts_test.cpp.
#include "contract.h"

namespace contract {
namespace {

class PaintingContract : public Contract {};

// A window of its own, shown and painted through UpdateWindow.
HWND ShowPainted(const char *name, bool brush)
{
    HWND w = MakePainted(name, WS_CAPTION | WS_SYSMENU, brush);
    if (w != NULL) {
        ShowWindow(w, SW_SHOWDEFAULT);
        UpdateWindow(w);
    }
    return w;
}

TEST_F(PaintingContract, BeginPaintAsksTheProgramToEraseOnlyWithoutAClassBrush)
{
    struct Case {
        bool brush;
        BOOL fErase;
    };
    for (const Case &c : {Case{true, FALSE}, Case{false, TRUE}}) {
        SCOPED_TRACE(c.brush ? "a class brush" : "no class brush");
        paintLog = PaintLog();
        HWND w = ShowPainted("Erase", c.brush);
        ASSERT_NE(w, (HWND)NULL);
        user->Pump();
        EXPECT_GE(paintLog.paints, 1);
        EXPECT_EQ(paintLog.fErase != FALSE, c.fErase != FALSE);
        SendMessageA(w, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

TEST_F(PaintingContract, TextIsDrawnBetweenBeginPaintAndEndPaint)
{
    EXPECT_NE(GetStockObject(WHITE_BRUSH), (HGDIOBJ)NULL);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    // Each text drawn, and whether TextOutA succeeds: digits and a
    // double-byte label.
    struct Case {
        const char *what;
        const char *text;
        int count;
        BOOL drawn;
    };
    const Case cases[] = {
        {"digits", "12", 2, TRUE},
        {"a double-byte label", "\x93\xfa\x96\x7b", 4, TRUE},
    };
    const size_t n = sizeof cases / sizeof cases[0];
    std::vector<BOOL> drawn(n, -1);
    paintLog = PaintLog();
    // The drawing reads this case's locals: a later case's paint must not
    // call it once they are gone.
    struct Forget {
        ~Forget() { paintLog.inPaint = nullptr; }
    } forget;
    paintLog.inPaint = [&](HDC dc) {
        for (size_t i = 0; i < n; ++i) {
            const Case &c = cases[i];
            drawn[i] = TextOutA(dc, 4, 4 + 20 * (int)i, c.text, c.count);
        }
    };
    HWND w = ShowPainted("Text", true);
    ASSERT_NE(w, (HWND)NULL);
    user->Pump();
    ASSERT_GE(paintLog.paints, 1);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(drawn[i] != FALSE, cases[i].drawn != FALSE) << cases[i].what;
    EXPECT_TRUE(paintLog.endPaint);
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

// TextOutW, which the program calls only where GetACP is not 932, on
// Windows alone: a label succeeds, no text with a count of 0 too, a
// negative count fails.
TEST_F(PaintingContract, TextOutWDrawsTheLabelsBetweenBeginPaintAndEndPaint)
{
    WINDOWS_ALONE("TextOutW");
    static const WCHAR label[] = {0x3042, 'A'};
    BOOL drawn = -1, nothing = -1, negative = -1;
    paintLog = PaintLog();
    paintLog.inPaint = [&](HDC dc) {
        drawn = TextOutW(dc, 4, 4, label, 2);
        nothing = TextOutW(dc, 4, 24, NULL, 0);
        negative = TextOutW(dc, 4, 44, label, -1);
    };
    HWND w = ShowPainted("Wide", true);
    ASSERT_NE(w, (HWND)NULL);
    user->Pump();
    ASSERT_GE(paintLog.paints, 1);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(nothing);
    EXPECT_FALSE(negative);
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The first paint of a window is of its whole client area (300 x 120 with
// the classic caption and border: 294 x 95), with a class brush or
// without; only without one is the program asked to erase.
TEST_F(PaintingContract, AWindowsFirstPaintIsOfItsClientArea)
{
    const RECT client = {0, 0, 294, 95};
    for (bool brush : {true, false}) {
        SCOPED_TRACE(brush ? "a class brush" : "no class brush");
        paintLog = PaintLog();
        HWND w = MakePainted("Begun", WS_CAPTION | WS_SYSMENU, brush);
        ASSERT_NE(w, (HWND)NULL);
        ShowWindow(w, SW_SHOWDEFAULT);
        UpdateWindow(w);
        user->Pump();
        ASSERT_EQ(paintLog.paints, 1) << "one paint";
        EXPECT_TRUE(paintLog.rcPaint == client)
            << paintLog.rcPaint.right << " x " << paintLog.rcPaint.bottom;
        EXPECT_EQ(paintLog.fErase != FALSE, !brush);
        SendMessageA(w, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

// A field repaints itself alone: clicking into it, moving between
// fields, typing, editing keys and writes by the program send its window
// no WM_PAINT.
TEST_F(PaintingContract, EditingAFieldDoesNotRepaintItsWindow)
{
    HWND w = MakeHost("Fields", PaintProc);
    ASSERT_NE(w, (HWND)NULL);
    HWND first = MakeEdit(w, 10, 10, 200, WS_DLGFRAME);
    HWND second = MakeEdit(w, 10, 50, 200);
    ASSERT_NE(first, (HWND)NULL);
    ASSERT_NE(second, (HWND)NULL);
    ShowWindow(w, SW_SHOWDEFAULT);
    UpdateWindow(w);
    user->Pump();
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
    SendMessageA(first, EM_SETSEL, 0, -1);
    user->Pump();
    EXPECT_EQ(paintLog.paints, 0) << "after writes by the program";
    EXPECT_EQ(Text(first), "99");
    EXPECT_EQ(Text(second), "5");
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

// Runs the loop until a timer set now ticks: every paint that was due
// has come by then, as WM_PAINT comes out of the loop before WM_TIMER.
void RunPendingPaints(User &user, HWND w)
{
    enum { PAINTED_TIMER = 9 };
    SetTimer(w, PAINTED_TIMER, 10, NULL);
    MSG m;
    for (int n = 0; n < 10000; ++n) {
        user.Tick();
        if (!GetMessageA(&m, NULL, 0, 0))
            break;
        if (m.message == WM_TIMER && m.hwnd == w && m.wParam == PAINTED_TIMER)
            break;
        DispatchMessageA(&m);
    }
    KillTimer(w, PAINTED_TIMER);
}

// A field made in a shown window paints itself alone; destroyed or
// hidden, it uncovers its place in the window, which is painted again
// there: the update rectangle is the field's (10, 10 or 10, 50 and
// 200 x 25, a frame of its own or none).
TEST_F(PaintingContract, AFieldDestroyedOrHiddenHasItsWindowPaintedAgain)
{
    const RECT firstPlace = {10, 10, 210, 35}, secondPlace = {10, 50, 210, 75};
    HWND w = MakeHost("Uncovered", PaintProc);
    ASSERT_NE(w, (HWND)NULL);
    ShowWindow(w, SW_SHOWDEFAULT);
    UpdateWindow(w);
    user->Pump();
    paintLog = PaintLog();
    HWND first = MakeEdit(w, 10, 10, 200);
    ASSERT_NE(first, (HWND)NULL);
    user->Pump();
    RunPendingPaints(*user, w);
    EXPECT_EQ(paintLog.paints, 0) << "a field made";
    SendMessageA(first, WM_CLOSE, 0, 0);
    user->Pump();
    RunPendingPaints(*user, w);
    EXPECT_GE(paintLog.paints, 1) << "a field destroyed";
    EXPECT_TRUE(paintLog.rcPaint == firstPlace) << paintLog.rcPaint.left << ", " << paintLog.rcPaint.top
                                           << " to " << paintLog.rcPaint.right << ", "
                                           << paintLog.rcPaint.bottom;
    int before = paintLog.paints;
    HWND second = MakeEdit(w, 10, 50, 200, WS_DLGFRAME);
    ASSERT_NE(second, (HWND)NULL);
    user->Pump();
    RunPendingPaints(*user, w);
    EXPECT_EQ(paintLog.paints, before) << "a field made";
    ShowWindow(second, SW_HIDE_);
    user->Pump();
    RunPendingPaints(*user, w);
    EXPECT_GT(paintLog.paints, before) << "a field hidden";
    EXPECT_TRUE(paintLog.rcPaint == secondPlace) << paintLog.rcPaint.left << ", " << paintLog.rcPaint.top
                                            << " to " << paintLog.rcPaint.right << ", "
                                            << paintLog.rcPaint.bottom;
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

} // namespace
} // namespace contract
