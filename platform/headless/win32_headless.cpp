/* win32_headless.cpp - the Win32 subset of win32.h in memory.
 *
 * For whole-program tests: a real backend of the program, deterministic,
 * with no display and no wall clock.  Time moves only when the test (the
 * scripted user of headless.h) moves it or when the program waits for a
 * timer.  The rules it keeps are Win32's, written once in
 * platform/contract.md; what it draws is recorded with the font selected
 * (HlPaintLog), its DC font is the System font with Win32's metrics (an
 * 18 px cell in code page 932, 16 px in 1252; other code pages take
 * 1252's, not checked against Win32), and the program's icon 101 loads
 * for its own instance (tests/label_font_test.cpp,
 * tests/headless_program_test.cpp).
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Hl is this backend's own, Tq the Qt layer's.
 *
 * Departures from Win32, one a line: what this backend does; "Win32:" what
 * it does instead; the case whose skip marks it, or "no case" and why.
 * Those of both backends are in platform/common (kernel.cpp, classes.cpp,
 * unsupported.h).
 *  - WM_CREATE's lParam is 0; CW_USEDEFAULT places a window at (0, 0).
 *    Win32: a CREATESTRUCT; a place of the system's choosing.  no case:
 *    the program reads neither, and a case would hold only that they are
 *    missing.
 *  - The scripted user types every character but letters and digits as
 *    VK_PACKET (HlType, a test hook).  Win32: a user presses the key that
 *    types it.  no case: the suite types only letters, digits and
 *    double-byte characters.
 *  - Ctrl+A selects all.  Win32 (seen under Wine): the edit control does
 *    nothing, and what is typed next is appended.
 *    EditContract.CtrlASelectsEverything
 *  - The limit beeps when it cuts or refuses a paste too.  Win32: the edit
 *    control is known to beep only for a key it refuses.
 *    EditContract.TheLimitBeepsWhenItCutsAPaste
 *  - Text wider than the control is taken; the program's limits keep its
 *    fields narrower.  Win32: a single-line edit control without
 *    ES_AUTOHSCROLL refuses it (EN_MAXTEXT), long before its limit.
 *    EditContract.TheLimitIs32767BytesUntilItIsSet
 *  - In a code page other than 932 (a test's TvSetReportedCodePage), a
 *    VK_PACKET carries a typed byte as the UTF-16 unit U+0000 + byte.
 *    Win32: the code page's character (1252's 0x80 is U+20AC).  no case:
 *    the suite checks VK_PACKET's lParam in code page 932 only.
 *  - An edit control's window is sent no notification of it.  Win32 (seen
 *    under Wine): WM_PARENTNOTIFY when the control is made and clicked,
 *    WM_COMMAND with EN_SETFOCUS when it takes the focus and EN_UPDATE and
 *    EN_CHANGE for each change, typed or written, WM_CTLCOLOREDIT when it
 *    paints; win32.h has none of these and the program passes them to
 *    DefWindowProcA.  EditContract.AFieldsWindowIsToldNothingOfItsField */
#include "headless.h"

#include "../common/codepage.h"
#include "../common/fonts.h"
#include "../common/scancode.h"
#include "../common/user.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <deque>
#include <memory>

// --- data ------------------------------------------------------------------

struct TvCursor { int resource; };
struct TvFont {
    int height; /* cell height; 0 asks for the default */
    int weight;
    BYTE charset;
    std::string face;
};
struct TvDc { HWND hwnd; bool painting; TvFont *font; };

struct EditState {
    std::string text;
    size_t caret = 0, anchor = 0; /* selection is [min, max) of the two */
    bool modified = false;
    size_t limit = TV_EDIT_LIMIT_DEFAULT;
    bool upper = false;
    std::string undo;
    size_t undoStart = 0; /* where the edit that undo takes back began */
    bool canUndo = false;
    bool typing = false; /* the last edit was a typed character */
};

struct TvWindow {
    std::string className;
    WNDPROC proc = NULL; /* NULL for an edit control */
    DWORD style = 0, exStyle = 0;
    RECT rect = {0, 0, 0, 0};
    HWND parent = NULL;
    UINT_PTR id = 0;
    HINSTANCE instance = NULL;
    std::string title;
    bool isEdit = false;
    HBRUSH brush = NULL; /* the class brush */
    EditState edit;
    bool visible = false, enabled = true, destroyed = false;
    bool needsPaint = false;
    RECT update = {0, 0, 0, 0}; /* what needs it, in client coordinates */
    int erases = 0;
    TvFailedWrites failWrites;
    TvDc dc = {NULL, false, NULL};
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT requested, period;
    DWORD due;
    TIMERPROC proc;
};

enum {
    VK_PACKET_HL = TV_VK_PACKET,  /* a typed character, in lParam's high word */
    VK_SHIFT_HL = 0x10,
    VK_CONTROL_HL = 0x11,
    VK_MENU_HL = 0x12,            /* Alt */
    WM_SYSKEYDOWN_HL = 0x0104,    /* a key pressed while Alt is held */
    WM_SYSKEYUP_HL = 0x0105,
    WM_SYSCHAR_HL = 0x0106,
    VK_INSERT_HL = 0x2D,
    VK_UP_HL = 0x26,
    VK_DOWN_HL = 0x28,
    CLICK_HL = 0x7FFF0001,        /* a click queued behind keys, not a message */
    SELECT_HL = 0x7FFF0002,       /* the same for a drag over a selection */
    ACTED_HL = 0x7FFF0003,        /* the user did something that acted at once */
    WAIT_LIMIT = 3600 * 1000,     /* a virtual hour without an end */
    CREATED_FONT_HEIGHT = 16,     /* the cell of a font made at height 0 */
    CREATED_FONT_ASCENT = 13,
    FW_BOLD_HL = 700,
    FRAME_BORDER_HL = 3,          /* a captioned window's classic frame, each side */
    CAPTION_HEIGHT_HL = 19,       /* and its caption, below the top border */
    ANSI_CHARSET_HL = 0
};

static TvInstance instance;
static TvIcon stockIcon = {0}, programIcon = {TV_PROGRAM_ICON};
static TvCursor arrowCursor = {TV_STOCK_ICON};
/* The stock System font; its cell is SystemCell()'s. */
static TvFont systemFont = {0, FW_BOLD_HL, ANSI_CHARSET_HL, "System"};

/* The System font's metrics at 96 dpi, in pixels, as Windows has them
 * and Wine shows them: the Japanese bitmap font where the ANSI code page
 * is 932, the Western one elsewhere. */
