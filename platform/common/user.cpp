/* user.cpp - the USER32 and GDI logic both non-Windows backends share
 * (user.h), and the calls whose work is all shared: PostQuitMessage,
 * SendMessageA, KillTimer, GetStockObject, CreateFontA, SelectObject,
 * DeleteObject, and the shared test calls.
 *
 * PostQuitMessage's WM_QUIT comes once, after the queued messages, with
 * the exit code of the last call.  The rules these keep are
 * platform/contract.md's. */
#include "user.h"

#include "codepage.h"
#include "keycodes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// --- data ------------------------------------------------------------------

enum {
    SYSTEM_FONT_HEIGHT = 16,  /* the System font's cell at 96 dpi */
    FW_BOLD_TV = 700,
    ANSI_CHARSET_TV = 0
};

static const TvBackend *backend;
static TvInstance instance;
static std::vector<std::unique_ptr<TvWindow>> windows;
static std::vector<std::unique_ptr<TvTimer>> timers;
static TvBrush whiteBrush = {WHITE_BRUSH};
static TvIcon stockIcon = {TV_STOCK_ICON}, programIcon = {TV_PROGRAM_ICON};
static TvCursor arrowCursor = {TV_STOCK_ICON}; /* IDC_ARROW's number is IDI_APPLICATION's */
/* The DC's stock font as Win32 describes the System font; the headless
 * backend draws in it, the Qt layer only tells it apart. */
static TvFont systemFont = {SYSTEM_FONT_HEIGHT, FW_BOLD_TV, ANSI_CHARSET_TV, "System"};
static TvFontTable fonts(&systemFont);
static int fontsCreated;
static bool quitPosted;
static int quitCode;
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
    return hwnd->proc(hwnd, message, wParam, lParam);
}

HINSTANCE TvProgramInstance(void) { return &instance; }

/* CreateWindowExA's size of a top-level window, as Win32 makes it (seen
 * under Wine): a negative width or height counts as 0, and the window is
 * at least 112 x 27, the least its caption takes.  CW_USEDEFAULT, a size
 * of the system's choosing, stops the process. */
static void TopLevelSize(int *width, int *height)
{
    enum { MIN_WIDTH = 112, MIN_HEIGHT = 27 };
    if (*width == CW_USEDEFAULT || *height == CW_USEDEFAULT)
        TvUnsupported("CreateWindowExA", "a size of CW_USEDEFAULT");
    *width = *width < MIN_WIDTH ? MIN_WIDTH : *width;
    *height = *height < MIN_HEIGHT ? MIN_HEIGHT : *height;
}

bool TvFailedWrites::Take()
{
    if (count <= 0)
        return false;
    count--;
    TvSetLastError(code);
    return true;
}

/* CreateWindowExA's checks, in Win32's order: the class, then the parent,
 * then the style.  False with the last error set when the call fails; a
 * use the backends do not support stops the process.  *wc is the class,
 * NULL for an edit control. */
