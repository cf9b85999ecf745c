/* win32_qt.cpp - the Win32 subset of win32.h on Qt 6 Widgets.
 *
 * For the program on a Linux desktop (X11 or Wayland): a top-level window
 * is a QWidget whose events become messages to its window procedure; an
 * edit control is a QLineEdit that keeps the edit control's rules in the
 * layer (edit.h).  The layer's own queue holds posted messages; GetMessageA runs
 * Qt's event processing whenever it has to wait.  Texts cross the seam as
 * code page 932 bytes (codepage.h).  The rules it keeps are Win32's,
 * written once in platform/contract.md.  What Win32 leaves to the desktop
 * is the layer's own, checked by tests/qt: the window icon (icon 101), the
 * classic colours (look.h), a Japanese DC font (IPAGothic when
 * installed), the beep (beep.h); the X11 class "tarnvell" is checked
 * against the desktop entry's StartupWMClass by
 * tests/package/install_test.sh, the Wayland app id
 * "org.tarnvell.Tarnvell" by tests/wayland.  Beyond win32.h it names
 * windows and fields to screen readers (TqFrameAccessible) and, built with
 * TARNVELL_TRACE=ON, traces the program's writes for the benchmarks
 * (trace.h).
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is this layer's own, Hl the headless backend's.
 *
 * Departures from Win32, one a line: what this layer does; "Win32:" what
 * it does instead; the case whose skip marks it, or "no case" and why.
 * Those of both backends are in platform/common (kernel.cpp, classes.cpp,
 * unsupported.h), the edit control's in edit.cpp.
 *  - UpdateWindow paints at once only a window Qt has exposed, and whether
 *    or not it needs a paint: right after ShowWindow the first paint comes
 *    from the loop.  Win32: at once, and only when it needs one.
 *    WindowsContract.UpdateWindowAfterShowWindowPaintsAtOnce
 *  - main gives WinMain SW_SHOWDEFAULT and, as its command line, the
 *    arguments Qt leaves, joined by spaces.  Win32: the show command the
 *    starter asked for, and the command line as typed, quotes and all.
 *    no case: the program hands the show command to ShowWindow, which
 *    shows the window for either, and reads no command line.
 *  - MSG.time counts ms since the application started.  Win32: ms since
 *    the system started.  no case: the program reads it not, and a case
 *    would hold only that it is missing.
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
 *    no case: the suite sees WM_CLOSE and what it does, the same on both.
 *  - When its window is activated again, Qt gives the focus back to the
 *    widget that last had it.  Win32: the default handling gives it to the
 *    top-level window itself, as the layer does where it activates the
 *    window itself (ShowWindow, a box closing).
 *    BoxesContract.AWindowActivatedAgainTakesTheFocusItself,
 *    WindowsContract.AClickBesideTheFieldsOfAWindowNotActiveGivesItTheFocusItself
 *  - The idle rule (timer section): a timer sleeps while nothing since its
 *    last WM_TIMER could give it work (no input, no modified flag set, no
 *    write by the program) and wakes, its WM_TIMER made at once, on the
 *    next input, clipboard change, write or SetTimer; the program's only
 *    timer polls the fields' flags.  Win32: the timer goes on ticking.  no
 *    case: a contract case would wait for ticks that never come
 *    (QtProgram.ASleepingTimerWakesForInputAndWritesOnly).
 *  - A box opened while WM_QUIT is pending is not shown at all.  Win32: it
 *    opens and closes at once.  no case: whether a box was shown is not
 *    seen through win32.h.
 *  - Ctrl+C in a box copies its text with lines ending in "\n".  Win32:
 *    its lines end in "\r\n".  no case: Wine's box has no Ctrl+C
 *    (QtProgram.TheNoticeTurnsAwayKeysToItsOwnerAndCopiesItselfWithCtrlC). */
#include "win32_qt_test.h"

#include "beep.h"
#include "codepage.h"
#include "edit.h"
#include "input.h"
#include "look.h"
#include "trace.h"
#include "../common/user.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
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
#include <memory>

#ifdef TARNVELL_HAVE_ICON101
#include "icon101.h"
#endif

// --- data ------------------------------------------------------------------

