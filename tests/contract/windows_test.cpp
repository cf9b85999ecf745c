// The contract's classes and windows: RegisterClassExA, CreateWindowExA,
// ShowWindow, UpdateWindow, LoadIconA and LoadCursorA.
#include "contract.h"

#include <ctype.h>

#include <algorithm>
#include <functional>

namespace contract {
namespace {

class WindowsContract : public Contract {};

// A window that records WM_CREATE, WM_DESTROY and WM_PAINT, and answers
// WM_CREATE with createResult.
struct Lifetime {
    std::vector<UINT> seen;
    LRESULT createResult = 0;
    HWND createdAs = NULL; // the handle WM_CREATE came with
};
Lifetime lifetime;

LRESULT CALLBACK LifetimeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        lifetime.seen.push_back(message);
        lifetime.createdAs = hwnd;
        return lifetime.createResult;
    case WM_DESTROY:
    case WM_PAINT:
        lifetime.seen.push_back(message);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowsContract, WmCreateComesBeforeCreateWindowReturns)
{
    lifetime = Lifetime();
    HWND w = MakePainted("Created", WS_CAPTION | WS_SYSMENU, true, LifetimeProc);
    ASSERT_NE(w, (HWND)NULL);
    EXPECT_EQ(lifetime.seen, std::vector<UINT>{WM_CREATE});
    EXPECT_EQ(lifetime.createdAs, w);
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(lifetime.seen, (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
}

// A class record of its own name ("<name><n>", new each call).
struct ClassRecord {
    explicit ClassRecord(const char *name, WNDPROC proc = TestHostProc)
    {
        static int serial = 0;
        this->name = name + std::to_string(++serial);
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = this->name.c_str();
    }
    std::string name;
    WNDCLASSEXA wc = {};
};

TEST_F(WindowsContract, AnEditControlIsAChildOfItsWindow)
{
    // It holds the text it was made with, and goes with its window.
    HWND field = MakeEdit(host, 10, 130, 50, 0, "12");
    ASSERT_NE(field, (HWND)NULL);
    EXPECT_EQ(Text(field), "12");
    SendMessageA(host, WM_CLOSE, 0, 0);
    EXPECT_FALSE(SetWindowTextA(field, "3"));
}

// A top-level window's client area is its size less the frame (3 px a
// side) and the caption (19 px), down to 112 x 27, the least its caption
// takes.
TEST_F(WindowsContract, ATopLevelWindowsClientAreaIsItsSizeLessItsFrame)
{
    struct Case {
        int width, height;
        LONG clientWidth, clientHeight;
    };
    const Case cases[] = {{400, 185, 394, 160}, {300, 120, 294, 95}, {112, 27, 106, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ClassRecord record("Sized", PaintProc);
        record.wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        ASSERT_NE(RegisterClassExA(&record.wc), 0);
        HWND w = CreateWindowExA(0, record.name.c_str(), "", WS_CAPTION | WS_SYSMENU, 10, 10,
                                 c.width, c.height, NULL, NULL, NULL, NULL);
        ASSERT_NE(w, (HWND)NULL);
        paintLog = PaintLog();
        ShowWindow(w, SW_SHOWDEFAULT);
        UpdateWindow(w);
        user->Pump();
        EXPECT_EQ(paintLog.rcPaint.left, 0);
        EXPECT_EQ(paintLog.rcPaint.top, 0);
        EXPECT_EQ(paintLog.rcPaint.right, c.clientWidth);
        EXPECT_EQ(paintLog.rcPaint.bottom, c.clientHeight);
        SendMessageA(w, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

TEST_F(WindowsContract, ATopLevelWindowCreatedVisibleIsShownActivatedAndPainted)
{
    paintLog = PaintLog();
    HWND shown = MakePainted("Visible", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true);
    ASSERT_NE(shown, (HWND)NULL);
    UpdateWindow(shown); // paints now if showing it made it invalid
    user->Pump();
    EXPECT_EQ(user->Focus(), shown);
    EXPECT_GE(paintLog.paints, 1);
    EXPECT_TRUE(ShowWindow(shown, SW_HIDE_)); // it was visible
    SendMessageA(shown, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(WindowsContract, ATopLevelWindowShownTakesTheFocusItselfEvenFromItsField)
{
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    EXPECT_TRUE(ShowWindow(host, SW_HIDE_));
    user->Pump();
    EXPECT_FALSE(ShowWindow(host, SW_SHOWDEFAULT));
    user->Pump();
    EXPECT_EQ(user->Focus(), host);
    // The keys go to the window, not the field.
    hostLog.keysDown.clear();
    Key(VK_RIGHT);
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
    EXPECT_EQ(Text(edit[0]), "1");
}

TEST_F(WindowsContract, ShowingAWindowAlreadyShownLeavesTheFocusInItsField)
{
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    EXPECT_TRUE(ShowWindow(host, SW_SHOWDEFAULT)); // it was visible
    EXPECT_TRUE(ShowWindow(edit[1], SW_SHOWDEFAULT));
    user->Pump();
    EXPECT_EQ(user->Focus(), edit[0]);
    TypeInto(edit[0], "2");
    EXPECT_EQ(Text(edit[0]), "12");
}

TEST_F(WindowsContract, AFieldThatGoesWithTheFocusGivesItToItsWindow)
{
    // Hidden or destroyed with the focus, a field gives it to its parent
    // window, and keys go to the window; another field's going does not
    // move the focus.
    struct Case {
        const char *name;
        std::function<void(HWND)> away;
    };
    const Case cases[] = {
        {"hidden", [](HWND w) { EXPECT_TRUE(ShowWindow(w, SW_HIDE_)); }},
        {"sent WM_CLOSE", [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HWND focused = MakeEdit(host, 10, 130, 50), other = MakeEdit(host, 70, 130, 50);
        ASSERT_NE(focused, (HWND)NULL);
        ASSERT_NE(other, (HWND)NULL);
        TypeInto(focused, "1");
        ASSERT_EQ(user->Focus(), focused);
        c.away(other);
        user->Pump();
        EXPECT_EQ(user->Focus(), focused);
        c.away(focused);
        user->Pump();
        EXPECT_EQ(user->Focus(), host);
        hostLog.keysDown.clear();
        Key(VK_RIGHT);
        EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
        SendMessageA(focused, WM_CLOSE, 0, 0);
    }
}

TEST_F(WindowsContract, AClickWhereAHiddenFieldIsLeavesTheFocus)
{
    // A hidden field takes no click: the focus stays in the field that had
    // it, and what is typed goes there.
    TypeInto(edit[0], "1");
    EXPECT_TRUE(ShowWindow(edit[1], SW_HIDE_));
    user->Pump();
    user->Click(edit[1]);
    user->Pump();
    EXPECT_EQ(user->Focus(), edit[0]);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "12");
    EXPECT_EQ(Text(edit[1]), "");
}

TEST_F(WindowsContract, WhenTheActiveWindowGoesTheWindowActiveBeforeItTakesTheFocusItself)
{
    // A second top-level window shown takes the focus; closed or hidden
    // it gives the focus back to the window active before it, to the
    // window itself even where one of its fields had it.
    struct Case {
        const char *name;
        bool fromField;
        bool close;
    };
    const Case cases[] = {
        {"closed, the host had the focus", false, true},
        {"closed, a field had the focus", true, true},
        {"hidden, the host had the focus", false, false},
        {"hidden, a field had the focus", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromField)
            TypeInto(edit[0], "1");
        ASSERT_EQ(user->Focus(), c.fromField ? edit[0] : host);
        HWND second = MakePainted("Second", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true);
        ASSERT_NE(second, (HWND)NULL);
        ASSERT_EQ(FocusAfterPump(second), second);
        if (c.close)
            SendMessageA(second, WM_CLOSE, 0, 0);
        else
            EXPECT_TRUE(ShowWindow(second, SW_HIDE_));
        EXPECT_EQ(FocusAfterPump(host), host);
        hostLog.keysDown.clear();
        Key(VK_RIGHT);
        EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
        SendMessageA(second, WM_CLOSE, 0, 0);
        user->Pump();
    }
}

// The window active before the one that goes is passed over when it is
// hidden: the focus goes to the shown window active before that.
TEST_F(WindowsContract, WhenTheActiveWindowGoesAHiddenWindowActiveBeforeItIsPassedOver)
{
    ASSERT_EQ(user->Focus(), host);
    HWND hidden = MakePainted("Hidden", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true);
    ASSERT_NE(hidden, (HWND)NULL);
    ASSERT_EQ(FocusAfterPump(hidden), hidden);
    HWND last = MakePainted("Last", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true);
    ASSERT_NE(last, (HWND)NULL);
    ASSERT_EQ(FocusAfterPump(last), last);
    ShowWindow(hidden, SW_HIDE_);
    ASSERT_EQ(FocusAfterPump(last), last) << "hiding another window moved the focus";
    SendMessageA(last, WM_CLOSE, 0, 0);
    EXPECT_EQ(FocusAfterPump(host), host);
    hostLog.keysDown.clear();
    Key(VK_RIGHT);
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
    SendMessageA(hidden, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(WindowsContract, UpdateWindowPaintsAtOnceOnlyAWindowThatNeedsIt)
{
    QT_DEPARTS("a window just shown is painted when Qt exposes it, from the loop");
    paintLog = PaintLog();
    HWND w = MakePainted("Update", WS_CAPTION | WS_SYSMENU, true);
    ASSERT_NE(w, (HWND)NULL);
    EXPECT_TRUE(UpdateWindow(w)); // hidden: nothing to paint
    EXPECT_EQ(paintLog.paints, 0);
    ShowWindow(w, SW_SHOWDEFAULT);
    EXPECT_TRUE(UpdateWindow(w)); // shown, it needs a paint: now, not from the loop
    EXPECT_EQ(paintLog.paints, 1);
    EXPECT_TRUE(UpdateWindow(w)); // painted: nothing to do
    EXPECT_EQ(paintLog.paints, 1);
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(WindowsContract, TheStockIconAndTheArrowLoad)
{
    EXPECT_NE(LoadIconA(NULL, IDI_APPLICATION), (HICON)NULL);
    EXPECT_NE(LoadCursorA(NULL, IDC_ARROW), (HCURSOR)NULL);
}

TEST_F(WindowsContract, AClickOnTheActiveWindowBesideItsFieldsLeavesTheFocusInTheField)
{
    // The window is active already and nothing under the click takes the
    // focus: what is typed next still goes to the field, none of it to the
    // window.  A click on another field moves the focus there.
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    user->Click(host);
    user->Pump();
    EXPECT_EQ(user->Focus(), edit[0]);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(edit[0]), "12");
    EXPECT_TRUE(hostLog.keysDown.empty());
    TypeInto(edit[1], "3");
    EXPECT_EQ(user->Focus(), edit[1]);
    EXPECT_EQ(Text(edit[1]), "3");
    EXPECT_EQ(Text(edit[0]), "12");
}

TEST_F(WindowsContract, AClickBesideTheFieldsOfAWindowNotActiveGivesItTheFocusItself)
{
    // A box without an owner has the focus; a click on the window beside
    // its fields activates the window, which takes the focus itself, not
    // the field that had it, and what is typed next goes to the window.
    QT_DEPARTS("Qt gives the focus back to the widget that last had it");
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    hostLog.noticeUnowned = true;
    HWND inNotice = NULL;
    hostLog.inNotice = [&] {
        user->Click(host);
        user->Pump();
        inNotice = user->Focus();
        user->Type("2");
        user->Pump();
        user->AnswerBox();
    };
    // Opened here, not by the host's keypad 5, which the field would take.
    ++hostLog.noticesOpen;
    SetTimer(host, RESCUE_TIMER + 1, RESCUE_MS, NULL);
    MessageBoxA(NULL, "Notice", "Contract", MB_OK);
    KillTimer(host, RESCUE_TIMER + 1);
    --hostLog.noticesOpen;
    user->Pump();
    EXPECT_EQ(hostLog.rescues, 0) << "the box was not answered";
    EXPECT_EQ(inNotice, host);
    EXPECT_EQ(Text(edit[0]), "1");
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{'2'});
}

} // namespace
} // namespace contract
