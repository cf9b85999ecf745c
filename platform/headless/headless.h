/* headless.h - the test-facing side of the headless platform.
 *
 * The headless backend implements win32.h in memory with no display and
 * no wall clock.  Through this header a test plays the user: it clicks,
 * types and pastes (the input goes through the same message queue and
 * edit-control code a real keystroke takes), answers message boxes,
 * moves the virtual clock and reads back what the program did. */
#ifndef TARNVELL_HEADLESS_H
#define TARNVELL_HEADLESS_H

#include "../win32.h"

#include <functional>
#include <string>
#include <vector>

/* Forgets every window, class, timer, message, box and record, and sets
 * the clock back to 0.  Call before each test. */
void HlReset(void);

/* The instance handle the headless process hands to WinMain. */
HINSTANCE HlInstance(void);

// --- the virtual clock and the scripted user -----------------------------

DWORD HlNow(void);
void HlAdvance(DWORD ms);

/* Called whenever a message loop (GetMessageA, or the loop of an open
 * message box) has nothing to deliver: this is where the scripted user
 * acts.  If the hook does nothing, time passes until the next timer is
 * due; with no timer running that would be a wait for ever, and the
 * backend stops the process with a message instead. */
void HlOnIdle(std::function<void()> hook);

/* Delivers every queued message (input included), without firing timers
 * or painting.  For tests that call the synchronizer directly.  Returns
 * the number of messages dispatched. */
int HlPump(void);

// --- keyboard, mouse and clipboard ---------------------------------------

enum { HL_SHIFT = 1, HL_CTRL = 2 };

/* A mouse click: the window takes the keyboard focus, an edit control
 * with its caret at the end of its text.  Ignored (false) when the window
 * is disabled, as an owner is while its box is open.  While keys are
 * queued the click is queued behind them and acts when a loop takes it
 * (and not at all on a window disabled by then); HlSelect likewise. */
bool HlClick(HWND hwnd);
/* A mouse drag over bytes [start, end) of an edit control. */
bool HlSelect(HWND hwnd, int start, int end);
/* One key pressed and released, queued: it goes to the window that has
 * the focus when a loop takes it (or to the open box that has it then:
 * Return, Escape and Space press its OK button). */
void HlKey(UINT vk, int modifiers);
/* Each byte typed as one character at the caret, as an input method or
 * a keyboard layout would deliver it; queued as HlKey's keys are. */
void HlType(const char *bytes);
/* The close box (or Alt+F4) of a top-level window; false when it is
 * disabled. */
bool HlClose(HWND hwnd);
/* The window was covered and uncovered, or restored: it needs painting. */
void HlInvalidate(HWND hwnd);

void HlSetClipboard(const std::string &text);
std::string HlClipboard(void);

// --- message boxes --------------------------------------------------------

struct HlBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    bool open;
};
/* Every box shown since the last reset, in the order they were opened. */
const std::vector<HlBox> &HlBoxes(void);
/* Presses OK on the innermost open box; false when no box is open. */
bool HlAnswerBox(void);

// --- failures and records --------------------------------------------------

/* The next count writes of SetWindowTextA to hwnd fail: they return 0,
 * change nothing and set the thread's last error to code. */
void HlFailWrites(HWND hwnd, int count, DWORD code);

int HlBeeps(void);

struct HlTextOut {
    HWND hwnd;
    int x, y;
    std::string bytes;   /* TextOutA */
    std::u16string wide; /* TextOutW */
    bool isWide;
};
/* Every TextOutA and TextOutW call since the last reset. */
const std::vector<HlTextOut> &HlPaintLog(void);
/* How many times each window's background was erased by BeginPaint. */
int HlErases(HWND hwnd);

struct HlTimer {
    HWND hwnd;
    UINT_PTR id;
    UINT requested;
    UINT period; /* as the platform runs it */
};
std::vector<HlTimer> HlTimers(void);

// --- windows ----------------------------------------------------------------

bool HlIsWindow(HWND hwnd);
HWND HlFocus(void);
bool HlEnabled(HWND hwnd);
bool HlVisible(HWND hwnd);
std::string HlText(HWND hwnd);
int HlCaret(HWND hwnd);
int HlLimit(HWND hwnd);
bool HlModified(HWND hwnd);
DWORD HlStyle(HWND hwnd);
DWORD HlExStyle(HWND hwnd);
RECT HlRect(HWND hwnd); /* left, top, right, bottom in the parent */
UINT_PTR HlChildId(HWND hwnd);
HINSTANCE HlWindowInstance(HWND hwnd);
HWND HlParent(HWND hwnd);
std::string HlClassName(HWND hwnd);
/* Children of parent in creation order. */
std::vector<HWND> HlChildren(HWND parent);
/* The first live top-level window of the class, or NULL. */
HWND HlFindWindow(const char *className);
/* The registration of a class, or NULL. */
const WNDCLASSEXA *HlClass(const char *className);
/* 0 for the stock application icon, the resource number for one of the
 * program's icons, -1 for NULL. */
int HlIconResource(HICON icon);

#endif
