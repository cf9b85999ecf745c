/* user.cpp - the USER32 and GDI logic both non-Windows backends share
 * (user.h), and the calls whose work is all or mostly shared (a backend
 * adding its part through TvBackend): CreateWindowExA, ShowWindow,
 * UpdateWindow, LoadIconA, GetMessageA, TranslateMessage,
 * DispatchMessageA, DefWindowProcA, PostQuitMessage, SendMessageA,
 * SetTimer, KillTimer, BeginPaint, EndPaint, TextOutA, GetStockObject,
 * MessageBeep, and the shared test calls, and the refusals of the
 * labels' other code page path (GetTextMetricsA, CreateFontA,
 * SelectObject, DeleteObject, TextOutW): the program calls them only
 * where GetACP is not 932, which on Linux it always is.
 *
 * PostQuitMessage's WM_QUIT comes once, after the queued messages, with
 * the program's exit code, 0; a second call while it waits, or another
 * code, stops the process.  The rules these keep are
 * platform/contract.md's. */
#include "user.h"

#include "codepage.h"
#include "keycodes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// --- data ------------------------------------------------------------------

static const TvBackend *backend;
static TvInstance instance;
static std::vector<std::unique_ptr<TvWindow>> windows;
/* The program's one timer while it is set: one window has timers, and the
 * one id SetTimer takes. */
static std::unique_ptr<TvTimer> timer;
static TvBrush whiteBrush = {WHITE_BRUSH};
static TvIcon stockIcon = {TV_STOCK_ICON}, programIcon = {TV_PROGRAM_ICON};
static TvCursor arrowCursor = {TV_STOCK_ICON}; /* IDC_ARROW's number is IDI_APPLICATION's */
static bool quitPosted;
static int quitCode;
static MSG givenOut; /* the last message a loop gave out */
/* The program translates and dispatches the message it took once each. */
static bool givenTranslated, givenDispatched;
/* The program's loop ends at the WM_QUIT it takes. */
static bool quitTaken;
/* GetMessageA gave out a message its loop has not dispatched yet. */
static bool loopOwesDispatch;
/* The layer's own loops (a box's, a test's pump) handing a message on,
 * and the message boxes' loops running: the program's GetMessageA runs
 * in neither. */
static int layerDelivering, boxLoops;
/* The messages top-level procedures are being given, the innermost last:
 * those DefWindowProcA may be handed. */
static std::vector<MSG> delivering;
/* The queue: a message posted, or input held (take) behind it. */
struct Queued {
    MSG msg;
    std::function<bool(MSG *)> take;
};
static std::deque<Queued> queue;
static std::vector<TvTestBox> boxes;
static int beeps;

// --- the backend in use ----------------------------------------------------

void TvSetBackend(const TvBackend *b)
{
    backend = b;
    TvNameRefusingBackend(b->name);
}

// --- windows ---------------------------------------------------------------

const std::vector<std::unique_ptr<TvWindow>> &TvWindows(void) { return windows; }

bool TvLive(HWND hwnd)
{
    for (const auto &w : windows)
        if (w.get() == hwnd)
            return !w->destroyed;
    return false;
}


/* A field's parent is the top-level window (CheckCreation). */
HWND TvTopLevel(HWND hwnd)
{
    return hwnd != NULL && hwnd->parent != NULL ? hwnd->parent : hwnd;
}

LRESULT TvCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd->isEdit) {
        /* The limit is the shared record's, which both backends read. */
        if (message == EM_LIMITTEXT) {
            hwnd->limit = (size_t)wParam;
            hwnd->limited = true;
            return 0;
        }
        return backend->editProc(hwnd, message, wParam, lParam);
    }
    /* What the procedure is given, for DefWindowProcA to know it. */
    delivering.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
    auto was = hwnd->paint;
    if (message == WM_PAINT)
        hwnd->paint = TvWindow::TV_IN_PAINT;
    LRESULT result = hwnd->proc(hwnd, message, wParam, lParam);
    hwnd->paint = was;
    delivering.pop_back();
    return result;
}

/* A handle that no CreateWindowExA gave out: the program calls only on
 * its fields, live or gone. */
static void RefuseNeverWindow(const char *call, HWND hwnd)
{
    for (const auto &w : windows)
        if (w.get() == hwnd)
            return;
    TvUnsupported(call, "a handle that never was a window");
}

HINSTANCE TvProgramInstance(void) { return &instance; }

/* The program's one top-level window, of its title, style, size and the
 * place the system chooses, and none other in the process's life (since
 * TvTestReset). */
static HWND topLevel; /* made, live or gone */

