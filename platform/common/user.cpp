/* user.cpp - the USER32 and GDI logic both non-Windows backends share
 * (user.h), and the calls whose work is all shared: PostQuitMessage,
 * SendMessageA, KillTimer, GetStockObject, and the shared test calls,
 * and the refusals of the labels' other code page path (GetTextMetricsA,
 * CreateFontA, SelectObject, DeleteObject, TextOutW): the program calls
 * them only where GetACP is not 932, which on Linux it always is.
 *
 * PostQuitMessage's WM_QUIT comes once, after the queued messages, with
 * its exit code; a second call while it waits stops the process.  The
 * rules these keep are platform/contract.md's. */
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
static std::vector<std::unique_ptr<TvTimer>> timers;
static TvBrush whiteBrush = {WHITE_BRUSH};
static TvIcon stockIcon = {TV_STOCK_ICON}, programIcon = {TV_PROGRAM_ICON};
static TvCursor arrowCursor = {TV_STOCK_ICON}; /* IDC_ARROW's number is IDI_APPLICATION's */
static bool quitPosted;
static int quitCode;
static MSG givenOut; /* the last message a loop gave out */
/* The key and character messages being dispatched, the innermost last:
 * those DefWindowProcA may be handed. */
static std::vector<MSG> dispatching;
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

bool TvLive(HWND hwnd) { return backend->live(hwnd); }

static bool CheckLive(bool live)
{
    if (!live)
        TvSetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return live;
}

bool TvCheckWindow(HWND hwnd) { return CheckLive(TvLive(hwnd)); }

HWND TvTopLevel(HWND hwnd)
{
    while (hwnd != NULL && hwnd->parent != NULL)
        hwnd = hwnd->parent;
    return hwnd;
}

LRESULT TvCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd->isEdit)
        return backend->editProc(hwnd, message, wParam, lParam);
    if (message != WM_PAINT)
        return hwnd->proc(hwnd, message, wParam, lParam);
    auto was = hwnd->paint;
    hwnd->paint = TvWindow::TV_IN_PAINT;
    LRESULT result = hwnd->proc(hwnd, message, wParam, lParam);
    hwnd->paint = was;
    return result;
}

HINSTANCE TvProgramInstance(void) { return &instance; }

/* CreateWindowExA's size of a top-level window: a window smaller than
 * 112 x 27, the least its caption takes on Win32, and CW_USEDEFAULT, a
 * size of the system's choosing, stop the process. */
static void TopLevelSize(int *width, int *height)
{
    enum { MIN_WIDTH = 112, MIN_HEIGHT = 27 };
    if (*width == CW_USEDEFAULT || *height == CW_USEDEFAULT)
        TvUnsupported("CreateWindowExA", "a size of CW_USEDEFAULT");
    if (*width < MIN_WIDTH || *height < MIN_HEIGHT)
        TvUnsupported("CreateWindowExA", "a top-level window smaller than its caption");
}

bool TvFailedWrites::Take()
{
    if (count <= 0)
        return false;
    count--;
    TvSetLastError(code);
    return true;
}

/* CreateWindowExA's checks: a registered class (or "EDIT") and a live
 * parent; a use the backends do not support stops the process.  *wc is
 * the class, NULL for an edit control. */
