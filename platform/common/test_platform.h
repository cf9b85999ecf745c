/* test_platform.h - the test-facing side that both Linux backends share.
 *
 * A test written against win32.h, this header and tests/user.h runs
 * against either backend, whichever its binary links: it resets the
 * layer, runs the program with a hook at every wait, lets pending input
 * through, makes writes fail and reads back the beeps, the boxes and the
 * timers.  What only one backend can do stays in its own header:
 * headless.h (the virtual clock, input by handle, every window's state)
 * and qt/win32_qt_test.h (the widget behind a handle, the timer's idle
 * state, the font).  Test-facing calls of both backends start with TvTest;
 * nothing of the shipped program calls them. */
#ifndef TARNVELL_TEST_PLATFORM_H
#define TARNVELL_TEST_PLATFORM_H

#include "../win32.h"
/* The numbers of Win32 the tests use beyond the program's. */
#include "kernel.h"
#include "keycodes.h"

#include <functional>
#include <string>
#include <vector>

/* Forgets every window (without WM_DESTROY), class, timer, queued
 * message, box and record, sets the last error to 0 and GetACP back to
 * 932, and drops the idle hook.  The headless clock goes back to 0.  Call
 * before each test. */
void TvTestReset(void);

/* Called whenever a message loop (GetMessageA, or the loop of an open
 * message box) has nothing to deliver: this is where a test acts as the
 * user.  While the program waits the hook is called again and again:
 * headless, time passes to the next timer when the hook did nothing; on
 * Qt the loop wakes at least every 20 ms.  NULL removes it. */
void TvTestOnIdle(std::function<void()> hook);

/* Lets every pending input event and queued message through, without
 * making WM_TIMER or running the idle hook.  For tests that call the
 * synchronizer themselves.  Returns the number of queued messages
 * dispatched. */
int TvTestPump(void);

/* The next count writes of SetWindowTextA to hwnd fail: they return 0,
 * change nothing and set the thread's last error to code. */
void TvTestFailWrites(HWND hwnd, int count, DWORD code);

/* How many times MessageBeep has been called since the last reset. */
int TvTestBeeps(void);

/* One message box: what MessageBoxA was given, and whether its loop
 * still runs (answered, it stays in the record as closed). */
struct TvTestBox {
    HWND owner;
    std::string caption;
    std::string text;
    bool open;
};
/* Every box shown since the last reset, in the order they were opened. */
const std::vector<TvTestBox> &TvTestBoxes(void);

/* The first live top-level window of the class, or NULL. */
HWND TvTestFindWindow(const char *className);

/* The timer of that window and id is set. */
bool TvTestTimerSet(HWND hwnd, UINT_PTR id);

#endif