struct SystemCell {
    int height, ascent, descent, internalLeading, externalLeading, averageWidth, maxWidth;
};
static SystemCell SystemFontCell(void)
{
    if (GetACP() == 932)
        return SystemCell{18, 16, 2, 0, 2, 8, 16};
    return SystemCell{16, 13, 3, 3, 0, 7, 15};
}
/* The window of a queued key: it goes to the window that has the focus
 * when a loop takes it from the queue, as on Win32. */
static TvWindow keyboardFocus;

static std::vector<std::unique_ptr<TvWindow>> windows;
static std::vector<std::unique_ptr<Timer>> timers;
static std::deque<MSG> queue;
static DWORD now;
static std::function<void()> idleHook;
static HWND focus;
static bool focusInBox;
/* The top-level windows as they were activated, the latest last. */
static std::vector<HWND> activations;
static std::string clipboard;
static std::vector<size_t> openBoxes;
static std::vector<HWND> boxFocusBefore;
static std::vector<bool> boxOwnerShown; /* the owner was shown when its box opened */
static int keyState; /* HL_SHIFT, HL_CTRL, HL_ALT: held as of the last key taken */
static std::vector<HlTextOut> paintLog;
static TvFontTable<TvFont> fonts(&systemFont);
static int fontsCreated, endPaintsWithFont;

// --- helpers ---------------------------------------------------------------

static const char BACKEND[] = "headless";

[[noreturn]] static void Unsupported(const char *call, const char *what)
{
    TvUnsupported(BACKEND, call, what);
}

static bool Live(HWND hwnd)
{
    if (hwnd == NULL)
        return false;
    for (const auto &w : windows)
        if (w.get() == hwnd)
            return !w->destroyed;
    return false;
}

static bool CheckWindow(HWND hwnd) { return TvCheckLive(Live(hwnd)); }
static HWND TopLevel(HWND hwnd) { return TvTopLevel(hwnd); }

/* A window takes input only when it and every parent are enabled. */
static bool TakesInput(HWND hwnd)
{
    for (; hwnd != NULL; hwnd = hwnd->parent)
        if (!hwnd->enabled || hwnd->destroyed)
            return false;
    return true;
}

static void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    queue.push_back(TvMessage(hwnd, message, wParam, lParam, now));
}

/* Whatever the user does is in the queue: what waits there (keys, typed
 * bytes, the close box, clicks behind keys), or for what took effect at
 * once (a click, the clipboard, time, a repaint, a box answered) a mark
 * that the loops pass over.  So a loop whose idle hook leaves the queue
 * empty knows the user did nothing (Wait). */
static void Acted(void)
{
    Post(NULL, ACTED_HL, 0, 0);
}

static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam);

static LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    if (hwnd->isEdit)
        return EditProc(hwnd, message, wParam, lParam);
    return hwnd->proc(hwnd, message, wParam, lParam);
}

// --- kernel: platform/common/kernel.cpp ------------------------------------

// --- classes and windows ---------------------------------------------------

/* RegisterClassExA: platform/common/classes.cpp */

static std::string Fold(const std::string &s); /* edit control */

static void CloseBox(size_t index); /* message boxes */

/* A top-level window activated: it has the focus itself, not a field. */
static void Activate(HWND top)
{
    activations.erase(std::remove(activations.begin(), activations.end(), top),
                      activations.end());
    activations.push_back(top);
    focus = top;
    focusInBox = false;
}

/* The window with the focus, or its top-level window, goes out of sight
 * (hidden or destroyed).  A field's focus goes to its parent; the active
 * window's to the window active before it that is still shown, as Win32
 * activates another window.  A window a box disables passes it to the
 * box. */
static void FocusLeaves(HWND hwnd)
{
    if (focus == NULL || (focus != hwnd && focus->parent != hwnd))
        return;
    if (hwnd->parent != NULL) {
        focus = Live(hwnd->parent) ? hwnd->parent : NULL;
        return;
    }
    focus = NULL;
    for (size_t i = activations.size(); i-- > 0;) {
        HWND w = activations[i];
        if (w != hwnd && Live(w) && w->visible) {
            Activate(w);
            focusInBox = !TakesInput(w) && !openBoxes.empty();
            return;
        }
    }
}

/* The size of a window's client area: a top-level window with a caption
 * has the classic frame around it. */
static RECT ClientRect(HWND hwnd)
{
    RECT r = {0, 0, hwnd->rect.right - hwnd->rect.left, hwnd->rect.bottom - hwnd->rect.top};
    if (hwnd->parent == NULL && (hwnd->style & WS_CAPTION) == WS_CAPTION) {
        r.right -= 2 * FRAME_BORDER_HL;
        r.bottom -= 2 * FRAME_BORDER_HL + CAPTION_HEIGHT_HL;
    }
    return r;
}

/* Part of a window (its whole client area for NULL) needs a paint: the
 * update rectangle grows to hold it, as Win32's update region's bounds. */
static void NeedPaint(HWND hwnd, const RECT *part)
{
    RECT r = part != NULL ? *part : ClientRect(hwnd);
    RECT &u = hwnd->update;
    if (hwnd->needsPaint)
        r = RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
    u = r;
    hwnd->needsPaint = true;
}

/* A visible child destroyed or hidden uncovers its place in its window,
 * which needs a paint there, as on Win32. */
static void UncoverParent(HWND child)
{
    if (child->parent != NULL && child->visible && !child->parent->destroyed)
        NeedPaint(child->parent, &child->rect);
}

