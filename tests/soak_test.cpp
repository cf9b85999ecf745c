// The whole program under a long random user: WinMain on the headless
// platform, 100 000 seeded random actions generated while it runs, the
// fields checked after every tick (scripted_user.h has the actions,
// scripted_model.h the rules).  Then shorter runs that end inside the
// error notice: more failed writes, keypad 5 and the close box while it
// is open, the endings of notice_endings.h played by the scripted user.
#include "soak_cases.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace scripted;

TEST(Soak, HundredThousandRandomActions)
{
    std::mt19937 rng(20261222);
    ScriptedUser u;
    MakeRandom(u, rng, 100000);
    EXPECT_EQ(RunScripted(u), 0);
    ExpectLongRun(u.results, 100000, 4000, 1000);
}

TEST(Soak, RunsThatEndInsideTheErrorNotice)
{
    RunEveryEnding({1, 2, 3, 4}, [](ScriptedUser &u, unsigned seed) {
        std::mt19937 rng(seed);
        MakeRandom(u, rng, 2000);
        return RunScripted(u);
    });
}

} // namespace
