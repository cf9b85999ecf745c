/* soak_cases.h - what both soaks ask of their runs, written once: the
 * headless soak (soak_test.cpp) and the Qt soak (qt/qt_soak_test.cpp)
 * run the same scripted user, each with its own backend's user and its
 * own runner. */
#ifndef TARNVELL_TESTS_SOAK_CASES_H
#define TARNVELL_TESTS_SOAK_CASES_H

#include "tests/scripted_user.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace scripted {

/* Makes u a user whose choices come from rng; it never closes the window
 * on its own, so the run lasts its actions and then the ending. */
inline void MakeRandom(ScriptedUser &u, std::mt19937 &rng, long actions)
{
    Settings &s = u.settings;
    s.next = [&rng]() { return (int)(rng() & 0xFF); };
    s.fail = [](const std::string &message) { ADD_FAILURE() << message; };
    s.mayClose = false;
    s.actionLimit = actions;
}

/* A long run of `actions` random actions did what it is for: more than
 * `ticks` checked conversions and ticks without work, more than `stopped`
 * ticks stopped by failed writes and as many going on after their notice,
 * and notices open inside one another. */
inline void ExpectLongRun(const Results &r, long actions, long ticks, long stopped)
{
    printf("  fingerprint of the run: %016llx\n", (unsigned long long)r.fingerprint);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.actions, actions);
    EXPECT_GT(r.checkedTicks, ticks);
    EXPECT_GT(r.idleTicks, ticks);
    EXPECT_GT(r.stoppedTicks, stopped);
    EXPECT_GT(r.resumedTicks, stopped);
    EXPECT_GE(r.deepestBoxes, 3u);
}

/* Every ending of notice_endings.h after a short random run of each seed:
 * run(u, seed) makes u a random user of that seed, runs the program with
 * it (u.ending is set) and returns the exit code. */
inline void RunEveryEnding(const std::vector<unsigned> &seeds,
                           const std::function<int(ScriptedUser &, unsigned)> &run)
{
    uint64_t all = 1469598103934665603ull; /* every run's fingerprint, in order */
    for (const NoticeEnding &ending : NoticeEndings()) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::string(ending.name) + ", seed " + std::to_string(seed));
            ScriptedUser u;
            u.settings.ending = Steps(ending);
            EXPECT_EQ(run(u, seed), 0);
            EXPECT_FALSE(u.results.failed);
            EXPECT_EQ(u.results.endingSteps, u.settings.ending.size())
                << "the ending did not run to its end";
            all = (all ^ u.results.fingerprint) * 1099511628211ull;
        }
    }
    printf("  fingerprint of the runs: %016llx\n", (unsigned long long)all);
}

} // namespace scripted

#endif