static void DestroyTree(HWND hwnd)
{
    if (hwnd->destroyed)
        return;
    FocusLeaves(hwnd); /* it is hidden first, as on Win32 */
    CallProc(hwnd, WM_DESTROY, 0, 0);
    for (const auto &w : windows)
        if (w->parent == hwnd)
            DestroyTree(w.get());
    hwnd->destroyed = true;
    UncoverParent(hwnd);
    TvForgetTimersOf(timers, hwnd);
    if (focus == hwnd)
        focus = NULL;
    for (size_t i = openBoxes.size(); i-- > 0;) /* its boxes go with it */
        if (TvTestBoxes()[openBoxes[i]].owner == hwnd)
            CloseBox(openBoxes[i]);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title,
                            DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU menu, HINSTANCE inst,
                            LPVOID param)
{
    (void)param;
    const WNDCLASSEXA *wc;
    HWND w = TvNewWindow(BACKEND, windows, className, exStyle, style, parent, menu, Live, &wc);
    if (w == NULL)
        return NULL;
    w->exStyle = exStyle;
    if (w->parent == NULL)
        TvTopLevelSize(BACKEND, &width, &height);
    if (x == CW_USEDEFAULT)
        x = y = 0;
    w->rect.left = x;
    w->rect.top = y;
    w->rect.right = x + width;
    w->rect.bottom = y + height;
    w->id = (style & WS_CHILD) ? (UINT_PTR)menu : 0;
    w->instance = inst;
    w->visible = w->parent != NULL && (style & WS_VISIBLE) != 0;
    std::string text = title != NULL ? title : "";
    if (w->isEdit) {
        w->edit.upper = (style & ES_UPPERCASE) != 0;
        w->edit.text = w->edit.upper ? Fold(text) : text;
    } else {
        w->title = TvFieldBytes(text);
    }
    if (CallProc(w, WM_CREATE, 0, 0) == -1) {
        DestroyTree(w);
        return NULL;
    }
    /* A top-level window created visible is shown as ShowWindow shows it. */
    if (w->parent == NULL && (style & WS_VISIBLE))
        ShowWindow(w, SW_SHOW);
    return w;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow)
{
    if (!CheckWindow(hwnd))
        return FALSE;
    if (cmdShow != SW_HIDE && cmdShow != SW_SHOWNORMAL && cmdShow != SW_SHOW &&
        cmdShow != SW_SHOWDEFAULT)
        Unsupported("ShowWindow", "a show command other than hide or show");
    BOOL was = hwnd->visible;
    if (cmdShow == SW_HIDE)
        UncoverParent(hwnd);
    hwnd->visible = cmdShow != 0;
    if (hwnd->visible && !was && hwnd->parent == NULL) {
        /* Activated, the window takes the focus itself, not its field. */
        NeedPaint(hwnd, NULL);
        Activate(hwnd);
    }
    if (!hwnd->visible && was)
        FocusLeaves(hwnd);
    return was;
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!CheckWindow(hwnd))
        return FALSE;
    if (hwnd->needsPaint && hwnd->visible)
        CallProc(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE inst, LPCSTR name)
{
    if (TvIconResource(BACKEND, inst, &instance, name) == TV_STOCK_ICON)
        return &stockIcon;
    return &programIcon;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE inst, LPCSTR name)
{
    TvCheckCursor(BACKEND, inst, name);
    return &arrowCursor;
}

// --- message loop ----------------------------------------------------------

/* A key, or a click or selection queued behind keys. */
static bool IsHeldInput(const MSG &m)
{
    return m.hwnd == &keyboardFocus || m.message == CLICK_HL || m.message == SELECT_HL;
}

/* Input waits in the queue. */
static bool InputQueued(void)
{
    for (const MSG &m : queue)
        if (IsHeldInput(m))
            return true;
    return false;
}

/* A click: the window takes the focus, an edit control with its caret
 * at the end of its text. */
static bool Shown(HWND hwnd)
{
    for (; hwnd != NULL; hwnd = hwnd->parent)
        if (!hwnd->visible)
            return false;
    return true;
}

static void ApplyClick(HWND hwnd)
{
    Acted();
    if (!Shown(hwnd)) {
        /* A hidden field takes no click: it lands on its window, which it
         * activates if it is not active, and the focus stays. */
        HWND top = TopLevel(hwnd);
        if (top->visible && (focus == NULL || TopLevel(focus) != top))
            Activate(top);
        return;
    }
    Activate(TopLevel(hwnd));
    focus = hwnd;
    if (hwnd->isEdit) {
        hwnd->edit.caret = hwnd->edit.anchor = hwnd->edit.text.size();
        hwnd->edit.typing = false;
    }
}

static void ApplySelect(HWND hwnd, int start, int end)
{
    ApplyClick(hwnd);
    if (!hwnd->isEdit || !Shown(hwnd))
        return;
    EditState &e = hwnd->edit;
    size_t size = e.text.size();
    e.anchor = start < 0 ? 0 : (size_t)start > size ? size : (size_t)start;
    e.caret = end < 0 ? 0 : (size_t)end > size ? size : (size_t)end;
}

/* A key taken from the queue goes where the focus is now: to the open box
 * that has it (Return, Escape and Space press its OK button, other keys
 * do nothing there), or to the focused window if it takes input.  A
 * click queued behind keys takes effect here, if its window still takes
 * input.  False when the message has gone to a box or nowhere. */
static bool RouteInput(MSG *m)
{
    if (m->message == ACTED_HL)
        return false;
    if (m->message == CLICK_HL || m->message == SELECT_HL) {
        if (Live(m->hwnd) && TakesInput(m->hwnd)) {
            if (m->message == CLICK_HL)
                ApplyClick(m->hwnd);
            else
                ApplySelect(m->hwnd, (int)(intptr_t)m->wParam, (int)m->lParam);
        }
        return false;
    }
    if (m->hwnd != &keyboardFocus)
        return true;
    /* The key state follows the keys as a loop takes them. */
    int held = m->wParam == VK_SHIFT_HL     ? HL_SHIFT
               : m->wParam == VK_CONTROL_HL ? HL_CTRL
               : m->wParam == VK_MENU_HL    ? HL_ALT
                                            : 0;
    if (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN_HL)
        keyState |= held;
    else if (m->message == WM_KEYUP || m->message == WM_SYSKEYUP_HL)
        keyState &= ~held;
    if (focusInBox && !openBoxes.empty()) {
        UINT vk = (UINT)m->wParam;
        if (m->message == WM_KEYDOWN &&
            (vk == VK_RETURN || vk == VK_ESCAPE || vk == ' '))
            CloseBox(openBoxes.back());
        return false;
    }
    if (!Live(focus) || !TakesInput(focus))
        return false;
    m->hwnd = focus;
    return true;
}

/* The first queued message; false when it was input that went to a box
 * or nowhere (RouteInput). */
static bool PopQueued(MSG *m)
{
    *m = queue.front();
    queue.pop_front();
    return RouteInput(m);
}

static Timer *NextTimer(void)
{
    Timer *next = NULL;
    for (auto &t : timers)
        if (next == NULL || t->due < next->due)
            next = t.get();
    return next;
}

static HWND WindowToPaint(void)
{
    for (const auto &w : windows)
        if (!w->destroyed && w->needsPaint && w->visible &&
            TopLevel(w.get())->visible)
            return w.get();
    return NULL;
}

/* Input a user queued: keys, clicks behind keys, the close box. */
static bool IsInput(const MSG &m)
{
    return IsHeldInput(m) || m.message == WM_CLOSE;
}