static bool CheckCreation(LPCSTR className, DWORD exStyle, DWORD style, HWND parent,
                          HMENU menu, const WNDCLASSEXA **wc)
{
    if (className == NULL)
        TvUnsupported("CreateWindowExA", "a window of no class");
    if ((uintptr_t)className >> 16 == 0)
        TvUnsupported("CreateWindowExA", "a class named by an atom");
    bool isEdit = TvIsEditClass(className);
    *wc = isEdit ? NULL : TvFindClass(className);
    if (!isEdit && *wc == NULL)
        TvUnsupported("CreateWindowExA", "a class never registered");
    if (parent != NULL && !TvLive(parent))
        TvUnsupported("CreateWindowExA", "a parent window that is gone");
    if ((style & WS_CHILD) && parent == NULL)
        TvUnsupported("CreateWindowExA", "a child window without a parent");
    if (const char *problem = TvCreationProblem(isEdit, exStyle, style, parent,
                                                parent != NULL && parent->isEdit, menu))
        TvUnsupported("CreateWindowExA", problem);
    return true;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title,
                            DWORD style, int x, int y, int width, int height,
                            HWND parent, HMENU menu, HINSTANCE inst,
                            LPVOID param)
{
    (void)param;
    const WNDCLASSEXA *wc;
    if (!CheckCreation(className, exStyle, style, parent, menu, &wc))
        return NULL;
    windows.push_back(std::unique_ptr<TvWindow>(backend->newWindow()));
    HWND w = windows.back().get();
    w->isEdit = wc == NULL;
    w->className = w->isEdit ? "EDIT" : wc->lpszClassName;
    w->proc = w->isEdit ? NULL : wc->lpfnWndProc;
    w->style = style;
    w->parent = (style & WS_CHILD) ? parent : NULL;
    w->title = title != NULL && !w->isEdit ? title : "";
    w->brush = w->isEdit ? NULL : wc->hbrBackground;
    w->dc.hwnd = w;
    if (w->parent == NULL)
        TopLevelSize(&width, &height);
    backend->made(w, wc, TvCreation{exStyle, title, x, y, width, height, menu, inst});
    if (!w->isEdit && TvCallProc(w, WM_CREATE, 0, 0) == -1)
        TvUnsupported("CreateWindowExA", "a WM_CREATE answered with -1");
    /* A top-level window created visible is shown as ShowWindow shows it. */
    if (w->parent == NULL && (style & WS_VISIBLE))
        ShowWindow(w, SW_SHOWDEFAULT);
    return w;
}

/* The program shows and paints its live window; a window that is gone
 * stops the process, as its error the program would not read. */
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow)
{
    if (!TvLive(hwnd))
        TvUnsupported("ShowWindow", "a window that is gone");
    if (cmdShow != SW_HIDE && cmdShow != SW_SHOWDEFAULT)
        TvUnsupported("ShowWindow", "a show command other than SW_SHOWDEFAULT and SW_HIDE");
    return backend->show(hwnd, cmdShow);
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!TvLive(hwnd))
        TvUnsupported("UpdateWindow", "a window that is gone");
    backend->update(hwnd);
    return TRUE;
}

HICON TvLoadIcon(HINSTANCE inst, LPCSTR name)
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

/* -1 for no MSG; a window or message filter stops the process. */
BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    if (msg == NULL)
        TvUnsupported("GetMessageA", "no MSG to fill");
    if (hwnd != NULL || first != 0 || last != 0)
        TvUnsupported("GetMessageA", "a window or message filter");
    backend->next(msg);
    givenOut = *msg;
    return msg->message != WM_QUIT;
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

/* The program posts its WM_QUIT once, from WM_DESTROY. */
void WINAPI PostQuitMessage(int exitCode)
{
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

/* A key's messages and the characters TranslateMessage makes of them. */
static bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

static bool IsCharacter(UINT message)
{
    return message == WM_CHAR || message == WM_SYSCHAR;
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

LRESULT TvDispatch(const MSG *msg, DWORD time)
{
    if (msg == NULL)
        TvUnsupported("DispatchMessageA", "no message");
    (void)time;
    if (msg->hwnd == NULL)
        TvUnsupported("DispatchMessageA", "a message of no window");
    if (!TvLive(msg->hwnd))
        TvUnsupported("DispatchMessageA", "a message of a window that is gone");
    /* The program dispatches what its loop took: a message it made
     * itself, a key no user pressed or a field's paint (a field paints
     * itself), is no user's. */
    if (!GivenOut(msg))
        TvUnsupported("DispatchMessageA", "a message its loop did not take");
    bool key = IsKeyMessage(msg->message) || IsCharacter(msg->message);
    if (!key)
        return TvCallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    dispatching.push_back(*msg);
    LRESULT result = TvCallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    dispatching.pop_back();
    return result;
}

/* The key or character message is one being dispatched to hwnd. */
static bool BeingDispatched(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const MSG &m : dispatching)
        if (m.hwnd == hwnd && m.message == message && m.wParam == wParam &&
            m.lParam == lParam)
            return true;
    return false;
}

bool TvDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == NULL)
        TvUnsupported("DefWindowProcA", "a message of no window");
    bool made = false;
    for (const auto &w : windows)
        made = made || w.get() == hwnd;
    if (!made)
        TvUnsupported("DefWindowProcA", "a handle that never was a window");
    /* The program passes on the keys its loop dispatches; a key message
     * it built itself is no user's. */
    if ((IsKeyMessage(message) || IsCharacter(message)) &&
        !BeingDispatched(hwnd, message, wParam, lParam))
        TvUnsupported("DefWindowProcA", "a key message that no key sent");
    if (!TvCheckWindow(hwnd))
        return false;
    if (message == WM_CLOSE)
        backend->destroy(hwnd);
    return true;
}

