// The whole program, WinMain from start to exit code, written once against
// win32.h, the backends' common test calls and the user of user.h, and
// run against every backend as the contract suite is.  Each step acts when
// the program waits and its condition holds; a tick is waited for, not
// made, so the same steps hold on the headless clock and on Qt's timer.
#include "program.h"
#include "user.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override { user = MakeUser(); }
    void TearDown() override { TvTestReset(); }

    /* The window is up with the keyboard focus on itself, as the program
     * starts and as its own notice leaves it. */
    bool MainIsUp() { return MainWindow() != NULL && user->Focus() == MainWindow(); }

    std::string Field(int i) { return ReadFields()[(size_t)i]; }

    /* typed into the decimal field while the next write to the binary
     * field fails: the tick that converts it stops in the error notice. */
    Step TypeWithAFailingWrite(const char *typed)
    {
        return {"typed, a write will fail", [this] { return MainIsUp(); }, [this, typed] {
                    TvTestFailWrites(hwndField[0], 1, 5);
                    user->Click(hwndField[2]);
                    user->Type(typed);
                }};
    }

    /* The error notice has no owner: a field takes a click and keys. */
    void TypeWhileTheNoticeIsOpen(int field, const char *typed)
    {
        user->Click(hwndField[field]);
        EXPECT_EQ(user->Focus(), hwndField[field]);
        user->Type(typed);
    }

    std::unique_ptr<User> user;
};

TEST_F(Program, ConvertsWhileTheUserTypes)
{
    std::vector<Step> steps = {
        {"the window is up", [&] { return MainIsUp(); }, [&] {
             EXPECT_TRUE(TvTestTimerSet(MainWindow(), ID_TIMER));
             EXPECT_EQ(ReadFields(), (Fields{"", "", "", ""}));
             user->Click(hwndField[2]);
             user->Type("25");
         }},
        {"25 converted", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"11001", "31", "25", "19"}));
             user->Type("5");
         }},
        {"255 converted", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"11111111", "377", "255", "FF"}));
             EXPECT_EQ(user->Beeps(), 0);
             user->Type("x"); // not a decimal digit
         }},
        {"the x removed with a beep", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"11111111", "377", "255", "FF"}));
             EXPECT_EQ(user->Beeps(), 1);
             user->Click(hwndField[3]);
             user->Type("g"); // folded to G, not a hexadecimal digit
         }},
        {"the G removed with a beep", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"11111111", "377", "255", "FF"}));
             EXPECT_EQ(user->Beeps(), 2);
             user->Close(MainWindow());
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
    EXPECT_EQ(MainWindow(), (HWND)NULL);
}

TEST_F(Program, KeypadFiveOpensANoticeOverTheMainWindowOnly)
{
    std::vector<Step> steps = {
        {"keypad 5 to the main window", [&] { return MainIsUp(); },
         [&] { user->Key(VK_NUMPAD5); }},
        {"the notice is open", [] { return OpenBoxes() == 1; }, [&] {
             const TvTestBox &box = TvTestBoxes().back();
             EXPECT_EQ(box.owner, MainWindow());
             EXPECT_EQ(box.caption, "MessageBox");
             EXPECT_EQ(box.text, "That's right");
             // The owner takes no input: no focus from a click, no text,
             // no close box.
             user->Click(hwndField[2]);
             user->Type("7");
             user->Pump();
             EXPECT_NE(user->Focus(), hwndField[2]);
             EXPECT_EQ(Field(2), "");
             user->Close(MainWindow());
             // (An edit still pending when the notice opens, which a tick
             // in the box then handles, is HeadlessProgram's: on Qt no key
             // reaches the window once a field had the focus.)
         }},
        {"the box stays open, the fields untouched", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"", "", "", ""}));
             EXPECT_EQ(OpenBoxes(), 1);
             EXPECT_NE(MainWindow(), (HWND)NULL);
             user->Key(VK_RETURN);
         }},
        {"answered, the focus is back on the main window",
         [&] { return OpenBoxes() == 0 && MainIsUp(); },
         [&] { user->Key(VK_NUMPAD5); }}, // so the key answers again
        {"the notice again", [] { return OpenBoxes() == 1; },
         [&] { user->Key(VK_ESCAPE); }},
        {"answered again", [&] { return OpenBoxes() == 0 && MainIsUp(); }, [&] {
             user->Click(hwndField[2]);
             user->Key(VK_NUMPAD5); // in a field, keypad 5 types a 5
         }},
        {"5 converted", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"101", "5", "5", "5"}));
             EXPECT_EQ(TvTestBoxes().size(), 2u);
             user->Close(MainWindow());
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
}

TEST_F(Program, EditsInsideTheErrorNoticeAreHandledAndKept)
{
    std::vector<Step> steps = {
        TypeWithAFailingWrite("255"),
        {"the error notice is open", [] { return OpenBoxes() == 1; }, [&] {
             const TvTestBox &box = TvTestBoxes().back();
             EXPECT_EQ(box.owner, (HWND)NULL);
             EXPECT_EQ(box.caption, "Fatal Error");
             EXPECT_EQ(box.text, "Error Code:5");
             TypeWhileTheNoticeIsOpen(1, "7");
         }},
        {"7 converted by a tick inside the notice", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"111", "7", "7", "7"}));
             EXPECT_EQ(OpenBoxes(), 1);
             user->AnswerBox();
         }},
        {"answered", [] { return OpenBoxes() == 0; }, [&] {
             // The interrupted update did not write its old value on.
             EXPECT_EQ(ReadFields(), (Fields{"111", "7", "7", "7"}));
             EXPECT_TRUE(Settled());
             user->Close(MainWindow());
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
}

TEST_F(Program, ClosingWhileTheErrorNoticeIsOpenEndsTheProgramWithZero)
{
    HWND main = NULL;
    std::vector<Step> steps = {
        TypeWithAFailingWrite("7"),
        {"the error notice is open", [] { return OpenBoxes() == 1; }, [&] {
             main = MainWindow();
             TypeWhileTheNoticeIsOpen(2, "8");
         }},
        {"78 converted by a tick inside the notice", Settled, [&] {
             EXPECT_EQ(ReadFields(), (Fields{"1001110", "116", "78", "4E"}));
             EXPECT_EQ(OpenBoxes(), 1);
             user->Close(main);
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_EQ(MainWindow(), (HWND)NULL);
    EXPECT_FALSE(TvTestTimerSet(main, ID_TIMER));
}

} // namespace