/* A message that is ready, in the real platform's order.  WM_QUIT comes
 * after posted messages (a character TranslateMessage made) but before
 * input, as on Win32. */
static TvTaken TakeMessage(MSG *m)
{
    memset(m, 0, sizeof *m);
    if (!queue.empty() && !(TvQuitPosted() && IsInput(queue.front())))
        return PopQueued(m) ? TV_TAKEN : TV_AGAIN;
    if (TvTakeQuit(m))
        return TV_TAKEN;
    if (HWND w = WindowToPaint()) {
        m->hwnd = w;
        m->message = WM_PAINT;
        return TV_TAKEN;
    }
    Timer *t = NextTimer();
    if (t == NULL || t->due > now)
        return TV_NOTHING;
    m->hwnd = t->hwnd;
    m->message = WM_TIMER;
    m->wParam = t->id;
    m->lParam = (LPARAM)t->proc;
    m->time = now;
    t->due = now + t->period;
    return TV_TAKEN;
}

/* Nothing is ready: the idle hook plays the user; if it left the queue
 * empty, it did nothing, and time passes to the next timer. */
static void Wait(void)
{
    if (idleHook)
        idleHook();
    if (!queue.empty())
        return;
    Timer *t = NextTimer();
    if (t == NULL) {
        fprintf(stderr, "Tarnvell platform (headless): GetMessageA: "
                        "nothing is queued, no timer runs and the "
                        "scripted user did nothing: the program would "
                        "wait for ever\n");
        abort();
    }
    if (t->due > now)
        now = t->due;
    if (now > WAIT_LIMIT) {
        fprintf(stderr, "Tarnvell platform (headless): GetMessageA: "
                        "a virtual hour passed and the scripted user "
                        "never ended the program\n");
        abort();
    }
}

/* The next message for a loop; false when the box the loop belongs to
 * (box >= 0) has been closed meanwhile. */
static bool NextMessage(MSG *m, long box)
{
    return TvNextMessage(
        m, [box] { return box >= 0 && !TvTestBoxes()[(size_t)box].open; }, TakeMessage,
        Wait);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (!TvCheckGetMessage(BACKEND, msg, hwnd, first, last))
        return -1;
    NextMessage(msg, -1);
    return msg->message != WM_QUIT;
}

BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (msg == NULL || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP &&
                        msg->message != WM_SYSKEYDOWN_HL && msg->message != WM_SYSKEYUP_HL))
        return FALSE;
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP_HL)
        return TRUE;
    std::string chars = TvKeyCharacters((UINT)msg->wParam, msg->lParam,
                                        (keyState & HL_SHIFT) != 0, (keyState & HL_CTRL) != 0);
    if (chars.empty())
        return TRUE; /* a key message, translated or not */
    /* The character is read by the next GetMessageA, before later input.
     * One of two bytes reaches a window as two WM_CHAR, lead byte first,
     * as in an ANSI window; an edit control takes it as one character.
     * A VK_PACKET's characters keep only the repeat count of its lParam. */
    MSG c = *msg;
    c.message = msg->message == WM_SYSKEYDOWN_HL ? (UINT)WM_SYSCHAR_HL : (UINT)WM_CHAR;
    if (msg->wParam == VK_PACKET_HL)
        c.lParam = msg->lParam & 0xFFFF;
    if (chars.size() == 2 && Live(msg->hwnd) && msg->hwnd->isEdit) {
        c.wParam = (WPARAM)((unsigned char)chars[0] << 8 | (unsigned char)chars[1]);
        queue.push_front(c);
        return TRUE;
    }
    for (size_t i = chars.size(); i-- > 0;) {
        c.wParam = (WPARAM)(unsigned char)chars[i];
        queue.push_front(c);
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    return TvDispatch(BACKEND, msg, now, Live, CallProc);
}

/* A window that paints nothing on WM_PAINT is painted for the loop. */
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (TvDefault(hwnd, message, Live, DestroyTree) && message == WM_PAINT)
        hwnd->needsPaint = false;
    return 0;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam,
                            LPARAM lParam)
{
    return TvSend(BACKEND, hwnd, message, wParam, lParam, Live, CallProc);
}

// --- timer -----------------------------------------------------------------

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (!TvCheckTimerWindow(BACKEND, hwnd, Live))
        return 0;
    bool made;
    Timer *t = TvTimerFor(timers, hwnd, id, elapse, &made);
    t->due = now + t->period;
    t->proc = proc;
    return id != 0 ? id : 1; /* success is nonzero, as on Win32 */
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    return TvKillTimer(timers, hwnd, id, Live);
}

static Timer *FindTimer(HWND hwnd, UINT_PTR id)
{
    return TvFindTimer(timers, hwnd, id);
}

// --- painting --------------------------------------------------------------

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (!TvCheckBeginPaint(BACKEND, hwnd, Live(hwnd), ps))
        return NULL;
    ps->hdc = &hwnd->dc;
    /* A window that needs a paint is painted where it needs it: its
     * update rectangle, the class brush erasing it, or without one the
     * program asked to.  With nothing to paint (a second BeginPaint, or
     * one outside WM_PAINT) the rectangle is empty and nothing is to be
     * erased. */
    if (hwnd->needsPaint) {
        ps->fErase = hwnd->brush == NULL;
        ps->rcPaint = hwnd->update;
        if (hwnd->brush != NULL)
            hwnd->erases++;
    }
    hwnd->needsPaint = false;
    hwnd->dc.painting = true;
    hwnd->dc.font = &systemFont;
    return &hwnd->dc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    /* A window destroyed in its paint has no painting left to end, and
     * EndPaint is TRUE there, as on Win32. */
    if (!Live(hwnd))
        return TRUE;
    if (ps == NULL || ps->hdc != &hwnd->dc)
        return FALSE;
    if (hwnd->dc.font != &systemFont)
        ++endPaintsWithFont;
    hwnd->dc.painting = false;
    hwnd->dc.font = NULL;
    return TRUE;
}