/* A window: the shared record and what only this layer keeps. */
struct Window : TvWindow {
    QPointer<QWidget> widget;
    QPainter *painter = NULL;        /* while Qt paints it: its DC's */
    QRect paintRect;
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

/* An open message box, from MessageBoxA's start to its end, on its
 * MessageBoxA's stack.  It is open until it is answered (its widget
 * says) or closed. */
class TqBox;
struct Box {
    size_t record;                   /* in TvTestBoxes() */
    QPointer<TqBox> widget;
    HWND owner;
    bool closed;
    QPointer<QWidget> focusBefore;
    bool StillOpen() const;
};

enum { CAPTION_ROOM = 120 }; /* px beside a box's caption: icon, close box */


static QElapsedTimer uptime;
static std::function<void()> idleHook;
static std::vector<Box *> openBoxes; /* innermost last */
static std::vector<TqTextOut> paintLog;

/* Made once, at their first use, and kept for the life of the process. */
static bool clipboardWatched;      /* clipboard changes wake timers */
static QTimer *idleWake;         /* wakes the loop while an idle hook is set */

// --- helpers ---------------------------------------------------------------

static Window *Own(HWND hwnd) { return static_cast<Window *>(hwnd); }
static Timer *Own(TvTimer *t) { return static_cast<Timer *>(t); }

/* The live window of a widget (win32_qt_test.h), for input too
 * (input.h): a NULL widget is no live window's. */
HWND TqWindowOf(const QWidget *widget)
{
    for (const auto &w : TvWindows())
        if (!w->destroyed && Own(w.get())->widget == widget)
            return w.get();
    return NULL;
}

static QString FromAnsi(const char *text) { return AnsiToQt(text, strlen(text)); }

/* A message stamped with the time and the cursor's place. */
static MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m = TvMessage(hwnd, message, wParam, lParam, (DWORD)uptime.elapsed());
    QPoint pt = QCursor::pos();
    m.pt.x = pt.x();
    m.pt.y = pt.y();
    return m;
}

/* From the timer section: the idle rule. */
static void SomethingHappened(void);
static void TickTaken(Timer *t);

/* A top-level window takes the close box only while it is enabled, as a
 * window whose box is open does not. */
static void RequestClose(HWND hwnd)
{
    if (TvLive(hwnd) && Own(hwnd)->widget->isEnabled())
        TvPost(Message(hwnd, WM_CLOSE, 0, 0));
}

static void NeedApplication(const char *call)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == NULL) {
        fprintf(stderr, "Tarnvell platform (qt): %s: no QApplication (the "
                        "layer's main creates it before WinMain)\n", call);
        abort();
    }
}

// --- classes and windows ---------------------------------------------------

/* From the sections below: painting, message loop, edit control and
 * message boxes. */
static void PaintFrame(HWND hwnd, QWidget *frame, const QRect &rect);
static void CloseBox(Box *box);
static void RaiseOwnedBox(HWND hwnd);
static QWidget *OwnedBoxFocus(HWND hwnd);

class TqFrame : public QWidget {
public:
    explicit TqFrame(HWND hwnd) : hwnd(hwnd) {}

protected:
    void paintEvent(QPaintEvent *event) override { PaintFrame(hwnd, this, event->rect()); }
    void keyPressEvent(QKeyEvent *event) override { TqHoldFrameKey(this, event, true); }
    void keyReleaseEvent(QKeyEvent *event) override { TqHoldFrameKey(this, event, false); }

    /* The close box, the window menu and the window manager's Alt+F4:
     * the window procedure decides, through WM_CLOSE. */
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        ::RequestClose(hwnd);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && !isEnabled())
            RaiseOwnedBox(hwnd);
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

/* Screen readers (AT-SPI) see a frame named by its title: Qt would show
 * a plain QWidget as a filler, a part of some other window, and name it
 * '' while it is minimised.  A field is named by the label drawn on its
 * row (TextOut). */
