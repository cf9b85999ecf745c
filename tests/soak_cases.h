/* soak_cases.h - what both soaks ask of their runs, written once: the
 * headless soak (soak_test.cpp) and the Qt soak (qt/qt_soak_test.cpp)
 * run the same scripted user, each with its own backend's user and its
 * own runner. */
#ifndef TARNVELL_TESTS_SOAK_CASES_H
#define TARNVELL_TESTS_SOAK_CASES_H

#include "scripted_user.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

/* Makes u a user whose choices come from rng; it never closes the window
 * on its own, so the run lasts its actions and then the ending. */
inline void MakeRandom(ScriptedUser &u, std::mt19937 &rng, long actions)
{
    u.next = [&rng]() { return (int)(rng() & 0xFF); };
    u.fail = [](const std::string &message) { ADD_FAILURE() << message; };
    u.mayClose = false;
    u.actionLimit = actions;
}

/* A long run of `actions` random actions did what it is for: more than
 * `ticks` checked conversions and ticks without work, more than `stopped`
 * ticks stopped by failed writes and as many going on after their notice,
 * and notices open inside one another. */
inline void ExpectLongRun(const ScriptedUser &u, long actions, long ticks, long stopped)
{
    EXPECT_FALSE(u.failed);
    EXPECT_EQ(u.actions, actions);
    EXPECT_GT(u.checkedTicks, ticks);
    EXPECT_GT(u.idleTicks, ticks);
    EXPECT_GT(u.stoppedTicks, stopped);
    EXPECT_GT(u.resumedTicks, stopped);
    EXPECT_GE(u.deepestBoxes, 3u);
}

/* Every ending of notice_endings.h after a short random run of each seed:
 * run(u, seed) makes u a random user of that seed, runs the program with
 * it (u.ending is set) and returns the exit code. */
inline void RunEveryEnding(const std::vector<unsigned> &seeds,
                           const std::function<int(ScriptedUser &, unsigned)> &run)
{
    for (const NoticeEnding &ending : NoticeEndings()) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::string(ending.name) + ", seed " + std::to_string(seed));
            ScriptedUser u;
            u.ending = Steps(ending);
            EXPECT_EQ(run(u, seed), 0);
            EXPECT_FALSE(u.failed);
            EXPECT_EQ(u.endingStep, u.ending.size()) << "the ending did not run to its end";
        }
    }
}

#endif