/* What a record says of the font a text was drawn in. */
static HlFont FontRecord(const TvFont *font)
{
    /* The System font is of the system's character set. */
    bool system = font == &systemFont;
    BYTE charset = system ? TvCharsetOfCodePage(GetACP()) : font->charset;
    int height = system ? SystemFontCell().height : font->height;
    return HlFont{system, height, font->weight, charset, font->face};
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (!TvCheckTextOut(BACKEND, "TextOutA", dc, text, count))
        return FALSE;
    if (text == NULL) /* nothing to draw */
        return TRUE;
    paintLog.push_back(HlTextOut{dc->hwnd, x, y, std::string(text, (size_t)count),
                                 std::u16string(), false, FontRecord(dc->font)});
    return TRUE;
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (!TvCheckTextOut(BACKEND, "TextOutW", dc, text, count))
        return FALSE;
    if (text == NULL) /* nothing to draw */
        return TRUE;
    paintLog.push_back(HlTextOut{dc->hwnd, x, y, std::string(),
                                 std::u16string(text, (size_t)count), true,
                                 FontRecord(dc->font)});
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int object)
{
    return TvStockObject(BACKEND, object);
}

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    if (!TvCheckTextMetrics(BACKEND, dc, metrics))
        return FALSE;
    HlFont f = FontRecord(dc->font);
    if (f.system) {
        SystemCell c = SystemFontCell();
        TvPutTextMetrics(metrics, TvCell{c.height, c.ascent, c.descent, c.externalLeading,
                                         c.averageWidth, c.maxWidth, f.weight, f.charset});
        metrics->tmInternalLeading = c.internalLeading;
        return TRUE;
    }
    /* A created font: its cell, the ascent in the Western System font's
     * proportion; no widths. */
    int height = f.height != 0 ? f.height : CREATED_FONT_HEIGHT;
    int ascent = height * CREATED_FONT_ASCENT / CREATED_FONT_HEIGHT;
    return TvPutTextMetrics(metrics, TvCell{height, ascent, height - ascent, 0, 0, 0,
                                            f.weight, f.charset});
}

HFONT WINAPI CreateFontA(int height, int width, int escapement,
                         int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    /* Only the DC font, of the Japanese character set, at its own cell
     * height or the default one (the rule both backends share). */
    if (!TvDcFontOnly(height, SystemFontCell().height, width, escapement, orientation, weight,
                      italic, underline, strikeOut, charSet, outPrecision, clipPrecision,
                      quality, pitchAndFamily, face))
        Unsupported("CreateFontA", "a font other than the DC font at its own height");
    ++fontsCreated;
    /* No weight asks for the default one, FW_NORMAL. */
    return fonts.Make(TvFont{height, weight != 0 ? weight : FW_NORMAL, (BYTE)charSet,
                             face != NULL ? face : ""});
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    return TvSelectFont(BACKEND, dc, object, fonts);
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    return TvDeleteObject(object, windows, fonts);
}

// --- edit control ----------------------------------------------------------

static size_t CharEnd(const std::string &s, size_t pos)
{
    if (pos >= s.size())
        return s.size();
    return (TvIsLeadByte(s[pos]) && pos + 1 < s.size()) ? pos + 2 : pos + 1;
}

static size_t CharStartBefore(const std::string &s, size_t pos)
{
    size_t p = 0, prev = 0;
    while (p < pos && p < s.size()) {
        prev = p;
        p = CharEnd(s, p);
    }
    return prev;
}

/* The start of the character at byte place n of s, or the end of s. */
static size_t CharStartAt(const std::string &s, size_t n)
{
    size_t p = 0;
    while (p < s.size() && CharEnd(s, p) <= n)
        p = CharEnd(s, p);
    return p;
}

/* The first n bytes of s, not cutting a double-byte character in two. */
static std::string Prefix(const std::string &s, size_t n)
{
    return s.substr(0, CharStartAt(s, n));
}

/* Every lower-case letter of the code page to upper case, as Win32's
 * CharUpper: a-z, and of two bytes the full-width Latin, Greek, Cyrillic
 * and small Roman numeral letters; never a second byte on its own. */
static std::string Fold(const std::string &s)
{
    std::string out;
    for (size_t p = 0; p < s.size();) {
        size_t end = CharEnd(s, p);
        std::string ch = s.substr(p, end - p);
        p = end;
        if (ch.size() == 1) {
            if (ch[0] >= 'a' && ch[0] <= 'z')
                ch[0] = (char)(ch[0] - 'a' + 'A');
            out += ch;
            continue;
        }
        std::u16string wide;
        TvCp932ToUtf16(ch.data(), ch.size(), &wide);
        char16_t u = wide.size() == 1 ? wide[0] : 0, upper = TvCp932Upper(u);
        std::string folded = upper != u ? TvUtf16ToCp932(&upper, 1) : ch;
        out += folded.size() == 2 ? folded : ch;
    }
    return out;
}

static size_t SelStart(const EditState &e) { return e.caret < e.anchor ? e.caret : e.anchor; }
static size_t SelEnd(const EditState &e) { return e.caret < e.anchor ? e.anchor : e.caret; }

/* Every user edit ends here: the text changes, the undo buffer keeps the
 * old text, the modified flag is set. */
static void ReplaceSelection(HWND hwnd, std::string insert, bool typed)
{
    EditState &e = hwnd->edit;
    size_t lineBreak = insert.find_first_of("\r\n");
    if (lineBreak != std::string::npos)
        insert.erase(lineBreak);
    insert = TvFieldBytes(insert);
    if (e.upper)
        insert = Fold(insert);
    size_t start = SelStart(e), end = SelEnd(e);
    size_t kept = e.text.size() - (end - start);
    size_t room = e.limit > kept ? e.limit - kept : 0;
    bool limited = insert.size() > room;
    if (limited) {
        insert = Prefix(insert, room);
        ::MessageBeep(MB_OK); /* the limit refuses or cuts it */
    }
    if (insert.empty() && start == end) {
        if (limited) /* refused whole, it still counts as an edit */
            e.modified = true;
        return;
    }
    std::string text = e.text.substr(0, start) + insert + e.text.substr(end);
    if (!(typed && e.typing)) {
        e.undo = e.text;
        e.undoStart = start;
        e.canUndo = true;
    }
    e.typing = typed;
    e.text = text;
    e.caret = e.anchor = start + insert.size();
    e.modified = true;
}

static void MoveCaret(EditState &e, size_t pos, bool extend)
{
    e.caret = pos;
    if (!extend)
        e.anchor = pos;
    e.typing = false;
}

