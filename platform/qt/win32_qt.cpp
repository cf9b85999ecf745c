/* win32_qt.cpp - the Win32 subset of win32.h on Qt 6 Widgets.
 *
 * For the program on a Linux desktop (X11 or Wayland): a top-level window
 * is a QWidget whose events become messages to its window procedure; an
 * edit control is a QLineEdit that keeps the edit control's rules in the
 * layer.  The layer's own queue holds posted messages; GetMessageA runs
 * Qt's event processing whenever it has to wait.  Texts cross the seam as
 * code page 932 bytes (codepage.h).  The rules it keeps are Win32's,
 * written once in platform/contract.md.  What Win32 leaves to the desktop
 * is the layer's own, checked by tests/qt: the window icon (icon 101), the
 * classic colours (look.h), a Japanese DC font (IPAGothic when
 * installed), the beep (beep.h); the X11 class "tarnvell" is checked
 * against the desktop entry's StartupWMClass by
 * tests/package/install_test.sh, the Wayland app id
 * "org.tarnvell.Tarnvell" by tests/wayland.  Beyond win32.h it names
 * windows and fields to screen readers (names.h) and, built with
 * TARNVELL_TRACE=ON, traces the program's writes for the benchmarks
 * (trace.h).
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is this layer's own, Hl the headless backend's.
 *
 * Departures from Win32, one a line: what this layer does; "Win32:" what
 * it does instead; the case whose skip marks it, or "no case" and why.
 * Those of both backends are in platform/common (kernel.cpp, classes.cpp,
 * unsupported.h).
 *  - UpdateWindow paints at once only a window Qt has exposed, and whether
 *    or not it needs a paint: right after ShowWindow the first paint comes
 *    from the loop.  Win32: at once, and only when it needs one.
 *    WindowsContract.UpdateWindowPaintsAtOnceOnlyAWindowThatNeedsIt
 *  - main gives WinMain SW_SHOWDEFAULT and, as its command line, the
 *    arguments Qt leaves, joined by spaces.  Win32: the show command the
 *    starter asked for, and the command line as typed, quotes and all.
 *    no case: the program hands the show command to ShowWindow, which
 *    shows the window for either, and reads no command line.
 *  - WM_CREATE's lParam is 0; MSG.time counts ms since the application
 *    started.  Win32: a CREATESTRUCT; ms since the system started.  no
 *    case: the program reads neither, and a case would hold only that
 *    they are missing.
 *  - Order of delivery: posted messages (keys for a top-level window among
 *    them), WM_QUIT, WM_TIMER; input to a field and painting are Qt's
 *    events, handled while the loop waits, so a paint can come before a
 *    key and WM_QUIT after it.  Win32: WM_QUIT, input, WM_PAINT, WM_TIMER.
 *    MessagesContract.MessagesComeOutInTheirOrder
 *  - Keys reach an edit control or a box as Qt events, not as messages in
 *    the layer's queue: when Qt handles them or, behind a key for a
 *    top-level window, when the queue gets to them; input methods and
 *    touch do not wait behind such a key; WM_KEYDOWN and WM_CHAR are made
 *    for top-level windows only.  Win32: every key is a queued message to
 *    the focused window, an edit control too, and GetMessageA gives it.
 *    MessagesContract.AKeyForAFieldComesOutOfTheLoopAsTheFieldsMessage
 *  - Keys held with Alt reach no window procedure.  Win32: WM_SYSKEYDOWN,
 *    WM_SYSCHAR and WM_SYSKEYUP, Alt's release WM_KEYUP.
 *    MessagesContract.AKeyHeldWithAltComesAsSystemKeys
 *  - The close box, the window menu and Alt+F4 post WM_CLOSE to the
 *    layer's queue.  Win32: DefWindowProcA sends it from its own handling.
 *    no case: the suite's user has no close box.
 *  - When its window is activated again, Qt gives the focus back to the
 *    widget that last had it.  Win32: the default handling gives it to the
 *    top-level window itself, as the layer does where it activates a
 *    window itself (ShowWindow, an owned box closing, another window
 *    going).  BoxesContract.AWindowActivatedAgainTakesTheFocusItself,
 *    WindowsContract.AClickBesideTheFieldsOfAWindowNotActiveGivesItTheFocusItself
 *  - The idle rule (timer section): a timer sleeps while nothing since its
 *    last WM_TIMER could give it work (no input, no modified flag set, no
 *    write by the program) and wakes, its WM_TIMER made at once, on the
 *    next input, clipboard change, write or SetTimer; the program's only
 *    timer polls the fields' flags.  Win32: the timer goes on ticking.  no
 *    case: a contract case would wait for ticks that never come
 *    (QtProgram.ASleepingTimerWakesForInputAndWritesOnly).
 *  - Ctrl+Z (and Alt+Backspace, its twin) undoes many steps and
 *    Ctrl+Shift+Z redoes, as Linux users expect.  Win32: one level, a
 *    second Ctrl+Z undoes the undo, no redo.
 *    EditContract.UndoIsOneLevelAndASecondUndoUndoesIt
 *  - Ctrl+Backspace deletes the word before the caret and Ctrl+Delete the
 *    word after it, with the selection if there is one.  Win32:
 *    Ctrl+Backspace does nothing, Ctrl+Delete clears to the end or
 *    deletes the selection.
 *    EditContract.CtrlBackspaceDoesNothingAndCtrlDeleteClearsToTheEnd
 *  - Ctrl+A selects all.  Win32 (seen under Wine): the edit control does
 *    nothing, and what is typed next is appended.
 *    EditContract.CtrlASelectsEverything
 *  - The context menu is Qt's, with Redo and Select All, its Paste on the
 *    layer's road.  Win32: its own menu of Undo, Cut, Copy, Paste, Delete
 *    and Select All.  no case: the suite's user has no right click.
 *  - A middle click pastes the X11 selection.  Win32: nothing.  no case:
 *    the suite's user has no middle button.
 *  - The limit beeps when it cuts or refuses a paste or an input method's
 *    text too.  Win32: the edit control is known to beep only for a key it
 *    refuses.  EditContract.TheLimitBeepsWhenItCutsAPaste
 *  - Text crosses the seam in code page 932 whatever GetACP reports (a
 *    test's TvSetReportedCodePage): a byte at or above 0x80 of a
 *    single-byte code page may be a lead byte.  Win32: the text is in the
 *    code page GetACP reports, 1252's bytes each a character.
 *    EditContract.InASingleByteCodePageEveryByteIsACharacter
 *  - Text wider than the control is taken; the program's limits keep its
 *    fields narrower.  Win32: a single-line edit control without
 *    ES_AUTOHSCROLL refuses it (EN_MAXTEXT), long before its limit.
 *    EditContract.TheLimitIs32767BytesUntilItIsSet
 *  - A box opened while WM_QUIT is pending is not shown at all.  Win32: it
 *    opens and closes at once.  no case: whether a box was shown is not
 *    seen through win32.h.
 *  - Ctrl+C in a box copies its text with lines ending in "\n".  Win32:
 *    "\r\n".  no case: Wine's box has no Ctrl+C
 *    (QtProgram.TheNoticeTurnsAwayKeysToItsOwnerAndCopiesItselfWithCtrlC).
 *  - The DC font is the desktop's Japanese font, GetTextMetricsA giving its
 *    own metrics and weight (QtLabelFont.TheMetricsAreThoseOfTheFontDrawn).
 *    Win32: the System font, a bitmap font of Windows that Linux lacks, in
 *    code page 932 an 18 px cell, ascent 16, descent 2, external leading
 *    2, widths 8 and 16, bold; the program reads only tmHeight, for a
 *    label font of that height, and here every font is the DC font.
 *    FontsContract.TheSystemFontHasWin32sMetricsInCodePage932
 *  - An edit control's window is sent no notification of it.  Win32 (seen
 *    under Wine): WM_PARENTNOTIFY when the control is made and clicked,
 *    WM_COMMAND with EN_SETFOCUS when it takes the focus and EN_UPDATE and
 *    EN_CHANGE for each change, typed or written, WM_CTLCOLOREDIT when it
 *    paints; win32.h has none of these and the program passes them to
 *    DefWindowProcA.  EditContract.AFieldsWindowIsToldNothingOfItsField */