void TvRefuseEditMessage(UINT message, const char *call)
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
    case WM_CLOSE:
    case WM_DESTROY:
        return true;
    }
    return false;
}

bool TvCheckTranslated(const MSG *msg)
{
    if (msg == NULL)
        TvUnsupported("TranslateMessage", "no message");
    /* The program translates what its loop took; a message it made
     * itself, a key message no key sent among them, is no user's. */
    if (!GivenOut(msg))
        TvUnsupported("TranslateMessage", "a message its loop did not take");
    return IsKeyMessage(msg->message);
}

/* To a live window's procedure; an edit control takes only the edit
 * messages of win32.h, WM_CLOSE and WM_DESTROY. */
LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!TvCheckWindow(hwnd))
        return 0;
    if (hwnd->isEdit && !SentToEdit(message))
        TvRefuseEditMessage(message);
    return TvCallProc(hwnd, message, wParam, lParam);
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
    givenOut = *m;
    backend->translate(m);
    backend->dispatch(m);
}

int TvPumpRound(const std::function<bool()> &pending, const std::function<bool(MSG *)> &pop,
                const std::function<void()> &settle)
{
    int n = 0;
    MSG m;
    while (pending()) {
        if (!pop(&m)) {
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

const std::vector<std::unique_ptr<TvTimer>> &TvTimers(void) { return timers; }

TvTimer *TvFindTimer(HWND hwnd, UINT_PTR id)
{
    for (const auto &t : timers)
        if (t->hwnd == hwnd && t->id == id)
            return t.get();
    return NULL;
}

/* A new timer of a live window, of an id other than 0 and no procedure,
 * with a period of at most USER_TIMER_MAXIMUM, as the program sets its
 * one; any other stops the process.  It takes the period asked for,
 * raised to the floor.  Success is the id. */
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd == NULL)
        TvUnsupported("SetTimer", "a timer without a window");
    if (!TvLive(hwnd))
        TvUnsupported("SetTimer", "a timer of a window that is gone");
    if (id == 0)
        TvUnsupported("SetTimer", "a timer of id 0");
    if (proc != NULL)
        TvUnsupported("SetTimer", "a timer procedure");
    if (elapse > TV_TIMER_MAXIMUM)
        TvUnsupported("SetTimer", "a period above USER_TIMER_MAXIMUM");
    if (TvFindTimer(hwnd, id) != NULL)
        TvUnsupported("SetTimer", "a timer that runs already");
    timers.push_back(std::unique_ptr<TvTimer>(backend->newTimer()));
    TvTimer *t = timers.back().get();
    t->hwnd = hwnd;
    t->id = id;
    t->requested = elapse;
    t->period = TvTimerPeriod(elapse);
    backend->timerSet(t);
    return id;
}

/* Ends a live window's timer; any other use stops the process, as the
 * program kills only its own timer, in WM_DESTROY. */
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    if (hwnd == NULL || !TvLive(hwnd))
        TvUnsupported("KillTimer", "a timer of no window or of one that is gone");
    for (auto t = timers.begin(); t != timers.end(); ++t) {
        if ((*t)->hwnd == hwnd && (*t)->id == id) {
            timers.erase(t);
            return TRUE;
        }
    }
    TvUnsupported("KillTimer", "a timer that is not set");
}

void TvTimerMessage(MSG *m, const TvTimer *t, DWORD time)
{
    *m = TvMessage(t->hwnd, WM_TIMER, t->id, 0, time);
}

void TvForgetTimersOf(HWND hwnd)
{
    for (size_t i = timers.size(); i-- > 0;)
        if (timers[i]->hwnd == hwnd)
            timers.erase(timers.begin() + (long)i);
}

// --- painting --------------------------------------------------------------

/* A DC call outside BeginPaint and EndPaint stops the process. */
static void NeedPaintingDc(const char *call, const TvDc *dc, const char *what)
{
    if (dc == NULL || !dc->painting)
        TvUnsupported(call, what);
}

/* TextOutA of a label: whole characters of code page 932, between
 * BeginPaint and EndPaint, as the program draws; no text, a count below
 * 1, a text cut inside a character or holding bytes the code page lacks
 * stop the process. */
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    NeedPaintingDc("TextOutA", dc, "drawing outside BeginPaint and EndPaint");
    if (text == NULL || count <= 0)
        TvUnsupported("TextOutA", "drawing no text");
    std::u16string wide;
    if (!TvCp932ToUtf16(text, (size_t)count, &wide))
        TvUnsupported("TextOutA", "a text of other than whole characters of code page 932");
    backend->textOut(dc, x, y, text, count);
    return TRUE;
}

void TvCheckBeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (ps == NULL)
        TvUnsupported("BeginPaint", "no PAINTSTRUCT");
    if (!TvLive(hwnd))
        TvUnsupported("BeginPaint", "a window that is gone");
    if (hwnd->isEdit)
        TvUnsupported("BeginPaint", "painting an edit control");
    /* The program begins its paint once, in its WM_PAINT. */
    if (hwnd->paint == TvWindow::TV_NO_PAINT)
        TvUnsupported("BeginPaint", "a call outside the window's WM_PAINT");
    if (hwnd->paint == TvWindow::TV_PAINT_BEGUN)
        TvUnsupported("BeginPaint", "a second call in one WM_PAINT");
    hwnd->paint = TvWindow::TV_PAINT_BEGUN;
    memset(ps, 0, sizeof *ps);
}

/* The end of the program's paint of its live window. */
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    if (!TvLive(hwnd))
        TvUnsupported("EndPaint", "a window that is gone");
    if (ps == NULL || ps->hdc != &hwnd->dc)
        TvUnsupported("EndPaint", "a PAINTSTRUCT of another BeginPaint");
    if (!hwnd->dc.painting)
        TvUnsupported("EndPaint", "a paint that has ended or never began");
    if (backend->endPaint != NULL)
        backend->endPaint(hwnd);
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

/* The buffer is emptied first; as much of the text as it holds, with its
 * zero; the bytes copied. */
int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size)
{
    bool room = buffer != NULL && size > 0;
    if (room)
        buffer[0] = '\0';
    if (!TvCheckWindow(hwnd) || !room)
        return 0;
    if (!hwnd->isEdit)
        TvUnsupported("GetWindowTextA", "reading the title of a top-level window");
    /* A field's text is cut at the buffer's end. */
    std::string text = backend->editText(hwnd);
    size_t most = (size_t)size - 1;
    size_t n = text.size() < most ? text.size() : most;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return (int)n;
}

std::string TvFieldBytes(const std::string &bytes)
{
    return TvCp932RoundTrip(bytes.data(), bytes.size());
}

LRESULT TvSelectionReply(DWORD s, DWORD t, DWORD *start, DWORD *end)
{
    if (start != NULL)
        *start = s;
    if (end != NULL)
        *end = t;
    return (LRESULT)(s | (t << 16));
}

// --- message boxes and beep ------------------------------------------------

void TvCheckBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (type != MB_OK)
        TvUnsupported("MessageBoxA", "a box type other than MB_OK");
    if (text == NULL || caption == NULL)
        TvUnsupported("MessageBoxA", "a box without a text or a caption");
    if (owner != NULL && !TvLive(owner))
        TvUnsupported("MessageBoxA", "an owner that is gone");
    if (owner != NULL && owner->parent != NULL)
        TvUnsupported("MessageBoxA", "an owner that is not a top-level window");
}

size_t TvRecordBox(HWND owner, LPCSTR text, LPCSTR caption)
{
    boxes.push_back(TvTestBox{owner, caption,
                              text != NULL ? text : "", true});
    return boxes.size() - 1;
}

void TvRecordBoxClosed(size_t index)
{
    boxes[index].open = false;
}

void TvCountBeep(UINT type)
{
    if (type != MB_OK)
        TvUnsupported("MessageBeep", "a sound other than MB_OK");
    beeps++;
}

// --- tests: platform/common/test_platform.h --------------------------------

HINSTANCE TvTestInstance(void) { return &instance; }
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
    for (const auto &w : windows)
        if (TvLive(w.get()) && w->parent == NULL &&
            TvSameClassName(w->className.c_str(), className))
            return w.get();
    return NULL;
}

unsigned TvTestTimerPeriod(HWND hwnd, UINT_PTR id)
{
    TvTimer *t = TvFindTimer(hwnd, id);
    return t != NULL ? t->period : 0;
}

void TvForgetShared(bool forgetWindows)
{
    timers.clear();
    if (forgetWindows)
        windows.clear();
    TvForgetClasses();
    quitPosted = false;
    quitCode = 0;
    givenOut = MSG();
    dispatching.clear();
    boxes.clear();
    beeps = 0;
    TvSetLastError(0);
}
