/* user.h - the window, message and GDI logic both non-Windows backends
 * share, written once.
 *
 * Each backend keeps its own widgets or memory, its queue and its
 * drawing; what they do alike lives here, with the records both keep
 * (each backend's own window and timer derive from TvWindow and TvTimer).
 * It calls nothing a backend defines by name: what it needs of the
 * backend in use is one table, TvBackend, that the backend sets once at
 * start (TvSetBackend).  It knows nothing of Qt. */
#ifndef TARNVELL_USER_H
#define TARNVELL_USER_H

#include "../win32.h"

#include "classes.h"
#include "kernel.h"
#include "test_platform.h"
#include "unsupported.h"

#include <stdio.h>
#include <string.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- handles alike in both backends ----------------------------------------

struct TvInstance { int unused; };
struct TvIcon { int resource; };
struct TvCursor { int resource; };
struct TvBrush { int stock; };
struct TvMenu { int unused; };

/* A window's device context: the one its BeginPaint hands out. */
struct TvDc {
    HWND hwnd;
    bool painting;   /* between BeginPaint and EndPaint */
};

/* The failed writes TvTestFailWrites asks for, kept with each window. */
struct TvFailedWrites {
    int count = 0;
    DWORD code = 0;
};

/* A window as both backends keep it; each backend's own window record
 * derives from it.  The record outlives the window: a destroyed handle
 * stays a distinct address that no longer answers. */
struct TvWindow {
    virtual ~TvWindow() {}
    WNDPROC proc = NULL;             /* NULL for an edit control */
    HWND parent = NULL;              /* NULL for a top-level window */
    bool isEdit = false;
    bool destroyed = false;
    size_t limit = TV_EDIT_LIMIT_DEFAULT; /* an edit control's EM_LIMITTEXT, in bytes */
    bool limited = false;                 /* EM_LIMITTEXT came */
    bool shown = false;              /* ShowWindow's one call */
    bool updated = false;            /* UpdateWindow's one call, after it */
    unsigned rowsDrawn = 0;          /* the label rows TextOutA drew this paint */
    TvDc dc = {NULL, false};
    PAINTSTRUCT began = {};          /* what its last BeginPaint filled in */
    /* Where the window's paint stands: in no WM_PAINT, in one before its
     * BeginPaint, or in one whose BeginPaint has come (TvCallProc). */
    enum { TV_NO_PAINT, TV_IN_PAINT, TV_PAINT_BEGUN } paint = TV_NO_PAINT;
    TvFailedWrites failWrites;
};

/* A timer as both backends keep it; each backend's own derives from it.
 * Its id is TV_PROGRAM_TIMER and it runs at TV_TIMER_MINIMUM, as the one
 * form SetTimer takes. */
struct TvTimer {
    virtual ~TvTimer() {}
    HWND hwnd = NULL;
};

/* The client area of the program's one 400 x 185 top-level window: its
 * size less the classic frame, 3 px each side, and the 19 px caption
 * below the top border. */
enum {
    TV_CLIENT_WIDTH = 400 - 2 * 3,
    TV_CLIENT_HEIGHT = 185 - 2 * 3 - 19
};

// --- the backend in use ----------------------------------------------------

/* What the shared code needs of a backend, and nothing more.  The backend
 * sets it once, before any call of win32.h. */
struct TvBackend {
    const char *name;                /* "qt" or "headless", in refusals */
    /* An empty record of the backend's own window. */
    TvWindow *(*newWindow)(void);
    /* CreateWindowExA's part of the backend, after the checks: the widget
     * of window w, a field at (x, y) of width x height in its parent;
     * NULL when the shared record is all the backend keeps.  WM_CREATE
     * comes after it. */
    void (*made)(HWND w, int x, int y, int width, int height);
    /* ShowWindow's and UpdateWindow's part of the backend, after the
     * checks: show the top-level window, activated; paint it now. */
    void (*show)(HWND hwnd);
    void (*update)(HWND hwnd);
    /* GetMessageA's wait for the next message, after the checks. */
    void (*next)(MSG *msg);
    /* TranslateMessage's part: the characters, in code page 932, that
     * the key message msg, the one a loop gave out last, types. */
    std::string (*keyChars)(const MSG *msg);
    /* SetTimer's part of the backend, after the checks: its own record
     * of the new timer, started. */
    TvTimer *(*startTimer)(void);
    /* BeginPaint's part of the backend, after the checks: the area to
     * paint, in ps->rcPaint; the rest of ps is zero, as the class's white
     * brush erases. */
    void (*beginPaint)(HWND hwnd, PAINTSTRUCT *ps);
    /* TextOutA's drawing, after the checks: count bytes of code page 932
     * text. */
    void (*textOut)(HDC dc, int x, int y, LPCSTR bytes, int count);
    /* An edit control's text, in code page 932. */
    std::string (*editText)(HWND hwnd);
    /* The edit control's window procedure. */
    LRESULT (*editProc)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    /* The backend's part of the end of a top-level window and its fields,
     * before its WM_DESTROY. */
    void (*destroy)(HWND hwnd);
    /* DefWindowProcA's handling of a system key of a live window (the
     * window's, or a field's in its edit procedure); NULL where none
     * reaches a window procedure. */
    void (*systemKey)(HWND hwnd, UINT message, WPARAM wParam);
    /* MessageBeep's sound, after the count TvTestBeeps() reads; NULL for
     * none. */
    void (*bell)(void);
    /* A test acted through the shared test calls (TvTestFailWrites);
     * NULL when the backend does not need to know. */
    void (*acted)(void);
};