#include "win32_qt_test.h"

#include "beep.h"
#include "codepage.h"
#include "input.h"
#include "keys.h"
#include "look.h"
#include "names.h"
#include "places.h"
#include "trace.h"
#include "../common/keycodes.h"
#include "../common/user.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_set>
#include <variant>

#ifdef TARNVELL_HAVE_ICON101
#include "icon101.h"
#endif

// --- data ------------------------------------------------------------------

/* A window: the shared record and what only this layer keeps. */
struct Window : TvWindow {
    QPointer<QWidget> widget;
    int boxesOpen = 0;               /* owned boxes keeping it disabled */
    QPainter *painter = NULL;        /* while Qt paints it */
    QRect paintRect;
    QPainter *dcPainter = NULL;      /* its DC's, between BeginPaint and EndPaint */
    bool paintBegun = false;         /* BeginPaint has taken this paint */
    bool modified = false;           /* the edit control's flag */
    int field = 0;                   /* its place among the parent's edits */
    size_t limit = TV_EDIT_LIMIT_DEFAULT; /* EM_LIMITTEXT, in bytes */
    bool upper = false;              /* ES_UPPERCASE */
    unsigned char leadByte = 0;      /* a WM_CHAR's lead byte, waiting */
};

/* A timer, and where it is in the idle rule (timer section): two facts
 * beside whether its Qt timer runs. */
struct Timer : TvTimer {
    bool due = false;     /* its WM_TIMER waits for a loop to take it */
    bool stirred = false; /* since its last WM_TIMER something happened
                           * that could give the next one work */
    unsigned wakeups = 0, ticks = 0; /* TqTimerState */
    std::unique_ptr<QTimer> qt;
};

/* The layer's queue holds a message posted (WM_CLOSE from the close box)
 * or made by TranslateMessage (WM_CHAR), or input held behind a key
 * (input.h), in the order they came. */
struct PostedMessage {
    MSG msg;
};
typedef std::variant<PostedMessage, TqHeld> Queued;

/* An open message box, from MessageBoxA's start to its end; openBoxes
 * owns it meanwhile.  It is open until it is answered (its widget says)
 * or closed. */
class TqBox;
struct Box {
    size_t record;                   /* in TvTestBoxes() */
    QPointer<TqBox> widget;
    HWND owner;
    bool closed;
    QPointer<QWidget> focusBefore;
    bool ownerShown; /* when the box opened */
    bool StillOpen() const;
};

enum {
    BORDER_WIDTH = 3,            /* fixed border, each side */
    CAPTION_HEIGHT = 19,         /* the classic caption, below the top border */
    CAPTION_ROOM = 120           /* px beside a box's caption: icon, close box */
};


static std::unordered_set<HWND> liveWindows;
static std::deque<Queued> queue;
static QElapsedTimer uptime;
static std::function<void()> idleHook;
static std::vector<std::unique_ptr<Box>> openBoxes; /* innermost last */
static std::vector<HWND> activations; /* top-level windows as activated, the latest last */
static std::vector<TqTextOut> paintLog;

/* Made once, at their first use, and kept for the life of the process. */
static bool clipboardWatched;      /* clipboard changes wake timers */
static QTimer *idleWake;         /* wakes the loop while an idle hook is set */

// --- helpers ---------------------------------------------------------------

static Window *Own(HWND hwnd) { return static_cast<Window *>(hwnd); }
static Timer *Own(TvTimer *t) { return static_cast<Timer *>(t); }

static bool Live(HWND hwnd)
{
    return hwnd != NULL && liveWindows.count(hwnd) != 0 && Own(hwnd)->widget;
}

static QString FromAnsi(const char *text)
{
    return text != NULL ? AnsiToQt(text, strlen(text)) : QString();
}

/* A message stamped with the time and the cursor's place. */
static MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m = TvMessage(hwnd, message, wParam, lParam, (DWORD)uptime.elapsed());
    QPoint pt = QCursor::pos();
    m.pt.x = pt.x();
    m.pt.y = pt.y();
    return m;
}

static void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    queue.push_back(PostedMessage{Message(hwnd, message, wParam, lParam)});
}

/* From the timer section: the idle rule. */
static void SomethingHappened(void);
static void TickTaken(Timer *t);

/* A top-level window takes the close box only while it is enabled, as a
 * window whose box is open does not. */
static void RequestClose(HWND hwnd)
{
    if (Live(hwnd) && Own(hwnd)->widget->isEnabled())
        Post(hwnd, WM_CLOSE, 0, 0);
}

static void NeedApplication(const char *call)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == NULL) {
        fprintf(stderr, "Tarnvell platform (qt): %s: no QApplication (the "
                        "layer's main creates it before WinMain)\n", call);
        abort();
    }
}

// --- kernel: platform/common/kernel.cpp ------------------------------------

// --- classes and windows ---------------------------------------------------

/* RegisterClassExA: platform/common/classes.cpp */

/* From the sections below: painting, message loop, edit control and
 * message boxes. */
static void PaintFrame(HWND hwnd, QWidget *frame, const QRect &rect);
static void MakeEdit(HWND w, int x, int y, int width, int height, LPCSTR title);
static void CloseBox(Box *box);
static void RaiseOwnedBox(HWND hwnd);
static QWidget *OwnedBoxFocus(HWND hwnd);
static void Activated(HWND hwnd);

class TqFrame : public QWidget, public TqKeyWindow {
public:
    explicit TqFrame(HWND hwnd) : hwnd(hwnd) {}

    HWND LiveHandle() const override { return Live(hwnd) ? hwnd : NULL; }
    void RequestClose() override { ::RequestClose(hwnd); }
    QWidget *OwnedBoxFocus() const override { return ::OwnedBoxFocus(hwnd); }

protected:
    void paintEvent(QPaintEvent *event) override { PaintFrame(hwnd, this, event->rect()); }
    void keyPressEvent(QKeyEvent *event) override { TqHoldFrameKey(this, this, event, true); }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        TqHoldFrameKey(this, this, event, false);
    }

    /* The close box, the window menu and the window manager's Alt+F4:
     * the window procedure decides, through WM_CLOSE. */
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        ::RequestClose(hwnd);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            Activated(hwnd);
            if (!isEnabled())
                RaiseOwnedBox(hwnd);
        }
        return QWidget::event(event);
    }

    bool focusNextPrevChild(bool) override { return false; }

    /* The window draws no sign of its focus, so taking or losing it does
     * not repaint it (QWidget's own handlers would: a WM_PAINT that
     * Win32 never sends). */
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}

