/* departure.h - the mark of a contract rule that the Linux backends keep
 * on purpose differently from Win32.
 *
 * The contract suite runs against the headless and Qt backends and, built
 * with MinGW-w64, against the real Win32 under Wine.  A test that checks
 * a rule where a backend departs from Win32 opens with
 *
 *     DEPARTS_FROM_WIN32("a middle click pastes the X11 selection");
 *
 * which skips it on Win32 with that reason and does nothing elsewhere.
 * Every such rule is also listed in the departing backend's contract. */
#ifndef TARNVELL_TEST_DEPARTURE_H
#define TARNVELL_TEST_DEPARTURE_H

#include <gtest/gtest.h>

#ifdef _WIN32
#define DEPARTS_FROM_WIN32(reason) \
    GTEST_SKIP() << "a Linux backend departs from Win32 here: " << (reason)
#else
#define DEPARTS_FROM_WIN32(reason) ((void)(reason))
#endif

#endif