static bool CheckCreation(LPCSTR className, DWORD exStyle, DWORD style, HWND parent,
                          HMENU menu, const WNDCLASSEXA **wc)
{
    if (className == NULL) { /* no class is no class registered */
        TvSetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    if ((uintptr_t)className >> 16 == 0)
        TvUnsupported("CreateWindowExA", "a class named by an atom");
    bool isEdit = TvIsEditClass(className);
    *wc = isEdit ? NULL : TvFindClass(className);
    if (!isEdit && *wc == NULL) {
        TvSetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    if (!isEdit && (*wc)->lpfnWndProc == NULL) { /* registered, yet no window */
        TvSetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (parent != NULL && !TvCheckWindow(parent))
        return false;
    if ((style & WS_CHILD) && parent == NULL) {
        TvSetLastError(ERROR_TLW_WITH_WSCHILD);
        return false;
    }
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
    w->title = TvFieldBytes(title != NULL && !w->isEdit ? title : "");
    w->brush = w->isEdit ? NULL : wc->hbrBackground;
    w->dc.hwnd = w;
    if (w->parent == NULL)
        TopLevelSize(&width, &height);
    backend->made(w, wc, TvCreation{exStyle, title, x, y, width, height, menu, inst});
    if (!w->isEdit && TvCallProc(w, WM_CREATE, 0, 0) == -1) {
        backend->destroy(w);
        return NULL;
    }
    /* A top-level window created visible is shown as ShowWindow shows it. */
    if (w->parent == NULL && (style & WS_VISIBLE))
        ShowWindow(w, SW_SHOWNORMAL);
    return w;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow)
{
    if (!TvCheckWindow(hwnd))
        return FALSE;
    if (cmdShow != SW_HIDE && cmdShow != SW_SHOWNORMAL && cmdShow != SW_SHOW &&
        cmdShow != SW_SHOWDEFAULT)
        TvUnsupported("ShowWindow", "a show command other than hide or show");
    return backend->show(hwnd, cmdShow);
}

BOOL WINAPI UpdateWindow(HWND hwnd)
{
    if (!TvCheckWindow(hwnd))
        return FALSE;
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
        return -1;
    if (hwnd != NULL || first != 0 || last != 0)
        TvUnsupported("GetMessageA", "a window or message filter");
    backend->next(msg);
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

void WINAPI PostQuitMessage(int exitCode)
{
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

LRESULT TvDispatch(const MSG *msg, DWORD time)
{
    if (msg == NULL)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, time);
        return 0;
    }
    if (msg->hwnd == NULL || !TvCheckWindow(msg->hwnd))
        return 0;
    if (msg->hwnd->isEdit)
        TvCheckDispatchedEditMessage(msg->message);
    return TvCallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool TvDefault(HWND hwnd, UINT message)
{
    if (hwnd == NULL || !TvCheckWindow(hwnd))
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

void TvCheckDispatchedEditMessage(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN: /* keys held with Alt */
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_PAINT:
        return;
    }
    if (!SentToEdit(message))
        TvRefuseEditMessage(message, "DispatchMessageA");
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

/* A timer needs a live window: for one that is not, SetTimer and
 * KillTimer fail with ERROR_INVALID_HANDLE, as on Win32 (not
 * ERROR_INVALID_WINDOW_HANDLE, the other window calls' error).  The
 * window's timer of that id, or a new one, takes the period and the
 * procedure asked for, the period kept between the floor and the ceiling.  Success is the id, 1 for id 0, as on Win32. */
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd == NULL)
        TvUnsupported("SetTimer", "a timer without a window");
    if (!TvLive(hwnd)) {
        TvSetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    TvTimer *t = TvFindTimer(hwnd, id);
    bool made = t == NULL;
    if (made) {
        timers.push_back(std::unique_ptr<TvTimer>(backend->newTimer()));
        t = timers.back().get();
        t->hwnd = hwnd;
        t->id = id;
    }
    t->requested = elapse;
    t->period = TvTimerPeriod(elapse);
    t->proc = proc;
    backend->timerSet(t, made);
    return id != 0 ? id : 1;
}

/* FALSE with ERROR_INVALID_HANDLE for a window that is not live,
 * ERROR_INVALID_PARAMETER for no such timer of a live one and for no
 * window (the backends make no timer without one). */
BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id)
{
    if (hwnd != NULL && !TvLive(hwnd)) {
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

void TvTimerMessage(MSG *m, const TvTimer *t, DWORD time)
{
    *m = TvMessage(t->hwnd, WM_TIMER, t->id, (LPARAM)t->proc, time);
}

void TvForgetTimersOf(HWND hwnd)
{
    for (size_t i = timers.size(); i-- > 0;)
        if (timers[i]->hwnd == hwnd)
            timers.erase(timers.begin() + (long)i);
}

// --- painting --------------------------------------------------------------

TvFont *TvSystemFont(void) { return &systemFont; }

/* A DC call outside BeginPaint and EndPaint stops the process. */
static void NeedPaintingDc(const char *call, const TvDc *dc, const char *what)
{
    if (dc == NULL || !dc->painting)
        TvUnsupported(call, what);
}

/* TextOutA and TextOutW: FALSE for a negative count, or for no text with
 * a count above 0; no text with a count of 0 draws nothing and succeeds,
 * as on Win32.  Drawing outside BeginPaint and EndPaint stops the
 * process. */
static BOOL TextOutOf(const char *call, HDC dc, int x, int y, LPCSTR bytes, LPCWSTR wide,
                      int count)
{
    NeedPaintingDc(call, dc, "drawing outside BeginPaint and EndPaint");
    if (count < 0 || (bytes == NULL && wide == NULL && count > 0))
        return FALSE;
    if (bytes == NULL && wide == NULL)
        return TRUE;
    backend->textOut(dc, x, y, bytes, wide, count);
    return TRUE;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count)
{
    return TextOutOf("TextOutA", dc, x, y, text, NULL, count);
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    return TextOutOf("TextOutW", dc, x, y, NULL, text, count);
}

bool TvCheckBeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (!TvCheckWindow(hwnd) || ps == NULL)
        return false;
    if (hwnd->isEdit)
        TvUnsupported("BeginPaint", "painting an edit control");
    memset(ps, 0, sizeof *ps);
    return true;
}

/* A window destroyed in its paint has no painting left to end, and
 * EndPaint is TRUE there, as on Win32. */
BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    if (!TvLive(hwnd))
        return TRUE;
    if (ps == NULL || ps->hdc != &hwnd->dc)
        return FALSE;
    backend->endPaint(hwnd);
    hwnd->dc.painting = false;
    hwnd->dc.font = NULL;
    return TRUE;
}

bool TvCheckTextMetrics(const TvDc *dc, LPTEXTMETRICA metrics)
{
    NeedPaintingDc("GetTextMetricsA", dc, "a DC outside BeginPaint and EndPaint");
    return metrics != NULL;
}

BOOL TvPutTextMetrics(LPTEXTMETRICA metrics, const TvCell &cell)
{
    memset(metrics, 0, sizeof *metrics);
    metrics->tmHeight = cell.height;
    metrics->tmAscent = cell.ascent;
    metrics->tmDescent = cell.descent;
    metrics->tmExternalLeading = cell.leading;
    metrics->tmAveCharWidth = cell.averageWidth;
    metrics->tmMaxCharWidth = cell.maxWidth;
    metrics->tmWeight = cell.weight;
    metrics->tmCharSet = cell.charset;
    return TRUE;
}

/* The white brush, the one stock object the program uses. */
HGDIOBJ WINAPI GetStockObject(int object)
{
    if (object != WHITE_BRUSH)
        TvUnsupported("GetStockObject", "a stock object other than WHITE_BRUSH");
    return &whiteBrush;
}

/* TextOut draws every text in the DC font, so only a font that is the DC
 * font is made: SHIFTJIS_CHARSET, no face name, a height of 0 or the DC
 * font's cell, FW_NORMAL or no weight (which asks for FW_NORMAL), and the
 * default width, angles, style, precisions, quality and pitch. */
HFONT WINAPI CreateFontA(int height, int width, int escapement,
                         int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    bool dcFont = charSet == SHIFTJIS_CHARSET && (face == NULL || face[0] == '\0') &&
                  (height == 0 || height == backend->cellHeight()) &&
                  (weight == 0 || weight == FW_NORMAL) && width == 0 && escapement == 0 &&
                  orientation == 0 && !italic && !underline && !strikeOut &&
                  outPrecision == OUT_DEFAULT_PRECIS && clipPrecision == CLIP_DEFAULT_PRECIS &&
                  quality == DEFAULT_QUALITY && pitchAndFamily == (DEFAULT_PITCH | FF_DONTCARE);
    if (!dcFont)
        TvUnsupported("CreateFontA", "a font other than the DC font at its own height");
    ++fontsCreated;
    return fonts.Make(TvFont{height, weight != 0 ? weight : FW_NORMAL, (BYTE)charSet,
                             face != NULL ? face : ""});
}

/* Of a font into a painting DC: the one before, or NULL for an object
 * that is not a live font (Win32 fails the same way); the brush cannot
 * be selected. */
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    NeedPaintingDc("SelectObject", dc, "a DC outside BeginPaint and EndPaint");
    if (object == &whiteBrush)
        TvUnsupported("SelectObject", "selecting a brush");
    TvFont *font = fonts.Find(object);
    if (font == NULL)
        return NULL;
    TvFont *old = dc->font;
    dc->font = font;
    return old;
}

/* The brush is stock (TRUE); a font selected into any window's painting
 * DC stays (FALSE). */
BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    if (object == &whiteBrush)
        return TRUE;
    bool selected = false;
    for (const auto &w : windows)
        selected = selected || (w->dc.painting && w->dc.font == object);
    return fonts.Delete(object, selected);
}

int TvFontsCreated(void) { return fontsCreated; }
size_t TvFontsLive(void) { return fonts.Count(); }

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
    /* A window's title leaves out whole a double-byte character the
     * buffer has no room for, as Win32 copies a title; a field's text is
     * cut at the buffer's end. */
    std::string text = hwnd->isEdit ? backend->editText(hwnd) : hwnd->title;
    size_t most = (size_t)size - 1, n = 0;
    if (hwnd->isEdit) {
        n = text.size() < most ? text.size() : most;
    } else {
        while (n < text.size()) {
            size_t next = n + (TvIsLeadByte(text[n]) && n + 1 < text.size() ? 2 : 1);
            if (next > most)
                break;
            n = next;
        }
    }
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return (int)n;
}

std::string TvFieldBytes(const std::string &bytes)
{
    if (GetACP() != TV_ANSI_CODE_PAGE)
        return bytes;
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

void TvCheckBoxType(UINT type)
{
    if (type != MB_OK)
        TvUnsupported("MessageBoxA", "a box type other than MB_OK");
}

size_t TvRecordBox(HWND owner, LPCSTR text, LPCSTR caption)
{
    boxes.push_back(TvTestBox{owner, caption != NULL ? caption : "Error",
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
    fonts.Forget();
    fontsCreated = 0;
    TvForgetClasses();
    quitPosted = false;
    quitCode = 0;
    boxes.clear();
    beeps = 0;
    TvSetLastError(0);
    TvSetReportedCodePage(TV_ANSI_CODE_PAGE);
}