static void EditChar(HWND hwnd, unsigned c)
{
    EditState &e = hwnd->edit;
    if (c > 0xFF) { /* a typed character of two bytes */
        ReplaceSelection(hwnd, std::string{(char)(c >> 8), (char)(c & 0xFF)}, true);
        return;
    }
    switch (c) {
    case 0x01: /* Ctrl+A; Ctrl+Shift+A selects nothing, as in Qt */
        if (keyState & HL_SHIFT)
            return;
        e.anchor = 0;
        e.caret = e.text.size();
        e.typing = false;
        return;
    case 0x03: /* Ctrl+C */
        if (SelStart(e) != SelEnd(e))
            clipboard = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
        return;
    case 0x08: /* Backspace; as Ctrl+H, with Ctrl held, it deletes nothing */
        if (keyState & HL_CTRL)
            return;
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret == 0)
                return;
            e.anchor = CharStartBefore(e.text, e.caret);
        }
        ReplaceSelection(hwnd, "", false);
        return;
    case 0x16: /* Ctrl+V: the clipboard holds a C string */
        ReplaceSelection(hwnd, clipboard.c_str(), false);
        return;
    case 0x18: /* Ctrl+X */
        if (SelStart(e) == SelEnd(e))
            return;
        clipboard = e.text.substr(SelStart(e), SelEnd(e) - SelStart(e));
        ReplaceSelection(hwnd, "", false);
        return;
    case 0x1A: /* Ctrl+Z */
        if (e.canUndo) {
            /* What comes back is selected, the caret at its end: the
             * texts differ only after undoStart and before the part they
             * end with alike. */
            std::string previous = e.text;
            e.text = e.undo;
            e.undo = previous;
            size_t shorter = e.text.size() < previous.size() ? e.text.size() : previous.size();
            size_t same = 0;
            while (same < shorter - e.undoStart &&
                   e.text[e.text.size() - 1 - same] == previous[previous.size() - 1 - same])
                ++same;
            e.anchor = e.undoStart;
            e.caret = e.text.size() - same;
            e.typing = false;
            e.modified = true;
        }
        return;
    default:
        if (c < 0x20 || c == 0x7F) /* Tab, Return, Escape, Ctrl+Backspace... */
            return;
        ReplaceSelection(hwnd, std::string(1, (char)c), true);
    }
}

/* Words are what lies between blanks: space, tab and the full-width
 * space; punctuation is part of a word. */
static bool BlankAt(const std::string &s, size_t pos)
{
    return s[pos] == ' ' || s[pos] == '\t' || s.compare(pos, 2, "\x81\x40") == 0;
}

/* Ctrl+Left: back over blanks, then to the start of the word before. */
static size_t WordStartBefore(const std::string &s, size_t pos)
{
    while (pos > 0 && BlankAt(s, CharStartBefore(s, pos)))
        pos = CharStartBefore(s, pos);
    while (pos > 0 && !BlankAt(s, CharStartBefore(s, pos)))
        pos = CharStartBefore(s, pos);
    return pos;
}

/* Ctrl+Right: over the rest of the word and the blanks after it. */
static size_t NextWordStart(const std::string &s, size_t pos)
{
    while (pos < s.size() && !BlankAt(s, pos))
        pos = CharEnd(s, pos);
    while (pos < s.size() && BlankAt(s, pos))
        pos = CharEnd(s, pos);
    return pos;
}

static void EditKey(HWND hwnd, UINT vk, int mods)
{
    EditState &e = hwnd->edit;
    bool shift = (mods & HL_SHIFT) != 0;
    switch (vk) {
    case VK_HOME: MoveCaret(e, 0, shift); break;
    case VK_END: MoveCaret(e, e.text.size(), shift); break;
    /* Left and Right step from the caret, whether or not something is
     * selected, and without Shift drop the selection; with Ctrl they step
     * over a word.  On a single line Up is Left and Down is Right. */
    case VK_LEFT:
    case VK_UP_HL:
        if (mods & HL_CTRL)
            MoveCaret(e, WordStartBefore(e.text, e.caret), shift);
        else
            MoveCaret(e, e.caret == 0 ? 0 : CharStartBefore(e.text, e.caret), shift);
        break;
    case VK_RIGHT:
    case VK_DOWN_HL:
        MoveCaret(e, (mods & HL_CTRL) ? NextWordStart(e.text, e.caret)
                                      : CharEnd(e.text, e.caret), shift);
        break;
    case VK_INSERT_HL: /* Shift+Insert pastes, Ctrl+Insert copies */
        if (shift)
            EditChar(hwnd, 0x16);
        else if (mods & HL_CTRL)
            EditChar(hwnd, 0x03);
        break;
    case VK_DELETE:
        if (shift) { /* cuts a selection; with none, deletes as Backspace */
            EditChar(hwnd, SelStart(e) != SelEnd(e) ? 0x18 : 0x08);
            break;
        }
        if (SelStart(e) == SelEnd(e)) {
            if (e.caret >= e.text.size())
                break;
            /* Ctrl+Delete clears to the end, Delete one character. */
            e.anchor = (mods & HL_CTRL) ? e.text.size() : CharEnd(e.text, e.caret);
        }
        ReplaceSelection(hwnd, "", false);
        break;
    }
}

/* EM_GETSEL: the selection in bytes, start before end whichever end the
 * caret is at. */
static LRESULT GetSelection(const EditState &e, DWORD *start, DWORD *end)
{
    DWORD s = (DWORD)SelStart(e), t = (DWORD)SelEnd(e);
    if (start != NULL)
        *start = s;
    if (end != NULL)
        *end = t;
    if (s > 0xFFFF || t > 0xFFFF)
        return -1;
    return (LRESULT)(s | (t << 16));
}

/* EM_SETSEL: anchor at start, caret at end; a start of (DWORD)-1 keeps
 * the caret and drops the selection; a place past the text (an end of -1
 * among them) is the end of the text.  A place inside a double-byte
 * character moves to its start. */
static void SetSelection(EditState &e, DWORD start, DWORD end)
{
    if (start == (DWORD)-1) {
        e.anchor = e.caret;
    } else {
        e.anchor = CharStartAt(e.text, start);
        e.caret = CharStartAt(e.text, end);
    }
    e.typing = false;
}