static void CheckTopLevel(LPCSTR title, DWORD style, int x, int y, int width, int height)
{
    if (style != (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX))
        TvUnsupported("CreateWindowExA",
                      "a top-level style other than WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX");
    if (width != 400 || height != 185)
        TvUnsupported("CreateWindowExA", "a top-level window of a size other than 400 x 185");
    if (x != CW_USEDEFAULT || y != CW_USEDEFAULT)
        TvUnsupported("CreateWindowExA", "a top-level window at a place other than CW_USEDEFAULT");
    if (title == NULL || strcmp(title, "Tarnvell") != 0)
        TvUnsupported("CreateWindowExA", "a top-level window titled other than \"Tarnvell\"");
    if (topLevel != NULL)
        TvUnsupported("CreateWindowExA", "a second top-level window in the process's life");
}

/* What CreateWindowExA takes of every window: a class named by a string,
 * "EDIT" or the registered one, the program's instance, no extended style
 * and no lpParam; a field's parent is the live top-level window, which
 * has neither parent nor menu.  The class, NULL for an edit control. */
static const WNDCLASSEXA *CheckCreation(LPCSTR className, DWORD exStyle, HWND parent,
                                        HMENU menu, HINSTANCE inst, LPVOID param)
{
    if (className == NULL)
        TvUnsupported("CreateWindowExA", "a window of no class");
    if ((uintptr_t)className >> 16 == 0)
        TvUnsupported("CreateWindowExA", "a class named by an atom");
    if (exStyle != 0)
        TvUnsupported("CreateWindowExA", "an extended style");
    if (param != NULL)
        TvUnsupported("CreateWindowExA", "a creation parameter (a non-NULL lpParam)");
    if (inst != &instance)
        TvUnsupported("CreateWindowExA", "an instance other than the program's");
    if (TvIsEditClass(className)) {
        if (parent == NULL || parent->isEdit || !TvLive(parent))
            TvUnsupported("CreateWindowExA",
                          "an edit control whose parent is not the live top-level window");
        return NULL;
    }
    const WNDCLASSEXA *wc = TvFindClass(className);
    if (wc == NULL)
        TvUnsupported("CreateWindowExA", "a class never registered");
    if (parent != NULL)
        TvUnsupported("CreateWindowExA", "a window of the registered class with a parent");
    if (menu != NULL)
        TvUnsupported("CreateWindowExA", "a window menu");
    return wc;
}

/* An edit control as the program makes its four fields: empty, framed,
 * upper case, a tab stop, the first of them a group's, the i-th on the
 * i-th of the program's rows, of child id 100; four at most in a window,
 * made before the window is shown (in its WM_CREATE). */
static void CheckFieldForm(DWORD style, LPCSTR title, HWND parent, int x, int y, int width,
                           int height, HMENU menu)
{
    const DWORD form = WS_CHILD | WS_VISIBLE | WS_DLGFRAME | WS_TABSTOP | ES_UPPERCASE;
    if ((style & ~(DWORD)WS_GROUP) != form)
        TvUnsupported("CreateWindowExA", "an edit control of other styles than the program's");
    if (title == NULL || title[0] != '\0')
        TvUnsupported("CreateWindowExA", "an edit control made with a text");
    if (parent->shown)
        TvUnsupported("CreateWindowExA", "an edit control made in a window already shown");
    int fields = 0;
    for (const auto &w : windows)
        fields += w->parent == parent;
    if (fields == 4)
        TvUnsupported("CreateWindowExA", "a fifth edit control in a window");
    if (x != 110 || y != 10 + 40 * fields || width != 270 || height != 25)
        TvUnsupported("CreateWindowExA",
                      "an edit control off the program's rows (110, 10 + 40 i, 270 x 25)");
    if (menu != (HMENU)(UINT_PTR)100)
        TvUnsupported("CreateWindowExA", "an edit control of a child id other than 100");
    if (((style & WS_GROUP) != 0) != (fields == 0))
        TvUnsupported("CreateWindowExA", "WS_GROUP on other than the first edit control");
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title,
                            DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU menu, HINSTANCE inst,
                            LPVOID param)
{
    const WNDCLASSEXA *wc = CheckCreation(className, exStyle, parent, menu, inst, param);
    if (wc == NULL)
        CheckFieldForm(style, title, parent, x, y, width, height, menu);
    else
        CheckTopLevel(title, style, x, y, width, height);
    windows.push_back(std::unique_ptr<TvWindow>(backend->newWindow()));
    HWND w = windows.back().get();
    w->isEdit = wc == NULL;
    w->proc = w->isEdit ? NULL : wc->lpfnWndProc;
    w->parent = parent;
    if (parent == NULL)
        topLevel = w;
    w->dc.hwnd = w;
    if (backend->made != NULL)
        backend->made(w, x, y, width, height);
    if (!w->isEdit && TvCallProc(w, WM_CREATE, 0, 0) == -1)
        TvUnsupported("CreateWindowExA", "a WM_CREATE answered with -1");
    return w;
}