private:
    HWND hwnd;
};

static bool IsFrame(const QObject *object)
{
    return dynamic_cast<const TqFrame *>(object) != NULL;
}

static QIcon IconOf(HICON icon)
{
    if (icon->resource == TV_PROGRAM_ICON) {
#ifdef TARNVELL_HAVE_ICON101
        QImage image(reinterpret_cast<const uchar *>(icon101Argb), ICON101_SIZE,
                     ICON101_SIZE, ICON101_SIZE * 4, QImage::Format_ARGB32);
        return QIcon(QPixmap::fromImage(image.copy()));
#endif
    }
    return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

static void MakeFrame(HWND w, const WNDCLASSEXA &c, int x, int y, int width,
                      int height, LPCSTR title)
{
    TqNameFramesByTitle(IsFrame);
    TqFrame *frame = new TqFrame(w);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint;
    if (w->style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w->style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    frame->setWindowFlags(flags);
    frame->setFixedSize(std::max(0, width - 2 * BORDER_WIDTH),
                        std::max(0, height - CAPTION_HEIGHT - 2 * BORDER_WIDTH));
    if (x != CW_USEDEFAULT)
        frame->move(x, y);
    frame->setWindowTitle(FromAnsi(title));
    frame->setFocusPolicy(Qt::TabFocus); /* a click on it does not take the focus */
    frame->setPalette(TqClassicPalette(frame->palette()));
    HICON icon = c.hIconSm != NULL ? c.hIconSm : c.hIcon;
    if (icon != NULL)
        frame->setWindowIcon(IconOf(icon));
    if (c.hCursor != NULL)
        frame->setCursor(Qt::ArrowCursor); /* the one cursor LoadCursorA gives */
    Own(w)->widget = frame;
}

/* A top-level window activated comes last in the activation order. */
static void Activated(HWND hwnd)
{
    activations.erase(std::remove(activations.begin(), activations.end(), hwnd),
                      activations.end());
    activations.push_back(hwnd);
}

/* Activates a top-level window with the focus on the window itself, as
 * Win32's default handling of the activation gives it; a window its box
 * disables passes the activation to the box. */
static void ActivateFrame(HWND hwnd)
{
    QWidget *widget = Own(hwnd)->widget;
    Activated(hwnd);
    if (!widget->isEnabled()) {
        RaiseOwnedBox(hwnd);
        return;
    }
    widget->setFocus(Qt::ActiveWindowFocusReason);
    widget->raise();
    widget->activateWindow();
    /* Shown again while Qt still counts its window as focused (as the
     * offscreen platform does after a hide), the window gets no new
     * activation; it is the active window all the same. */
    if (QGuiApplication::focusWindow() == widget->windowHandle() && !widget->isActiveWindow())
        QApplication::setActiveWindow(widget);
}

/* A window goes out of sight (hidden or destroyed) while it or one of
 * its fields has the focus.  A field's focus goes to its parent window;
 * the active window's to the window active before it that is still
 * shown, as Win32 activates another window. */
static void FocusLeaves(HWND hwnd)
{
    QWidget *focused = QApplication::focusWidget();
    QWidget *widget = Own(hwnd)->widget;
    if (focused == NULL || widget == NULL ||
        (focused != widget && !widget->isAncestorOf(focused)))
        return;
    if (hwnd->parent != NULL) {
        if (Live(hwnd->parent))
            Own(hwnd->parent)->widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (size_t i = activations.size(); i-- > 0;) {
        HWND w = activations[i];
        if (w != hwnd && Live(w) && Own(w)->widget->isVisible()) {
            ActivateFrame(w);
            return;
        }
    }
}

static void CloseBoxesOwnedBy(HWND hwnd)
{
    for (const auto &box : openBoxes)
        if (box->owner == hwnd)
            CloseBox(box.get());
}

/* WM_DESTROY to the window, then to its children; then the widgets go,
 * once Qt is back in the layer's loop. */
static void DestroyTree(HWND hwnd)
{
    if (hwnd->destroyed)
        return;
    /* It is hidden first, as on Win32: its focus goes elsewhere. */
    FocusLeaves(hwnd);
    if (Own(hwnd)->widget)
        Own(hwnd)->widget->hide();
    TvCallProc(hwnd, WM_DESTROY, 0, 0);
    const auto &windows = TvWindows(); /* WM_DESTROY may make more */
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->parent == hwnd)
            DestroyTree(windows[i].get());
    hwnd->destroyed = true;
    liveWindows.erase(hwnd);
    TvForgetTimersOf(hwnd);
    CloseBoxesOwnedBy(hwnd);
    if (Own(hwnd)->widget)
        Own(hwnd)->widget->deleteLater();
}

/* CreateWindowExA's part here (platform/common/user.cpp makes the
 * record): the frame or the field. */
static void Made(HWND w, const WNDCLASSEXA *wc, const TvCreation &asked)
{
    NeedApplication("CreateWindowExA");
    if (w->isEdit)
        MakeEdit(w, asked.x, asked.y, asked.width, asked.height, asked.title);
    else
        MakeFrame(w, *wc, asked.x, asked.y, asked.width, asked.height, asked.title);
    liveWindows.insert(w);
}

static TvWindow *NewWindow(void) { return new Window; }

/* ShowWindow's and UpdateWindow's part here (platform/common/user.cpp
 * checks). */
static BOOL Show(HWND hwnd, int cmdShow)
{
    QWidget *widget = Own(hwnd)->widget;
    BOOL was = !widget->isHidden();
    if (cmdShow == SW_HIDE) {
        if (was)
            FocusLeaves(hwnd);
        widget->hide();
    } else {
        widget->show();
        /* Shown, it is activated: the window itself has the focus, not
         * one of its fields.  Already shown, the focus stays. */
        if (hwnd->parent == NULL && !was)
            ActivateFrame(hwnd);
    }
    return was;
}

static void Update(HWND hwnd)
{
    if (Own(hwnd)->widget->isVisible())
        Own(hwnd)->widget->repaint();
}

HICON WINAPI LoadIconA(HINSTANCE inst, LPCSTR name)
{
    HICON icon = TvLoadIcon(inst, name);
#ifndef TARNVELL_HAVE_ICON101
    if (icon->resource == TV_PROGRAM_ICON) {
        fprintf(stderr, "Tarnvell platform (qt): LoadIconA: icon 101 was not "
                        "built into this program (res/ was missing at build "
                        "time)\n");
        TvSetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
#endif
    return icon;
}

// --- message loop ----------------------------------------------------------

/* A key's way from Qt's event to the window procedure is input.cpp's;
 * here its entries wait in the queue, behind what came before them. */

/* Input waits in the queue: a held key, or pointer input behind one. */
static bool InputQueued(void)
{
    for (const Queued &q : queue)
        if (!std::holds_alternative<PostedMessage>(q))
            return true;
    return false;
}

/* Held input joins the queue stamped with the time and place it came at. */
static void Hold(TqHeld held)
{
    if (TqHeldKey *key = std::get_if<TqHeldKey>(&held))
        key->msg = Message(NULL, 0, 0, 0);
    queue.push_back(std::move(held));
}

static void ProcessQtEvents(bool wait)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(
        wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
             : QEventLoop::AllEvents);
}

/* The first queued entry: a posted message, or a held key that becomes
 * one; false when it was input that went to a widget or nowhere. */
static bool PopQueued(MSG *m)
{
    Queued q = std::move(queue.front());
    queue.pop_front();
    if (TqHeld *held = std::get_if<TqHeld>(&q))
        return TqTakeHeld(*held, m);
    *m = std::get<PostedMessage>(q).msg;
    return true;
}

/* A message that is ready, in the real platform's order. */
static TvTaken TakeMessage(MSG *m)
{
    memset(m, 0, sizeof *m);
    if (!queue.empty())
        return PopQueued(m) ? TV_TAKEN : TV_AGAIN;
    if (TvTakeQuit(m)) {
        m->time = (DWORD)uptime.elapsed();
        return TV_TAKEN;
    }
    for (auto &shared : TvTimers()) {
        Timer *t = Own(shared.get());
        if (!t->due)
            continue;
        TickTaken(t);
        TvTimerMessage(m, t, (DWORD)uptime.elapsed());
        return TV_TAKEN;
    }
    return TV_NOTHING;
}

/* Nothing is ready: the idle hook plays the user, and every other turn
 * the loop waits for Qt's next event, so the hook does not spin.  Each
 * loop keeps its own turn. */
static void Wait(bool *idleTurn)
{
    if (idleHook && *idleTurn) {
        *idleTurn = false;
        std::function<void()> hook = idleHook;
        hook();
        return;
    }
    *idleTurn = true;
    ProcessQtEvents(true);
}

/* The next message for a loop: GetMessageA's (box NULL) or an open box's;
 * false when that box has been closed meanwhile.  Before each look Qt
 * delivers the events it has. */
static bool NextMessage(MSG *m, const Box *box)
{
    bool idleTurn = true;
    auto closed = [box] {
        ProcessQtEvents(false);
        return box != NULL && !box->StillOpen();
    };
    return TvNextMessage(m, closed, TakeMessage, [&idleTurn] { Wait(&idleTurn); });
}

/* GetMessageA's wait (platform/common/user.cpp checks). */
static void Next(MSG *msg)
{
    NeedApplication("GetMessageA");
    NextMessage(msg, NULL);
}

/* The characters of a WM_KEYDOWN (input.cpp says which) are read by the
 * next GetMessageA, before later input, one WM_CHAR a byte as in an ANSI
 * window.  A VK_PACKET's characters keep only the repeat count of its
 * lParam. */
BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (msg == NULL || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP))
        return FALSE;
    std::string chars = TqTakeChars(msg);
    for (size_t i = chars.size(); i-- > 0;) {
        MSG c = *msg;
        c.message = WM_CHAR;
        c.wParam = (WPARAM)(unsigned char)chars[i];
        if (msg->wParam == VK_PACKET)
            c.lParam = msg->lParam & 0xFFFF;
        queue.push_front(PostedMessage{c});
    }
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    return TvDispatch(msg, msg != NULL ? msg->time : 0);
}

