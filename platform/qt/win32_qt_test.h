/* win32_qt_test.h - the test-facing side of the Qt platform.
 *
 * Tests drive the real widgets with real input events (QtTest's QWindow
 * functions, through the window system interface, so a disabled window
 * refuses them as it would refuse a user).  Through this header they
 * find the widget behind a handle, reset the layer, let the program's
 * loops call them back when idle, make writes fail and read back what
 * the layer did (beeps, boxes, label drawing). */
#ifndef TARNVELL_WIN32_QT_TEST_H
#define TARNVELL_WIN32_QT_TEST_H

#include "win32_qt.h"

#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QString>

class QWidget;

/* Forgets every window (without WM_DESTROY), class, timer, message, box
 * and record.  Call before each test. */
void TqReset(void);

/* Called whenever a message loop (GetMessageA, or the loop of an open
 * message box) has nothing to deliver, before it waits for Qt events. */
void TqOnIdle(std::function<void()> hook);

/* Processes pending Qt events and dispatches the layer's queued messages
 * (keys to a top-level window, WM_CLOSE), without making WM_TIMER.
 * Returns the number of messages dispatched. */
int TqPump(void);

/* The widget of a live window (the top-level QWidget or the QLineEdit),
 * or NULL; and the window of a widget, or NULL. */
QWidget *TqWidget(HWND hwnd);
HWND TqWindowOf(const QWidget *widget);

/* Code page 932 text to and from Qt, as the layer converts it. */
QString TqFromAnsi(const std::string &bytes);
std::string TqToAnsi(const QString &text);

int TqBeeps(void);

struct TqBoxRecord {
    HWND owner;
    std::string caption;
    std::string text;
    bool open;
    QWidget *widget; /* while it is open */
};
/* Every box shown since the last reset, in the order they were opened. */
std::vector<TqBoxRecord> TqBoxes(void);

/* The next count writes of SetWindowTextA to hwnd fail: they return 0,
 * change nothing and set the thread's last error to code. */
void TqFailWrites(HWND hwnd, int count, DWORD code);

struct TqTextOut {
    HWND hwnd;
    int x, y;
    QString text;
};
/* Every TextOutA call since the last reset. */
const std::vector<TqTextOut> &TqPaintLog(void);

/* The font TextOutA draws with. */
QFont TqDcFont(void);

/* The period a timer runs at, in ms, or 0 when there is no such timer. */
unsigned TqTimerPeriod(HWND hwnd, UINT_PTR id);

/* What a timer has done since it was created: how often its Qt timer
 * woke the thread (a period ended), how many WM_TIMER it made, and
 * whether the idle rule has stopped it (see the layer's contract).
 * While it sleeps, wakeups does not grow. */
struct TqTimerStats {
    unsigned wakeups;
    unsigned ticks;
    bool asleep;
};
TqTimerStats TqTimerState(HWND hwnd, UINT_PTR id);

#endif
