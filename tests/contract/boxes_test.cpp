// The contract's message boxes and beep: MessageBoxA and MessageBeep.
#include "contract.h"

namespace contract {
namespace {

class BoxesContract : public Contract {};

TEST_F(BoxesContract, ABoxOwnedByAFieldDisablesTheFieldsWindow)
{
    // While the box is open a click on the other field does not take the
    // focus: the whole window is disabled, not only the owner field.
    hostLog.noticeOwner = edit[0];
    HWND focusInNotice = host;
    hostLog.inNotice = [&] {
        user->Click(edit[1]);
        user->Pump();
        focusInNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_NE(focusInNotice, edit[1]);
    EXPECT_NE(focusInNotice, host);
    EXPECT_EQ(hostLog.noticeResult, IDOK);
    // Closed, it gives the window back its input.
    TypeInto(edit[1], "1");
    EXPECT_EQ(Text(edit[1]), "1");
}

TEST_F(BoxesContract, DestroyingTheOwnerEndsItsBox)
{
    hostLog.inNotice = [&] { SendMessageA(host, WM_CLOSE, 0, 0); };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0);
    EXPECT_FALSE(SetWindowTextA(edit[0], "1")); // the window went with it
    // The box did not end by its OK: Wine answers 0, the documented failure.
    EXPECT_EQ(hostLog.noticeResult, 0);
}

// The layer's count of beeps, which the suites read, held to a count
// kept outside the layer (User::BeepCalls): beeps made directly, and
// from a window procedure while the loop dispatches a key.
TEST_F(BoxesContract, EveryBeepIsCounted)
{
    int beeps = user->Beeps(), calls = user->BeepCalls();
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_OK));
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
        user->Click(edit[1]);
        user->Type("1");
        user->Pump();
        typedInNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(typedInNotice, edit[1]);
    EXPECT_EQ(Text(edit[1]), "1");
    EXPECT_EQ(hostLog.noticeResult, IDOK);
}

TEST_F(BoxesContract, AfterTheInnerOfTwoBoxesTheOuterOneHasTheFocus)
{
    // A box opened while the host's notice is open, owned by the host too.
    // Each Return is pressed at a tick of the notice's timer: the first
    // answers the inner box, the second the outer one, which has the focus
    // again once the inner one has closed.
    int inner = -2;
    hostLog.inNotice = [&] {
        hostLog.inNotice = [&] { user->Key(VK_RETURN); };
        inner = MessageBoxA(host, "Inner", "Contract", MB_OK);
        hostLog.inNotice = [&] { user->Key(VK_RETURN); };
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(inner, IDOK);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "the Return after the inner box did not reach the outer one";
    EXPECT_EQ(hostLog.noticeResult, IDOK);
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
        user->Click(edit[1]);
        user->Pump();
        inNotice = user->Focus();
        user->AnswerBox();
    };
    Key(VK_NUMPAD5);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    ASSERT_EQ(inNotice, edit[1]);
    EXPECT_EQ(user->Focus(), host);
}

TEST_F(BoxesContract, AfterABoxWithoutAnOwnerTheWindowActiveBeforeHasTheFocusItself)
{
    // The box opened while a field has the focus: closed, it gives the
    // focus to the field's window, which is activated again, not back to
    // the field.
    TypeInto(edit[0], "1");
    ASSERT_EQ(user->Focus(), edit[0]);
    // Opened here, not by the host's keypad 5, which the field would take;
    // the fixture's tick answers it.
    hostLog.inNotice = [&] { user->AnswerBox(); };
    ++hostLog.noticesOpen;
    SetTimer(host, RESCUE_TIMER + 1, RESCUE_MS, NULL);
    int result = MessageBoxA(NULL, "Notice", "Contract", MB_OK);
    KillTimer(host, RESCUE_TIMER + 1);
    --hostLog.noticesOpen;
    user->Pump();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(hostLog.rescues, 0) << "the box was not answered";
    EXPECT_EQ(user->Focus(), host);
}

TEST_F(BoxesContract, WmQuitEndsABoxAndIsPostedAgain)
{
    // The program's own loop, not the user's Pump, which would take the
    // WM_QUIT the box posts again.
    hostLog.inNotice = [&] { PostQuitMessage(4); };
    user->Key(VK_NUMPAD5);
    MSG m;
    EXPECT_EQ(LoopUntilQuit(host, &m, "the WM_QUIT the box posts again"), FALSE)
        << "no WM_QUIT reached the loop";
    EXPECT_EQ(m.wParam, (WPARAM)4);
    EXPECT_EQ(hostLog.noticesOpened, 1);
    EXPECT_EQ(hostLog.noticesOpen, 0);
    EXPECT_EQ(hostLog.rescues, 0) << "the box did not end on WM_QUIT";
}

} // namespace
} // namespace contract