static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    switch (message) {
    case EM_GETMODIFY:
        return hwnd->edit.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        hwnd->edit.modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        hwnd->edit.limit = wParam != 0 ? (size_t)wParam : (size_t)TV_EDIT_LIMIT_MAX;
        return 0;
    case EM_GETSEL:
        return GetSelection(hwnd->edit, (DWORD *)wParam, (DWORD *)lParam);
    case EM_SETSEL:
        SetSelection(hwnd->edit, (DWORD)wParam, (DWORD)lParam);
        return 0;
    case WM_CHAR: /* input from the queue; SendMessageA refuses it */
        EditChar(hwnd, (unsigned)wParam & 0xFFFF);
        return 0;
    case WM_KEYDOWN:
        EditKey(hwnd, (UINT)wParam, keyState);
        return 0;
    case WM_SYSKEYDOWN_HL:
        /* Alt+Backspace is the control's undo key, Ctrl+Z's twin. */
        if ((UINT)wParam == VK_BACK && ((DWORD)lParam & 1u << 29))
            EditChar(hwnd, 0x1A);
        return 0;
    case WM_SYSKEYUP_HL:
    case WM_SYSCHAR_HL:
    case WM_KEYUP:
    case WM_CREATE:
    case WM_DESTROY:
        return 0;
    case WM_PAINT: /* the control draws itself */
        hwnd->needsPaint = false;
        return 0;
    case WM_CLOSE:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    TvRefuseEditMessage(BACKEND, message);
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    bool room = TvClearBuffer(buffer, size);
    if (!CheckWindow(hwnd) || !room)
        return 0;
    if (!hwnd->isEdit)
        return TvCopyTitle(hwnd->title, buffer, size);
    return TvCopyText(hwnd->edit.text, buffer, size);
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!CheckWindow(hwnd) || hwnd->failWrites.Take())
        return FALSE;
    std::string s = text != NULL ? text : "";
    if (!hwnd->isEdit) {
        hwnd->title = TvFieldBytes(s);
        return TRUE;
    }
    EditState &e = hwnd->edit;
    s = TvFieldBytes(s);
    if (e.upper)
        s = Fold(s);
    e.text = s;
    e.caret = e.anchor = 0;
    e.modified = false;
    e.canUndo = false;
    e.typing = false;
    return TRUE;
}

// --- message boxes and beep ------------------------------------------------

static void CloseBox(size_t index)
{
    const TvTestBox &box = TvTestBoxes()[index];
    if (!box.open)
        return;
    TvRecordBoxClosed(index);
    for (size_t i = 0; i < openBoxes.size(); ++i) {
        if (openBoxes[i] != index)
            continue;
        HWND before = boxFocusBefore[i];
        bool ownerShown = boxOwnerShown[i];
        openBoxes.erase(openBoxes.begin() + (long)i);
        boxFocusBefore.erase(boxFocusBefore.begin() + (long)i);
        boxOwnerShown.erase(boxOwnerShown.begin() + (long)i);
        bool ownerStillBlocked = false;
        for (size_t k : openBoxes)
            if (TvTestBoxes()[k].owner == box.owner)
                ownerStillBlocked = true;
        if (Live(box.owner) && !ownerStillBlocked)
            box.owner->enabled = true;
        /* The owner is activated, hidden since the box opened too; for a
         * box without one, or one whose owner was hidden when it opened,
         * the window that was active before; while another box still
         * disables it, that box keeps the focus. */
        HWND next = box.owner != NULL && ownerShown ? box.owner
                    : Live(before)                  ? TopLevel(before)
                                                    : NULL;
        focus = NULL;
        if (Live(next))
            Activate(next);
        focusInBox = !openBoxes.empty() && (focus == NULL || !TakesInput(focus));
        break;
    }
    Acted();
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    TvCheckBoxType(BACKEND, type);
    if (owner != NULL && !CheckWindow(owner))
        return 0;
    owner = TopLevel(owner); /* a field's box disables its whole window */
    long index = (long)TvRecordBox(owner, text, caption);
    openBoxes.push_back((size_t)index);
    boxFocusBefore.push_back(focus);
    boxOwnerShown.push_back(owner != NULL && owner->visible);
    if (owner != NULL)
        owner->enabled = false;
    focusInBox = true;
    Acted();

    TvRunBoxLoop([index](MSG *m) { return NextMessage(m, index); });
    CloseBox((size_t)index);
    /* Ended by its owner's destruction, not by OK: the call failed. */
    return owner != NULL && !Live(owner) ? 0 : IDOK;
}

BOOL WINAPI MessageBeep(UINT type)
{
    TvCountBeep(BACKEND, type);
    return TRUE;
}

// --- entry -----------------------------------------------------------------

/* No main() here: a test calls WinMain with TvTestInstance(). */

// --- tests: platform/common/test_platform.h --------------------------------

void TvTestReset(void)
{
    TvForgetShared();
    windows.clear();
    timers.clear();
    queue.clear();
    now = 0;
    idleHook = nullptr;
    focus = NULL;
    focusInBox = false;
    activations.clear();
    clipboard.clear();
    openBoxes.clear();
    boxFocusBefore.clear();
    boxOwnerShown.clear();
    keyState = 0;
    paintLog.clear();
    fonts.Forget();
    fontsCreated = 0;
    endPaintsWithFont = 0;
}

HINSTANCE TvTestInstance(void) { return &instance; }
void TvTestOnIdle(std::function<void()> hook) { idleHook = hook; }

int TvTestPump(void)
{
    return TvPumpRound([] { return !queue.empty(); }, PopQueued, [] {});
}

void TvTestFailWrites(HWND hwnd, int count, DWORD code)
{
    TvFailWrites(BACKEND, hwnd, count, code, Live);
    Acted();
}

HWND TvTestFindWindow(const char *className)
{
    return TvFindTopLevel(windows, className, Live);
}

unsigned TvTestTimerPeriod(HWND hwnd, UINT_PTR id)
{
    Timer *t = FindTimer(hwnd, id);
    return t != NULL ? t->period : 0;
}

// --- tests: this backend only ----------------------------------------------

/* headless.h */

DWORD HlNow(void) { return now; }

void HlAdvance(DWORD ms)
{
    now += ms;
    Acted();
}

bool HlClick(HWND hwnd)
{
    if (!Live(hwnd) || !TakesInput(hwnd))
        return false;
    if (InputQueued())
        Post(hwnd, CLICK_HL, 0, 0);
    else
        ApplyClick(hwnd);
    return true;
}

bool HlSelect(HWND hwnd, int start, int end)
{
    if (!Live(hwnd) || !TakesInput(hwnd))
        return false;
    if (InputQueued())
        Post(hwnd, SELECT_HL, (WPARAM)(intptr_t)start, (LPARAM)end);
    else
        ApplySelect(hwnd, start, end);
    return hwnd->isEdit;
}

/* A key pressed and released with Shift, Ctrl and Alt held around it, as
 * a keyboard sends them; a VK_PACKET carries its character in the high
 * word instead of the scan code (the UTF-16 unit of its character).  While Alt is held a key comes as
 * WM_SYSKEYDOWN and WM_SYSKEYUP with the context bit (29) set; the
 * release of Alt after it is a plain WM_KEYUP, as on Win32. */
