// The contract's classes and windows: RegisterClassExA, CreateWindowExA,
// ShowWindow, UpdateWindow, LoadIconA and LoadCursorA.
#include "contract.h"

namespace contract {
namespace {

class WindowsContract : public Contract {};

TEST_F(WindowsContract, WmCreateComesBeforeCreateWindowReturns)
{
    // The fixture's CreateWindowExA: WM_CREATE came inside it, with the
    // handle it returned; the user's close box then brings WM_DESTROY.
    EXPECT_EQ(createdBeforeReturn, host);
    EXPECT_FALSE(hostLog.hostGone);
    CloseHost();
    EXPECT_TRUE(hostLog.hostGone);
}

TEST_F(WindowsContract, AnEditControlIsAChildOfItsWindow)
{
    // It holds the text written into it, and goes with its window.
    HWND field = this->field[3];
    ASSERT_TRUE(SetWindowTextA(field, "12"));
    EXPECT_EQ(Text(field), "12");
    CloseHost();
    EXPECT_FALSE(SetWindowTextA(field, "3"));
}

// The window's client area, as its first paint has it, is its size less
// the frame (3 px a side) and the caption (19 px): 394 x 160.
TEST_F(WindowsContract, ATopLevelWindowsClientAreaIsItsSizeLessItsFrame)
{
    ASSERT_GE(paintLog.paints, 1);
    EXPECT_EQ(paintLog.rcPaint.left, 0);
    EXPECT_EQ(paintLog.rcPaint.top, 0);
    EXPECT_EQ(paintLog.rcPaint.right, 394);
    EXPECT_EQ(paintLog.rcPaint.bottom, 160);
}

TEST_F(WindowsContract, AWindowShownIsActivatedAndPainted)
{
    // Shown by the fixture as the program shows its window: it is active,
    // the window itself has the focus, not a field, and it is painted;
    // keys go to the window.
    EXPECT_EQ(user->Focus(), host);
    EXPECT_GE(paintLog.paints, 1);
    Key(VK_RIGHT);
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{VK_RIGHT});
}

TEST_F(WindowsContract, UpdateWindowAfterShowWindowPaintsAtOnce)
{
    // The fixture's UpdateWindow right after ShowWindow, as the program
    // calls it, painted the window then, not from the loop.
    QT_DEPARTS("a window just shown is painted when Qt exposes it, from the loop");
    EXPECT_EQ(paintsAtUpdate, 1);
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
    TypeInto(field[0], "1");
    ASSERT_EQ(user->Focus(), field[0]);
    user->Click(host);
    user->Pump();
    EXPECT_EQ(user->Focus(), field[0]);
    user->Type("2");
    user->Pump();
    EXPECT_EQ(Text(field[0]), "12");
    EXPECT_TRUE(hostLog.keysDown.empty());
    TypeInto(field[1], "3");
    EXPECT_EQ(user->Focus(), field[1]);
    EXPECT_EQ(Text(field[1]), "3");
    EXPECT_EQ(Text(field[0]), "12");
}

TEST_F(WindowsContract, AClickBesideTheFieldsOfAWindowNotActiveGivesItTheFocusItself)
{
    // A box without an owner has the focus; a click on the window beside
    // its fields activates the window, which takes the focus itself, not
    // the field that had it, and what is typed next goes to the window.
    QT_DEPARTS("Qt gives the focus back to the widget that last had it");
    TypeInto(field[0], "1");
    ASSERT_EQ(user->Focus(), field[0]);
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
    RescuedBox(host, NULL);
    user->Pump();
    EXPECT_EQ(hostLog.rescues, 0) << "the box was not answered";
    EXPECT_EQ(inNotice, host);
    EXPECT_EQ(Text(field[0]), "1");
    EXPECT_EQ(hostLog.keysDown, std::vector<WPARAM>{'2'});
}

} // namespace
} // namespace contract
