// The step runner of the whole-program tests, for every backend.
#include "program.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

int RunProgram(std::vector<Step> steps)
{
    using Clock = std::chrono::steady_clock;
    const auto patience = std::chrono::seconds(60);
    const long mostWaits = 100000;
    size_t next = 0;
    long waits = 0;
    bool gaveUp = false;
    Clock::time_point deadline = Clock::now() + patience;
    /* The deadline is looked at only when the program waits and the hook
     * runs; where a wait blocks (the Qt layer's timer asleep, nothing
     * happening), the watchdog ends it a little after, naming the step. */
    const int watchdogSeconds = 75;
    auto awaited = [&] {
        return next < steps.size() ? "the program to get ready for step '" +
                                         std::string(steps[next].name) + "'"
                                   : std::string("the program's end");
    };
    std::unique_ptr<Watchdog> watchdog(new Watchdog(awaited(), watchdogSeconds));
    int code = RunWinMain([&] {
        if (gaveUp) {
            PostQuitMessage(0); // again at each wait, until every loop has ended
            return;
        }
        if (next < steps.size() && (!steps[next].ready || steps[next].ready())) {
            Step &s = steps[next++];
            SCOPED_TRACE(s.name);
            s.act();
            waits = 0;
            deadline = Clock::now() + patience;
            watchdog.reset();
            watchdog.reset(new Watchdog(awaited(), watchdogSeconds));
            return;
        }
        if (++waits < mostWaits && Clock::now() < deadline)
            return;
        ADD_FAILURE() << "the program did not go on: "
                      << (next < steps.size() ? steps[next].name : "it never ended");
        gaveUp = true;
        PostQuitMessage(0);
    });
    EXPECT_EQ(next, steps.size()) << "the program ended before every step ran";
    return code;
}

Fields ReadFields(void)
{
    Fields f;
    for (int i = 0; i < FIELD_COUNT; ++i) {
        char buffer[256];
        GetWindowTextA(hwndField[i], buffer, 255); // as the program reads
        f[i] = buffer;
    }
    return f;
}

bool Settled(void)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0))
            return false;
    return true;
}

int OpenBoxes(void)
{
    int n = 0;
    for (const TvTestBox &b : TvTestBoxes())
        n += b.open ? 1 : 0;
    return n;
}