static void PostKey(UINT vk, int mods, char16_t packet = 0)
{
    const LPARAM altBit = (LPARAM)1 << 29;
    bool alt = (mods & HL_ALT) != 0;
    UINT down = alt ? (UINT)WM_SYSKEYDOWN_HL : (UINT)WM_KEYDOWN;
    UINT up = alt ? (UINT)WM_SYSKEYUP_HL : (UINT)WM_KEYUP;
    LPARAM context = alt ? altBit : 0;
    if (alt)
        Post(&keyboardFocus, WM_SYSKEYDOWN_HL, VK_MENU_HL,
             TvKeyBits(VK_MENU_HL, true) | altBit);
    if (mods & HL_SHIFT)
        Post(&keyboardFocus, down, VK_SHIFT_HL, TvKeyBits(VK_SHIFT_HL, true) | context);
    if (mods & HL_CTRL)
        Post(&keyboardFocus, WM_KEYDOWN, VK_CONTROL_HL, TvKeyBits(VK_CONTROL_HL, true));
    LPARAM downBits = TvKeyBits(vk, true) | context, upBits = TvKeyBits(vk, false) | context;
    if (vk == VK_PACKET_HL)
        downBits = upBits = TvPacketBits(packet);
    /* With Ctrl held as well, Alt's keys are plain key messages. */
    if (mods & HL_CTRL) {
        down = WM_KEYDOWN;
        up = WM_KEYUP;
    }
    Post(&keyboardFocus, down, vk, downBits);
    Post(&keyboardFocus, up, vk, upBits);
    if (mods & HL_CTRL)
        Post(&keyboardFocus, WM_KEYUP, VK_CONTROL_HL, TvKeyBits(VK_CONTROL_HL, false));
    if (mods & HL_SHIFT)
        Post(&keyboardFocus, up, VK_SHIFT_HL, TvKeyBits(VK_SHIFT_HL, false) | context);
    if (alt)
        Post(&keyboardFocus, WM_KEYUP, VK_MENU_HL, TvKeyBits(VK_MENU_HL, false));
}

void HlKey(UINT vk, int modifiers)
{
    PostKey(vk, modifiers);
}

void HlType(const char *bytes)
{
    if (bytes == NULL || *bytes == '\0') {
        Acted(); /* typing nothing is still the user's turn */
        return;
    }
    for (const char *p = bytes; *p != '\0'; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z')
            PostKey((UINT)(c - 'a' + 'A'), 0); /* the keys that type them */
        else if (c >= 'A' && c <= 'Z')
            PostKey((UINT)c, HL_SHIFT);
        else if (c >= '0' && c <= '9')
            PostKey((UINT)c, 0);
        else { /* any other character as one no key types */
            size_t size = TvIsLeadByte(c) && p[1] != '\0' ? 2 : 1;
            std::u16string wide;
            if (GetACP() == 932)
                TvCp932ToUtf16(p, size, &wide);
            else /* a single-byte code page: the byte as U+00xx */
                wide = std::u16string(1, (char16_t)(unsigned char)c);
            PostKey(VK_PACKET_HL, 0, wide.empty() ? u'?' : wide[0]);
            p += size - 1;
        }
    }
}

bool HlClose(HWND hwnd)
{
    if (!Live(hwnd) || hwnd->parent != NULL || !TakesInput(hwnd))
        return false;
    Post(hwnd, WM_CLOSE, 0, 0);
    return true;
}

void HlInvalidate(HWND hwnd)
{
    if (Live(hwnd)) {
        NeedPaint(hwnd, NULL);
        Acted();
    }
}

void HlSetClipboard(const std::string &text)
{
    clipboard = text;
    Acted();
}

std::string HlClipboard(void) { return clipboard; }

bool HlAnswerBox(void)
{
    if (openBoxes.empty())
        return false;
    CloseBox(openBoxes.back());
    return true;
}

const std::vector<HlTextOut> &HlPaintLog(void) { return paintLog; }
int HlErases(HWND hwnd) { return Live(hwnd) ? hwnd->erases : 0; }
int HlFontsCreated(void) { return fontsCreated; }
int HlFontsLive(void) { return (int)fonts.Live(); }
int HlEndPaintsWithFont(void) { return endPaintsWithFont; }

std::vector<HlTimer> HlTimers(void)
{
    std::vector<HlTimer> out;
    for (const auto &t : timers)
        out.push_back(HlTimer{t->hwnd, t->id, t->requested, t->period});
    return out;
}

bool HlIsWindow(HWND hwnd) { return Live(hwnd); }
HWND HlFocus(void) { return focusInBox ? NULL : focus; }
bool HlEnabled(HWND hwnd) { return Live(hwnd) && TakesInput(hwnd); }
bool HlVisible(HWND hwnd) { return Live(hwnd) && hwnd->visible; }

std::string HlText(HWND hwnd)
{
    if (!Live(hwnd))
        return "";
    return hwnd->isEdit ? hwnd->edit.text : hwnd->title;
}

int HlCaret(HWND hwnd) { return Live(hwnd) && hwnd->isEdit ? (int)hwnd->edit.caret : -1; }
int HlLimit(HWND hwnd) { return Live(hwnd) && hwnd->isEdit ? (int)hwnd->edit.limit : -1; }
bool HlModified(HWND hwnd) { return Live(hwnd) && hwnd->isEdit && hwnd->edit.modified; }
DWORD HlStyle(HWND hwnd) { return Live(hwnd) ? hwnd->style : 0; }
DWORD HlExStyle(HWND hwnd) { return Live(hwnd) ? hwnd->exStyle : 0; }

RECT HlRect(HWND hwnd)
{
    RECT none = {0, 0, 0, 0};
    return Live(hwnd) ? hwnd->rect : none;
}

UINT_PTR HlChildId(HWND hwnd) { return Live(hwnd) ? hwnd->id : 0; }
HINSTANCE HlWindowInstance(HWND hwnd) { return Live(hwnd) ? hwnd->instance : NULL; }
HWND HlParent(HWND hwnd) { return Live(hwnd) ? hwnd->parent : NULL; }
std::string HlClassName(HWND hwnd) { return Live(hwnd) ? hwnd->className : ""; }

std::vector<HWND> HlChildren(HWND parent)
{
    std::vector<HWND> out;
    for (const auto &w : windows)
        if (!w->destroyed && w->parent == parent && parent != NULL)
            out.push_back(w.get());
    return out;
}

const WNDCLASSEXA *HlClass(const char *className)
{
    return TvFindClass(className);
}

int HlIconResource(HICON icon)
{
    return icon == NULL ? -1 : icon->resource;
}
