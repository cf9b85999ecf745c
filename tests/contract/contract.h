/* contract.h - the fixture of the platform contract suite.
 *
 * The suite states what the program relies on from windows and edit
 * controls, written once against win32.h and run against every backend:
 * headless, the Qt layer offscreen and the real Win32 under Wine.  One
 * file a section of win32.h (windows_test.cpp, messages_test.cpp, ...),
 * one suite a file (WindowsContract, MessagesContract, ...), so a claim of
 * a backend's contract names its case as Suite.Case.
 *
 * The fixture: a host window in the program's form (host.h) with the
 * program's four fields, made and limited as the program makes them
 * (binary 32 bytes, octal 11, decimal 20, hexadecimal 8), shown with
 * SW_SHOWDEFAULT, painted with UpdateWindow and pumped, as the program
 * shows its window, and at the end closed by the user's close box.  The
 * program has one window, and so has a case: one that needs another
 * procedure sets hostProc (it may pass on to HostProc).  Like the
 * program's main window, the host answers keypad 5 with a notice it owns,
 * and it records its paints.  A case has one timer, as the program has:
 * id 1001 of period 1 (running at the floor, 10 ms), on the host, which
 * the notices, the loops' guards and the case's own ticks share
 * (StartTicks, StopTicks).  While a notice is open its ticks press Escape
 * now and then, and after a few Escapes its OK button, so a notice that the keys under test leave open still closes
 * and the test fails on what it counted instead of waiting for ever.
 * Every case runs under a watchdog (watchdog.h) of a minute, and each
 * wait for a message under one of its own that names what it waits for:
 * a wait that never ends fails in seconds. */
#ifndef TARNVELL_TEST_CONTRACT_H
#define TARNVELL_TEST_CONTRACT_H

#include "../departure.h"
#include "../host.h"
#include "../user.h"
#include "../watchdog.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "../../platform/common/kernel.h"
#endif

#include <string.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#ifndef _WIN32
#include <thread>
#endif
#include <vector>

