/* user.h - the window, message and GDI logic both non-Windows backends
 * share, written once.
 *
 * Each backend keeps its own windows, queue, timers and drawing; what
 * they do alike lives here: the handle objects that are the same in
 * both, the checks of CreateWindowExA, LoadIconA and LoadCursorA, the
 * quit message, the failed writes a test asks for, the edit messages the
 * program may send, the record of beeps and boxes, and the loops that
 * hand a message on.  Parts that need a backend's window or DC are
 * templates over it and read only the members both backends give it
 * alike (parent, isEdit, className, a DC's painting and font).  It keeps
 * no window itself and knows nothing of Qt.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_USER_H
#define TARNVELL_USER_H

#include "../win32.h"

#include "classes.h"
#include "kernel.h"
#include "test_platform.h"
#include "unsupported.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

// --- handles alike in both backends ----------------------------------------

struct TvInstance { int unused; };
struct TvIcon { int resource; };
struct TvBrush { int stock; };
struct TvMenu { int unused; };

// --- windows ------------------------------------------------------------------

/* CheckWindow's rule: a call on a window that is not live fails with
 * ERROR_INVALID_WINDOW_HANDLE. */
bool TvCheckLive(bool live);

template <class Window>
Window *TvTopLevel(Window *hwnd)
{
    while (hwnd != NULL && hwnd->parent != NULL)
        hwnd = hwnd->parent;
    return hwnd;
}

/* What CreateWindowExA makes: the class (NULL for an edit control). */
struct TvCreation {
    bool isEdit;
    const WNDCLASSEXA *wc;
};

/* CreateWindowExA's checks, in Win32's order: the class, then the parent
 * (live() says whether it is a live window), then the style.  False with
 * the last error set when the call fails; a use the backends do not
 * support stops the process. */
bool TvCheckCreationClass(const char *backend, LPCSTR className, TvCreation *made);
bool TvCheckCreationStyle(const char *backend, const TvCreation &made, DWORD exStyle,
                          DWORD style, HWND parent, bool parentIsEdit, HMENU menu);

template <class Window, class Live>
bool TvCheckCreation(const char *backend, LPCSTR className, DWORD exStyle, DWORD style,
                     Window *parent, HMENU menu, Live live, TvCreation *made)
{
    if (!TvCheckCreationClass(backend, className, made))
        return false;
    if (parent != NULL && !TvCheckLive(live(parent)))
        return false;
    return TvCheckCreationStyle(backend, *made, exStyle, style, parent,
                                parent != NULL && parent->isEdit, menu);
}

/* CreateWindowExA's new window, after its checks: added to windows with
 * the members both backends set alike; NULL when the call fails.  *wc is
 * its class, NULL for an edit control. */
template <class Windows, class Window, class Live>
Window *TvNewWindow(const char *backend, Windows &windows, LPCSTR className,
                    DWORD exStyle, DWORD style, Window *parent, HMENU menu, Live live,
                    const WNDCLASSEXA **wc)
{
    TvCreation made;
    if (!TvCheckCreation(backend, className, exStyle, style, parent, menu, live, &made))
        return NULL;
    windows.push_back(std::unique_ptr<Window>(new Window));
    Window *w = windows.back().get();
    w->className = made.isEdit ? "EDIT" : made.wc->lpszClassName;
    w->proc = made.isEdit ? NULL : made.wc->lpfnWndProc;
    w->style = style;
    w->parent = (style & WS_CHILD) ? parent : NULL;
    w->isEdit = made.isEdit;
    w->brush = made.isEdit ? NULL : made.wc->hbrBackground;
    w->dc.hwnd = w;
    *wc = made.wc;
    return w;
}

/* CreateWindowExA's size of a top-level window, as Win32 makes it (seen
 * under Wine): a negative width or height counts as 0, and the window is
 * at least 112 x 27, the least its caption takes.  CW_USEDEFAULT, a size
 * of the system's choosing, stops the process. */
void TvTopLevelSize(const char *backend, int *width, int *height);

/* The first live top-level window of the class (TvTestFindWindow). */
template <class Windows, class Live>
HWND TvFindTopLevel(const Windows &windows, const char *className, Live live)
{
    for (const auto &w : windows)
        if (live(w.get()) && w->parent == NULL &&
            TvSameClassName(w->className.c_str(), className))
            return w.get();
    return NULL;
}

/* The failed writes TvTestFailWrites asks for, kept with each window. */
struct TvFailedWrites {
    int count = 0;
    DWORD code = 0;
    /* True when this write is one that fails: it sets the last error. */
    bool Take();
};