/* The program shows its window once, with SW_SHOWDEFAULT, then paints
 * it at once; its fields are made visible. */
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow)
{
    if (!TvLive(hwnd))
        TvUnsupported("ShowWindow", "a window that is gone");
    if (hwnd->parent != NULL)
        TvUnsupported("ShowWindow", "showing or hiding a field");
    if (cmdShow != SW_SHOWDEFAULT)
        TvUnsupported("ShowWindow", "a show command other than SW_SHOWDEFAULT");
    if (hwnd->shown)
        TvUnsupported("ShowWindow", "a window shown already");
    hwnd->shown = true;
    backend->show(hwnd);
    return FALSE;
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!TvLive(hwnd))
        TvUnsupported("UpdateWindow", "a window that is gone");
    /* No field is ever shown (ShowWindow). */
    if (!hwnd->shown)
        TvUnsupported("UpdateWindow", "a window not shown");
    if (hwnd->updated)
        TvUnsupported("UpdateWindow", "a second call");
    hwnd->updated = true;
    backend->update(hwnd);
    return TRUE;
}

HICON WINAPI LoadIconA(HINSTANCE inst, LPCSTR name)
{
    if ((uintptr_t)name >> 16 != 0)
        TvUnsupported("LoadIconA", "an icon named by a string");
    int id = (int)(uintptr_t)name;
    if (inst == NULL) {
        if (id != TV_STOCK_ICON)
            TvUnsupported("LoadIconA", "a stock icon other than IDI_APPLICATION");
        return &stockIcon;
    }
    if (inst != &instance || id != TV_PROGRAM_ICON)
        TvUnsupported("LoadIconA", "an icon other than the program's icon 101");
    return &programIcon;
}

/* Only the arrow. */
HCURSOR WINAPI LoadCursorA(HINSTANCE inst, LPCSTR name)
{
    if (inst != NULL || name != IDC_ARROW)
        TvUnsupported("LoadCursorA", "a cursor other than IDC_ARROW");
    return &arrowCursor;
}

// --- message loop ----------------------------------------------------------

/* The message a loop gives out, to be translated and dispatched once. */
static void GiveOut(const MSG *msg)
{
    givenOut = *msg;
    givenTranslated = givenDispatched = false;
}

/* The program's one loop, in WinMain: it dispatches every message it
 * takes before it takes the next, and runs inside no procedure and no
 * message box.  A message filter, a call with the last message not yet
 * dispatched, a call from a procedure or a box's loop, or one after the
 * loop took its WM_QUIT stops the process. */
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (msg == NULL)
        TvUnsupported("GetMessageA", "no MSG to fill");
    if (hwnd != NULL || first != 0 || last != 0)
        TvUnsupported("GetMessageA", "a window or message filter");
    if (quitTaken)
        TvUnsupported("GetMessageA", "a call after its WM_QUIT was taken");
    if (loopOwesDispatch)
        TvUnsupported("GetMessageA", "a call before the message it gave out was dispatched");
    if (boxLoops > 0)
        TvUnsupported("GetMessageA", "a call inside a message box's loop");
    if (!delivering.empty())
        TvUnsupported("GetMessageA", "a call inside a window procedure");
    /* Once the window is gone nothing but its WM_QUIT can come. */
    if (topLevel != NULL && !quitPosted && !TvLive(topLevel))
        TvUnsupported("GetMessageA", "a wait once the window is gone, with no WM_QUIT posted");
    backend->next(msg);
    GiveOut(msg);
    quitTaken = msg->message == WM_QUIT;
    loopOwesDispatch = !quitTaken;
    return !quitTaken;
}

MSG TvMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG m;
    memset(&m, 0, sizeof m);
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = time;
    return m;
}

/* The program posts its WM_QUIT once, from WM_DESTROY, with exit code 0
 * (a box's loop posts again the one it took). */
void WINAPI PostQuitMessage(int exitCode)
{
    if (exitCode != 0)
        TvUnsupported("PostQuitMessage", "an exit code other than 0");
    if (quitPosted)
        TvUnsupported("PostQuitMessage", "a second call while its WM_QUIT waits");
    quitPosted = true;
    quitCode = exitCode;
}

bool TvQuitPosted(void)
{
    return quitPosted;
}

bool TvTakeQuit(MSG *m)
{
    if (!quitPosted)
        return false;
    quitPosted = false;
    m->message = WM_QUIT;
    m->wParam = (WPARAM)quitCode;
    return true;
}