namespace contract {

/* What the host window received. */
struct HostLog {
    std::vector<WPARAM> keysDown;
    std::vector<MSG> keys;          // the key and character messages, WM_SYS* too, in order
    int noticesOpened = 0;
    int noticesOpen = 0;
    int rescues = 0;
    int noticeTicks = 0;            // ticks while a notice is open
    bool noticeUnowned = false;     // the notice has no owner at all
    bool hostGone = false;          // a window of HostProc was destroyed
    HWND createdAs = NULL;          // the handle WM_CREATE came with
    // A field's notifications to the window, from its making on, and
    // while logAll every message but WM_PAINT.
    std::vector<UINT> windowMessages;
    bool logAll = false;
    std::function<void()> inNotice; // run once, at the first tick of an open notice
    User *user = nullptr;
};
inline HostLog hostLog;

/* The case's one timer, in the program's form: id 1001, period 1, which
 * runs at the floor.  A notice is rescued every RESCUE_TICKS of its ticks
 * (a quarter of a second at the floor). */
enum { TICK_TIMER = 1001, TICK_PERIOD = 1, RESCUE_TICKS = 25, RESCUE_KEYS = 4 };

/* Who in the case needs the timer now, and whether it is set: the first
 * user sets it, the last kills it; the host's WM_DESTROY kills it too, as
 * the program kills its own there. */
inline int tickUsers = 0;
inline HWND tickWindow = NULL;
inline bool tickSet = false;

inline void StartTicks(HWND hwnd)
{
    if (tickUsers++ == 0 && !tickSet) {
        tickWindow = hwnd;
        tickSet = SetTimer(hwnd, TICK_TIMER, TICK_PERIOD, NULL) == TICK_TIMER;
    }
}

inline void StopTicks()
{
    if (--tickUsers == 0 && tickSet) {
        KillTimer(tickWindow, TICK_TIMER);
        tickSet = false;
    }
}

inline void KillTicks()
{
    if (tickSet)
        KillTimer(tickWindow, TICK_TIMER);
    tickSet = false;
}
/* Win32's numbers for what win32.h leaves out because the program does
 * not use it. */
enum {
    VK_SPACE_ = 0x20,
    ERROR_NO_UNICODE_TRANSLATION_ = 1113,
    WM_SYSKEYDOWN_ = 0x0104,
    WM_SYSKEYUP_ = 0x0105,
    WM_SYSCHAR_ = 0x0106,
    VK_MENU_ = 0x12,
    VK_UP_ = 0x26,
    VK_DOWN_ = 0x28,
    VK_INSERT_ = 0x2D,
    WM_COMMAND_ = 0x0111,
    WM_CTLCOLOREDIT_ = 0x0133,
    WM_PARENTNOTIFY_ = 0x0210
};

/* Sets the last error, so that a case sees a call set its own: Win32's
 * SetLastError, which win32.h leaves out as the program does not call
 * it, or the Linux layer's. */
inline void SetErrorForTest(DWORD code)
{
#ifdef _WIN32
    SetLastError(code);
#else
    TvSetLastError(code);
#endif
}

/* How long a case waits for one message it needs, and for its own end. */
enum { WAIT_SECONDS = 15, CASE_SECONDS = 60 };

/* What PaintProc (below) records of a window's paints: how many, and in
 * each its update rectangle.  Every case
 * starts with a clean one: a procedure run in a paint (inPaint) belongs
 * to the case that set it, and may hold its locals. */
struct PaintLog {
    int paints = 0;
    RECT rcPaint = {-1, -1, -1, -1}; // the last paint's
    BOOL fErase = -1;
    std::function<void(HDC)> inPaint; // run in every paint, between BeginPaint and EndPaint
};
inline PaintLog paintLog;

inline LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/* A notice of owner (NULL: none) opened from hwnd's procedure or from the
 * case, which the ticks answer (hostLog.inNotice, or the rescue): what
 * MessageBoxA returned. */
inline int RescuedBox(HWND hwnd, HWND owner)
{
    ++hostLog.noticesOpen;
    StartTicks(hwnd);
    int result = MessageBoxA(owner, "Notice", "Contract", MB_OK);
    StopTicks();
    --hostLog.noticesOpen;
    return result;
}

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m = {hwnd, message, wParam, lParam, 0, {0, 0}};
    bool notification =
        message == WM_COMMAND_ || message == WM_CTLCOLOREDIT_ || message == WM_PARENTNOTIFY_;
    if ((hostLog.logAll && message != WM_PAINT) || notification)
        hostLog.windowMessages.push_back(message);
    switch (message) {
    case WM_CREATE:
        hostLog.createdAs = hwnd;
        break;
    case WM_PAINT:
        return PaintProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        hostLog.keysDown.push_back(wParam);
        hostLog.keys.push_back(m);
        if (wParam == VK_F4) // a beep while the loop dispatches a key
            MessageBeep(MB_OK);
        if (wParam == VK_NUMPAD5) {
            ++hostLog.noticesOpened;
            HWND owner = hostLog.noticeUnowned ? NULL : hwnd;
            RescuedBox(hwnd, owner);
        }
        break;
    case WM_DESTROY:
        // The timer is killed before the window goes, as the program
        // kills its own in its WM_DESTROY.
        KillTicks();
        hostLog.hostGone = true;
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN_:
    case WM_SYSKEYUP_:
    case WM_SYSCHAR_:
        hostLog.keys.push_back(m);
        break;
    case WM_TIMER:
        if (hostLog.noticesOpen == 0 || wParam != TICK_TIMER)
            return 0;
        // Killed and set anew at each tick, so that it goes on ticking
        // where nothing else stirs it (the Qt layer's idle rule stops such
        // a timer).
        if (tickSet) {
            KillTimer(hwnd, TICK_TIMER);
            SetTimer(hwnd, TICK_TIMER, TICK_PERIOD, NULL);
        }
        if (++hostLog.noticeTicks % RESCUE_TICKS != 0)
            return 0;
        if (hostLog.inNotice) {
            std::function<void()> act = std::move(hostLog.inNotice);
            hostLog.inNotice = nullptr;
            act();
        } else if (hostLog.user != nullptr) {
            // Escape, or where it has not closed the box by now (its focus
            // was lost), a click on its OK button.
            if (++hostLog.rescues <= RESCUE_KEYS)
                hostLog.user->Key(VK_ESCAPE);
            else
                hostLog.user->AnswerBox();
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Contract : public ::testing::Test {
protected:
    void SetUp() override
    {
        watchdog.reset(new Watchdog("the end of the case", CASE_SECONDS));
        user = MakeUser();
        hostLog = HostLog();
        paintLog = PaintLog();
        tickUsers = 0;
        tickSet = false;
        hostLog.user = user.get();
        host = MakeHost(HostProc);
        ASSERT_NE(host, (HWND)NULL);
        createdBeforeReturn = hostLog.createdAs;
        MakeFields();
        Show();
    }

    /* The program's four fields in the host, limited as it limits them. */
    void MakeFields()
    {
        for (int i = 0; i < FIELDS; ++i) {
            field[i] = MakeEdit(host, 110, 10 + 40 * i, 270, i == 0 ? WS_GROUP : 0);
            ASSERT_NE(field[i], (HWND)NULL);
        }
        for (int i = 0; i < FIELDS; ++i)
            SendMessageA(field[i], EM_LIMITTEXT, (WPARAM)FIELD_LIMITS[i], 0);
    }

    void TearDown() override
    {
        hostProc = HostProc;
        if (!hostGone)
            CloseHost();
#ifdef _WIN32
        // A box whose loop ended on WM_QUIT leaves its owner disabled
        // under Wine (BoxesContract.WmQuitEndsABoxAndIsPostedAgain), and a
        // disabled window takes no close box: it goes all the same, so
        // that no window of a case is left for the next.
        if (!hostGone)
            DestroyWindow(host);
#endif
        EXPECT_TRUE(hostGone) << "the close box did not end the window";
        hostLog.user = nullptr;
        watchdog.reset();
    }

    /* The host shown and painted, as the program shows its window; the
     * paints by UpdateWindow's return, before any pump. */
    void Show()
    {
        ShowWindow(host, SW_SHOWDEFAULT);
        UpdateWindow(host);
        paintsAtUpdate = paintLog.paints;
        user->Pump();
    }

    /* The user's close box on the host; the host is gone after it. */
    void CloseHost()
    {
        user->Close(host);
        user->Pump();
    }

    /* A field's text, read as the program reads it. */
    static std::string Text(HWND hwnd)
    {
        char buffer[256];
        GetWindowTextA(hwnd, buffer, 255);
        return buffer;
    }

    static bool Modified(HWND hwnd)
    {
        return SendMessageA(hwnd, EM_GETMODIFY, 0, 0) != 0;
    }

    using Sel = std::pair<DWORD, DWORD>;
    static Sel Selection(HWND hwnd)
    {
        DWORD start = 99, end = 99;
        SendMessageA(hwnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return Sel(start, end);
    }

    void TypeInto(HWND hwnd, const char *text)
    {
        user->Click(hwnd);
        user->Type(text);
        user->Pump();
    }

    void Key(UINT vk, int modifiers = 0)
    {
        user->Key(vk, modifiers);
        user->Pump();
    }

    /* Pumps until the focus is on expected, for up to two seconds, and
     * returns where it is.  A window shown or closed under a real X
     * server is activated when the window manager's answer arrives,
     * which may be after the first pump; the backends in memory answer
     * at once. */
    HWND FocusAfterPump(HWND expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        user->Pump();
        while (user->Focus() != expected && std::chrono::steady_clock::now() < deadline) {
#ifdef _WIN32
            ::Sleep(20);
#else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
#endif
            user->Pump();
        }
        return user->Focus();
    }

    std::unique_ptr<Watchdog> watchdog;
    std::unique_ptr<User> user;
    HWND host = NULL;
    enum { FIELDS = 4 };
    static constexpr int FIELD_LIMITS[FIELDS] = {32, 11, 20, 8};
    HWND field[FIELDS] = {NULL, NULL, NULL, NULL};
    HWND createdBeforeReturn = NULL; // what WM_CREATE came with, as CreateWindowExA returned
    int paintsAtUpdate = -1;         // the paints when it returned, before any pump
};

/* Runs the program's loop until GetMessageA returns FALSE (WM_QUIT) or,
 * when it would not, until the case's timer on guardWindow has ticked
 * some five seconds' worth; the last message taken is left in m, every
 * one before WM_QUIT translated and dispatched.  Where the guard cannot
 * tick (the Qt layer's idle rule stops it when nothing happens), the
 * watchdog ends the wait, naming what, the message that never came. */
inline BOOL LoopUntilQuit(HWND guardWindow, MSG *m, const char *what = "WM_QUIT")
{
    enum { GUARD_TICKS = 500 };
    Watchdog watchdog(what, WAIT_SECONDS);
    StartTicks(guardWindow);
    int guardTicks = 0;
    BOOL got;
    while ((got = GetMessageA(m, NULL, 0, 0)) > 0) {
        TranslateMessage(m);
        DispatchMessageA(m);
        if (m->message == WM_TIMER && m->wParam == TICK_TIMER && ++guardTicks > GUARD_TICKS)
            break;
    }
    StopTicks();
    return got;
}

inline LRESULT CALLBACK PaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) // answered, as the program answers it
        return 0;
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    ++paintLog.paints;
    paintLog.rcPaint = ps.rcPaint;
    paintLog.fErase = ps.fErase;
    if (paintLog.inPaint)
        paintLog.inPaint(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

/* Skips a case that needs the ANSI code page of the Windows the program
 * is written for. */
#define NEEDS_CODE_PAGE_932() \
    if (GetACP() != 932) \
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932"

/* Skips a case that needs a single-byte ANSI code page, 1252 (on Windows
 * alone). */
#define NEEDS_CODE_PAGE_1252() \
    if (GetACP() != 1252) \
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252"

} // namespace contract

#endif
