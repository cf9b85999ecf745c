// The whole program under a long random user: WinMain on the headless
// platform, 100 000 seeded random actions generated while it runs, the
// fields checked after every tick (fuzz/scripted_user.h has the actions
// and the rules).  Then shorter runs that end inside the error notice:
// more failed writes, keypad 5 and the close box while it is open.
#include "fuzz/scripted_user.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A user whose choices come from rng; it never closes the window on its
// own, so the run lasts its actions and then the ending.
ScriptedUser RandomUser(std::mt19937 &rng, long actions)
{
    ScriptedUser u;
    u.next = [&rng]() { return (int)(rng() & 0xFF); };
    u.fail = [](const std::string &message) { ADD_FAILURE() << message; };
    u.mayClose = false;
    u.actionLimit = actions;
    return u;
}

TEST(Soak, HundredThousandRandomActions)
{
    std::mt19937 rng(20261222);
    ScriptedUser u = RandomUser(rng, 100000);
    EXPECT_EQ(RunProgram(u), 0);
    EXPECT_FALSE(u.failed);
    EXPECT_EQ(u.actions, 100000);
    // The run did what it is for: many checked conversions, ticks stopped
    // by failed writes and going on after their notice, and notices open
    // inside one another.
    EXPECT_GT(u.checkedTicks, 4000);
    EXPECT_GT(u.idleTicks, 4000);
    EXPECT_GT(u.stoppedTicks, 1000);
    EXPECT_GT(u.resumedTicks, 1000);
    EXPECT_GE(u.deepestBoxes, 3u);
}

// --- scripted endings --------------------------------------------------------------

EndingStep Once(std::function<void(ScriptedUser &)> act)
{
    return [act](ScriptedUser &u) {
        act(u);
        return true;
    };
}

// One box answered per wait until none is open.
EndingStep AnswerAll()
{
    return [](ScriptedUser &u) {
        if (OpenBoxes(u) == 0)
            return true;
        HlAnswerBox();
        return false;
    };
}

EndingStep AnswerOne()
{
    return Once([](ScriptedUser &u) {
        Note(u, "answer a box");
        if (!HlAnswerBox())
            Fail(u, "no box to answer");
    });
}

EndingStep TickOnce()
{
    return Once([](ScriptedUser &u) { Tick(u); });
}

// Every field refuses its next write; the decimal field is then edited,
// so the next tick has work and some write of it fails.
EndingStep FailAndEdit(int failures, const char *typed)
{
    return Once([failures, typed](ScriptedUser &u) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            FailWrites(u, i, failures, 5);
        Note(u, std::string("select all of field 2, type ") + typed);
        if (!HlClick(hwndField[2]))
            Fail(u, "the decimal field took no click");
        HlKey('A', HL_CTRL);
        HlType(typed);
    });
}

const HlBox *InnermostBox(ScriptedUser &u)
{
    return OpenBoxes(u) > 0 ? &HlBoxes()[u.openBoxes.back()] : nullptr;
}

// At least depth boxes are open, the innermost one the error notice.
EndingStep ExpectNotice(size_t depth)
{
    return Once([depth](ScriptedUser &u) {
        const HlBox *box = InnermostBox(u);
        if (OpenBoxes(u) < depth || box == nullptr || box->caption != "Fatal Error" ||
            box->owner != NULL)
            Fail(u, "expected " + std::to_string(depth) +
                        " box(es) open, the innermost the error notice; " +
                        std::to_string(OpenBoxes(u)) + " open");
    });
}

EndingStep KeypadFive()
{
    return Once([](ScriptedUser &u) {
        if (!HlClick(MainWindow()))
            Fail(u, "the main window took no click while the error notice is open");
        Note(u, "keypad 5 on main");
        HlKey(VK_NUMPAD5, 0);
    });
}

EndingStep ExpectKeypadBox()
{
    return Once([](ScriptedUser &u) {
        const HlBox *box = InnermostBox(u);
        if (box == nullptr || box->text != "That's right" || box->owner != MainWindow() ||
            HlEnabled(MainWindow()))
            Fail(u, "expected the keypad notice open over a disabled main window");
    });
}

// The close box: refused while the main window's own notice disables it.
EndingStep CloseBox(bool refused)
{
    return Once([refused](ScriptedUser &u) {
        Note(u, refused ? "close box (expect refused)" : "close box");
        bool closed = HlClose(MainWindow());
        if (closed == refused)
            Fail(u, std::string("the close box was ") + (closed ? "taken" : "refused") +
                        " with " + std::to_string(OpenBoxes(u)) + " box(es) open");
        if (closed)
            u.closeSent = true;
    });
}

struct Ending {
    const char *name;
    std::vector<EndingStep> steps;
};

std::vector<Ending> Endings()
{
    // From any state the random actions leave: no box open, then an
    // error notice opened by a tick.
    auto notice = [](std::vector<EndingStep> rest) {
        std::vector<EndingStep> steps = {AnswerAll(), FailAndEdit(1, "7"), TickOnce(),
                                         ExpectNotice(1)};
        steps.insert(steps.end(), rest.begin(), rest.end());
        return steps;
    };
    return {
        {"failed writes while the notice is open",
         notice({FailAndEdit(2, "9"), TickOnce(), ExpectNotice(2), TickOnce(), AnswerAll(),
                 TickOnce(), TickOnce()})},
        {"keypad 5 while the notice is open",
         notice({KeypadFive(), ExpectKeypadBox(), TickOnce(), CloseBox(true), AnswerAll(),
                 TickOnce()})},
        {"closing while the notice is open", notice({CloseBox(false)})},
        {"closing while notices are open inside one another",
         notice({FailAndEdit(1, "3"), TickOnce(), ExpectNotice(2), CloseBox(false)})},
        {"closing after the keypad notice inside the error notice",
         notice({KeypadFive(), ExpectKeypadBox(), CloseBox(true), AnswerOne(), ExpectNotice(1),
                 CloseBox(false)})},
    };
}

TEST(Soak, RunsThatEndInsideTheErrorNotice)
{
    const unsigned seeds[] = {1, 2, 3, 4};
    for (const Ending &ending : Endings()) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::string(ending.name) + ", seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            ScriptedUser u = RandomUser(rng, 2000);
            u.ending = ending.steps;
            EXPECT_EQ(RunProgram(u), 0);
            EXPECT_FALSE(u.failed);
            EXPECT_EQ(u.endingStep, ending.steps.size()) << "the ending did not run to its end";
        }
    }
}

} // namespace