/* Qt paints: WM_PAINT needs nothing more here. */
LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    TvDefault(hwnd, message);
    return 0;
}

// --- timer -----------------------------------------------------------------

/* The idle rule.  A timer's WM_TIMER polls the edit controls' modified
 * flags, and only input sets one; so a timer whose period ends with
 * nothing since its last WM_TIMER and no flag set stops (it sleeps) until
 * something happens.  Two facts of a timer and whether its Qt timer
 * runs say where it is, and they move only here:
 *   SetTimer           runs, stirred, not due
 *   SomethingHappened  stirred; a sleeping timer runs again and is due
 *   PeriodEnded        stirred or a flag set: due; else it sleeps (stops)
 *   TickTaken          neither due nor stirred
 * A sleeping timer that something wakes is due at once: the loops take
 * messages only after Qt has delivered every event it was handling, so
 * the tick sees what the event that woke it did. */

/* From the first SetTimer on, every clipboard or selection change reaches
 * SomethingHappened, as every input does (input.cpp): a timer may sleep
 * only where they do. */
static void WatchClipboard(void)
{
    if (clipboardWatched)
        return;
    clipboardWatched = true;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed,
                     QCoreApplication::instance(), [] { SomethingHappened(); });
}

static int QtInterval(const Timer *t)
{
    return (int)std::min<UINT>(t->period, 0x7FFFFFFF);
}

static bool AnyFlagSet(void)
{
    for (HWND hwnd : liveWindows)
        if (hwnd->isEdit && Own(hwnd)->modified)
            return true;
    return false;
}

static bool TimerAsleep(const Timer *t)
{
    return !t->qt->isActive();
}

/* Something that could give the next WM_TIMER work: input, a clipboard
 * change, a write by the program.  Every timer takes it. */
static void SomethingHappened(void)
{
    for (auto &shared : TvTimers()) {
        Timer *t = Own(shared.get());
        if (TimerAsleep(t)) {
            t->qt->start(QtInterval(t));
            t->due = true;
        }
        t->stirred = true;
    }
}

/* A period ends: WM_TIMER is due, one at most; or, with nothing since the
 * last one and no flag set, the timer sleeps. */
static void PeriodEnded(Timer *t)
{
    t->wakeups++;
    if (t->stirred || AnyFlagSet())
        t->due = true;
    else
        t->qt->stop();
}

/* A loop takes the WM_TIMER: from here on, new input needs a new tick. */
static void TickTaken(Timer *t)
{
    t->ticks++;
    t->due = false;
    t->stirred = false;
}

/* SetTimer's part here (platform/common/user.cpp): the Qt timer, made
 * with the timer, starts again. */
static void TimerSet(TvTimer *shared, bool made)
{
    Timer *t = Own(shared);
    if (made) {
        t->qt.reset(new QTimer);
        t->qt->setTimerType(Qt::PreciseTimer);
        QObject::connect(t->qt.get(), &QTimer::timeout, [t] { PeriodEnded(t); });
        WatchClipboard();
    }
    t->due = false;
    t->stirred = true; /* the first period ends in a WM_TIMER */
    t->qt->start(QtInterval(t));
}

static TvTimer *NewTimer(void) { return new Timer; }

// --- painting --------------------------------------------------------------

static QColor BrushColour(HBRUSH brush, const QWidget *widget)
{
    if (brush == GetStockObject(WHITE_BRUSH))
        return Qt::white;
    return widget->palette().color(QPalette::Window);
}

/* Qt asks for a paint (shown, uncovered, restored): the class brush
 * erases, then the window procedure draws on WM_PAINT. */