template <class Window, class Live>
void TvFailWrites(const char *backend, Window *hwnd, int count, DWORD code, Live live)
{
    if (!live(hwnd))
        TvUnsupported(backend, "TvTestFailWrites", "an invalid window");
    hwnd->failWrites = TvFailedWrites{count, code};
}

/* LoadIconA's checks: TV_STOCK_ICON for the stock application icon,
 * TV_PROGRAM_ICON for the program's own (program is its instance). */
int TvIconResource(const char *backend, HINSTANCE inst, HINSTANCE program, LPCSTR name);
/* LoadCursorA's: only the arrow. */
void TvCheckCursor(const char *backend, HINSTANCE inst, LPCSTR name);

// --- message loop -------------------------------------------------------------

/* GetMessageA's checks: false for no MSG (the call returns -1); a window
 * or message filter stops the process. */
bool TvCheckGetMessage(const char *backend, LPMSG msg, HWND hwnd, UINT first, UINT last);

/* A message as a queue holds it, at time (ms), the rest zero. */
MSG TvMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);

/* PostQuitMessage's WM_QUIT: taken once, after the queued messages. */
bool TvTakeQuit(MSG *m);
bool TvQuitPosted(void);

/* The messages the program may send an edit control: the edit messages
 * of win32.h, WM_CLOSE and WM_DESTROY.  Input and painting are the
 * control's own, so any other stops the process. */
void TvCheckEditMessage(const char *backend, UINT message);
[[noreturn]] void TvRefuseEditMessage(const char *backend, UINT message,
                                      const char *call = "SendMessageA");

/* DispatchMessageA of a WM_TIMER with a TIMERPROC calls it (time is its
 * last argument); true when that, or no MSG, ends the call. */
bool TvDispatchTimerProc(const MSG *msg, DWORD time);

/* The messages a loop may dispatch to an edit control: those the program
 * may send it, and the keys and characters of its input.  Any other stops
 * the process. */
void TvCheckDispatchedEditMessage(const char *backend, UINT message);

/* DispatchMessageA: the TIMERPROC, or the window's procedure (call) if
 * the window is live; 0 for a message of no window, and 0 with
 * ERROR_INVALID_WINDOW_HANDLE for one of a window that is not live. */