class TqFrameAccessible : public QAccessibleWidget {
public:
    explicit TqFrameAccessible(QWidget *frame) : QAccessibleWidget(frame, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

static QAccessibleInterface *FrameAccessible(const QString &, QObject *object)
{
    if (dynamic_cast<TqFrame *>(object) == NULL)
        return NULL;
    return new TqFrameAccessible(static_cast<QWidget *>(object));
}

/* The class's small icon, the program's icon 101 (classes.cpp); where it
 * was not built in (no res/ at build time), the desktop's application
 * icon stands for it. */
static QIcon ProgramIcon(void)
{
#ifdef TARNVELL_HAVE_ICON101
    QImage image(reinterpret_cast<const uchar *>(icon101Argb), ICON101_SIZE, ICON101_SIZE,
                 ICON101_SIZE * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image.copy()));
#else
    return QIcon::fromTheme(QStringLiteral("application-x-executable"),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
#endif
}

/* The program's window (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX and the
 * title "Tarnvell", the one form CreateWindowExA takes): a caption, the
 * window menu, the close and minimize boxes, at a place the desktop
 * chooses. */
static void MakeFrame(HWND w)
{
    TqFrame *frame = new TqFrame(w);
    frame->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint);
    frame->setFixedSize(TV_CLIENT_WIDTH, TV_CLIENT_HEIGHT);
    frame->setWindowTitle(QStringLiteral("Tarnvell"));
    frame->setFocusPolicy(Qt::TabFocus); /* a click on it does not take the focus */
    frame->setPalette(TqClassicPalette(frame->palette()));
    frame->setWindowIcon(ProgramIcon());
    frame->setCursor(Qt::ArrowCursor); /* the class's, the one cursor LoadCursorA gives */
    Own(w)->widget = frame;
}

/* Activates the window with the focus on the window itself, as Win32's
 * default handling of the activation gives it; a window its box disables
 * passes the activation to the box. */
static void ActivateFrame(HWND hwnd)
{
    QWidget *widget = Own(hwnd)->widget;
    if (!widget->isEnabled()) {
        RaiseOwnedBox(hwnd);
        return;
    }
    widget->setFocus(Qt::ActiveWindowFocusReason);
    widget->raise();
    widget->activateWindow();
}

/* The top-level window's end (DefWindowProcA's WM_CLOSE, user.cpp): its
 * widget, the fields' with it, goes once Qt is back in the layer's loop. */
static void DestroyTree(HWND hwnd)
{
    Own(hwnd)->widget->hide();
    Own(hwnd)->widget->deleteLater();
}

/* CreateWindowExA's part here (platform/common/user.cpp makes the
 * record): the frame or the field. */
static void Made(HWND w, int x, int y, int width, int height)
{
    NeedApplication("CreateWindowExA");
    if (w->isEdit)
        Own(w)->widget = TqMakeEdit(w, Own(w->parent)->widget, x, y, width, height);
    else
        MakeFrame(w);
}

static TvWindow *NewWindow(void) { return new Window; }

/* ShowWindow's and UpdateWindow's part here (platform/common/user.cpp
 * checks): shown, the window is activated, the window itself has the
 * focus, not one of its fields. */
static void Show(HWND hwnd)
{
    Own(hwnd)->widget->show();
    ActivateFrame(hwnd);
}

static void Update(HWND hwnd)
{
    Own(hwnd)->widget->repaint();
}

// --- message loop ----------------------------------------------------------

/* A key's way from Qt's event to the window procedure is input.cpp's;
 * here its entries wait in the shared queue, behind what came before
 * them, stamped with the time and place they came at. */
static void Hold(TqHeld held)
{
    if (TqHeldKey *key = std::get_if<TqHeldKey>(&held))
        key->msg = Message(NULL, 0, 0, 0);
    auto kept = std::make_shared<TqHeld>(std::move(held));
    TvHold([kept](MSG *m) { return TqTakeHeld(*kept, m); });
}

static void ProcessQtEvents(bool wait)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(
        wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
             : QEventLoop::AllEvents);
}

