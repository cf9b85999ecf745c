// The whole program under a long random user: WinMain on the headless
// platform, 100 000 seeded random actions generated while it runs, the
// fields checked after every tick (scripted_user.h has the actions and
// the rules).  Then shorter runs that end inside the error notice: more
// failed writes, keypad 5 and the close box while it is open, the endings
// of notice_endings.h played by the scripted user.
#include "notice_endings.h"
#include "scripted_user.h"

#include <gtest/gtest.h>

#include <memory>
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
    EXPECT_EQ(RunScripted(u), 0);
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

// --- the endings of notice_endings.h ---------------------------------------------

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

const TvTestBox *InnermostBox(ScriptedUser &u)
{
    return OpenBoxes(u) > 0 ? &TvTestBoxes()[u.openBoxes.back()] : nullptr;
}

// At least depth boxes are open, the innermost one the error notice.
EndingStep ExpectNotice(size_t depth)
{
    return Once([depth](ScriptedUser &u) {
        const TvTestBox *box = InnermostBox(u);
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
        const TvTestBox *box = InnermostBox(u);
        if (box == nullptr || box->text != "That's right" || box->owner != MainWindow() ||
            HlEnabled(MainWindow()))
            Fail(u, "expected the keypad notice open over a disabled main window");
    });
}

// Keypad 5 on the main window its notice disables: the click is refused,
// the key goes nowhere, and at the next wait no box has opened.
std::vector<EndingStep> KeypadFiveRefused()
{
    auto boxes = std::make_shared<size_t>(0);
    return {Once([boxes](ScriptedUser &u) {
                Note(u, "keypad 5 on the disabled main window");
                *boxes = TvTestBoxes().size();
                if (HlClick(MainWindow()))
                    Fail(u, "the disabled main window took a click");
                HlKey(VK_NUMPAD5, 0);
            }),
            Once([boxes](ScriptedUser &u) {
                if (TvTestBoxes().size() != *boxes || HlEnabled(MainWindow()))
                    Fail(u, "keypad 5 on the disabled main window opened a box or enabled it");
            })};
}

// A click and a key on a field of the disabled main window change nothing.
std::vector<EndingStep> ClickRefused()
{
    auto before = std::make_shared<FieldSnapshot>();
    return {Once([before](ScriptedUser &u) {
                Note(u, "click field 1 of the disabled main window, type 7");
                *before = Snapshot(u);
                if (HlClick(hwndField[1]))
                    Fail(u, "a field of the disabled main window took a click");
                HlType("7");
            }),
            Once([before](ScriptedUser &u) {
                FieldSnapshot now = Snapshot(u);
                for (int i = 0; i < FIELD_COUNT; ++i)
                    if (now.text[i] != before->text[i] || now.modified[i] != before->modified[i])
                        Fail(u, "input to the disabled main window changed field " +
                                    std::to_string(i));
            })};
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

// The scripted user's steps for one action of an ending.  Alt+F4 is the
// close box here.
std::vector<EndingStep> Play(const EndingAction &a)
{
    switch (a.kind) {
    case EndingAction::ANSWER_ALL: return {AnswerAll()};
    case EndingAction::ANSWER_ONE: return {AnswerOne()};
    case EndingAction::FAIL_AND_TYPE: return {FailAndEdit(a.count, a.typed)};
    case EndingAction::TICK: return {TickOnce()};
    case EndingAction::EXPECT_NOTICES: return {ExpectNotice((size_t)a.count)};
    case EndingAction::KEYPAD_FIVE:
        return a.refused ? KeypadFiveRefused()
                         : std::vector<EndingStep>{KeypadFive(), ExpectKeypadBox()};
    case EndingAction::CLICK_REFUSED: return ClickRefused();
    case EndingAction::CLOSE_BOX:
    case EndingAction::ALT_F4: return {CloseBox(a.refused)};
    }
    return {};
}

std::vector<EndingStep> Steps(const NoticeEnding &ending)
{
    std::vector<EndingStep> steps;
    for (const EndingAction &a : ending.actions) {
        std::vector<EndingStep> more = Play(a);
        steps.insert(steps.end(), more.begin(), more.end());
    }
    return steps;
}

TEST(Soak, RunsThatEndInsideTheErrorNotice)
{
    const unsigned seeds[] = {1, 2, 3, 4};
    for (const NoticeEnding &ending : NoticeEndings()) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::string(ending.name) + ", seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            ScriptedUser u = RandomUser(rng, 2000);
            u.ending = Steps(ending);
            EXPECT_EQ(RunScripted(u), 0);
            EXPECT_FALSE(u.failed);
            EXPECT_EQ(u.endingStep, u.ending.size()) << "the ending did not run to its end";
        }
    }
}

} // namespace
