// The contract's timer: SetTimer and KillTimer.  That WM_TIMER comes only
// when nothing else is waiting is MessagesContract.MessagesComeOutInTheirOrder.
#include "contract.h"

namespace contract {
namespace {

class TimersContract : public Contract {};

TEST_F(TimersContract, ATimerTicksThroughTheLoopUntilItIsKilled)
{
    // The program's period, 1, below the floor, still ticks; the loop
    // hands the ticks to the window, one after another.  Each tick writes
    // to a field, work that keeps the Qt layer's idle rule from stopping
    // the timer.
    int ticks = 0;
    SetTimer(host, TICK_TIMER, TICK_PERIOD, NULL);
    MSG m;
    Watchdog watchdog("three ticks of timer 1001", WAIT_SECONDS);
    for (int n = 0; n < 10000 && ticks < 3; ++n) {
        user->Tick();
        if (!GetMessageA(&m, NULL, 0, 0))
            break;
        TranslateMessage(&m);
        DispatchMessageA(&m);
        if (m.message == WM_TIMER && m.hwnd == host && m.wParam == TICK_TIMER)
            SetWindowTextA(field[2], std::to_string(++ticks).c_str());
    }
    EXPECT_EQ(ticks, 3);
    KillTimer(host, TICK_TIMER);
}

} // namespace
} // namespace contract
