// The contract's timer: SetTimer and KillTimer.  That WM_TIMER comes only
// when nothing else is waiting is MessagesContract.MessagesComeOutInTheirOrder.
#include "contract.h"

namespace contract {
namespace {

class TimersContract : public Contract {};

TEST_F(TimersContract, ATimerOfIdZeroIsATimer)
{
    // Documented: with a window, success is a nonzero result; Wine gives 1.
    EXPECT_EQ(SetTimer(host, 0, 50, NULL), (UINT_PTR)1);
    EXPECT_TRUE(KillTimer(host, 0));
    EXPECT_FALSE(KillTimer(host, 0)); // gone
}

TEST_F(TimersContract, SetTimerAnswersWithTheIdAndKillTimerEndsIt)
{
    EXPECT_EQ(SetTimer(host, 5, 50, NULL), (UINT_PTR)5);
    EXPECT_EQ(SetTimer(host, 5, 80, NULL), (UINT_PTR)5); // the same timer, a new period
    EXPECT_TRUE(KillTimer(host, 5));
    EXPECT_FALSE(KillTimer(host, 5));
    EXPECT_FALSE(KillTimer(host, 6)); // never set
}

// Every tick of its own timer, counted.
int ticks;
LRESULT CALLBACK TickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == 1) {
        ++ticks;
        return 0;
    }
    return PaintProc(hwnd, message, wParam, lParam);
}

TEST_F(TimersContract, ATimerTicksThroughTheLoopUntilItIsKilled)
{
    // A period below the minimum still ticks; the loop hands the ticks to
    // the window, one after another.  Each tick writes to a field, work
    // that keeps the Qt layer's idle rule from stopping the timer.
    ticks = 0;
    HWND w = MakePainted("Ticks", WS_CAPTION | WS_SYSMENU, true, TickProc);
    ASSERT_NE(w, (HWND)NULL);
    ASSERT_NE(SetTimer(w, 1, 1, NULL), (UINT_PTR)0);
    MSG m;
    Watchdog watchdog("three ticks of timer 1", WAIT_SECONDS);
    for (int n = 0; n < 10000 && ticks < 3; ++n) {
        user->Tick();
        if (!GetMessageA(&m, NULL, 0, 0))
            break;
        int before = ticks;
        DispatchMessageA(&m);
        if (ticks != before)
            SetWindowTextA(plain, std::to_string(ticks).c_str());
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(KillTimer(w, 1));
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

// On a window that is gone, SetTimer and KillTimer fail with
// ERROR_INVALID_HANDLE, not the ERROR_INVALID_WINDOW_HANDLE of the other
// window calls; KillTimer of no such timer on a live window fails with
// ERROR_INVALID_PARAMETER; calls that succeed leave the last error.
TEST_F(TimersContract, ADestroyedWindowsTimersGoWithIt)
{
    // Every timer of the window goes, not only the first: none ticks
    // while a guard on the host ticks a few times after it.
    HWND w = MakePainted("Gone", WS_CAPTION | WS_SYSMENU, true);
    ASSERT_NE(w, (HWND)NULL);
    ASSERT_EQ(SetTimer(w, 2, 10, NULL), (UINT_PTR)2);
    ASSERT_EQ(SetTimer(w, 3, 10, NULL), (UINT_PTR)3);
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(KillTimer(w, 2));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE_);
    EXPECT_FALSE(KillTimer(w, 3));
    EXPECT_FALSE(KillTimer(host, 2)); // a live window without that timer
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER_);
    EXPECT_FALSE(KillTimer(w, 2));
    EXPECT_FALSE(KillTimer(NULL, 2)); // no window: no timer of the thread has that id
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER_);
    EXPECT_EQ(SetTimer(host, 4, 50, NULL), (UINT_PTR)4);
    EXPECT_TRUE(KillTimer(host, 4));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER_) << "success leaves it";
    EXPECT_EQ(SetTimer(w, 5, 50, NULL), (UINT_PTR)0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE_);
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
                SetWindowTextA(plain, std::to_string(guard).c_str());
                continue;
            }
            DispatchMessageA(&m);
        }
    }
    KillTimer(host, 1);
    EXPECT_EQ(guard, 5);
    EXPECT_EQ(gone, 0) << "a timer of the destroyed window ticked";
}

// Ticks of timer 1 of TimerProcTarget's window: sent to the procedure,
// or given to the TIMERPROC.
int windowTicks, procTicks;
LRESULT CALLBACK TimerProcTarget(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == 1) {
        ++windowTicks;
        return 0;
    }
    return PaintProc(hwnd, message, wParam, lParam);
}
void CALLBACK CountTick(HWND, UINT message, UINT_PTR id, DWORD)
{
    if (message == WM_TIMER && id == 1)
        ++procTicks;
}