/* A key's messages. */
static bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

/* The message is the last one a loop gave out (GetMessageA's, a box's, a
 * test's pump): a real key's, or a character TranslateMessage made of
 * one, which the loop gives out after it. */
static bool GivenOut(const MSG *msg)
{
    return msg->hwnd == givenOut.hwnd && msg->message == givenOut.message &&
           msg->wParam == givenOut.wParam && msg->lParam == givenOut.lParam &&
           msg->time == givenOut.time;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    if (msg == NULL)
        TvUnsupported("DispatchMessageA", "no message");
    if (msg->hwnd == NULL)
        TvUnsupported("DispatchMessageA", "a message of no window");
    if (!TvLive(msg->hwnd))
        TvUnsupported("DispatchMessageA", "a message of a window that is gone");
    /* The program dispatches what its loop took: a message it made
     * itself, a key no user pressed or a field's paint (a field paints
     * itself), is no user's. */
    if (!GivenOut(msg))
        TvUnsupported("DispatchMessageA", "a message its loop did not take");
    if (givenDispatched)
        TvUnsupported("DispatchMessageA", "a second call of the message its loop took");
    /* The program's loop translates each message before it dispatches it. */
    if (!givenTranslated)
        TvUnsupported("DispatchMessageA", "a message its loop took and did not translate");
    givenDispatched = true;
    if (layerDelivering == 0)
        loopOwesDispatch = false;
    LRESULT result = TvCallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    /* The program passes its close box's WM_CLOSE on, and the window goes. */
    if (msg->message == WM_CLOSE && TvLive(msg->hwnd))
        TvUnsupported("DispatchMessageA", "a WM_CLOSE its window's procedure kept");
    return result;
}

/* The message is one hwnd's procedure is being given, by a loop or by
 * the layer (WM_CREATE, WM_PAINT, WM_DESTROY, a sent one). */
static bool BeingDelivered(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const MSG &m : delivering)
        if (m.hwnd == hwnd && m.message == message && m.wParam == wParam &&
            m.lParam == lParam)
            return true;
    return false;
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    RefuseNeverWindow("DefWindowProcA", hwnd);
    /* The program passes on its own window's messages alone. */
    if (hwnd->isEdit)
        TvUnsupported("DefWindowProcA", "a message of an edit control");
    /* The program passes on the message its procedure was given; one it
     * built itself (a key no user pressed, a WM_CLOSE no close box made)
     * is no one's. */
    if (!BeingDelivered(hwnd, message, wParam, lParam))
        TvUnsupported("DefWindowProcA", "a message its window's procedure was not given");
    /* The program answers WM_PAINT itself, with BeginPaint and EndPaint. */
    if (message == WM_PAINT)
        TvUnsupported("DefWindowProcA", "WM_PAINT, which the window's procedure paints itself");
    /* And its WM_DESTROY, killing its timer and posting its WM_QUIT. */
    if (message == WM_DESTROY)
        TvUnsupported("DefWindowProcA", "WM_DESTROY, which the window's procedure answers itself");
    if (!TvLive(hwnd))
        return 0;
    if (message != WM_CLOSE) {
        if (backend->systemKey != NULL)
            backend->systemKey(hwnd, message, wParam);
        return 0;
    }
    /* The window and its fields go, WM_DESTROY to the window (a field's
     * procedure is the layer's, which keeps nothing to let go). */
    backend->destroy(hwnd);
    TvCallProc(hwnd, WM_DESTROY, 0, 0);
    for (const auto &w : windows)
        if (w->parent == hwnd)
            w->destroyed = true;
    hwnd->destroyed = true;
    /* The program kills its timer in its WM_DESTROY. */
    if (timer != NULL && timer->hwnd == hwnd)
        TvUnsupported("DefWindowProcA", "a window destroyed with its timers still set");
    return 0;
}

void TvRefuseEditMessage(const char *call, UINT message)
{
    char what[64];
    snprintf(what, sizeof what, "message 0x%04X to an edit control", message);
    TvUnsupported(call, what);
}

/* The messages the program may send an edit control. */
static bool SentToEdit(UINT message)
{
    switch (message) {
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_LIMITTEXT:
    case EM_GETSEL:
    case EM_SETSEL:
        return true;
    }
    return false;
}

/* One message a byte, before everything queued. */
static void PostChars(const MSG &key, UINT message, const std::string &bytes)
{
    MSG c = key;
    c.message = message;
    for (size_t i = bytes.size(); i-- > 0;) {
        c.wParam = (WPARAM)(unsigned char)bytes[i];
        TvPostFirst(c);
    }
}

BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (msg == NULL)
        TvUnsupported("TranslateMessage", "no message");
    /* The program translates what its loop took; a message it made
     * itself, a key message no key sent among them, is no user's. */
    if (!GivenOut(msg))
        TvUnsupported("TranslateMessage", "a message its loop did not take");
    if (givenTranslated)
        TvUnsupported("TranslateMessage", "a second call of the message its loop took");
    givenTranslated = true;
    if (!IsKeyMessage(msg->message))
        return FALSE;
    std::string chars = backend->keyChars(msg);
    /* One of two bytes reaches a window as two WM_CHAR, lead byte first,
     * as in an ANSI window; an edit control takes it as one character. */
    UINT message = msg->message == WM_SYSKEYDOWN ? (UINT)WM_SYSCHAR : (UINT)WM_CHAR;
    if (chars.size() == 2 && TvLive(msg->hwnd) && msg->hwnd->isEdit)
        TvPostFirst(TvMessage(msg->hwnd, message,
                              (WPARAM)((unsigned char)chars[0] << 8 | (unsigned char)chars[1]),
                              msg->lParam, msg->time));
    else
        PostChars(*msg, message, chars);
    return TRUE;
}

/* The forms of the program's edit messages: EM_LIMITTEXT 32, 11, 20 or 8
 * once, with lParam 0, on the live field of a window not yet shown (the
 * program limits its fields in WM_CREATE); EM_GETMODIFY 0, 0
 * and EM_SETMODIFY 0, 0, on a field live or gone (the window closed under
 * the error notice); EM_GETSEL into two DWORDs and EM_SETSEL of two places
 * within the text, the start first, on a live field (the program selects
 * only in a field it found modified, and a field that is gone reads as
 * unmodified).  The limit comes first, before any other call on a field. */
void TvCheckEditMessage(const char *call, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_LIMITTEXT:
        if (lParam != 0)
            TvUnsupported(call, "EM_LIMITTEXT with an lParam other than 0");
        if (!TvLive(hwnd))
            TvUnsupported(call, "EM_LIMITTEXT to a field that is gone");
        if (hwnd->limited)
            TvUnsupported(call, "EM_LIMITTEXT a second time");
        if (hwnd->parent->shown) /* so before the user could edit it */
            TvUnsupported(call, "EM_LIMITTEXT in a window already shown");
        {
            /* Binary 32, octal 11, decimal 20, hexadecimal 8, by row. */
            static const WPARAM rowLimit[4] = {32, 11, 20, 8};
            int row = 0;
            for (const auto &w : windows)
                if (w.get() == hwnd)
                    break;
                else
                    row += w->parent == hwnd->parent && w->isEdit;
            if (wParam != rowLimit[row])
                TvUnsupported(call, "EM_LIMITTEXT other than its row's (32, 11, 20, 8)");
        }
        break;
    case EM_GETMODIFY:
        if (wParam != 0 || lParam != 0)
            TvUnsupported(call, "EM_GETMODIFY with a wParam or lParam other than 0");
        break;
    case EM_SETMODIFY:
        if (wParam != 0 || lParam != 0)
            TvUnsupported(call, "EM_SETMODIFY other than 0, 0");
        break;
    case EM_GETSEL:
        if (wParam == 0 || lParam == 0 ||
            (wParam > (WPARAM)lParam ? wParam - (WPARAM)lParam : (WPARAM)lParam - wParam) <
                sizeof(DWORD))
            TvUnsupported(call, "EM_GETSEL without two DWORDs to fill");
        if (!TvLive(hwnd))
            TvUnsupported(call, "EM_GETSEL on a field that is gone");
        break;
    case EM_SETSEL:
        if (!TvLive(hwnd))
            TvUnsupported(call, "EM_SETSEL on a field that is gone");
        if ((DWORD)wParam > (DWORD)lParam || (DWORD)lParam > backend->editText(hwnd).size())
            TvUnsupported(call, "EM_SETSEL other than two places within the text, the start first");
        break;
    }
    if (message != EM_LIMITTEXT && !hwnd->limited)
        TvUnsupported(call, "a message to a field never given EM_LIMITTEXT");
}

/* To a live field's procedure: the program sends its fields the edit
 * messages of win32.h and nothing else, and its own window nothing. */
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    RefuseNeverWindow("SendMessageA", hwnd);
    if (!hwnd->isEdit)
        TvUnsupported("SendMessageA", "a message to a top-level window");
    if (!SentToEdit(message))
        TvRefuseEditMessage("SendMessageA", message);
    TvCheckEditMessage("SendMessageA", hwnd, message, wParam, lParam);
    if (!TvLive(hwnd))
        return 0;
    return TvCallProc(hwnd, message, wParam, lParam);
}