static void PaintFrame(HWND hwnd, QWidget *frame, const QRect &rect)
{
    QPainter painter(frame);
    painter.fillRect(rect, BrushColour(hwnd->brush, frame));
    if (!Live(hwnd))
        return;
    Own(hwnd)->painter = &painter;
    Own(hwnd)->paintRect = rect;
    Own(hwnd)->paintBegun = false;
    TvCallProc(hwnd, WM_PAINT, 0, 0);
    Own(hwnd)->painter = NULL;
    Own(hwnd)->dcPainter = NULL;
    hwnd->dc.painting = false;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (!TvCheckBeginPaint(hwnd, ps))
        return NULL;
    /* Qt's paint is the first BeginPaint's.  Outside Qt's paint event, or
     * in a second BeginPaint of it, the update region is empty, as on
     * Win32: nothing to draw on, an empty rectangle, nothing to erase. */
    bool first = Own(hwnd)->painter != NULL && !Own(hwnd)->paintBegun;
    Own(hwnd)->dcPainter = first ? Own(hwnd)->painter : NULL;
    hwnd->dc.painting = true;
    hwnd->dc.font = TvSystemFont();
    ps->hdc = &hwnd->dc;
    /* The class brush has erased already; without one the program is
     * asked to. */
    if (first) {
        Own(hwnd)->paintBegun = true;
        ps->fErase = hwnd->brush == NULL;
        ps->rcPaint.left = Own(hwnd)->paintRect.left();
        ps->rcPaint.top = Own(hwnd)->paintRect.top();
        ps->rcPaint.right = Own(hwnd)->paintRect.right() + 1;
        ps->rcPaint.bottom = Own(hwnd)->paintRect.bottom() + 1;
    }
    return &hwnd->dc;
}

/* EndPaint's part here: the paint's labels name the fields. */
static void EndingPaint(HWND hwnd)
{
    Own(hwnd)->dcPainter = NULL;
    TqNameFieldsByLabels();
}

/* The widgets of a window's live edit controls, in creation order. */
static std::vector<QWidget *> FieldsOf(HWND hwnd)
{
    std::vector<QWidget *> fields;
    for (const auto &child : TvWindows())
        if (child->parent == hwnd && child->isEdit && Live(child.get()))
            fields.push_back(Own(child.get())->widget);
    return fields;
}

/* Draws and records one text for TextOutA and TextOutW. */
static void DrawTextAt(HDC dc, int x, int y, const QString &s)
{
    paintLog.push_back(TqTextOut{dc->hwnd, x, y, s});
    if (dc->hwnd->parent == NULL)
        TqNoteLabel(FieldsOf(dc->hwnd), x, y, QFontMetrics(TqGdiFont()).height(), s);
    if (Own(dc->hwnd)->dcPainter == NULL)
        return;
    QPainter &p = *Own(dc->hwnd)->dcPainter;
    p.setFont(TqGdiFont());
    QFontMetrics metrics(p.font());
    /* The default DC draws opaque: the text cell is filled with the
     * white background colour, then the text in black on it. */
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), Qt::white);
    p.setPen(Qt::black);
    p.drawText(x, y + metrics.ascent(), s);
}

/* TextOutA's and TextOutW's part here (platform/common/user.cpp checks). */
static void TextOut(HDC dc, int x, int y, LPCSTR bytes, LPCWSTR wide, int count)
{
    DrawTextAt(dc, x, y, wide != NULL ? QString::fromUtf16(wide, count)
                                      : AnsiToQt(bytes, (size_t)count));
}

/* The DC font's cell, for CreateFontA's rule (platform/common/user.cpp). */
static int CellHeight(void) { return QFontMetrics(TqGdiFont()).height(); }

BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    if (!TvCheckTextMetrics(dc, metrics))
        return FALSE;
    /* Every font of the layer is the DC font: its metrics, and the weight
     * of the font Qt matched (Qt's weights are GDI's numbers). */
    QFontMetrics m(TqGdiFont());
    BYTE charset = dc->font == TvSystemFont() ? TvCharsetOfCodePage(GetACP())
                                           : (BYTE)SHIFTJIS_CHARSET;
    return TvPutTextMetrics(metrics, TvCell{m.height(), m.ascent(), m.descent(), m.leading(),
                                            m.averageCharWidth(), m.maxWidth(),
                                            QFontInfo(TqGdiFont()).weight(), charset});
}

// --- edit control ----------------------------------------------------------

/* What of text the user can put into the field, in place of freed bytes
 * of it: the part before a line break (or a zero), folded, cut to the
 * room the limit leaves; *cut says whether the limit cut it. */
static QString FilterInput(HWND hwnd, QString text, size_t freed, bool *cut = nullptr)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            text.truncate(i);
            break;
        }
    }
    if (Own(hwnd)->upper)
        text = TqFold(text);
    size_t size = TqAnsiSize(static_cast<QLineEdit *>(Own(hwnd)->widget.data())->text());
    size_t kept = size > freed ? size - freed : 0;
    size_t room = Own(hwnd)->limit > kept ? Own(hwnd)->limit - kept : 0;
    QString fitted = TqFitToRoom(text, room);
    if (cut != nullptr)
        *cut = fitted.size() < text.size();
    if (fitted.size() < text.size())
        MessageBeep(MB_OK); /* the limit refuses or cuts it */
    return fitted;
}

/* Typing and pasting: through QLineEdit::insert, so the edit joins Qt's
 * undo history and emits textEdited, which sets the modified flag.  A
 * key or paste the limit refuses whole sets the flag too, as Win32's
 * edit control does. */
static void InsertUserText(HWND hwnd, const QString &text)
{
    QLineEdit *edit = static_cast<QLineEdit *>(Own(hwnd)->widget.data());
    bool cut = false;
    QString fitted = FilterInput(hwnd, text, TqAnsiSize(edit->selectedText()), &cut);
    if (fitted.isEmpty() && !edit->hasSelectedText()) {
        if (cut) {
            Own(hwnd)->modified = true;
            SomethingHappened();
        }
        return;
    }
    edit->insert(fitted);
}

/* A clipboard with text, even an empty one, replaces the selection. */
static void PasteInto(HWND hwnd, QClipboard::Mode mode)
{
    if (!Live(hwnd))
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr || !data->hasText())
        return;
    InsertUserText(hwnd, data->text());
}