/* A message that is ready, in the real platform's order. */
static TvTaken TakeMessage(MSG *m)
{
    memset(m, 0, sizeof *m);
    if (TvQueued())
        return TvPopQueued(m) ? TV_TAKEN : TV_AGAIN;
    if (TvTakeQuit(m)) {
        m->time = (DWORD)uptime.elapsed();
        return TV_TAKEN;
    }
    Timer *t = Own(TvTheTimer());
    if (t == NULL || !t->due)
        return TV_NOTHING;
    TickTaken(t);
    TvTimerMessage(m, t, (DWORD)uptime.elapsed());
    return TV_TAKEN;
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

static bool AnyFlagSet(void)
{
    for (const auto &w : TvWindows())
        if (!w->destroyed && w->isEdit && TqEditModified(w.get()))
            return true;
    return false;
}

static bool TimerAsleep(const Timer *t)
{
    return !t->qt->isActive();
}

/* Something that could give the next WM_TIMER work: input, a clipboard
 * change, a write by the program. */
static void SomethingHappened(void)
{
    Timer *t = Own(TvTheTimer());
    if (t == NULL)
        return;
    if (TimerAsleep(t)) {
        t->qt->start(TV_TIMER_MINIMUM);
        t->due = true;
    }
    t->stirred = true;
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
 * with the timer, starts. */
static TvTimer *StartTimer(void)
{
    Timer *t = new Timer;
    t->qt.reset(new QTimer);
    t->qt->setTimerType(Qt::PreciseTimer);
    QObject::connect(t->qt.get(), &QTimer::timeout, [t] { PeriodEnded(t); });
    WatchClipboard();
    t->due = false;
    t->stirred = true; /* the first period ends in a WM_TIMER */
    t->qt->start(TV_TIMER_MINIMUM);
    return t;
}

// --- painting --------------------------------------------------------------

/* Qt asks for a paint (shown, uncovered, restored): the class's white
 * brush erases, then the window procedure draws on WM_PAINT. */
static void PaintFrame(HWND hwnd, QWidget *frame, const QRect &rect)
{
    QPainter painter(frame);
    painter.fillRect(rect, Qt::white);
    if (!TvLive(hwnd))
        return;
    Own(hwnd)->painter = &painter;
    Own(hwnd)->paintRect = rect;
    TvCallProc(hwnd, WM_PAINT, 0, 0);
    Own(hwnd)->painter = NULL;
    hwnd->dc.painting = false;
}

/* BeginPaint's part here (platform/common/user.cpp checks): the one
 * BeginPaint of a WM_PAINT, which only Qt's paint event sends
 * (PaintFrame), takes Qt's paint.  The class's white brush has erased
 * already. */
static void BeginPaintHere(HWND hwnd, PAINTSTRUCT *ps)
{
    const QRect &r = Own(hwnd)->paintRect;
    ps->rcPaint = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

/* TextOutA's part here (platform/common/user.cpp checks): a label, drawn
 * and recorded, names the field on its row (TextOutA takes the labels'
 * places alone, each row once a paint); every paint draws the labels
 * again, and only a new name is news to a screen reader.  A field no
 * label names keeps the name it had, or none. */
static void TextOut(HDC dc, int x, int y, LPCSTR bytes, int count)
{
    const QString s = AnsiToQt(bytes, (size_t)count);
    paintLog.push_back(TqTextOut{dc->hwnd, x, y, s});
    for (const auto &child : TvWindows()) {
        QWidget *field = Own(child.get())->widget;
        if (child->parent == dc->hwnd && y >= field->y() && y < field->y() + field->height() &&
            field->accessibleName() != s)
            field->setAccessibleName(s);
    }
    QPainter &p = *Own(dc->hwnd)->painter;
    p.setFont(TqGdiFont());
    QFontMetrics metrics(p.font());
    /* The default DC draws opaque: the text cell is filled with the
     * white background colour, then the text in black on it. */
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), Qt::white);
    p.setPen(Qt::black);
    p.drawText(x, y + metrics.ascent(), s);
}

// --- edit control ----------------------------------------------------------

/* The field itself is edit.cpp's; SetWindowTextA writes a field. */

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text)
{
    if (!TvBeginFieldWrite(hwnd, text))
        return FALSE;
    TqWriteEdit(hwnd, text);
    return TRUE;
}

// --- message boxes and beep ------------------------------------------------

class TqBox : public QMessageBox {
public:
    /* OK, Return, Escape, Space or the close box: Qt's dialog finishes. */
    TqBox() { QObject::connect(this, &QDialog::finished, this, [this] { answered = true; }); }
    bool answered = false;

private:
    /* Return, Escape or Space held with Alt but not Ctrl is a system key,
     * which Win32's box takes for none of its answers (Shift changes
     * nothing); with Ctrl as well it is the plain key again. */
    static bool SystemAnswerKey(const QKeyEvent *event)
    {
        Qt::KeyboardModifiers mods = event->modifiers();
        int key = event->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
                key == Qt::Key_Space) &&
               (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    }

    /* The OK button answers Return and Space with any modifier. */
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && SystemAnswerKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QMessageBox::eventFilter(watched, event);
    }

