// The contract's timer: SetTimer and KillTimer.  That WM_TIMER comes only
// when nothing else is waiting is MessagesContract.MessagesComeOutInTheirOrder.
#include "contract.h"

namespace contract {
namespace {

class TimersContract : public Contract {};

TEST_F(TimersContract, SetTimerAnswersWithTheIdAndKillTimerEndsIt)
{
    EXPECT_EQ(SetTimer(host, 5, 50, NULL), (UINT_PTR)5);
    EXPECT_TRUE(KillTimer(host, 5));
}

TEST_F(TimersContract, ATimerTicksThroughTheLoopUntilItIsKilled)
{
    // A period below the minimum still ticks; the loop hands the ticks to
    // the window, one after another.  Each tick writes to a field, work
    // that keeps the Qt layer's idle rule from stopping the timer.
    enum { TICK_TIMER = 1 };
    int ticks = 0;
    ASSERT_NE(SetTimer(host, TICK_TIMER, 1, NULL), (UINT_PTR)0);
    MSG m;
    Watchdog watchdog("three ticks of timer 1", WAIT_SECONDS);
    for (int n = 0; n < 10000 && ticks < 3; ++n) {
        user->Tick();
        if (!GetMessageA(&m, NULL, 0, 0))
            break;
        DispatchMessageA(&m);
        if (m.message == WM_TIMER && m.hwnd == host && m.wParam == TICK_TIMER)
            SetWindowTextA(field[2], std::to_string(++ticks).c_str());
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(KillTimer(host, TICK_TIMER));
}

TEST_F(TimersContract, ADestroyedWindowsTimersGoWithIt)
{
    // Every timer of the window goes, not only the first: none ticks
    // while a guard on the window made after it ticks a few times.
    HWND w = host;
    ASSERT_EQ(SetTimer(w, 2, 10, NULL), (UINT_PTR)2);
    ASSERT_EQ(SetTimer(w, 3, 10, NULL), (UINT_PTR)3);
    CloseHost();
    MakeHostAgain();
    ASSERT_NE(SetTimer(host, 1, 30, NULL), (UINT_PTR)0);
    int guard = 0, gone = 0;
    MSG m;
    {
        Watchdog watchdog("five ticks of the host's timer", WAIT_SECONDS);
        while (guard < 5) {
            user->Tick();
            if (!GetMessageA(&m, NULL, 0, 0))
                break;
            if (m.message == WM_TIMER && m.hwnd == w)
                ++gone;
            if (m.message == WM_TIMER && m.hwnd == host && m.wParam == 1) {
                ++guard; // work for the tick, so the Qt layer's idle rule keeps it
                SetWindowTextA(field[2], std::to_string(guard).c_str());
                continue;
            }
            DispatchMessageA(&m);
        }
    }
    KillTimer(host, 1);
    EXPECT_EQ(guard, 5);
    EXPECT_EQ(gone, 0) << "a timer of the destroyed window ticked";
}

} // namespace
} // namespace contract
