/* win32_qt_test.h - the test-facing side of the Qt platform.
 *
 * Tests drive the real widgets with real input events (QtTest's QWindow
 * functions, through the window system interface, so a disabled window
 * refuses them as it would refuse a user).  Reset, the idle hook, failed
 * writes, beeps, the box record and timer periods are the calls both
 * Linux backends share (common/test_platform.h).  Through this header
 * tests find the widget behind a handle or a box, convert text as the
 * layer does and read back what only this layer has: its label drawing
 * and its timers' idle state.  Its calls start with Tq. */
#ifndef TARNVELL_WIN32_QT_TEST_H
#define TARNVELL_WIN32_QT_TEST_H

#include "win32_qt.h"
#include "../common/test_platform.h"

#include <string>
#include <vector>

#include <QFont>
#include <QString>

class QWidget;

/* The widget of a live window (the top-level QWidget or the QLineEdit),
 * or NULL; and the window of a widget, or NULL. */
QWidget *TqWidget(HWND hwnd);
HWND TqWindowOf(const QWidget *widget);

/* The widget of box index of TvTestBoxes() while it is open, or NULL. */
QWidget *TqBoxWidget(size_t index);

/* Code page 932 text to and from Qt, as the layer converts it. */
QString TqFromAnsi(const std::string &bytes);
std::string TqToAnsi(const QString &text);

struct TqTextOut {
    HWND hwnd;
    int x, y;
    QString text;
};
/* Every TextOutA call since the last reset. */
const std::vector<TqTextOut> &TqPaintLog(void);

/* The font TextOutA draws with. */
QFont TqDcFont(void);

/* What a timer has done since it was created: how often its Qt timer
 * woke the thread (a period ended), how many WM_TIMER it made, and
 * whether the idle rule has stopped it (see the layer's contract).
 * While it sleeps, wakeups does not grow. */
struct TqTimerStats {
    unsigned wakeups;
    unsigned ticks;
    bool asleep;
    int interval; /* its Qt timer's, in ms */
};
TqTimerStats TqTimerState(HWND hwnd, UINT_PTR id);

#endif