void TvSetBackend(const TvBackend *backend);

// --- windows ------------------------------------------------------------------

/* Every window made since the last reset, in creation order. */
const std::vector<std::unique_ptr<TvWindow>> &TvWindows(void);

/* The window is live: made and not yet destroyed. */
bool TvLive(HWND hwnd);
HWND TvTopLevel(HWND hwnd);

/* The window's procedure, or the edit control's; a WM_PAINT marks the
 * window as in its paint for the call (BeginPaint). */
LRESULT TvCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- message loop -------------------------------------------------------------

/* A message as a queue holds it, at time (ms), the rest zero. */
MSG TvMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);

/* PostQuitMessage's WM_QUIT: taken once, after the queued messages. */
bool TvTakeQuit(MSG *m);
bool TvQuitPosted(void);

/* The messages the program may send an edit control: the edit messages
 * of win32.h.  Input and painting are the control's own, so any other
 * stops the process. */
[[noreturn]] void TvRefuseEditMessage(const char *call, UINT message);

/* TranslateMessage is both backends' alike (user.cpp): the message must
 * be the one a loop gave out last, as the program translates what its
 * loop took; any other stops the process.  A key message's characters
 * (TvBackend::keyChars) are read by the next GetMessageA, before later
 * input. */

/* DispatchMessageA is both backends' alike (user.cpp): the message the
 * loop gave out last goes to its live window's procedure; any other
 * message, and one of no window or of one that is gone, stops the
 * process. */

/* DefWindowProcA is both backends' alike (user.cpp): on a live window
 * WM_CLOSE destroys it, and a system key takes the backend's handling;
 * a window that is gone takes nothing (the program's procedure passes on
 * the tick whose box outlived the window).  No window, a handle that
 * never was one, an edit control (the program passes on its own
 * window's messages alone), a message the window's procedure is not
 * being given (one the program built), WM_PAINT and WM_DESTROY (the
 * program answers both itself), and a window destroyed by WM_CLOSE whose
 * timer is still set after its WM_DESTROY stop the process. */

/* The queue both backends keep: messages posted (WM_CLOSE from the close
 * box) or made by TranslateMessage (WM_CHAR), and the user's input that
 * waits behind them, held by the backend, in the order they came. */
void TvPost(const MSG &m);
/* Before everything queued: a key's own WM_CLOSE (Alt+F4). */
void TvPostFirst(const MSG &m);
/* Input held until a loop takes it: take() then says whether it became a
 * message (in m) or went elsewhere (a box, a widget, nowhere). */
void TvHold(std::function<bool(MSG *m)> take);
bool TvQueued(void);
bool TvInputQueued(void);
/* The first entry is the user's input: held input or the close box. */
bool TvInputFirst(void);
/* Takes the first entry: true with a message in m, false for input that
 * went elsewhere. */
bool TvPopQueued(MSG *m);

/* What a loop's look at the queue found. */
enum TvTaken {
    TV_TAKEN,   /* a message */
    TV_NOTHING, /* nothing is ready */
    TV_AGAIN    /* queued input was handled without a message: look again,
                 * as it may have ended the loop's box */
};

/* A loop's next message: take() until it gives one, wait() when nothing
 * is ready; false as soon as closed() says the loop's box has closed. */
bool TvNextMessage(MSG *m, const std::function<bool()> &closed,
                   const std::function<TvTaken(MSG *)> &take,
                   const std::function<void()> &wait);

/* TvTestPump's round: each queued message is handed on while there are
 * more; after input that went elsewhere, settle().  The number handed on. */
int TvPumpRound(const std::function<void()> &settle);

/* A message box's loop: it dispatches what next() gives until next()
 * says the box has closed, or until WM_QUIT, which it posts again for
 * the loop outside. */
void TvRunBoxLoop(const std::function<bool(MSG *)> &next);

// --- timer ------------------------------------------------------------------

/* The program's one timer while it is set, or NULL. */
TvTimer *TvTheTimer(void);
TvTimer *TvFindTimer(HWND hwnd, UINT_PTR id);
/* The WM_TIMER of t, at time (ms). */
void TvTimerMessage(MSG *m, const TvTimer *t, DWORD time);

// --- edit control -------------------------------------------------------------

/* The checks of the program's calls on a field (platform/contract.md,
 * rows E1 to E6).  SendMessageA checks an edit message with
 * TvCheckEditMessage before the backend's procedure takes it, and
 * SetWindowTextA begins with TvBeginFieldWrite: false, the last error
 * set, for a field that is gone or a write a test made fail. */
enum { TV_FIELD_READ = 255 }; /* the size GetWindowTextA is given */
void TvCheckEditMessage(const char *call, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool TvBeginFieldWrite(HWND hwnd, LPCSTR text);

// --- message boxes and beep ---------------------------------------------------

/* MessageBoxA's checks (an MB_OK box with a text and a caption, owned by
 * the live window, shown, or by none), and the box opened, kept in
 * TvTestBoxes(); its index there. */
size_t TvOpenBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void TvRecordBoxClosed(size_t index);
/* The window a closed box activates: its owner or, for a box without one,
 * the top-level window of the focus before it; NULL when that is gone. */
HWND TvActiveAfterBox(HWND owner, HWND before);

// --- tests --------------------------------------------------------------------

/* What TvTestReset forgets that lives here; windows too when windows is
 * true (a backend whose handles must stay distinct addresses keeps them). */
void TvForgetShared(bool windows);

#endif