void TvPost(const MSG &m) { queue.push_back(Queued{m, nullptr}); }
void TvPostFirst(const MSG &m) { queue.push_front(Queued{m, nullptr}); }

void TvHold(std::function<bool(MSG *)> take) { queue.push_back(Queued{MSG(), std::move(take)}); }
bool TvQueued(void) { return !queue.empty(); }

bool TvInputQueued(void)
{
    for (const Queued &q : queue)
        if (q.take)
            return true;
    return false;
}

bool TvInputFirst(void)
{
    return !queue.empty() && (queue.front().take || queue.front().msg.message == WM_CLOSE);
}

bool TvPopQueued(MSG *m)
{
    Queued q = std::move(queue.front());
    queue.pop_front();
    if (q.take)
        return q.take(m);
    *m = q.msg;
    return true;
}

bool TvNextMessage(MSG *m, const std::function<bool()> &closed,
                   const std::function<TvTaken(MSG *)> &take,
                   const std::function<void()> &wait)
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
static void Deliver(const MSG *m)
{
    GiveOut(m);
    ++layerDelivering;
    TranslateMessage(m);
    DispatchMessageA(m);
    --layerDelivering;
}

int TvPumpRound(const std::function<void()> &settle)
{
    int n = 0;
    MSG m;
    while (TvQueued()) {
        if (!TvPopQueued(&m)) {
            settle();
            continue;
        }
        Deliver(&m);
        ++n;
    }
    return n;
}

void TvRunBoxLoop(const std::function<bool(MSG *)> &next)
{
    struct Running {
        Running() { ++boxLoops; }
        ~Running() { --boxLoops; }
    } running;
    MSG m;
    while (next(&m)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage((int)m.wParam);
            return;
        }
        Deliver(&m);
    }
}

// --- timer -----------------------------------------------------------------

TvTimer *TvTheTimer(void) { return timer.get(); }

TvTimer *TvFindTimer(HWND hwnd, UINT_PTR id)
{
    return timer != NULL && timer->hwnd == hwnd && id == TV_PROGRAM_TIMER ? timer.get() : NULL;
}

/* A new timer of a live window, of id 1001, period 1 and no procedure,
 * as the program sets its one; any other stops the process.  Period 1
 * runs at the floor, USER_TIMER_MINIMUM.  Success is the id. */
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (!TvLive(hwnd))
        TvUnsupported("SetTimer", "a timer of no window or of one that is gone");
    if (proc != NULL)
        TvUnsupported("SetTimer", "a timer procedure");
    if (id != TV_PROGRAM_TIMER)
        TvUnsupported("SetTimer", "a timer id other than 1001");
    if (elapse != 1)
        TvUnsupported("SetTimer", "a period other than 1");
    if (hwnd->isEdit)
        TvUnsupported("SetTimer", "a timer of an edit control");
    if (timer != NULL)
        TvUnsupported("SetTimer", "a timer that runs already");
    timer.reset(backend->startTimer());
    timer->hwnd = hwnd;
    return id;
}

/* Ends a live window's timer; any other use stops the process, as the
 * program kills only its own timer, in WM_DESTROY. */
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    if (!TvLive(hwnd))
        TvUnsupported("KillTimer", "a timer of no window or of one that is gone");
    if (TvFindTimer(hwnd, id) == NULL)
        TvUnsupported("KillTimer", "a timer that is not set");
    timer.reset();
    return TRUE;
}

void TvTimerMessage(MSG *m, const TvTimer *t, DWORD time)
{
    *m = TvMessage(t->hwnd, WM_TIMER, TV_PROGRAM_TIMER, 0, time);
}


// --- painting --------------------------------------------------------------

/* TextOutA of a label: whole characters of code page 932, between
 * BeginPaint and EndPaint, at a label's place (x 0, y 14 + 40 i for its
 * four rows), 8 bytes on the first two rows and 10 on the others, each
 * row once a paint, as the program draws; no text, a count below 1, a
 * text cut inside a character or holding bytes the code page lacks,
 * another place or count, a row drawn again stop the process. */
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (dc == NULL || !dc->painting)
        TvUnsupported("TextOutA", "drawing outside BeginPaint and EndPaint");
    if (text == NULL || count <= 0)
        TvUnsupported("TextOutA", "drawing no text");
    std::u16string wide;
    if (!TvCp932ToUtf16(text, (size_t)count, &wide))
        TvUnsupported("TextOutA", "a text of other than whole characters of code page 932");
    if (x != 0 || y < 14 || y > 134 || (y - 14) % 40 != 0)
        TvUnsupported("TextOutA", "a place other than a label's");
    /* "２進数：" and "８進数：" are 8 bytes, the two others 10; each once
     * a paint. */
    const int row = (y - 14) / 40;
    if (count != (row < 2 ? 8 : 10))
        TvUnsupported("TextOutA", "a count other than its row's label's, 8 or 10 bytes");
    HWND w = static_cast<TvDc *>(dc)->hwnd;
    if (w->rowsDrawn & (1u << row))
        TvUnsupported("TextOutA", "a row's label drawn twice in one paint");
    w->rowsDrawn |= 1u << row;
    backend->textOut(dc, x, y, text, count);
    return TRUE;
}

