// The contract's message boxes and beep: MessageBoxA and MessageBeep.
#include "contract.h"

namespace contract {
namespace {

class BoxesContract : public Contract {};

TEST_F(BoxesContract, ABoxDisablesItsOwnersWindow)
{
    // While the box is open a click on a field does not take the focus:
    // the whole window is disabled.
    HWND focusInNotice = host;
    hostLog.inNotice = [&] {
        user->Click(field[1]);
        user->Pump();
        focusInNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_NE(focusInNotice, field[1]);
    EXPECT_NE(focusInNotice, host);
    // Closed, it gives the window back its input.
    TypeInto(field[1], "1");
    EXPECT_EQ(Text(field[1]), "1");
}

// Each key opens the host's notice and presses vk in it; how many rescues
// the notice needed.
void AnswerWith(User &user, UINT vk, int modifiers = 0)
{
    hostLog.rescues = 0;
    hostLog.inNotice = [&user, vk, modifiers] { user.Key(vk, modifiers); };
    user.Key(VK_NUMPAD5);
    user.Pump();
}

TEST_F(BoxesContract, ReturnAndSpaceAnswerABox)
{
    // Return is the box's default button, Space presses the OK button
    // that has the focus.
    for (UINT vk : {(UINT)VK_RETURN, (UINT)VK_SPACE_}) {
        SCOPED_TRACE(vk);
        AnswerWith(*user, vk);
        EXPECT_EQ(hostLog.rescues, 0) << "the key did not answer the box";
        EXPECT_EQ(user->Focus(), host);
    }
}

// The key that answers the box is queued behind the one that opens it,
// as a user types them.  Return answers it on its press, so its release
// is taken after the box has closed and comes to the owner, which has
// the focus again; Space presses the OK button, which answers on the
// key's release, so the owner sees nothing of Space.
TEST_F(BoxesContract, ReturnAnswersABoxOnItsPressAndSpaceOnItsRelease)
{
    for (UINT vk : {(UINT)VK_RETURN, (UINT)VK_SPACE_}) {
        SCOPED_TRACE(vk);
        hostLog.keys.clear();
        hostLog.rescues = 0;
        user->Key(VK_NUMPAD5);
        user->Key(vk);
        user->Pump();
        EXPECT_EQ(hostLog.rescues, 0) << "the key did not answer the box";
        std::vector<WPARAM> releases;
        for (const MSG &m : hostLog.keys)
            if (m.message == WM_KEYUP)
                releases.push_back(m.wParam);
        EXPECT_EQ(releases, vk == VK_RETURN ? std::vector<WPARAM>{VK_RETURN}
                                            : std::vector<WPARAM>{})
            << "the owner's key releases";
    }
}

// Escape closes the box (its answer, IDOK as documented for a box whose
// only button is OK, or IDCANCEL under Wine, the program does not read).
TEST_F(BoxesContract, EscapeClosesABox)
{
    AnswerWith(*user, VK_ESCAPE);
    EXPECT_EQ(hostLog.rescues, 0) << "Escape did not answer the box";
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(user->Focus(), host);
}

// The layer's count of beeps, which the suites read, held to a count
// kept outside the layer (User::BeepCalls): beeps made directly, and
// from a window procedure while the loop dispatches a key.
TEST_F(BoxesContract, EveryBeepIsCounted)
{
    int beeps = user->Beeps(), calls = user->BeepCalls();
    MessageBeep(MB_OK);
    MessageBeep(MB_OK);
    ASSERT_EQ(user->BeepCalls(), calls + 2) << "the witness missed a call";
    EXPECT_EQ(user->Beeps(), beeps + 2);

    ASSERT_EQ(user->Focus(), host);
    user->Key(VK_F4);
    user->Key(VK_F4);
    user->Pump();
    ASSERT_EQ(hostLog.keysDown, (std::vector<WPARAM>{VK_F4, VK_F4}));
    ASSERT_EQ(user->BeepCalls(), calls + 4) << "the witness missed a call";
    EXPECT_EQ(user->Beeps(), beeps + 4);
}


TEST_F(BoxesContract, ABoxWithoutAnOwnerLeavesEveryWindowUsable)
{
    hostLog.noticeUnowned = true;
    HWND typedInNotice = NULL;
    hostLog.inNotice = [&] {
        user->Click(field[1]);
        user->Type("1");
        user->Pump();
        typedInNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(typedInNotice, field[1]);
    EXPECT_EQ(Text(field[1]), "1");
}

TEST_F(BoxesContract, AfterTheInnerOfTwoBoxesTheOuterOneHasTheFocus)
{
    // A box opened while the host's notice is open, owned by the host too.
    // Each Return is pressed at a tick of the notice's timer: the first
    // answers the inner box, the second the outer one, which has the focus
    // again once the inner one has closed.
    hostLog.inNotice = [&] {
        hostLog.inNotice = [&] { user->Key(VK_RETURN); };
        MessageBoxA(host, "Inner", "Contract", MB_OK);
        hostLog.inNotice = [&] { user->Key(VK_RETURN); };
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "the Return after the inner box did not reach the outer one";
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_NUMPAD5}); // no Return reached the host
    user->Pump();
    EXPECT_EQ(user->Focus(), host);
}

TEST_F(BoxesContract, AWindowActivatedAgainTakesTheFocusItself)
{
    // A click into a field while a box without an owner is open activates
    // the window; answering the box activates the box; when it closes the
    // window is activated again and takes the focus itself, not the field.
    QT_DEPARTS("Qt gives the focus back to the widget that last had it");
    hostLog.noticeUnowned = true;
    HWND inNotice = NULL;
    hostLog.inNotice = [&] {
        user->Click(field[1]);
        user->Pump();
        inNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    ASSERT_EQ(inNotice, field[1]);
    EXPECT_EQ(user->Focus(), host);
}

TEST_F(BoxesContract, AfterABoxWithoutAnOwnerTheWindowActiveBeforeHasTheFocusItself)
{
    // The box opened while a field has the focus: closed, it gives the
    // focus to the field's window, which is activated again, not back to
    // the field.
    TypeInto(field[0], "1");
    ASSERT_EQ(user->Focus(), field[0]);
    // Opened here, not by the host's keypad 5, which the field would take;
    // the fixture's tick answers it.
    hostLog.inNotice = [&] { user->AnswerBox(); };
    RescuedBox(host, NULL);
    user->Pump();
    EXPECT_EQ(hostLog.rescues, 0) << "the box was not answered";
    EXPECT_EQ(user->Focus(), host);
}

// A timer whose tick opens a box, as the program's poll opens its error
// notice: the box's loop goes on handing the same timer's ticks to the
// window, each a new call of the procedure inside the one that opened
// the box; the fourth answers it.  Each tick writes to a field, which
// keeps the Qt layer's idle rule from stopping the timer.  Where the
// ticks stop in the box, the watchdog ends the wait, naming it.
int boxTicks, boxTickResult;
HWND boxTickField;
User *boxTickUser;
LRESULT CALLBACK BoxInTickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return PaintProc(hwnd, message, wParam, lParam);
    int tick = ++boxTicks;
    SetWindowTextA(boxTickField, std::to_string(tick).c_str());
    if (tick == 1)
        boxTickResult = MessageBoxA(NULL, "Notice", "Contract", MB_OK);
    else if (tick == 4)
        boxTickUser->AnswerBox();
    return 0;
}

TEST_F(BoxesContract, ATimerGoesOnTickingInTheBoxItsTickOpened)
{
    boxTicks = 0;
    boxTickResult = -2;
    boxTickField = field[2];
    boxTickUser = user.get();
    HWND w = host;
    hostProc = BoxInTickProc;
    ASSERT_EQ(SetTimer(w, TICK_TIMER, TICK_PERIOD, NULL), (UINT_PTR)TICK_TIMER);
    MSG m;
    {
        Watchdog watchdog("the ticks in the box the timer's first tick opened", WAIT_SECONDS);
        while (boxTickResult == -2 && GetMessageA(&m, NULL, 0, 0)) {
            user->Tick();
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    KillTimer(w, TICK_TIMER);
    EXPECT_NE(boxTickResult, -2) << "the box never returned";
    EXPECT_GE(boxTicks, 4);
}

TEST_F(BoxesContract, AWindowUncoveredWhileABoxIsOpenIsPaintedByItsLoop)
{
    // Uncovered at one tick of the notice's timer: by the next tick the
    // box's loop has painted it, disabled as it is.  The box is answered
    // by its OK button, not by a key.
    int paintsBefore = -1, paintsInBox = -1;
    hostLog.inNotice = [&] {
        paintsBefore = paintLog.paints;
        user->Repaint(host);
        hostLog.inNotice = [&] {
            paintsInBox = paintLog.paints;
            user->AnswerBox();
        };
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "the box was not answered";
    EXPECT_GT(paintsInBox, paintsBefore) << "not painted while the box was open";
}

TEST_F(BoxesContract, WmQuitEndsABoxAndIsPostedAgain)
{
    // The program's own loop, not the user's Pump, which would take the
    // WM_QUIT the box posts again.
    hostLog.inNotice = [&] { PostQuitMessage(0); };
    user->Key(VK_NUMPAD5);
    MSG m;
    EXPECT_EQ(LoopUntilQuit(host, &m, "the WM_QUIT the box posts again"), FALSE)
        << "no WM_QUIT reached the loop";
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, (WPARAM)0);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "the box did not end on WM_QUIT";
}

TEST_F(BoxesContract, ABoxOpenedWhileWmQuitWaitsEndsAtOnce)
{
    // The WM_QUIT still reaches the loop outside.
    MSG m;
    PostQuitMessage(0);
    hostLog.inNotice = [&] { user->AnswerBox(); };
    RescuedBox(host, host);
    EXPECT_EQ(hostLog.rescues, 0) << "the box did not end on the waiting WM_QUIT";
    EXPECT_EQ(LoopUntilQuit(host, &m), FALSE) << "the waiting WM_QUIT was lost";
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, (WPARAM)0);
}

// Alt+F4 in a box is its close box: it goes to the box, which has the
// focus, and closes it, not the owner, which has the focus again.
TEST_F(BoxesContract, AltF4ClosesABoxNotItsOwner)
{
    hostLog.inNotice = [&] { user->Key(VK_F4, USER_ALT); };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "Alt+F4 did not close the box";
    EXPECT_EQ(FocusAfterPump(host), host);
    EXPECT_TRUE(SetWindowTextA(field[0], "1")) << "Alt+F4 closed the owner";
    EXPECT_EQ(Text(field[0]), "1");
}

// A click on the window a box disables goes to no window but beeps, once
// for its press: the system tells the window WM_SETCURSOR with HTERROR
// and the button's message, and DefWindowProcA beeps for it.
TEST_F(BoxesContract, AClickOnTheWindowABoxDisablesBeeps)
{
    UNSEEN_ON_WIN32("DefWindowProcA beeps inside USER32, where this suite cannot count it");
    int beeps = -1;
    HWND focusInNotice = NULL;
    hostLog.inNotice = [&] {
        int before = user->Beeps();
        user->Click(field[1]);
        user->Pump();
        beeps = user->Beeps() - before;
        focusInNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_NE(focusInNotice, field[1]);
    EXPECT_EQ(beeps, 1);
}

// Ctrl+C in a box copies the box: its caption, its text and its
// button's name, and leaves it open.  Queued behind the key that opens
// it, as a user types them.
TEST_F(BoxesContract, CtrlCInABoxCopiesItsTextAndLeavesItOpen)
{
    WINE_DIFFERS("Wine's box has no Ctrl+C");
    user->SetClipboard("none");
    user->Key(VK_NUMPAD5);
    user->Key('C', USER_CTRL);
    user->Pump();
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_GT(hostLog.rescues, 0) << "Ctrl+C closed the box";
    const std::string clip = user->Clipboard();
    for (const char *part : {"Contract", "Notice", "OK"})
        EXPECT_NE(clip.find(part), std::string::npos) << part << " is not in " << clip;
    EXPECT_EQ(FocusAfterPump(host), host);
}

// Escape answers the box with Shift held too: the dialog manager takes
// VK_ESCAPE without looking at Shift.
// (Ctrl+Escape is the shell's key on Windows; the box never sees it.)
TEST_F(BoxesContract, ShiftEscapeAnswersABoxAsEscapeDoes)
{
    AnswerWith(*user, VK_ESCAPE);
    ASSERT_EQ(hostLog.rescues, 0) << "Escape did not answer the box";
    AnswerWith(*user, VK_ESCAPE, USER_SHIFT);
    EXPECT_EQ(hostLog.rescues, 0) << "Shift+Escape did not answer the box";
    EXPECT_EQ(user->Focus(), host);
}

// Ctrl+Insert is the fields' copy key, not the box's: it copies nothing
// and leaves the box open.
TEST_F(BoxesContract, CtrlInsertInABoxCopiesNothing)
{
    user->SetClipboard("none");
    AnswerWith(*user, VK_INSERT_, USER_CTRL);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_GT(hostLog.rescues, 0) << "Ctrl+Insert closed the box";
    EXPECT_EQ(user->Clipboard(), "none");
    EXPECT_EQ(FocusAfterPump(host), host);
}

// Alt+Return is a system key (WM_SYSKEYDOWN), which the dialog manager
// does not take as the default button: the box stays open.  Shift held
// too changes nothing.
TEST_F(BoxesContract, AltReturnLeavesABoxOpen)
{
    for (int modifiers : {(int)USER_ALT, USER_ALT | USER_SHIFT}) {
        SCOPED_TRACE(modifiers);
        AnswerWith(*user, VK_RETURN, modifiers);
        EXPECT_EQ(hostLog.noticesOpen, 0);
        EXPECT_GT(hostLog.rescues, 0) << "Alt+Return answered the box";
        EXPECT_EQ(FocusAfterPump(host), host);
    }
}

// With Ctrl held, Alt+F4 comes as WM_KEYDOWN, not as the system key
// that is the close box: the box stays open.
TEST_F(BoxesContract, CtrlAltF4LeavesABoxOpen)
{
    AnswerWith(*user, VK_F4, USER_CTRL | USER_ALT);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_GT(hostLog.rescues, 0) << "Ctrl+Alt+F4 closed the box";
    EXPECT_EQ(FocusAfterPump(host), host);
}

// Ctrl+Alt+Escape is WM_KEYDOWN of VK_ESCAPE, which the dialog manager
// takes without looking at Ctrl or Alt: it answers the box as Escape
// does.  (Ctrl+Escape and Ctrl+Shift+Escape are the shell's keys on
// Windows; the box never sees them.)
TEST_F(BoxesContract, CtrlAltEscapeAnswersABoxAsEscapeDoes)
{
    AnswerWith(*user, VK_ESCAPE);
    ASSERT_EQ(hostLog.rescues, 0) << "Escape did not answer the box";
    AnswerWith(*user, VK_ESCAPE, USER_CTRL | USER_ALT);
    EXPECT_EQ(hostLog.rescues, 0) << "Ctrl+Alt+Escape did not answer the box";
    EXPECT_EQ(user->Focus(), host);
}

// With Ctrl held, Alt+Return comes as WM_KEYDOWN, not as a system key,
// and the dialog manager takes it as the default button as it does
// Return with Shift or Ctrl: each answers the box.
TEST_F(BoxesContract, CtrlAltReturnAnswersABox)
{
    for (int modifiers : {(int)USER_CTRL | USER_ALT, (int)USER_SHIFT, (int)USER_CTRL,
                          USER_SHIFT | USER_CTRL}) {
        SCOPED_TRACE(modifiers);
        AnswerWith(*user, VK_RETURN, modifiers);
        EXPECT_EQ(hostLog.rescues, 0) << "Return with modifiers did not answer the box";
        EXPECT_EQ(user->Focus(), host);
    }
}

} // namespace
} // namespace contract
