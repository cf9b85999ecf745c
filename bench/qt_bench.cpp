// One synchronizer tick on the Qt layer, offscreen: the program's own
// window and fields (its WndProc makes them), idle and busy.  The idle
// tick is what every period costs while the timer runs; the busy tick
// is one edit filtered and converted, with three QLineEdit rewrites.
#include "core/sync.h"
#include "platform/common/kernel.h"
#include "platform/qt/win32_qt.h"
#include "platform/qt/win32_qt_test.h"
#include "shell/main_window.h"
#include "tests/host.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <stdio.h>
#include <stdlib.h>

namespace {

HWND benchWindow;

void MakeWindow()
{
    if (benchWindow != NULL)
        return;
    hInst = TvProgramInstance();
    benchWindow = MakeHost(WndProc); /* the program's class record and window */
    if (benchWindow == NULL) {
        fprintf(stderr, "qt_bench: the window could not be made\n");
        exit(1);
    }
    ShowWindow(benchWindow, SW_SHOWDEFAULT);
}

void BM_QtIdleTick(benchmark::State &state)
{
    MakeWindow();
    for (auto _ : state)
        OnTimerTick();
}

void BM_QtBusyTick(benchmark::State &state)
{
    // The same edit as the headless BM_BusyTick: a non-digit to filter,
    // then the conversion of 20 digits into three fields.
    // The user types X after 19 digits (not timed): a key press sent to
    // the field's widget, as Qt delivers the user's.
    MakeWindow();
    QWidget *field = TqWidget(hwndField[2]);
    for (auto _ : state) {
        state.PauseTiming();
        SetWindowTextA(hwndField[2], "1234567890123456789");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"));
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
        state.ResumeTiming();
        OnTimerTick();
    }
}

} // namespace

BENCHMARK(BM_QtIdleTick);
BENCHMARK(BM_QtBusyTick);

int main(int argc, char **argv)
{
    // No display is needed, nor used: the widgets live offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TqInitApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
