/* departure.h - the marks of contract rules that cannot be checked the
 * same way on every platform, all in this one place.
 *
 * The contract suite runs against the headless and Qt backends and, built
 * with MinGW-w64, against the real Win32 under Wine.  A test whose rule is
 * not checked everywhere opens with one of these marks, which skips it
 * where the reason holds and does nothing elsewhere.  Each mark is written
 * down once, and tests/departure_check.py (the ctest departure_check)
 * fails when a mark and its line do not name each other:
 *
 *     DEPARTS_FROM_WIN32("a middle click pastes the X11 selection");
 *         both Linux backends keep this rule differently from Win32 on
 *         purpose; skipped on Win32, the case holds the backends' own
 *         behaviour.  A departure line in each backend's opening comment
 *         (or one in platform/common, for both) names the case.
 *
 *     QT_DEPARTS("input and painting are Qt's events");
 *         the Qt layer keeps this rule differently from Win32 and the
 *         headless backend; skipped on the Qt layer only (its test binary
 *         defines TARNVELL_CONTRACT_QT), the case holds Win32's rule.  A
 *         departure line of platform/qt names the case.
 *
 *     WINE_DIFFERS("Wine pastes a lone CR");
 *         Wine, as far as its behaviour and the Win32 documentation show,
 *         differs from Windows itself; skipped under Wine only, so the
 *         rule is still checked on Windows and on both Linux backends.
 *         A line of platform/contract.md's "Where Wine differs from
 *         Windows" names the case.
 *
 *     UNSEEN_ON_WIN32("the edit control beeps inside USER32");
 *         Win32 keeps the rule, but a test inside the process cannot see
 *         it there; skipped on Win32.  Not a departure: the backends keep
 *         Win32's rule.  A line of platform/contract.md's "Unseen from
 *         inside a Win32 process" names the case.
 *
 *     WINDOWS_ALONE("the labels' path where GetACP is not 932");
 *         the program makes these calls on Windows alone (GetACP is 932
 *         on both Linux backends, which refuse them); skipped on Linux,
 *         checked on Win32 under Wine.  A line of platform/contract.md's
 *         "Relied on from Windows alone" names the case.
 *
 * No case skips in any other way, but for contract.h's
 * NEEDS_CODE_PAGE_932, which is no rule of any platform. */
#ifndef TARNVELL_TEST_DEPARTURE_H
#define TARNVELL_TEST_DEPARTURE_H

#include <gtest/gtest.h>

#ifdef _WIN32
#include "../platform/win32.h"

/* Wine's ntdll exports wine_get_version; Windows' does not. */
inline bool TvUnderWine()
{
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll != NULL && ::GetProcAddress(ntdll, "wine_get_version") != NULL;
}

#define DEPARTS_FROM_WIN32(reason) \
    GTEST_SKIP() << "a Linux backend departs from Win32 here: " << (reason)
#define UNSEEN_ON_WIN32(reason) \
    GTEST_SKIP() << "not observable from inside a Win32 process: " << (reason)
#define WINE_DIFFERS(reason) \
    if (!TvUnderWine()) \
        ; \
    else \
        GTEST_SKIP() << "Wine differs from Windows here: " << (reason)
#define WINDOWS_ALONE(reason) ((void)(reason))
#else
#define WINDOWS_ALONE(reason) \
    GTEST_SKIP() << "the program makes these calls on Windows alone: " << (reason)
#define DEPARTS_FROM_WIN32(reason) ((void)(reason))
#define UNSEEN_ON_WIN32(reason) ((void)(reason))
#define WINE_DIFFERS(reason) ((void)(reason))
#endif

#ifdef TARNVELL_CONTRACT_QT
#define QT_DEPARTS(reason) \
    GTEST_SKIP() << "the Qt layer departs from Win32 here: " << (reason)
#else
#define QT_DEPARTS(reason) ((void)(reason))
#endif

/* A typed character of two bytes reaches an ANSI window as two WM_CHAR
 * messages, lead byte first; the documented edit control joins them into
 * one character.  Wine 8's ANSI edit control takes each byte for a
 * character of its own (a lead byte alone becomes U+30FB), and counts its
 * limit in characters. */
#define WINE_SPLITS_TYPED_DOUBLE_BYTES() \
    WINE_DIFFERS("Wine's ANSI edit control takes each byte of a typed double-byte " \
                 "character as a character")

#endif