/* BeginPaint of a live window in its WM_PAINT, once; what it fills in is
 * kept for EndPaint to hold the program's PAINTSTRUCT to. */
HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (ps == NULL)
        TvUnsupported("BeginPaint", "no PAINTSTRUCT");
    if (!TvLive(hwnd))
        TvUnsupported("BeginPaint", "a window that is gone");
    /* The program begins its paint once, in its WM_PAINT; an edit control
     * paints itself and is never in one (TvCallProc). */
    if (hwnd->paint == TvWindow::TV_NO_PAINT)
        TvUnsupported("BeginPaint", "a call outside the window's WM_PAINT");
    if (hwnd->paint == TvWindow::TV_PAINT_BEGUN)
        TvUnsupported("BeginPaint", "a second call in one WM_PAINT");
    hwnd->paint = TvWindow::TV_PAINT_BEGUN;
    hwnd->rowsDrawn = 0;
    memset(ps, 0, sizeof *ps);
    ps->hdc = &hwnd->dc;
    backend->beginPaint(hwnd, ps);
    hwnd->dc.painting = true;
    hwnd->began = *ps;
    return &hwnd->dc;
}

/* The PAINTSTRUCT is the one BeginPaint filled in, every member alike. */
static bool SamePaint(const PAINTSTRUCT &a, const PAINTSTRUCT &b)
{
    return a.hdc == b.hdc && a.fErase == b.fErase && a.rcPaint.left == b.rcPaint.left &&
           a.rcPaint.top == b.rcPaint.top && a.rcPaint.right == b.rcPaint.right &&
           a.rcPaint.bottom == b.rcPaint.bottom && a.fRestore == b.fRestore &&
           a.fIncUpdate == b.fIncUpdate &&
           memcmp(a.rgbReserved, b.rgbReserved, sizeof a.rgbReserved) == 0;
}

/* The end of the program's paint of its live window. */
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    if (!TvLive(hwnd))
        TvUnsupported("EndPaint", "a window that is gone");
    if (ps == NULL)
        TvUnsupported("EndPaint", "no PAINTSTRUCT");
    if (!hwnd->dc.painting)
        TvUnsupported("EndPaint", "a paint that has ended or never began");
    if (!SamePaint(*ps, hwnd->began))
        TvUnsupported("EndPaint", "a PAINTSTRUCT other than its BeginPaint filled in");
    hwnd->dc.painting = false;
    return TRUE;
}

/* The white brush, the one stock object the program uses. */
HGDIOBJ WINAPI GetStockObject(int object)
{
    if (object != WHITE_BRUSH)
        TvUnsupported("GetStockObject", "a stock object other than WHITE_BRUSH");
    return &whiteBrush;
}

/* The labels' path where the ANSI code page is not 932 (the label font
 * and the labels in UTF-16).  GetACP is 932 on both backends, so the
 * program never calls these here; on Windows they are the system's
 * (platform/contract.md, "Relied on from Windows alone"). */
static const char OTHER_CODE_PAGE[] = "a call of the labels' path for a code page other than 932";

BOOL WINAPI GetTextMetricsA(HDC, LPTEXTMETRICA)
{
    TvUnsupported("GetTextMetricsA", OTHER_CODE_PAGE);
}

HFONT WINAPI CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                         DWORD, DWORD, LPCSTR)
{
    TvUnsupported("CreateFontA", OTHER_CODE_PAGE);
}

HGDIOBJ WINAPI SelectObject(HDC, HGDIOBJ)
{
    TvUnsupported("SelectObject", OTHER_CODE_PAGE);
}

BOOL WINAPI DeleteObject(HGDIOBJ)
{
    TvUnsupported("DeleteObject", OTHER_CODE_PAGE);
}

BOOL WINAPI TextOutW(HDC, int, int, LPCWSTR, int)
{
    TvUnsupported("TextOutW", OTHER_CODE_PAGE);
}

// --- edit control ----------------------------------------------------------

/* The program reads a field into its 256-byte buffer with a size of 255,
 * live or gone, and only once it limited it; the buffer is emptied first.
 * A field's text stays far below 255 bytes (its limit, 32 at most, holds
 * for what the user types and the program writes), so the whole of it is
 * copied, with its zero. */