class TqEdit : public QLineEdit {
public:
    TqEdit(HWND hwnd, QWidget *parent) : QLineEdit(parent), hwnd(hwnd) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            PasteInto(hwnd, QClipboard::Clipboard);
            return;
        }
        if (event->matches(QKeySequence::Undo)) {
            Undo(event);
            return;
        }
        if (MoveKey(event))
            return;
        if ((event->modifiers() & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::ShiftModifier) &&
            (event->key() == Qt::Key_C || event->key() == Qt::Key_X || event->key() == Qt::Key_V)) {
            /* Win32 takes Ctrl+C, Ctrl+X and Ctrl+V with Shift held too. */
            QKeyEvent bare(event->type(), event->key(), Qt::ControlModifier,
                           event->nativeScanCode(), event->nativeVirtualKey(),
                           event->nativeModifiers(), event->text(),
                           event->isAutoRepeat(), (quint16)event->count());
            keyPressEvent(&bare);
            event->setAccepted(bare.isAccepted());
            return;
        }
        bool backspace = event->key() == Qt::Key_Backspace;
        if (event->key() == Qt::Key_Delete &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier &&
            !hasSelectedText()) {
            event->accept(); /* Shift+Delete with nothing to cut: Backspace */
            lastDeletedBefore = true;
            QLineEdit::backspace();
            return;
        }
        if ((backspace || event->key() == Qt::Key_Delete) && !hasSelectedText())
            lastDeletedBefore = backspace;
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            event->accept(); /* no dialog navigation, nothing inserted */
            return;
        }
        /* Alt+Backspace is Win32's undo key, whatever Qt's key scheme
         * makes of it (on X11 a Backspace). */
        if (event->key() == Qt::Key_Backspace &&
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                   Qt::MetaModifier)) == Qt::AltModifier) {
            event->accept();
            undo();
            return;
        }
        QString text = event->text();
        Qt::KeyboardModifiers chord = event->modifiers() &
            (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (TqInsertable(text) && !chord) {
            event->accept();
            InsertUserText(hwnd, text);
            return;
        }
        if (TqInsertable(text)) {
            /* A chord: Qt's shortcuts (Ctrl+A, Ctrl+Z, ...) apply, but it
             * must not insert the letter itself past the layer's rules. */
            QKeyEvent bare(event->type(), event->key(), event->modifiers(),
                           event->nativeScanCode(), event->nativeVirtualKey(),
                           event->nativeModifiers(), QString(),
                           event->isAutoRepeat(), (quint16)event->count());
            QLineEdit::keyPressEvent(&bare);
            event->setAccepted(bare.isAccepted());
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (event->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        size_t size = TqAnsiSize(text()), kept = TqAnsiSize(KeptByCommit(*event));
        size_t freed = size > kept ? size - kept : 0;
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        fitted.setCommitString(FilterInput(hwnd, event->commitString(), freed),
                               event->replacementStart(),
                               event->replacementLength());
        QLineEdit::inputMethodEvent(&fitted);
    }

    /* Qt's own menu, with Paste taking the layer's road. */
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        const QString paste = QLineEdit::tr("&Paste");
        HWND h = hwnd;
        for (QAction *action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) != paste)
                continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this,
                             [h] { PasteInto(h, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::MiddleButton) {
            QLineEdit::mouseReleaseEvent(event);
            return;
        }
        if (QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            PasteInto(hwnd, QClipboard::Selection);
        }
    }

    bool focusNextPrevChild(bool) override { return false; }

private:
    /* The text a commit leaves before its string goes in, as QLineEdit
     * applies it: the selection goes first, the caret at its start; the
     * replacement range runs from the caret, its start held at 0, and goes
     * only when it ends inside the text (one that runs past the end
     * removes nothing).  A range before the caret may so take characters
     * after it, or none. */
    QString KeptByCommit(const QInputMethodEvent &event) const
    {
        QString t = text();
        qsizetype caret = cursorPosition();
        if (hasSelectedText()) {
            caret = selectionStart();
            t.remove(caret, selectionLength());
        }
        if (event.replacementLength() > 0) {
            qsizetype start = qMax<qsizetype>(0, caret + event.replacementStart());
            if (start + event.replacementLength() <= t.size())
                t.remove(start, event.replacementLength());
        }
        return t;
    }

    static bool Blank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }

    /* The caret keys where Qt's rules are not Win32's: on a single line
     * Up and Down are Left and Right; with Ctrl, Left and Right (and Up
     * and Down) step over words that only blanks end (space, tab, the
     * full-width space), not punctuation, and Home and End go to the
     * ends.  Shift selects, as ever. */
    bool MoveKey(QKeyEvent *event)
    {
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods & ~(Qt::ShiftModifier | Qt::ControlModifier))
            return false;
        bool mark = (mods & Qt::ShiftModifier) != 0, ctrl = (mods & Qt::ControlModifier) != 0;
        int key = event->key();
        if (ctrl && (key == Qt::Key_Home || key == Qt::Key_End)) {
            if (key == Qt::Key_Home)
                home(mark);
            else
                end(mark);
            event->accept();
            return true;
        }
        bool back = key == Qt::Key_Left || key == Qt::Key_Up;
        if (!back && key != Qt::Key_Right && key != Qt::Key_Down)
            return false;
        if (!ctrl && (key == Qt::Key_Left || key == Qt::Key_Right))
            return false; /* Qt's own steps are Win32's */
        const QString t = text();
        qsizetype from = cursorPosition(), to = from;
        if (!ctrl) {
            to = back ? (from > 0 ? from - 1 : 0) : (from < t.size() ? from + 1 : from);
        } else if (back) {
            while (to > 0 && Blank(t.at(to - 1)))
                --to;
            while (to > 0 && !Blank(t.at(to - 1)))
                --to;
        } else {
            while (to < t.size() && !Blank(t.at(to)))
                ++to;
            while (to < t.size() && Blank(t.at(to)))
                ++to;
        }
        if (back)
            cursorBackward(mark, (int)(from - to));
        else
            cursorForward(mark, (int)(to - from));
        event->accept();
        return true;
    }

    /* Qt's undo, which selects a selection it brings back but leaves a
     * single deleted character it brings back unselected, the cursor
     * after it for Backspace and before it for Delete; Win32 selects
     * whatever comes back, the caret at its end. */
    void Undo(QKeyEvent *event)
    {
        qsizetype before = text().size();
        QLineEdit::keyPressEvent(event);
        qsizetype grown = text().size() - before;
        if (grown <= 0 || hasSelectedText())
            return;
        qsizetype caret = cursorPosition();
        qsizetype start = lastDeletedBefore ? caret - grown : caret;
        if (start >= 0 && start + grown <= text().size())
            setSelection((int)start, (int)grown);
    }

    HWND hwnd;
    bool lastDeletedBefore = false; /* the last character deleted was Backspace's */
};

static QLineEdit *EditOf(HWND hwnd)
{
    return static_cast<QLineEdit *>(Own(hwnd)->widget.data());
}

/* EM_GETSEL: the selection in bytes, start before end whichever end the
 * caret is at. */
static LRESULT GetSelection(const QLineEdit *edit, DWORD *start, DWORD *end)
{
    const QString text = edit->text();
    qsizetype from = edit->cursorPosition(), to = from;
    if (edit->hasSelectedText()) {
        from = edit->selectionStart();
        to = edit->selectionEnd();
    }
    return TvSelectionReply(TqBytePlace(text, from), TqBytePlace(text, to), start, end);
}

/* EM_SETSEL: anchor at start, caret at end; a start of (DWORD)-1 keeps
 * the caret and drops the selection; a place past the text (an end of -1
 * among them) is the end of the text. */
static void SetSelection(QLineEdit *edit, DWORD start, DWORD end)
{
    if (start == (DWORD)-1) {
        edit->deselect();
        return;
    }
    const QString text = edit->text();
    qsizetype anchor = TqQtPlace(text, start), caret = TqQtPlace(text, end);
    if (anchor == caret) {
        edit->deselect();
        edit->setCursorPosition((int)caret);
    } else {
        edit->setSelection((int)anchor, (int)(caret - anchor));
    }
}

/* A key the control gets as a Qt key event: the road of the user's own
 * keys, through the limit and the folding. */
static void SendKey(HWND hwnd, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(Own(hwnd)->widget, &press);
}

/* WM_CHAR: a character typed at the caret; a lead byte waits for the
 * byte after it, the two are one character.  The control characters
 * Win32's edit control answers are its keys: Backspace and Ctrl+A, C, V,
 * X, Z; the others type nothing. */
