// The whole program under a long random user: WinMain on the headless
// platform, 100 000 seeded random actions generated while it runs, the
// fields checked after every tick (scripted_user.h has the actions and
// the rules).  Then shorter runs that end inside the error notice: more
// failed writes, keypad 5 and the close box while it is open, the endings
// of notice_endings.h played by the scripted user.
#include "scripted_user.h"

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