int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer == NULL || size != TV_FIELD_READ)
        TvUnsupported("GetWindowTextA", "a buffer other than the program's, of size 255");
    RefuseNeverWindow("GetWindowTextA", hwnd);
    buffer[0] = '\0';
    /* Only a field takes EM_LIMITTEXT (SendMessageA). */
    if (!hwnd->limited)
        TvUnsupported("GetWindowTextA", "a window other than a field given EM_LIMITTEXT");
    if (!TvLive(hwnd))
        return 0;
    std::string text = backend->editText(hwnd);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return (int)text.size();
}

/* The program writes digits, "" or a text it read less a byte, into a
 * field it limited in WM_CREATE: never more than the limit, and never a
 * line break, which no field holds (a paste keeps what comes before the
 * first one, and typing inserts none). */
bool TvBeginFieldWrite(HWND hwnd, LPCSTR text)
{
    RefuseNeverWindow("SetWindowTextA", hwnd);
    if (text == NULL)
        TvUnsupported("SetWindowTextA", "no text for an edit control");
    if (strpbrk(text, "\r\n") != NULL)
        TvUnsupported("SetWindowTextA", "a text holding a line break");
    /* Checked on a field that is gone too: the program wrote it so.  Only
     * a field takes EM_LIMITTEXT (SendMessageA). */
    if (!hwnd->limited)
        TvUnsupported("SetWindowTextA", "a window other than a field given EM_LIMITTEXT");
    if (strlen(text) > hwnd->limit)
        TvUnsupported("SetWindowTextA", "more bytes than the field's limit");
    /* The one failure the program reads (GetLastError). */
    if (!TvLive(hwnd)) {
        TvSetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    TvFailedWrites &fail = hwnd->failWrites;
    if (fail.count <= 0)
        return true;
    fail.count--;
    TvSetLastError(fail.code);
    return false;
}

// --- message boxes and beep ------------------------------------------------

size_t TvOpenBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (type != MB_OK)
        TvUnsupported("MessageBoxA", "a box type other than MB_OK");
    if (text == NULL || caption == NULL)
        TvUnsupported("MessageBoxA", "a box without a text or a caption");
    if (owner != NULL && !TvLive(owner))
        TvUnsupported("MessageBoxA", "an owner that is gone");
    /* ShowWindow shows the top-level window alone, so no field is shown. */
    if (owner != NULL && !owner->shown)
        TvUnsupported("MessageBoxA", "an owner not shown");
    boxes.push_back(TvTestBox{owner, caption, text, true});
    return boxes.size() - 1;
}

void TvRecordBoxClosed(size_t index)
{
    boxes[index].open = false;
}

HWND TvActiveAfterBox(HWND owner, HWND before)
{
    HWND next = owner != NULL ? owner : TvTopLevel(before);
    return TvLive(next) ? next : NULL;
}

BOOL WINAPI MessageBeep(UINT type)
{
    if (type != MB_OK)
        TvUnsupported("MessageBeep", "a sound other than MB_OK");
    beeps++;
    if (backend->bell != NULL)
        backend->bell();
    return TRUE;
}

// --- tests: platform/common/test_platform.h --------------------------------

int TvTestBeeps(void) { return beeps; }
const std::vector<TvTestBox> &TvTestBoxes(void) { return boxes; }

void TvTestFailWrites(HWND hwnd, int count, DWORD code)
{
    if (!TvLive(hwnd))
        TvUnsupported("TvTestFailWrites", "an invalid window");
    hwnd->failWrites = TvFailedWrites{count, code};
    if (backend->acted != NULL)
        backend->acted();
}

HWND TvTestFindWindow(const char *className)
{
    /* The live top-level window is of the one class registered. */
    if (TvFindClass(className) == NULL)
        return NULL;
    for (const auto &w : windows)
        if (TvLive(w.get()) && w->parent == NULL)
            return w.get();
    return NULL;
}

bool TvTestTimerSet(HWND hwnd, UINT_PTR id)
{
    return TvFindTimer(hwnd, id) != NULL;
}

void TvForgetShared(bool forgetWindows)
{
    timer.reset();
    if (forgetWindows)
        windows.clear();
    TvForgetClasses();
    topLevel = NULL;
    quitPosted = false;
    quitCode = 0;
    givenOut = MSG();
    givenTranslated = givenDispatched = quitTaken = loopOwesDispatch = false;
    layerDelivering = boxLoops = 0;
    delivering.clear();
    queue.clear();
    boxes.clear();
    beeps = 0;
    TvSetLastError(0);
}