static void EditChar(HWND hwnd, unsigned char c)
{
    if (Own(hwnd)->leadByte != 0) {
        char bytes[2] = {(char)Own(hwnd)->leadByte, (char)c};
        Own(hwnd)->leadByte = 0;
        SendKey(hwnd, Qt::Key_unknown, Qt::NoModifier, AnsiToQt(bytes, 2));
        return;
    }
    static const struct { unsigned char c; int key; } controls[] = {
        {0x01, Qt::Key_A}, {0x03, Qt::Key_C}, {0x16, Qt::Key_V},
        {0x18, Qt::Key_X}, {0x1A, Qt::Key_Z},
    };
    if (c == 0x08) {
        SendKey(hwnd, Qt::Key_Backspace, Qt::NoModifier, QString());
        return;
    }
    for (const auto &k : controls)
        if (k.c == c)
            SendKey(hwnd, k.key, Qt::ControlModifier, QString());
    if (c < 0x20 || c == 0x7F)
        return;
    if (TvCp932LeadByte(c)) {
        Own(hwnd)->leadByte = c;
        return;
    }
    char byte = (char)c;
    SendKey(hwnd, Qt::Key_unknown, Qt::NoModifier, AnsiToQt(&byte, 1));
}

/* WM_KEYDOWN: the keys that move the caret or delete, with Shift and
 * Ctrl as held now; the others come to the control as characters. */
static void EditKey(HWND hwnd, UINT vk)
{
    static const struct { UINT vk; int key; } keys[] = {
        {VK_LEFT, Qt::Key_Left}, {VK_RIGHT, Qt::Key_Right}, {VK_DELETE, Qt::Key_Delete},
    };
    Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers() &
                                 (Qt::ShiftModifier | Qt::ControlModifier);
    /* Home and End as Win32 has them whatever Qt's key bindings say. */
    if (vk == VK_HOME || vk == VK_END) {
        bool mark = (held & Qt::ShiftModifier) != 0;
        if (vk == VK_HOME)
            EditOf(hwnd)->home(mark);
        else
            EditOf(hwnd)->end(mark);
        return;
    }
    for (const auto &k : keys)
        if (k.vk == vk)
            SendKey(hwnd, k.key, held, QString());
}

static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    switch (message) {
    case EM_GETMODIFY:
        return Own(hwnd)->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        Own(hwnd)->modified = wParam != 0;
        SomethingHappened();
        return 0;
    case EM_LIMITTEXT:
        Own(hwnd)->limit = wParam != 0 ? (size_t)wParam : (size_t)TV_EDIT_LIMIT_MAX;
        return 0;
    case EM_GETSEL:
        return GetSelection(EditOf(hwnd), (DWORD *)wParam, (DWORD *)lParam);
    case EM_SETSEL:
        SetSelection(EditOf(hwnd), (DWORD)wParam, (DWORD)lParam);
        return 0;
    case WM_CHAR: /* dispatched by a loop: typed, as Qt's keys are */
        EditChar(hwnd, (unsigned char)wParam);
        return 0;
    case WM_KEYDOWN:
        EditKey(hwnd, (UINT)wParam);
        return 0;
    case WM_KEYUP:
        return 0;
    case WM_CLOSE:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DESTROY:
        return 0;
    }
    TvRefuseEditMessage(message);
}

static void MakeEdit(HWND w, int x, int y, int width, int height, LPCSTR title)
{
    TqEdit *edit = new TqEdit(w, Own(w->parent)->widget);
    edit->setPalette(TqClassicPalette(QApplication::palette(edit)));
    /* The limit is the layer's own: Qt's maxLength would also cut what
     * SetWindowTextA writes. */
    edit->setMaxLength(TV_EDIT_LIMIT_MAX);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAcceptDrops(false);
    edit->setFrame((w->style & WS_DLGFRAME) != 0);
    /* The field paints all of itself, its base colour first, as a Win32
     * edit control does: Qt then repaints it alone, never the window
     * under it, so typing and clicking send the window no WM_PAINT. */
    edit->setAutoFillBackground(true);
    edit->setGeometry(x, y, width, height);
    Own(w)->upper = (w->style & ES_UPPERCASE) != 0;
    for (const auto &other : TvWindows())
        if (other.get() != w && other->parent == w->parent && other->isEdit)
            Own(w)->field++;
    QString text = FromAnsi(title);
    edit->setText(Own(w)->upper ? TqFold(text) : text);
    edit->setCursorPosition(0);
    /* textEdited comes from user edits only, never from setText. */
    QObject::connect(edit, &QLineEdit::textEdited, edit, [w] { Own(w)->modified = true; });
    edit->setVisible((w->style & WS_VISIBLE) != 0);
    Own(w)->widget = edit;
}

/* GetWindowTextA's text of an edit control (platform/common/user.cpp). */
static std::string EditText(HWND hwnd)
{
    return QtToAnsi(EditOf(hwnd)->text());
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!TvCheckWindow(hwnd) || hwnd->failWrites.Take())
        return FALSE;
    if (!hwnd->isEdit) {
        hwnd->title = TvFieldBytes(text != NULL ? text : "");
        Own(hwnd)->widget->setWindowTitle(FromAnsi(text));
        return TRUE;
    }
    QLineEdit *edit = EditOf(hwnd);
    QString s = FromAnsi(text);
    if (Own(hwnd)->upper)
        s = TqFold(s);
    edit->setText(s); /* not an edit: no textEdited */
    edit->setCursorPosition(0); /* the caret at the start, nothing selected */
    Own(hwnd)->modified = false;
    TqTraceWrite(Own(hwnd)->field, s);
    SomethingHappened();
    return TRUE;
}

// --- message boxes and beep ------------------------------------------------

class TqBox : public QMessageBox {
public:
    /* OK, Return, Escape, Space or the close box: Qt's dialog finishes. */
    TqBox() { QObject::connect(this, &QDialog::finished, this, &TqBox::Answer); }
    bool answered = false;

private:
    void Answer() { answered = true; }

protected:
    /* Ctrl+C copies the whole box, as the real one does.  Alt+F4 that no
     * window manager took (offscreen, or a compositor without the
     * binding) is the box's close box, as Win32's default handling makes
     * it: the road of a window manager's close, closeEvent. */
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
            close();
            event->accept();
            return;
        }
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString rule = QStringLiteral("---------------------------\n");
        QGuiApplication::clipboard()->setText(
            rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule +
            QStringLiteral("OK   \n") + rule);
        event->accept();
    }
};

bool Box::StillOpen() const
{
    return !closed && !(widget && widget->answered);
}

/* Ends a box, once: hides it, gives its owner back its input. */
static void CloseBox(Box *box)
{
    if (box->closed)
        return;
    box->closed = true;
    TvRecordBoxClosed(box->record);
    if (box->widget) {
        QObject::disconnect(box->widget, nullptr, nullptr, nullptr);
        box->widget->hide();
        box->widget->deleteLater();
    }
    HWND owner = box->owner;
    if (owner != NULL && --Own(owner)->boxesOpen == 0 && Live(owner))
        Own(owner)->widget->setEnabled(true);
}

/* After a box the owner is activated, or for a box without one, or one
 * whose owner was hidden when it opened, the window that was active
 * before it, the focus on the window itself; a window still disabled by
 * another box passes the focus to that box. */