protected:
    /* Ctrl+C copies the whole box, as the real one does; Qt's other copy
     * keys (Ctrl+Insert) copy nothing there.  Escape with Shift or Ctrl is
     * Escape; Return, Escape and Space with Alt (not Ctrl) answer nothing.
     * Alt+F4 that no window manager took (offscreen, or a compositor without
     * the binding) is the box's close box, as Win32's default handling
     * makes it: the road of a window manager's close, closeEvent. */
    void keyPressEvent(QKeyEvent *event) override
    {
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        int key = event->key();
        if (TqIsAltF4(event)) {
            close();
            event->accept();
            return;
        }
        if (SystemAnswerKey(event)) {
            event->accept(); /* as on the button (eventFilter) */
            return;
        }
        if (key == Qt::Key_Escape && mods != Qt::NoModifier) {
            QKeyEvent escape(event->type(), Qt::Key_Escape, Qt::NoModifier);
            QMessageBox::keyPressEvent(&escape);
            event->accept();
            return;
        }
        bool ctrlC = event->key() == Qt::Key_C && mods == Qt::ControlModifier;
        if (!ctrlC && event->matches(QKeySequence::Copy)) {
            event->accept();
            return;
        }
        if (!ctrlC) {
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
    return !closed && !widget->answered;
}

/* The innermost open box that hwnd owns, or NULL. */
static TqBox *OwnedBox(HWND hwnd)
{
    for (auto box = openBoxes.rbegin(); box != openBoxes.rend(); ++box)
        if ((*box)->owner == hwnd && !(*box)->closed)
            return (*box)->widget;
    return NULL;
}

/* Ends a box, once: hides it, gives its owner back its input once no
 * other box of its is open. */
static void CloseBox(Box *box)
{
    if (box->closed)
        return;
    box->closed = true;
    TvRecordBoxClosed(box->record);
    QObject::disconnect(box->widget, nullptr, nullptr, nullptr);
    box->widget->hide();
    box->widget->deleteLater();
    if (box->owner != NULL && TvLive(box->owner) && OwnedBox(box->owner) == NULL)
        Own(box->owner)->widget->setEnabled(true);
}

/* After a box the window it names is activated, the focus on the window
 * itself; a window still disabled by another box passes the focus to that
 * box. */
static void RestoreFocus(const Box &box)
{
    HWND before = box.focusBefore ? TqWindowOf(box.focusBefore->window()) : NULL;
    if (HWND next = TvActiveAfterBox(box.owner, before))
        ActivateFrame(next);
}


/* A click on a window whose box is open brings the box up instead. */
static void RaiseOwnedBox(HWND hwnd)
{
    if (TqBox *box = OwnedBox(hwnd)) {
        box->raise();
        box->activateWindow();
    }
}

static QWidget *OwnedBoxFocus(HWND hwnd)
{
    TqBox *box = OwnedBox(hwnd);
    if (box == NULL)
        return NULL;
    return box->focusWidget() != NULL ? box->focusWidget() : box;
}

static TqBox *MakeBox(HWND owner, LPCSTR text, LPCSTR caption)
{
    TqBox *box = new TqBox;
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    QString title = FromAnsi(caption);
    box->setWindowTitle(title);
    box->setText(FromAnsi(text));
    box->setStandardButtons(QMessageBox::Ok);
    for (QAbstractButton *b : box->buttons())
        b->installEventFilter(box); /* Return with Alt reaches the button */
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
    size_t record = TvOpenBox(owner, text, caption, type);
    NeedApplication("MessageBoxA");
    if (TvQuitPosted()) {
        /* The box's loop would end at once on WM_QUIT. */
        TvRecordBoxClosed(record);
        return IDOK;
    }
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    Box box{record, MakeBox(owner, text, caption), owner, false, focusBefore};
    openBoxes.push_back(&box);
    if (owner != NULL)
        Own(owner)->widget->setEnabled(false);
    box.widget->show();
    box.widget->raise();
    box.widget->activateWindow();

    TvRunBoxLoop([&box](MSG *m) { return NextMessage(m, &box); });
    CloseBox(&box);
    openBoxes.pop_back(); /* the innermost: a box's loop ends inside its owner's */
    RestoreFocus(box);
    return IDOK;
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
    static const TqInputLayer input = {Hold, TvInputQueued, SomethingHappened, TqWindowOf,
                                       RequestClose, OwnedBoxFocus};
    TqStartInput(&input);
    static const TqEditLayer edit = {TqWidget, SomethingHappened};
    TqStartEdit(&edit);
    TqStartTrace();
    QAccessible::installFactory(FrameAccessible);
}

/* What the shared code needs of this layer, set before main. */

static const TvBackend qtLayer = {
    "qt", NewWindow, Made, Show, Update, Next, TqTakeChars, StartTimer, BeginPaintHere, TextOut,
    TqEditText, TqEditProc, DestroyTree, NULL, TqPlayBell, NULL,
};
static const bool qtLayerSet = (TvSetBackend(&qtLayer), true);

// --- tests: platform/common/test_platform.h --------------------------------

void TvTestReset(void)
{
    for (Box *box : openBoxes)
        CloseBox(box);
    for (const auto &w : TvWindows()) {
        if (!w->destroyed && w->parent == NULL)
            DestroyTree(w.get());
        w->destroyed = true;
    }
    TvForgetShared(false); /* a handle stays a distinct address */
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
        n += TvPumpRound([] { ProcessQtEvents(false); });
    }
    return n;
}

// --- tests: this backend only (win32_qt_test.h) ------------------------------

QWidget *TqWidget(HWND hwnd) { return TvLive(hwnd) ? Own(hwnd)->widget.data() : NULL; }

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
    return TqTimerStats{t->wakeups, t->ticks, TimerAsleep(t), t->qt->interval()};
}
