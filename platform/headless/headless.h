/* headless.h - the test-facing side of the headless platform.
 *
 * The headless backend implements win32.h in memory with no display and
 * no wall clock.  Reset, the idle hook, failed writes, beeps and the box
 * record are the calls both Linux backends share (test_platform.h).  The
 * rest is what only this backend can offer: through it a test plays the
 * user by handle (it clicks, types and pastes, and the input goes through
 * the same message queue and edit-control code a real keystroke takes),
 * moves the virtual clock and reads back the focus and the fields.  Its
 * calls start with Hl. */
#ifndef TARNVELL_HEADLESS_H
#define TARNVELL_HEADLESS_H

#include "../common/test_platform.h"

#include <string>
#include <vector>

// --- the virtual clock ----------------------------------------------------

/* Time moves only here and when the program waits with nothing to do and
 * a timer running (see TvTestOnIdle); with no timer running that would be
 * a wait for ever, and the backend stops the process with a message. */
DWORD HlNow(void);
void HlAdvance(DWORD ms);

// --- keyboard, mouse and clipboard ---------------------------------------

enum { HL_SHIFT = 1, HL_CTRL = 2, HL_ALT = 4 };

/* A mouse click: the window takes the keyboard focus, an edit control
 * with its caret at the end of its text.  Refused (false) with one beep
 * when the window is disabled, as an owner is while its box is open.
 * While keys are queued the click is queued behind them and acts when a
 * loop takes it (and on a window disabled by then only beeps); HlSelect,
 * HlClickAt and HlRightClick likewise. */
bool HlClick(HWND hwnd);
/* A click on a window of another program: none of this program's
 * windows is active after it, and a click on one activates it again. */
void HlClickElsewhere(void);
/* A mouse drag over bytes [start, end) of an edit control. */
bool HlSelect(HWND hwnd, int start, int end);
/* `count` clicks in quick succession on an edit control before byte
 * `place` of its text, HL_SHIFT held if asked: odd ones put the caret
 * there (with Shift selecting from the anchor), even ones are double
 * clicks, which select the word there. */
bool HlClickAt(HWND hwnd, int place, int count, int modifiers);
/* A right click on an edit control: it opens the field's context menu,
 * which takes the keys a loop takes next, as VK_APPS and Shift+F10 open
 * it: a command's underlined letter does it, Escape closes the menu; a
 * click closes it too.  HlMenuItems: the items of the open menu, one a
 * line, "-" a separator, " (disabled)" after an item that is; "" when no
 * menu is open. */
bool HlRightClick(HWND hwnd);
std::string HlMenuItems(void);
/* One key pressed and released, queued: it goes to the window that has
 * the focus when a loop takes it (or to the open box that has it then:
 * Return, Escape and Space press its OK button). */
void HlKey(UINT vk, int modifiers);
/* A key held down until the keyboard has repeated it `repeats` times,
 * then released, queued as HlKey's keys are: each repeat is a WM_KEYDOWN,
 * and one WM_KEYUP comes at the end. */
void HlHold(UINT vk, int repeats);
/* Text typed at the caret, a character at a time (a lead byte and its
 * trail byte as one), as a keyboard layout or an input method would
 * deliver it; queued as HlKey's keys are. */
void HlType(const char *bytes);
/* The close box (or Alt+F4) of a top-level window; false when it is
 * disabled. */
bool HlClose(HWND hwnd);
/* The window was covered and uncovered, or restored: it needs painting. */
void HlInvalidate(HWND hwnd);

void HlSetClipboard(const std::string &text);
std::string HlClipboard(void);

/* Presses OK on the innermost open box (TvTestBoxes); false when no box
 * is open. */
bool HlAnswerBox(void);

// --- records ----------------------------------------------------------------

struct HlTextOut {
    HWND hwnd;
    int x, y;
    std::string bytes;
};
/* Every TextOutA call since the last reset. */
const std::vector<HlTextOut> &HlPaintLog(void);
/* How many times BeginPaint erased the window's background with its
 * class's white brush: once for each BeginPaint of a window that needed a
 * paint, never for a BeginPaint with nothing to paint. */
int HlErases(HWND hwnd);

struct HlTimer {
    HWND hwnd;
};
std::vector<HlTimer> HlTimers(void);

// --- windows ----------------------------------------------------------------

/* The focused window, NULL while a box or another program has the
 * focus. */
HWND HlFocus(void);
/* The window takes input: false while its box is open. */
bool HlEnabled(HWND hwnd);
/* A field's text, caret (byte place) and modified flag. */
std::string HlText(HWND hwnd);
int HlCaret(HWND hwnd);
bool HlModified(HWND hwnd);

#endif