template <class Live, class Call>
LRESULT TvDispatch(const char *backend, const MSG *msg, DWORD time, Live live, Call call)
{
    if (TvDispatchTimerProc(msg, time) || msg->hwnd == NULL || !TvCheckLive(live(msg->hwnd)))
        return 0;
    if (msg->hwnd->isEdit)
        TvCheckDispatchedEditMessage(backend, msg->message);
    return call(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

/* SendMessageA: to a live window's procedure (call); an edit control
 * takes only the messages TvCheckEditMessage lets through. */
template <class Window, class Live, class Call>
LRESULT TvSend(const char *backend, Window *hwnd, UINT message, WPARAM wParam,
               LPARAM lParam, Live live, Call call)
{
    if (!TvCheckLive(live(hwnd)))
        return 0;
    if (hwnd->isEdit)
        TvCheckEditMessage(backend, message);
    return call(hwnd, message, wParam, lParam);
}

/* DefWindowProcA's part both share: on a live window WM_CLOSE destroys
 * it (destroy); false for no window, the last error untouched, and for
 * a window that is not live. */
template <class Window, class Live, class Destroy>
bool TvDefault(Window *hwnd, UINT message, Live live, Destroy destroy)
{
    if (hwnd == NULL || !TvCheckLive(live(hwnd)))
        return false;
    if (message == WM_CLOSE)
        destroy(hwnd);
    return true;
}

/* What a loop's look at the queue found. */
enum TvTaken {
    TV_TAKEN,   /* a message */
    TV_NOTHING, /* nothing is ready */
    TV_AGAIN    /* queued input was handled without a message: look again,
                 * as it may have ended the loop's box */
};

/* A loop's next message: take() until it gives one, wait() when nothing
 * is ready; false as soon as closed() says the loop's box has closed. */
template <class Closed, class Take, class Wait>
bool TvNextMessage(MSG *m, Closed closed, Take take, Wait wait)
{
    for (;;) {
        if (closed())
            return false;
        switch (take(m)) {
        case TV_TAKEN:
            return true;
        case TV_AGAIN:
            continue;
        case TV_NOTHING:
            wait();
        }
    }
}

/* One message a loop took, handed on: TranslateMessage, DispatchMessageA. */
inline void TvDeliver(const MSG *m)
{
    ::TranslateMessage(m);
    ::DispatchMessageA(m);
}

/* TvTestPump's round: each queued message that pop() takes is handed on
 * while pending() says there are more; after one that pop() has handed
 * to its widget instead, settle().  The number handed on. */
template <class Pending, class Pop, class Settle>
int TvPumpRound(Pending pending, Pop pop, Settle settle)
{
    int n = 0;
    MSG m;
    while (pending()) {
        if (!pop(&m)) {
            settle();
            continue;
        }
        TvDeliver(&m);
        ++n;
    }
    return n;
}

/* A message box's loop: it dispatches what next() gives until next()
 * says the box has closed, or until WM_QUIT, which it posts again for
 * the loop outside. */
template <class Next>
void TvRunBoxLoop(Next next)
{
    MSG m;
    while (next(&m)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage((int)m.wParam);
            return;
        }
        TvDeliver(&m);
    }
}

// --- timer ------------------------------------------------------------------

/* The period a timer runs at: a shorter one is raised to the floor, a
 * longer one (0xFFFFFFFF among them) lowered to the ceiling. */
inline UINT TvTimerPeriod(UINT elapse)
{
    if (elapse < TV_TIMER_MINIMUM)
        return TV_TIMER_MINIMUM;
    return elapse > TV_TIMER_MAXIMUM ? (UINT)TV_TIMER_MAXIMUM : elapse;
}

/* SetTimer's timer: the one the window has with that id, or a new one
 * (*made); either way with the period asked for. */
template <class Timer>
Timer *TvTimerFor(std::vector<std::unique_ptr<Timer>> &timers, HWND hwnd, UINT_PTR id,
                  UINT elapse, bool *made);

/* SetTimer's checks: a timer needs a live window; for one that is not,
 * SetTimer and KillTimer fail with ERROR_INVALID_HANDLE, as on Win32
 * (not ERROR_INVALID_WINDOW_HANDLE, the other window calls' error). */
template <class Live>
bool TvCheckTimerWindow(const char *backend, HWND hwnd, Live live)
{
    if (hwnd == NULL)
        TvUnsupported(backend, "SetTimer", "a timer without a window");
    if (live(hwnd))
        return true;
    TvSetLastError(ERROR_INVALID_HANDLE);
    return false;
}

/* Both backends keep their timers in creation order, each a Timer with
 * hwnd and id. */
template <class Timer>
Timer *TvFindTimer(const std::vector<std::unique_ptr<Timer>> &timers, HWND hwnd, UINT_PTR id)
{
    for (const auto &t : timers)
        if (t->hwnd == hwnd && t->id == id)
            return t.get();
    return NULL;
}

template <class Timer>
Timer *TvTimerFor(std::vector<std::unique_ptr<Timer>> &timers, HWND hwnd, UINT_PTR id,
                  UINT elapse, bool *made)
{
    Timer *t = TvFindTimer(timers, hwnd, id);
    *made = t == NULL;
    if (t == NULL) {
        timers.push_back(std::unique_ptr<Timer>(new Timer()));
        t = timers.back().get();
        t->hwnd = hwnd;
        t->id = id;
    }
    t->requested = elapse;
    t->period = TvTimerPeriod(elapse);
    return t;
}

/* KillTimer: FALSE with ERROR_INVALID_HANDLE for a window that is not
 * live, ERROR_INVALID_PARAMETER for no such timer of a live one and for
 * no window (the backends make no timer without one). */
template <class Timer, class Live>
BOOL TvKillTimer(std::vector<std::unique_ptr<Timer>> &timers, HWND hwnd, UINT_PTR id,
                 Live live)
{
    if (hwnd != NULL && !live(hwnd)) {
        TvSetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (auto t = timers.begin(); t != timers.end(); ++t) {
        if ((*t)->hwnd == hwnd && (*t)->id == id) {
            timers.erase(t);
            return TRUE;
        }
    }
    TvSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

/* A destroyed window's timers go with it. */
template <class Timer>
void TvForgetTimersOf(std::vector<std::unique_ptr<Timer>> &timers, HWND hwnd)
{
    for (size_t i = timers.size(); i-- > 0;)
        if (timers[i]->hwnd == hwnd)
            timers.erase(timers.begin() + (long)i);
}

// --- painting -----------------------------------------------------------------

/* A DC call outside BeginPaint and EndPaint stops the process. */
template <class Dc>
void TvNeedPaintingDc(const char *backend, const char *call, const Dc *dc, const char *what)
{
    if (dc == NULL || !dc->painting)
        TvUnsupported(backend, call, what);
}

/* TextOutA's and TextOutW's checks: false for a negative count, or for
 * no text with a count above 0; no text with a count of 0 draws nothing
 * and succeeds, as on Win32. */
template <class Dc>
bool TvCheckTextOut(const char *backend, const char *call, const Dc *dc, const void *text,
                    int count)
{
    TvNeedPaintingDc(backend, call, dc, "drawing outside BeginPaint and EndPaint");
    return count == 0 || (text != NULL && count > 0);
}

/* GetStockObject: the white brush, the one stock object the program uses. */
HGDIOBJ TvStockObject(const char *backend, int object);

/* BeginPaint's checks: a live window that is no edit control; the
 * record is zeroed.  False when the call fails. */
template <class Window>
bool TvCheckBeginPaint(const char *backend, Window *hwnd, bool live, LPPAINTSTRUCT ps)
{
    if (!TvCheckLive(live) || ps == NULL)
        return false;
    if (hwnd->isEdit)
        TvUnsupported(backend, "BeginPaint", "painting an edit control");
    memset(ps, 0, sizeof *ps);
    return true;
}

/* GetTextMetricsA's checks: false for no record. */
template <class Dc>
bool TvCheckTextMetrics(const char *backend, const Dc *dc, LPTEXTMETRICA metrics)
{
    TvNeedPaintingDc(backend, "GetTextMetricsA", dc, "a DC outside BeginPaint and EndPaint");
    return metrics != NULL;
}

/* What GetTextMetricsA tells of a font; the members it leaves out are 0. */
struct TvCell {
    int height, ascent, descent, leading, averageWidth, maxWidth, weight;
    BYTE charset;
};
BOOL TvPutTextMetrics(LPTEXTMETRICA metrics, const TvCell &cell);

/* CreateFontA's rule for both backends: TextOut draws every text in the
 * DC font, so only a font that is the DC font is made: SHIFTJIS_CHARSET,
 * no face name, a height of 0 or the DC font's cell (cellHeight),
 * FW_NORMAL or no weight, and the default width, angles, style,
 * precisions, quality and pitch. */
bool TvDcFontOnly(int height, int cellHeight, int width, int escapement, int orientation,
                  int weight, DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face);

/* SelectObject of a font into a painting DC: the one before, or NULL for
 * an object that is not a live font (Win32 fails the same way); the
 * brush cannot be selected. */
template <class Dc, class Fonts>
HGDIOBJ TvSelectFont(const char *backend, Dc *dc, HGDIOBJ object, Fonts &fonts)
{
    TvNeedPaintingDc(backend, "SelectObject", dc, "a DC outside BeginPaint and EndPaint");
    if (object == TvStockObject(backend, WHITE_BRUSH))
        TvUnsupported(backend, "SelectObject", "selecting a brush");
    auto *font = fonts.Find(object);
    if (font == NULL)
        return NULL;
    auto *old = dc->font;
    dc->font = font;
    return old;
}

/* DeleteObject: the brush is stock (TRUE); a font selected into any
 * window's painting DC stays (FALSE). */
template <class Windows, class Fonts>
BOOL TvDeleteObject(HGDIOBJ object, const Windows &windows, Fonts &fonts)
{
    if (object == TvStockObject("common", WHITE_BRUSH))
        return TRUE;
    bool selected = false;
    for (const auto &w : windows)
        selected = selected || (w->dc.painting && w->dc.font == object);
    return fonts.Delete(object, selected);
}

// --- edit control -------------------------------------------------------------

/* GetWindowTextA: the buffer emptied first; false when there is none. */
bool TvClearBuffer(LPSTR buffer, int size);
/* As much of text as the buffer holds, with its zero; the bytes copied. */
int TvCopyText(const std::string &text, LPSTR buffer, int size);
/* The same for a window's title: a double-byte character the buffer has
 * no room for is left out whole, as Win32 copies a title. */
int TvCopyTitle(const std::string &title, LPSTR buffer, int size);
/* The bytes a field holds once bytes are written or typed into it: in
 * code page 932 their round trip through UTF-16 (codepage.h), as Win32's
 * edit control keeps its text (EditContract.AFieldKeepsItsTextInUtf16);
 * in a single-byte code page the bytes themselves. */
std::string TvFieldBytes(const std::string &bytes);

// --- message boxes and beep ---------------------------------------------------

/* MessageBoxA's checks: only MB_OK. */
void TvCheckBoxType(const char *backend, UINT type);
/* A box opened, kept in TvTestBoxes(); its index there. */
size_t TvRecordBox(HWND owner, LPCSTR text, LPCSTR caption);
void TvRecordBoxClosed(size_t index);
/* MessageBeep's checks, and the count TvTestBeeps() reads. */
void TvCountBeep(const char *backend, UINT type);

// --- tests --------------------------------------------------------------------

/* What TvTestReset forgets that lives here: classes, the quit message,
 * beeps and boxes, the last error and the reported code page. */
void TvForgetShared(void);

#endif