TEST_F(TimersContract, ATickOfATimerWithATimerProcGoesToItAlone)
{
    windowTicks = procTicks = 0;
    HWND w = MakePainted("Proc", WS_CAPTION | WS_SYSMENU, true, TimerProcTarget);
    ASSERT_NE(w, (HWND)NULL);
    ASSERT_EQ(SetTimer(w, 1, 10, CountTick), (UINT_PTR)1);
    MSG m;
    {
        Watchdog watchdog("two ticks of a timer with a TIMERPROC", WAIT_SECONDS);
        while (procTicks + windowTicks < 2) {
            user->Tick();
            if (!GetMessageA(&m, NULL, 0, 0))
                break;
            bool tick = m.message == WM_TIMER && m.wParam == 1;
            DispatchMessageA(&m);
            if (tick) // work for the tick, so the Qt layer's idle rule keeps it
                SetWindowTextA(plain, std::to_string(procTicks).c_str());
        }
    }
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_EQ(procTicks, 2);
    EXPECT_EQ(windowTicks, 0);
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

TEST_F(TimersContract, SetTimerOnATimerThatRunsGivesItTheNewPeriod)
{
    // Timer 1, set again from 100 s to 10 ms, ticks before timer 2 of 2 s.
    ASSERT_EQ(SetTimer(host, 1, 100000, NULL), (UINT_PTR)1);
    ASSERT_EQ(SetTimer(host, 2, 2000, NULL), (UINT_PTR)2);
    ASSERT_EQ(SetTimer(host, 1, 10, NULL), (UINT_PTR)1);
    MSG m;
    UINT_PTR first = 0;
    {
        Watchdog watchdog("a tick of timer 1 or 2", WAIT_SECONDS);
        while (first == 0) {
            user->Tick();
            if (!GetMessageA(&m, NULL, 0, 0))
                break;
            if (m.message == WM_TIMER && m.hwnd == host && (m.wParam == 1 || m.wParam == 2))
                first = m.wParam;
            else
                DispatchMessageA(&m);
        }
    }
    KillTimer(host, 1);
    KillTimer(host, 2);
    EXPECT_EQ(first, (UINT_PTR)1);
}

// Every tick of two timers, counted, each written to a field: the
// written text keeps the Qt layer's idle rule from stopping the timers.
int shortTicks, longTicks;
HWND tickField;
LRESULT CALLBACK TwoTimersProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        ++(wParam == 1 ? shortTicks : longTicks);
        SetWindowTextA(tickField, std::to_string(shortTicks + longTicks).c_str());
        return 0;
    }
    return PaintProc(hwnd, message, wParam, lParam);
}

// Runs the loop until the short timer (id 1) has ticked that often more.
void RunShortTicks(User &user, int more)
{
    int until = shortTicks + more;
    Watchdog watchdog("ticks of the short timer", WAIT_SECONDS);
    MSG m;
    for (int n = 0; n < 100000 && shortTicks < until; ++n) {
        user.Tick();
        if (!GetMessageA(&m, NULL, 0, 0))
            break;
        DispatchMessageA(&m);
    }
    ASSERT_EQ(shortTicks, until) << "the short timer stopped ticking";
}

// A period above USER_TIMER_MAXIMUM (0x7FFFFFFF ms, about 24.8 days) is
// that maximum: 0xFFFFFFFF and 0x80000000 wait as long as it, also once
// the clock has moved on from 0, where a period that wrapped around the
// clock would be due at once.
TEST_F(TimersContract, APeriodAboveTheMaximumWaitsTheMaximum)
{
    shortTicks = longTicks = 0;
    tickField = plain;
    HWND w = MakePainted("Longest", WS_CAPTION | WS_SYSMENU, true, TwoTimersProc);
    ASSERT_NE(w, (HWND)NULL);
    ASSERT_EQ(SetTimer(w, 1, 20, NULL), (UINT_PTR)1);
    RunShortTicks(*user, 3); // the clock moves
    EXPECT_EQ(SetTimer(w, 2, 0xFFFFFFFFu, NULL), (UINT_PTR)2);
    EXPECT_EQ(SetTimer(w, 3, 0x80000000u, NULL), (UINT_PTR)3);
    RunShortTicks(*user, 20);
    EXPECT_EQ(longTicks, 0);
    EXPECT_TRUE(KillTimer(w, 2));
    EXPECT_TRUE(KillTimer(w, 3));
    SendMessageA(w, WM_CLOSE, 0, 0);
    user->Pump();
}

} // namespace
} // namespace contract