static void RestoreFocus(const Box &box)
{
    HWND next = box.ownerShown ? box.owner : NULL;
    if (next == NULL && box.focusBefore && box.focusBefore->isVisible())
        if (const TqKeyWindow *before = dynamic_cast<TqKeyWindow *>(box.focusBefore->window()))
            next = before->LiveHandle();
    if (next != NULL && Live(next))
        ActivateFrame(next);
}

/* A click on a window whose box is open brings the box up instead. */
static void RaiseOwnedBox(HWND hwnd)
{
    for (const auto &box : openBoxes) {
        if (box->owner == hwnd && box->widget) {
            box->widget->raise();
            box->widget->activateWindow();
        }
    }
}

static QWidget *OwnedBoxFocus(HWND hwnd)
{
    for (auto box = openBoxes.rbegin(); box != openBoxes.rend(); ++box) {
        QMessageBox *widget = (*box)->widget;
        if ((*box)->owner == hwnd && widget != NULL)
            return widget->focusWidget() != NULL ? widget->focusWidget() : widget;
    }
    return NULL;
}

static TqBox *MakeBox(HWND owner, LPCSTR text, LPCSTR caption)
{
    TqBox *box = new TqBox;
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    QString title = caption != NULL ? FromAnsi(caption) : QStringLiteral("Error");
    box->setWindowTitle(title);
    box->setText(FromAnsi(text));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::NonModal);
    /* Wide enough for the caption, as the real box is. */
    if (QGridLayout *grid = qobject_cast<QGridLayout *>(box->layout())) {
        int width = box->fontMetrics().horizontalAdvance(title) + CAPTION_ROOM;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (owner != NULL) {
        box->winId();
        box->windowHandle()->setTransientParent(Own(owner)->widget->windowHandle());
    }
    return box;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    TvCheckBoxType(type);
    NeedApplication("MessageBoxA");
    if (owner != NULL && !TvCheckWindow(owner))
        return 0;
    owner = TvTopLevel(owner);
    size_t record = TvRecordBox(owner, text, caption);
    if (TvQuitPosted()) {
        /* The box's loop would end at once on WM_QUIT. */
        TvRecordBoxClosed(record);
        return IDOK;
    }
    openBoxes.push_back(std::unique_ptr<Box>(
        new Box{record, NULL, owner, false, QApplication::focusWidget(),
                owner != NULL && Own(owner)->widget->isVisible()}));
    Box *box = openBoxes.back().get();
    box->widget = MakeBox(owner, text, caption);
    if (owner != NULL) {
        Own(owner)->boxesOpen++;
        Own(owner)->widget->setEnabled(false);
    }
    box->widget->show();
    box->widget->raise();
    box->widget->activateWindow();

    TvRunBoxLoop([box](MSG *m) { return NextMessage(m, box); });
    CloseBox(box);
    auto it = std::find_if(openBoxes.begin(), openBoxes.end(),
                           [box](const std::unique_ptr<Box> &b) { return b.get() == box; });
    std::unique_ptr<Box> ended = std::move(*it);
    openBoxes.erase(it);
    RestoreFocus(*ended);
    /* Ended by its owner's destruction, not by OK: the call failed. */
    return owner != NULL && !Live(owner) ? 0 : IDOK;
}

BOOL WINAPI MessageBeep(UINT type)
{
    TvCountBeep(type);
    TqPlayBell();
    return TRUE;
}

// --- entry -----------------------------------------------------------------

/* The program's entry, qt_main.cpp, calls these, then WinMain. */

void TqInitApplication(void)
{
    NeedApplication("TqInitApplication");
    QCoreApplication::setApplicationName(QStringLiteral("tarnvell"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnvell.Tarnvell"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    uptime.start();
    static const TqInputLayer input = {Hold, InputQueued, SomethingHappened};
    TqStartInput(&input);
    TqStartTrace();
}

HINSTANCE TqInstance(void) { return TvProgramInstance(); }

/* What the shared code needs of this layer, set before main. */

static const TvBackend qtLayer = {
    "qt", Live, NewWindow, NewTimer, Made, Show, Update, Next, TimerSet, TextOut,
    EndingPaint, EditText, EditProc, DestroyTree, TranslateMessage, DispatchMessageA,
    CellHeight, NULL,
};
static const bool qtLayerSet = (TvSetBackend(&qtLayer), true);

// --- tests: platform/common/test_platform.h --------------------------------

void TvTestReset(void)
{
    for (const auto &box : openBoxes)
        CloseBox(box.get());
    for (HWND hwnd : liveWindows) {
        hwnd->destroyed = true;
        if (hwnd->parent == NULL && Own(hwnd)->widget) {
            Own(hwnd)->widget->hide();
            Own(hwnd)->widget->deleteLater();
        }
    }
    TvForgetShared(false); /* a handle stays a distinct address */
    liveWindows.clear();
    queue.clear();
    TqForgetLastKey();
    TvTestOnIdle(nullptr);
    paintLog.clear();
    ProcessQtEvents(false);
}


/* While a hook is set, a Qt timer that does nothing else wakes the loop
 * every 20 ms, so the hook looks again even when the program's own timer
 * sleeps.  It is no input: the idle rule does not count it. */
void TvTestOnIdle(std::function<void()> hook)
{
    idleHook = hook;
    if (hook && idleWake == NULL) {
        idleWake = new QTimer(QCoreApplication::instance());
        QObject::connect(idleWake, &QObject::destroyed, [] { idleWake = NULL; });
    }
    if (idleWake != NULL) {
        if (hook)
            idleWake->start(20);
        else
            idleWake->stop();
    }
}

int TvTestPump(void)
{
    /* Three rounds: what one round hands to Qt may queue more. */
    int n = 0;
    for (int round = 0; round < 3; ++round) {
        ProcessQtEvents(false);
        n += TvPumpRound([] { return !queue.empty(); }, PopQueued,
                         [] { ProcessQtEvents(false); });
    }
    return n;
}

// --- tests: this backend only ----------------------------------------------

/* win32_qt_test.h */

QWidget *TqWidget(HWND hwnd) { return Live(hwnd) ? Own(hwnd)->widget.data() : NULL; }

HWND TqWindowOf(const QWidget *widget)
{
    if (widget == NULL)
        return NULL;
    for (HWND hwnd : liveWindows)
        if (Own(hwnd)->widget == widget)
            return hwnd;
    return NULL;
}

QString TqFromAnsi(const std::string &bytes) { return AnsiToQt(bytes.data(), bytes.size()); }
std::string TqToAnsi(const QString &text) { return QtToAnsi(text); }

QWidget *TqBoxWidget(size_t index)
{
    for (const auto &box : openBoxes)
        if (box->record == index && TvTestBoxes()[index].open)
            return box->widget.data();
    return NULL;
}

const std::vector<TqTextOut> &TqPaintLog(void) { return paintLog; }
QFont TqDcFont(void) { return TqGdiFont(); }

TqTimerStats TqTimerState(HWND hwnd, UINT_PTR id)
{
    TvTimer *shared = TvFindTimer(hwnd, id);
    if (shared == NULL)
        TvUnsupported("TqTimerState", "a window and id without a timer");
    Timer *t = Own(shared);
    return TqTimerStats{t->wakeups, t->ticks, TimerAsleep(t)};
}
