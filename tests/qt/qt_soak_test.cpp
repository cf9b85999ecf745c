// The whole program on the Qt layer under a long seeded random user,
// offscreen.  WinMain runs from start to exit code; each time its loop
// (or the loop of an open box) has nothing to do, the user acts through
// real events: keys with any text a keyboard gives, input-method commits,
// mouse clicks, drags and the context menu, the clipboard with short,
// 254-byte and 10 000-byte texts, texts with zeros, tabs and line breaks.
// It also makes writes fail (TvTestFailWrites), presses keypad 5 on the main
// window and answers boxes, also out of order.
//
// A turn of the user is a burst of a few actions with no tick between
// them (ticks only run from the program's loop, which waits while the
// user acts).  The next turn waits until the program has handled what the
// burst left: that makes a run depend on its seed only, not on when the
// timer fires.  Then a model of the synchronizer predicts, from the state
// the burst left, what the program's ticks, notices and resumed ticks
// make of it, and every field, flag, beep and box is compared with it:
//   - the field a tick handles (the lowest flagged) loses its first
//     non-digit with one beep, the other three show ValueToText of its
//     value (folded to upper case), every flag is clear, no box opened;
//   - a write that fails stops the tick inside an unowned "Fatal Error"
//     notice reading "Error Code:" and the code; ticks go on inside it;
//     once it is answered the tick writes the fields after the failed one,
//     unless the user has edited meanwhile;
//   - keypad 5 on the main window opens its own notice and disables it.
// After every single action: only the focused field changed, a change
// set its flag, and no field holds more bytes than its limit.
//
// Besides the long run: short runs that end inside the error notice
// (failed writes, keypad 5 and the close box while it is open: the
// endings of notice_endings.h, played by this user), and a
// table of bad input (every byte typed, long pastes, line breaks, tabs,
// input-method text, a full field) checked the same way.
//
// To follow a failure: TARNVELL_QT_SOAK_SEED=N runs the long soak with
// another seed, TARNVELL_QT_SOAK_LOG=FILE writes every action and every
// settled state.
#include "core/sync.h"
#include "field_rules.h"
#include "literal.h"
#include "notice_endings.h"
#include "platform/qt/win32_qt_test.h"
#include "program.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <QtTest/QTest>

#include <stdint.h>
#include <stdlib.h>

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qtsoak {

// --- the program's windows -----------------------------------------------------

HWND MainHwnd()
{
    QWidget *field = TqWidget(hwndField[0]);
    return field != nullptr ? TqWindowOf(field->window()) : NULL;
}

QWidget *MainWidget() { return TqWidget(MainHwnd()); }

QWidget *FieldWidget(int i) { return TqWidget(hwndField[i]); }

/* The field with the keyboard focus, or -1. */
int FocusedField()
{
    HWND focus = TqWindowOf(QApplication::focusWidget());
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (focus != NULL && focus == hwndField[i])
            return i;
    return -1;
}

/* What a field with ES_UPPERCASE reads back after SetWindowTextA(bytes):
 * the layer folds character by character, in code page 932, and a
 * character with two codes in the code page reads back as one of them. */
std::string Written(const std::string &bytes)
{
    QString text = TqFromAnsi(bytes);
    for (QChar &c : text)
        c = c.toUpper();
    return TqToAnsi(text);
}

struct State {
    std::string text[FIELD_COUNT];
    bool modified[FIELD_COUNT] = {false, false, false, false};
    int beeps = 0;
    size_t boxes = 0; /* boxes shown so far */
};

State Observe()
{
    State s;
    Fields text = ReadFields();
    for (int i = 0; i < FIELD_COUNT; ++i) {
        s.text[i] = text[(size_t)i];
        s.modified[i] = SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0) != 0;
    }
    s.beeps = TvTestBeeps();
    s.boxes = TvTestBoxes().size();
    return s;
}

bool AnyModified(const State &s)
{
    for (bool m : s.modified)
        if (m)
            return true;
    return false;
}

std::string Show(const State &s)
{
    std::string out = "[";
    for (int i = 0; i < FIELD_COUNT; ++i)
        out += (i ? ", " : "") + Quoted(s.text[i]) + (s.modified[i] ? "*" : "");
    return out + "] beeps " + std::to_string(s.beeps);
}

// --- the model of the synchronizer ---------------------------------------------

/* A tick stopped in the notice of its failed write. */
struct StoppedTick {
    int source;
    std::string text; /* the source text it converted */
    int failed;       /* the field whose write failed */
};

struct ModelBox {
    size_t record;    /* index in TvTestBoxes() */
    bool keypad;      /* the keypad 5 notice, owned by the main window */
    StoppedTick tick; /* an error notice's tick */
    bool answered;    /* closed by the user; its loop ends when it is innermost */
};

struct NewBox {
    bool keypad;
    std::string text;
};

struct Model {
    State s;                       /* the fields, flags and beeps */
    int fails[FIELD_COUNT] = {0, 0, 0, 0};
    DWORD codes[FIELD_COUNT] = {0, 0, 0, 0};
    std::vector<ModelBox> stack;   /* open boxes, innermost last */
    std::vector<NewBox> opened;    /* boxes opened in this turn */
    size_t records = 0;            /* boxes shown so far */
    long ticks = 0, stopped = 0, resumed = 0, keypadBoxes = 0;
    long lateEnds = 0;             /* loops that ended after an inner box's */
};

/* SetWindowTextA from the program: refused while failures are pending. */
bool Write(Model &m, int field, const std::string &bytes)
{
    if (m.fails[field] > 0) {
        m.fails[field]--;
        return false;
    }
    m.s.text[field] = Written(bytes);
    m.s.modified[field] = false;
    return true;
}

void OpenNotice(Model &m, const StoppedTick &t)
{
    m.stack.push_back(ModelBox{m.records++, false, t, false});
    m.opened.push_back(NewBox{false, "Error Code:" + std::to_string((int32_t)m.codes[t.failed])});
    m.stopped++;
}

/* UpdateOtherFields from field `from` on; false when a write failed. */
bool Update(Model &m, int source, const std::string &text, int from)
{
    int value = TextToValue(text.c_str(), fieldBase[source]);
    for (int j = from; j < FIELD_COUNT; ++j) {
        if (j == source)
            continue;
        if (!Write(m, j, Shown(value, j))) {
            OpenNotice(m, StoppedTick{source, text, j});
            return false;
        }
    }
    for (bool &f : m.s.modified)
        f = false;
    return true;
}

void Tick(Model &m)
{
    int i = 0;
    while (i < FIELD_COUNT && !m.s.modified[i])
        ++i;
    if (i == FIELD_COUNT)
        return;
    std::string read = m.s.text[i].substr(0, 254), filtered;
    if (read.empty()) {
        Write(m, i, "");
    } else if (Filtered(read, i, &filtered)) {
        Write(m, i, filtered);
        m.s.beeps++;
    }
    m.s.modified[i] = false;
    if (Update(m, i, m.s.text[i].substr(0, 254), 0))
        m.ticks++;
}

/* The notice of t was answered: the tick goes on unless the user edited. */
void Resume(Model &m, const StoppedTick &t)
{
    m.resumed++;
    if (m.s.text[t.source].substr(0, 254) != t.text || AnyModified(m.s))
        return;
    Update(m, t.source, t.text, t.failed + 1);
}

/* What the program makes of the state a turn left: the loops of answered
 * innermost boxes end (their ticks go on), a keypad 5 the main window got
 * opens its notice, then ticks run until no flag is left. */
void AfterTurn(Model &m, bool keypad)
{
    for (bool first = true; !m.stack.empty() && m.stack.back().answered; first = false) {
        ModelBox box = m.stack.back();
        m.stack.pop_back();
        if (!first)
            m.lateEnds++; // answered while an inner box was open
        if (!box.keypad)
            Resume(m, box.tick);
    }
    if (keypad) {
        m.stack.push_back(ModelBox{m.records++, true, StoppedTick{0, "", 0}, false});
        m.opened.push_back(NewBox{true, "That's right"});
        m.keypadBoxes++;
    }
    while (AnyModified(m.s))
        Tick(m);
}

bool MainDisabledByModel(const Model &m)
{
    for (const ModelBox &b : m.stack)
        if (b.keypad)
            return true;
    return false;
}

// --- the run ---------------------------------------------------------------------

struct Soak;
/* A scripted turn: acts, and may check what it did at once. */
struct ScriptStep {
    std::string name;
    std::function<void(Soak &)> act;
    std::function<void(Soak &)> settled; /* after the program handled it */
};

struct Soak {
    // Set by the test
    uint32_t seed = 1;
    long actionLimit = 0;    /* random actions before the script */
    std::deque<ScriptStep> script; /* after the random actions */
    int maxOpenBoxes = 6;

    // Results
    long actions = 0, turns = 0;
    size_t deepestBoxes = 0;
    bool failed = false;     /* a rule was broken */
    bool stopped = false;    /* ... and the run was ended for it */
    int complaints = 0;
    bool closeSent = false;
    uint64_t fingerprint = 1469598103934665603ull;
    Model model;

    // State
    std::mt19937 rng;
    bool started = false;
    bool waiting = false;   /* a turn is done, the program has not settled yet */
    bool keypadPosted = false;
    bool mainKeyPosted = false; /* input waits behind it: the turn ends */
    bool answeredNow = false;
    State turnEnd;          /* the state the turn left */
    std::function<void(Soak &)> settledCheck;
    QDeadlineTimer deadline;
    std::deque<std::string> trace;
    HWND mainHwnd = NULL;
    int doubleClickX[FIELD_COUNT] = {-100, -100, -100, -100};
};

/* TARNVELL_QT_SOAK_LOG=FILE: every action and settled state, to compare
 * runs or follow one up to a failure. */
FILE *LogFile()
{
    static FILE *log = nullptr;
    static bool opened = false;
    if (!opened) {
        opened = true;
        const char *path = getenv("TARNVELL_QT_SOAK_LOG");
        if (path != nullptr && *path != '\0')
            log = fopen(path, "w");
    }
    return log;
}

void Note(Soak &s, const std::string &what)
{
    if (FILE *log = LogFile())
        fprintf(log, "%ld: %s\n", s.actions, what.c_str());
    s.trace.push_back(std::to_string(s.actions) + ": " + what);
    if (s.trace.size() > 40)
        s.trace.pop_front();
    for (unsigned char c : what)
        s.fingerprint = (s.fingerprint ^ c) * 1099511628211ull;
}

/* Reports a broken rule with the last actions; the run goes on, since
 * the model starts each turn from what the fields show. */
void Complain(Soak &s, const std::string &message)
{
    if (s.stopped)
        return;
    std::string full = message + "\n  seed " + std::to_string(s.seed) + ", last actions:";
    for (const auto &a : s.trace)
        full += "\n    " + a;
    ADD_FAILURE() << full;
    s.failed = true;
    if (++s.complaints >= 10) {
        ADD_FAILURE() << "too many broken rules: the run ends here";
        s.stopped = true;
        PostQuitMessage(99);
    }
}

/* Reports a broken rule and ends the program: the program did not do what
 * the model says, so nothing after it can be predicted. */
void Fail(Soak &s, const std::string &message)
{
    Complain(s, message);
    s.stopped = true;
    PostQuitMessage(99); // again at every wait until every loop has ended
}

int Rand(Soak &s, int n) { return (int)(s.rng() % (uint32_t)n); }

/* Boxes the user answered in this turn: their widgets hid. */
void NoteAnswers(Soak &s)
{
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (ModelBox &b : s.model.stack) {
        if (b.answered || b.record >= boxes.size())
            continue;
        QWidget *widget = TqBoxWidget(b.record);
        if (boxes[b.record].open && widget != nullptr && !widget->isVisible()) {
            b.answered = true;
            s.answeredNow = true;
            Note(s, "  (box " + std::to_string(b.record) + " answered)");
        }
    }
}

// --- real input ----------------------------------------------------------------

/* A window manager activates the window clicked; offscreen there is none,
 * so the user does.  A disabled window may never become active. */
bool Active(QWidget *top)
{
    return top->isActiveWindow() && QGuiApplication::focusWindow() == top->windowHandle();
}

void Activate(QWidget *top)
{
    if (Active(top))
        return;
    top->activateWindow();
    for (int i = 0; i < 20 && !Active(top); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QPoint InMain(QWidget *child, QPoint at) { return child->mapTo(child->window(), at); }

/* QLineEdit takes a press near its last double click as a triple click
 * (select all) for an interval of real time.  Presses keep clear of that
 * point, so what a press does never depends on how fast the run goes;
 * TripleClick does it on purpose. */
int AwayFromDoubleClick(Soak &s, int field, int x)
{
    const int clear = 12; // beyond QApplication::startDragDistance()
    int last = s.doubleClickX[field];
    if (abs(x - last) >= clear)
        return x;
    return last + clear < FieldWidget(field)->width() - 3 ? last + clear : last - clear;
}

void MouseOnField(Soak &s, int field, int x, Qt::MouseButton button,
                  Qt::KeyboardModifiers mods, bool dclick = false)
{
    QWidget *w = FieldWidget(field);
    Activate(w->window());
    if (button != Qt::RightButton)
        x = AwayFromDoubleClick(s, field, x);
    QPoint at = InMain(w, QPoint(x, w->height() / 2));
    if (dclick) {
        QTest::mouseDClick(w->window()->windowHandle(), button, mods, at);
        s.doubleClickX[field] = x;
    } else {
        QTest::mouseClick(w->window()->windowHandle(), button, mods, at);
    }
}

/* A double click and at once a third click on the same point. */
void TripleClick(Soak &s, int field, int x)
{
    MouseOnField(s, field, x, Qt::LeftButton, Qt::NoModifier, true);
    QWidget *w = FieldWidget(field);
    QPoint at = InMain(w, QPoint(s.doubleClickX[field], w->height() / 2));
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

/* One key to the window with the keyboard focus. */
void SendKey(Soak &s, Qt::Key key, Qt::KeyboardModifiers mods, const QString &text)
{
    QWidget *main = MainWidget();
    if (QGuiApplication::focusWindow() == nullptr) {
        // The last box closed and nothing took the focus back: a window
        // manager would give it to the window that is left.
        Note(s, "  (no window has the focus: the main window is activated)");
        Activate(main);
    }
    QWindow *window = QGuiApplication::focusWindow();
    if (window == nullptr)
        return Fail(s, "no window takes the focus");
    bool keypadFive = key == Qt::Key_5 && (mods & Qt::KeypadModifier) && !(mods & Qt::AltModifier);
    if (keypadFive && main != nullptr && window == main->windowHandle() &&
        QApplication::focusWidget() == main && main->isEnabled())
        s.keypadPosted = true; // the window procedure gets WM_KEYDOWN VK_NUMPAD5
    // A key for the main window itself waits in the layer's queue until
    // the program's loop takes it, and all later input waits behind it.
    if (main != nullptr && window == main->windowHandle() &&
        QApplication::focusWidget() == main && main->isEnabled())
        s.mainKeyPosted = true;
    QTest::sendKeyEvent(QTest::Click, window, key, text, mods);
}

void PressKey(Soak &s, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QString text;
    char ascii = QTest::keyToAscii(key);
    if (ascii != 0)
        text = QString(QChar::fromLatin1(ascii));
    SendKey(s, key, mods, text);
}

/* A character as a keyboard gives it: the key is its upper-case code. */
void TypeChar(Soak &s, const QString &ch)
{
    char32_t c = ch.toUcs4().value(0);
    Qt::KeyboardModifiers mods;
    if (c >= 'A' && c <= 'Z')
        mods |= Qt::ShiftModifier;
    char32_t key = QString(ch).toUpper().toUcs4().value(0);
    SendKey(s, (Qt::Key)key, mods, ch);
}

void TypeText(Soak &s, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        TypeChar(s, text.mid(i, n));
        i += n - 1;
    }
}

/* An input method composes text, then commits it, replacing `replace`
 * characters before the caret (a reconversion) when asked. */
void Compose(const QString &text, int replace)
{
    QObject *target = QGuiApplication::focusObject();
    if (target == nullptr)
        return;
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(target, &preedit);
    QInputMethodEvent commit;
    if (replace > 0)
        commit.setCommitString(text, -replace, replace);
    else
        commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

/* A composition given up: the preedit text goes away, nothing is put in. */
void ComposeAndCancel(const QString &text)
{
    QObject *target = QGuiApplication::focusObject();
    if (target == nullptr)
        return;
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(target, &preedit);
    QInputMethodEvent cancel;
    QApplication::sendEvent(target, &cancel);
}

/* Right click into a field, then a click on one entry of its menu (a
 * disabled entry leaves the menu open: Escape closes it). */
void MenuEntry(Soak &s, int field, int pick)
{
    QWidget *w = FieldWidget(field);
    MouseOnField(s, field, w->width() / 2, Qt::RightButton, Qt::NoModifier);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        Note(s, "  (no menu)");
        return;
    }
    std::vector<QAction *> entries;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            entries.push_back(a);
    QAction *a = entries[(size_t)pick % entries.size()];
    Note(s, "  menu entry " + a->text().section(u'\t', 0, 0).remove(u'&').toStdString() +
                (a->isEnabled() ? "" : " (disabled)"));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(a).center());
    if (QApplication::activePopupWidget() == menu)
        QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
}

void DragSelect(Soak &s, int field, int from, int to)
{
    QWidget *w = FieldWidget(field);
    Activate(w->window());
    QWindow *window = w->window()->windowHandle();
    int y = w->height() / 2;
    from = AwayFromDoubleClick(s, field, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InMain(w, QPoint(from, y)));
    QTest::mouseMove(window, InMain(w, QPoint((from + to) / 2, y)));
    QTest::mouseMove(window, InMain(w, QPoint(to, y)));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InMain(w, QPoint(to, y)));
}

/* The main window itself takes the keys.  A click on it keeps the focus
 * where it was (the layer's contract), so the focus is put there as
 * Win32 puts it on a top-level window that is activated. */
void FocusMain()
{
    QWidget *main = MainWidget();
    Activate(main);
    if (main->isEnabled() && main->isActiveWindow())
        main->setFocus(Qt::ActiveWindowFocusReason);
}

/* Answers box `record`: a key in it, its button or its close box. */
void AnswerBox(Soak &s, size_t record, int how)
{
    QWidget *box = TqBoxWidget(record);
    if (box == nullptr)
        return;
    Activate(box);
    QWindow *window = box->windowHandle();
    static const char *const names[] = {"Return", "Escape", "Space", "OK button", "close box",
                                        "keypad Enter"};
    how %= 6;
    Note(s, std::string("answer box ") + std::to_string(record) + " with " + names[how]);
    switch (how) {
    case 0: QTest::keyClick(window, Qt::Key_Return); break;
    case 1: QTest::keyClick(window, Qt::Key_Escape); break;
    case 2: QTest::keyClick(window, Qt::Key_Space); break;
    case 3: {
        QAbstractButton *ok = box->findChild<QAbstractButton *>();
        if (ok != nullptr)
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              ok->mapTo(box, ok->rect().center()));
        break;
    }
    case 4: box->close(); break;
    default: QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier); break;
    }
}

// --- what the user types and pastes ------------------------------------------------

/* Characters with bytes that trip code page handling: trail bytes in the
 * ASCII range (ヂ 83 61, ソ 83 5C, 表 95 5C), full-width letters that fold,
 * Greek, characters with two codes (≒ 81 E0 and 87 90, ⅰ FA 40 and EE EF). */
const char16_t japanese[] = u"あいう日本語の入力です１２３４ＡＢＦａｂｆ０－：漢字モャソ表ヂ"
                            u"αβΩ①Ⅰⅰ≒∵￢";
/* Characters code page 932 lacks: '?' in the field. */
const char16_t foreign[] = u"é€ßÅñ\u00A0";

QString RandomChar(Soak &s)
{
    static const char digits[] = "0123456789ABCDEFabcdef";
    switch (Rand(s, 10)) {
    case 0: case 1: return QString(QLatin1Char(digits[Rand(s, 2)]));
    case 2: return QString(QLatin1Char(digits[Rand(s, 8)]));
    case 3: case 4: return QString(QLatin1Char(digits[Rand(s, 10)]));
    case 5: return QString(QLatin1Char(digits[Rand(s, 22)]));
    case 6: { // any byte 0x20 to 0xFF, as the layer shows a lone byte
        std::string byte(1, (char)(0x20 + Rand(s, 0xE0)));
        return TqFromAnsi(byte);
    }
    case 7: return QString(QChar(japanese[Rand(s, (int)(sizeof japanese / 2 - 1))]));
    case 8:
        if (Rand(s, 4) == 0)
            return QString::fromUtf16(u"\U0001F600"); // a surrogate pair
        return QString(QChar(foreign[Rand(s, (int)(sizeof foreign / 2 - 1))]));
    default: return QString(QLatin1Char("-+. xgGz"[Rand(s, 8)]));
    }
}

QString RandomText(Soak &s, int length, bool controls)
{
    static const char16_t breaks[] = u"\t\n\r\0\x1b";
    QString text;
    for (int i = 0; i < length; ++i) {
        if (controls && Rand(s, 8) == 0)
            text += QChar(breaks[Rand(s, 5)]);
        else
            text += RandomChar(s);
    }
    return text;
}

/* Short texts, the 254 bytes a field read takes, and 10 000 bytes. */
QString ClipboardText(Soak &s)
{
    switch (Rand(s, 8)) {
    case 0: return QString(254, QLatin1Char("01789F"[Rand(s, 6)]));
    case 1: return QString(10000, QLatin1Char("0157"[Rand(s, 4)]));
    case 2: return RandomText(s, 254, false);
    case 3: return RandomText(s, 10000, true);
    case 4: return QString(127, QChar(japanese[Rand(s, 8)])); // 254 bytes
    default: return RandomText(s, Rand(s, 12), true);
    }
}

// --- the random user ---------------------------------------------------------------

struct KeyChoice {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char *name;
};

const KeyChoice keys[] = {
    {Qt::Key_Backspace, {}, "Backspace"},
    {Qt::Key_Delete, {}, "Delete"},
    {Qt::Key_Home, {}, "Home"},
    {Qt::Key_End, {}, "End"},
    {Qt::Key_Left, {}, "Left"},
    {Qt::Key_Right, {}, "Right"},
    {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
    {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
    {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
    {Qt::Key_Tab, {}, "Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Return, {}, "Return"},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
    {Qt::Key_Escape, {}, "Escape"},
    {Qt::Key_Up, {}, "Up"},
    {Qt::Key_Insert, {}, "Insert"},
    {Qt::Key_5, Qt::KeypadModifier, "keypad 5"},
    {Qt::Key_0, Qt::KeypadModifier, "keypad 0"},
    {Qt::Key_Space, {}, "Space"},
};

std::string Printable(const QString &text)
{
    std::string bytes = TqToAnsi(text);
    if (bytes.size() > 40)
        return Quoted(bytes.substr(0, 24)) + "... (" + std::to_string(bytes.size()) + " bytes)";
    return Quoted(bytes);
}

void ClickAction(Soak &s)
{
    int r = Rand(s, 12);
    if (r == 0) { // the main window between or beside the fields
        QWidget *main = MainWidget();
        Activate(main);
        QPoint at(Rand(s, 2) ? 50 : 200, Rand(s, 2) ? 40 : 118);
        Note(s, "click main at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    int field = Rand(s, FIELD_COUNT);
    int x = 3 + Rand(s, FieldWidget(field)->width() - 6);
    bool shift = Rand(s, 6) == 0;
    Qt::MouseButton button = Rand(s, 10) == 0 ? Qt::MiddleButton : Qt::LeftButton;
    Note(s, std::string(shift ? "shift+" : "") + (button == Qt::LeftButton ? "click" : "middle click") +
                " field " + std::to_string(field) + " at " + std::to_string(x));
    MouseOnField(s, field, x, button, shift ? Qt::ShiftModifier : Qt::NoModifier);
}

void TypeAction(Soak &s)
{
    bool replace = Rand(s, 4) == 0;
    QString text = RandomText(s, 1 + Rand(s, 4), false);
    Note(s, std::string(replace ? "select all, type " : "type ") + Printable(text));
    if (replace)
        PressKey(s, Qt::Key_A, Qt::ControlModifier);
    TypeText(s, text);
}

void KeyAction(Soak &s)
{
    const KeyChoice &k = keys[Rand(s, (int)(sizeof keys / sizeof keys[0]))];
    Note(s, std::string("key ") + k.name);
    PressKey(s, k.key, k.mods);
}

void ComposeAction(Soak &s)
{
    QString text;
    int n = 1 + Rand(s, 6);
    for (int i = 0; i < n; ++i)
        text += Rand(s, 4) ? QString(QChar(japanese[Rand(s, (int)(sizeof japanese / 2 - 1))]))
                           : RandomChar(s);
    int r = Rand(s, 6);
    if (r == 0) {
        Note(s, "compose " + Printable(text) + ", then give up");
        ComposeAndCancel(text);
        return;
    }
    int replace = r == 1 ? 1 + Rand(s, 2) : 0;
    Note(s, "input method commits " + Printable(text) +
                (replace ? " over " + std::to_string(replace) + " before the caret" : ""));
    Compose(text, replace);
}

void ClipboardAction(Soak &s)
{
    QString text = ClipboardText(s);
    Note(s, "clipboard " + Printable(text));
    QGuiApplication::clipboard()->setText(text);
}

void SelectAction(Soak &s)
{
    int field = Rand(s, FIELD_COUNT);
    int w = FieldWidget(field)->width();
    int r = Rand(s, 6);
    if (r < 2) {
        int x = 3 + Rand(s, w - 6);
        Note(s, std::string(r ? "double" : "triple") + " click field " + std::to_string(field) +
                    " at " + std::to_string(x));
        if (r)
            MouseOnField(s, field, x, Qt::LeftButton, Qt::NoModifier, true);
        else
            TripleClick(s, field, x);
        return;
    }
    int from = 3 + Rand(s, w - 6), to = 3 + Rand(s, w - 6);
    Note(s, "drag in field " + std::to_string(field) + " from " + std::to_string(from) + " to " +
                std::to_string(to));
    DragSelect(s, field, from, to);
}

void FailWrites(Soak &s, int field, int count, DWORD code)
{
    Note(s, "fail " + std::to_string(count) + " write(s) to field " + std::to_string(field) +
                " with " + std::to_string(code));
    TvTestFailWrites(hwndField[field], count, code);
    s.model.fails[field] = count;
    s.model.codes[field] = code;
}

void FailAction(Soak &s)
{
    static const DWORD codes[] = {5, 0, 1400, 0x80000005u, 0xFFFFFFFFu, 122, 1113, 0x7FFFFFFF};
    FailWrites(s, Rand(s, FIELD_COUNT), 1 + Rand(s, 2), codes[Rand(s, 8)]);
}

/* Keypad 5 to the main window itself; a disabled one refuses it. */
void KeypadFiveOnMain(Soak &s)
{
    Note(s, "keypad 5 on the main window");
    FocusMain();
    QWidget *main = MainWidget();
    if (main->isEnabled() && QApplication::focusWidget() != main)
        return Fail(s, "the enabled main window did not take the focus for keypad 5");
    s.keypadPosted = main->isEnabled();
    QTest::sendKeyEvent(QTest::Click, main->windowHandle(), Qt::Key_5, QStringLiteral("5"),
                        Qt::KeypadModifier);
}

/* Answers the innermost box mostly, sometimes one further out. */
void AnswerAction(Soak &s)
{
    std::vector<size_t> open;
    for (const ModelBox &b : s.model.stack)
        if (!b.answered)
            open.push_back(b.record);
    if (open.empty())
        return;
    size_t record = Rand(s, 5) ? open.back() : open[(size_t)Rand(s, (int)open.size())];
    AnswerBox(s, record, Rand(s, 6));
}

void RandomAction(Soak &s)
{
    enum Kind { CLICK, TYPE, KEY, COMPOSE, CLIP, PASTE, MENU, SELECT, FAIL, KEYPAD, ANSWER, PAINT };
    static const Kind kinds[40] = {
        CLICK, CLICK, CLICK, CLICK, CLICK,
        TYPE, TYPE, TYPE, TYPE, TYPE, TYPE, TYPE, TYPE, TYPE, TYPE,
        KEY, KEY, KEY, KEY, KEY, KEY, KEY, KEY,
        COMPOSE, COMPOSE, CLIP, CLIP, PASTE, PASTE, PASTE,
        MENU, SELECT, SELECT, FAIL, FAIL, KEYPAD, ANSWER, ANSWER, ANSWER, PAINT,
    };
    ++s.actions;
    Kind kind = kinds[Rand(s, 40)];
    // A user mostly answers a box soon, and never stacks them for ever.
    size_t open = s.model.stack.size();
    if ((open > 0 && Rand(s, 4) == 0) || open >= (size_t)s.maxOpenBoxes)
        kind = ANSWER;
    switch (kind) {
    case CLICK: ClickAction(s); break;
    case TYPE: TypeAction(s); break;
    case KEY: KeyAction(s); break;
    case COMPOSE: ComposeAction(s); break;
    case CLIP: ClipboardAction(s); break;
    case PASTE:
        if (Rand(s, 2)) {
            Note(s, "key Ctrl+V");
            PressKey(s, Qt::Key_V, Qt::ControlModifier);
        } else {
            int field = Rand(s, FIELD_COUNT);
            Note(s, "context menu of field " + std::to_string(field));
            MenuEntry(s, field, 4); // Paste
        }
        break;
    case MENU: {
        int field = Rand(s, FIELD_COUNT);
        Note(s, "context menu of field " + std::to_string(field));
        MenuEntry(s, field, Rand(s, 7));
        break;
    }
    case SELECT: SelectAction(s); break;
    case FAIL: FailAction(s); break;
    case KEYPAD: KeypadFiveOnMain(s); break;
    case ANSWER: AnswerAction(s); break;
    case PAINT:
        Note(s, "repaint");
        MainWidget()->repaint();
        break;
    }
}

// --- checks ------------------------------------------------------------------------

/* After one action: only the focused field changed, a change set its
 * flag, no field holds more than its limit. */
void CheckAction(Soak &s, const State &before, int focusBefore, const State &after)
{
    int focusAfter = FocusedField();
    for (int i = 0; i < FIELD_COUNT; ++i) {
        bool changed = after.text[i] != before.text[i];
        if (i != focusBefore && i != focusAfter && (changed || after.modified[i] != before.modified[i]))
            return Complain(s, "field " + std::to_string(i) + " changed without the focus: " +
                               Show(before) + " -> " + Show(after));
        if (changed && !after.modified[i])
            return Complain(s, "field " + std::to_string(i) + " was edited but is not modified: " +
                               Show(before) + " -> " + Show(after));
        if (changed && after.text[i].size() > (size_t)fieldLimit[i] &&
            after.text[i].size() > before.text[i].size())
            return Complain(s, "field " + std::to_string(i) + " took more than its limit of " +
                               std::to_string(fieldLimit[i]) + " bytes: " + Show(before) +
                               " -> " + Show(after));
    }
    if (after.boxes != before.boxes)
        Complain(s, "input opened a box before the program's loop ran");
}

void Compare(Soak &s, const State &now)
{
    const Model &m = s.model;
    std::string where = "\n  the turn left " + Show(s.turnEnd) + "\n  expected     " + Show(m.s) +
                        "\n  found        " + Show(now);
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (now.text[i] != m.s.text[i] || now.modified[i] != m.s.modified[i])
            return Fail(s, "field " + std::to_string(i) + " differs from the synchronizer's rules:" +
                               where);
    if (now.beeps != m.s.beeps)
        return Fail(s, "beeps differ:" + where);
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    if (boxes.size() != m.records)
        return Fail(s, std::to_string(boxes.size()) + " boxes shown, expected " +
                           std::to_string(m.records) + ":" + where);
    for (size_t k = 0; k < m.opened.size(); ++k) {
        const TvTestBox &b = boxes[m.records - m.opened.size() + k];
        const NewBox &e = m.opened[k];
        std::string caption = e.keypad ? "MessageBox" : "Fatal Error";
        HWND owner = e.keypad ? s.mainHwnd : NULL;
        if (b.caption != caption || b.text != e.text || b.owner != owner)
            return Fail(s, "box \"" + b.caption + "\" / \"" + b.text + "\" opened, expected \"" +
                               caption + "\" / \"" + e.text + "\"" + (b.owner == owner ? "" : " (owner)") +
                               where);
    }
    std::vector<bool> open(boxes.size(), false);
    for (const ModelBox &b : m.stack)
        open[b.record] = true;
    for (size_t r = 0; r < boxes.size(); ++r)
        if (boxes[r].open != open[r])
            return Fail(s, "box " + std::to_string(r) + " is " + (boxes[r].open ? "open" : "closed") +
                               ", expected otherwise:" + where);
    bool enabled = MainWidget()->isEnabled();
    if (enabled == MainDisabledByModel(m))
        return Fail(s, std::string("the main window is ") + (enabled ? "enabled" : "disabled") +
                           " with " + std::to_string(m.stack.size()) + " box(es) open" + where);
}

/* The program has handled the last turn: compare with the model. */
void Settle(Soak &s, const State &now)
{
    Model &m = s.model;
    m.s = s.turnEnd;
    m.opened.clear();
    AfterTurn(m, s.keypadPosted);
    Compare(s, now);
    if (FILE *log = LogFile())
        fprintf(log, "  = %s, %zu box(es) open\n", Show(now).c_str(), m.stack.size());
    if (m.stack.size() > s.deepestBoxes)
        s.deepestBoxes = m.stack.size();
    for (int i = 0; i < FIELD_COUNT; ++i)
        for (unsigned char c : now.text[i] + "|")
            s.fingerprint = (s.fingerprint ^ c) * 1099511628211ull;
}

// --- turns -------------------------------------------------------------------------

void CloseMain(Soak &s, bool altF4)
{
    bool taken = !MainDisabledByModel(s.model);
    Note(s, std::string(altF4 ? "Alt+F4" : "close box") + (taken ? "" : " (main disabled)"));
    QWidget *main = MainWidget();
    if (altF4) {
        Activate(main);
        QTest::keyClick(main->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    } else {
        main->close();
    }
    s.closeSent = taken;
}

/* No random actions left and no script: answer every box, then close. */
void Finish(Soak &s)
{
    if (!s.model.stack.empty()) {
        AnswerBox(s, s.model.stack.back().record, Rand(s, 6));
        NoteAnswers(s);
        if (!s.answeredNow)
            Fail(s, "the innermost box did not close when answered");
        return;
    }
    CloseMain(s, Rand(s, 2) != 0);
}

void RandomTurn(Soak &s)
{
    int n = 1 + Rand(s, 5);
    for (int k = 0; k < n && s.actions < s.actionLimit; ++k) {
        State before = Observe();
        int focus = FocusedField();
        RandomAction(s);
        if (FILE *log = LogFile()) {
            QLineEdit *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QWidget *active = QApplication::activeWindow();
            fprintf(log, "    focus %d caret %d sel %d active %s\n", FocusedField(),
                    e ? e->cursorPosition() : -1, e ? (int)e->selectedText().size() : -1,
                    active ? active->metaObject()->className() : "none");
        }
        CheckAction(s, before, focus, Observe());
        NoteAnswers(s);
        if (s.stopped || s.keypadPosted || s.mainKeyPosted || s.answeredNow)
            break;
    }
}

void Turn(Soak &s)
{
    s.keypadPosted = false;
    s.mainKeyPosted = false;
    s.answeredNow = false;
    s.settledCheck = nullptr;
    ++s.turns;
    if (s.actions < s.actionLimit) {
        RandomTurn(s);
    } else if (!s.script.empty()) {
        ScriptStep step = s.script.front();
        s.script.pop_front();
        Note(s, "[" + step.name + "]");
        State before = Observe();
        int focus = FocusedField();
        step.act(s);
        if (!s.closeSent)
            CheckAction(s, before, focus, Observe());
        NoteAnswers(s);
        s.settledCheck = step.settled;
    } else {
        Finish(s);
    }
    s.turnEnd = Observe();
}

/* The user's turn: the program waits for input. */
void OnIdle(Soak &s)
{
    if (s.stopped) {
        PostQuitMessage(99);
        return;
    }
    if (s.closeSent)
        return Fail(s, "the program goes on after the main window took the close");
    if (!s.started) {
        QWidget *main = MainWidget();
        if (main == nullptr || !main->isVisible() || !main->isActiveWindow()) {
            if (s.deadline.hasExpired())
                Fail(s, "the main window never came up");
            return;
        }
        s.started = true;
        s.mainHwnd = MainHwnd();
        s.model.s = Observe();
    } else if (s.waiting) {
        State now = Observe();
        if (AnyModified(now)) { // a tick is still to come
            if (s.deadline.hasExpired())
                Fail(s, "no tick handled the modified field within a minute: " + Show(now));
            return;
        }
        Settle(s, now);
        if (s.settledCheck && !s.stopped)
            s.settledCheck(s);
        s.waiting = false;
        if (s.stopped)
            return;
    }
    Turn(s);
    s.waiting = true;
    s.deadline.setRemainingTime(60 * 1000);
    // The loop calls back once it has waited for a Qt event.  A turn that
    // left no flag needs no tick, so the user does not wait for the next
    // timer event: the loop's look for input before it waits takes one
    // queued call, which queues the one that ends the wait.
    if (!AnyModified(s.turnEnd) && !s.closeSent)
        QMetaObject::invokeMethod(
            qApp, [] { QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection); },
            Qt::QueuedConnection);
}

/* Runs WinMain with the user; returns its exit code. */
int RunSoak(Soak &s)
{
    s.rng.seed(s.seed);
    s.deadline.setRemainingTime(60 * 1000);
    QGuiApplication::clipboard()->clear(); // nothing of an earlier run to paste
    if (FILE *log = LogFile())
        fprintf(log, "=== seed %u\n", s.seed);
    int code = RunWinMain([&s] { OnIdle(s); });
    if (!s.stopped) {
        if (!s.closeSent)
            ADD_FAILURE() << "the program ended without being closed";
        if (TqWidget(s.mainHwnd) != nullptr || TvTestTimerPeriod(s.mainHwnd, ID_TIMER) != 0)
            ADD_FAILURE() << "the window or its timer outlived the program";
        for (const TvTestBox &b : TvTestBoxes())
            if (b.open)
                ADD_FAILURE() << "a box outlived the program: " << b.caption;
    }
    return code;
}

class QtSoak : public ::testing::Test {
protected:
    void SetUp() override { TvTestReset(); }
    void TearDown() override { TvTestReset(); }
};

void Report(const Soak &s, double seconds)
{
    const Model &m = s.model;
    printf("  seed %u: %ld actions in %ld turns, %ld ticks checked, %ld stopped in a notice, "
           "%ld resumed, %ld keypad notices, %ld boxes answered out of order, %zu boxes at "
           "most, %.1f s\n",
           s.seed, s.actions, s.turns, m.ticks, m.stopped, m.resumed, m.keypadBoxes, m.lateEnds,
           s.deepestBoxes, seconds);
}

uint32_t SeedFromEnvironment(uint32_t fallback)
{
    const char *text = getenv("TARNVELL_QT_SOAK_SEED");
    return text != nullptr && *text != '\0' ? (uint32_t)strtoul(text, nullptr, 0) : fallback;
}

TEST_F(QtSoak, TenThousandRandomActions)
{
    Soak s;
    s.seed = SeedFromEnvironment(20261222);
    s.actionLimit = 10000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(RunSoak(s), 0);
    Report(s, (double)clock.elapsed() / 1000.0);
    EXPECT_FALSE(s.failed);
    EXPECT_EQ(s.actions, 10000);
    // The run did what it is for: many checked conversions, ticks stopped
    // by failed writes and going on after their notice, notices inside
    // one another.
    EXPECT_GT(s.model.ticks, 500);
    EXPECT_GT(s.model.stopped, 200);
    EXPECT_GT(s.model.resumed, 200);
    EXPECT_GT(s.model.keypadBoxes, 100);
    EXPECT_GT(s.model.lateEnds, 0);
    EXPECT_GE(s.deepestBoxes, 3u);
}

TEST_F(QtSoak, TheSameSeedGivesTheSameRun)
{
    uint64_t first = 0;
    long firstTicks = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        TvTestReset();
        Soak s;
        s.seed = 7;
        s.actionLimit = 1500;
        EXPECT_EQ(RunSoak(s), 0);
        EXPECT_FALSE(s.failed);
        if (run == 0) {
            first = s.fingerprint;
            firstTicks = s.model.ticks;
        } else {
            EXPECT_EQ(s.fingerprint, first);
            EXPECT_EQ(s.model.ticks, firstTicks);
        }
    }
}

// --- scripted endings: re-entry while a notice is open -----------------------------

ScriptStep Act(const std::string &name, std::function<void(Soak &)> act,
         std::function<void(Soak &)> settled = nullptr)
{
    return ScriptStep{name, act, settled};
}

/* Every box answered, innermost first, one a turn. */
std::vector<ScriptStep> AnswerAll(int most)
{
    std::vector<ScriptStep> steps;
    for (int i = 0; i < most; ++i)
        steps.push_back(Act("answer the innermost box, if any", [](Soak &s) {
            if (!s.model.stack.empty())
                AnswerBox(s, s.model.stack.back().record, 0);
        }));
    return steps;
}

/* Every field refuses its next writes; then a value is typed over the
 * decimal field, so the next tick has work and a write of it fails. */
ScriptStep FailAndType(int failures, const char *typed)
{
    return Act(std::string("fail every field's writes, type ") + typed, [failures, typed](Soak &s) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            FailWrites(s, i, failures, 5);
        MouseOnField(s, 2, 20, Qt::LeftButton, Qt::NoModifier);
        PressKey(s, Qt::Key_A, Qt::ControlModifier);
        TypeText(s, QString::fromLatin1(typed));
    });
}

ScriptStep ExpectNotices(size_t depth)
{
    return Act("look at the boxes", [](Soak &) {}, [depth](Soak &s) {
        const Model &m = s.model;
        if (m.stack.size() < depth || m.stack.back().keypad)
            Fail(s, "expected " + std::to_string(depth) + " box(es), the innermost the error "
                    "notice; " + std::to_string(m.stack.size()) + " open");
    });
}

ScriptStep KeypadFive(bool opens)
{
    return Act(opens ? "keypad 5 on the main window" : "keypad 5 on the disabled main window",
               KeypadFiveOnMain, [opens](Soak &s) {
                   const Model &m = s.model;
                   bool opened = m.opened.size() == 1 && m.opened[0].keypad;
                   if (opened != opens || (!opens && !m.opened.empty()) ||
                       MainWidget()->isEnabled())
                       Fail(s, "keypad 5 should " + std::string(opens ? "" : "not ") +
                                   "have opened the notice over a disabled main window");
               });
}

ScriptStep ClickRefused()
{
    return Act("click a field of the disabled main window", [](Soak &s) {
        int before = FocusedField();
        MouseOnField(s, 1, 30, Qt::LeftButton, Qt::NoModifier);
        TypeText(s, QStringLiteral("7"));
        if (FocusedField() != before && FocusedField() == 1)
            Fail(s, "a field of the disabled main window took the focus");
    });
}

ScriptStep Close(bool altF4, bool refused)
{
    return Act(std::string(altF4 ? "Alt+F4" : "the close box") + (refused ? " (refused)" : ""),
               [altF4, refused](Soak &s) {
                   if (MainDisabledByModel(s.model) != refused)
                       return Fail(s, "the scenario expects the main window " +
                                          std::string(refused ? "disabled" : "enabled"));
                   CloseMain(s, altF4);
               });
}

/* This user's turns for one action of an ending.  A tick is a turn with
 * nothing to do: the program's timer runs by itself. */
std::vector<ScriptStep> Play(const EndingAction &a)
{
    switch (a.kind) {
    case EndingAction::ANSWER_ALL: return AnswerAll(8);
    case EndingAction::ANSWER_ONE: return AnswerAll(1);
    case EndingAction::FAIL_AND_TYPE: return {FailAndType(a.count, a.typed)};
    case EndingAction::TICK: return {Act("a timer period", [](Soak &) {})};
    case EndingAction::EXPECT_NOTICES: return {ExpectNotices((size_t)a.count)};
    case EndingAction::KEYPAD_FIVE: return {KeypadFive(!a.refused)};
    case EndingAction::CLICK_REFUSED: return {ClickRefused()};
    case EndingAction::CLOSE_BOX: return {Close(false, a.refused)};
    case EndingAction::ALT_F4: return {Close(true, a.refused)};
    }
    return {};
}

TEST_F(QtSoak, RunsThatEndInsideTheErrorNotice)
{
    for (const NoticeEnding &ending : NoticeEndings()) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::string(ending.name) + ", seed " + std::to_string(seed));
            TvTestReset();
            Soak s;
            s.seed = seed;
            s.actionLimit = 300;
            for (const EndingAction &a : ending.actions)
                for (const ScriptStep &step : Play(a))
                    s.script.push_back(step);
            EXPECT_EQ(RunSoak(s), 0);
            EXPECT_FALSE(s.failed);
            EXPECT_TRUE(s.script.empty()) << "the ending did not run to its end";
        }
    }
}

// --- bad input: what the layer must take without harm ----------------------------

std::string Repeat(const std::string &bytes, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += bytes;
    return out;
}

/* Replaces field `field`'s text through `input` (after a click and
 * Ctrl+A), and expects `expected` in the field before any tick runs; the
 * model then checks the tick, and with it the three other fields. */
ScriptStep Replace(const std::string &name, int field, std::function<void(Soak &)> input,
             const std::string &expected)
{
    return Act(name + " into field " + std::to_string(field), [=](Soak &s) {
        QWidget *w = FieldWidget(field);
        MouseOnField(s, field, w->width() - 4, Qt::LeftButton, Qt::NoModifier);
        PressKey(s, Qt::Key_A, Qt::ControlModifier);
        input(s);
        char got[300];
        GetWindowTextA(hwndField[field], got, sizeof got);
        if (got != expected)
            Complain(s, name + " into field " + std::to_string(field) + ": the field shows " +
                            Quoted(got) + ", expected " + Quoted(expected));
    });
}

std::function<void(Soak &)> Typed(const QString &text)
{
    return [text](Soak &s) { TypeText(s, text); };
}

std::function<void(Soak &)> Pasted(const QString &clip)
{
    return [clip](Soak &s) {
        QGuiApplication::clipboard()->setText(clip);
        PressKey(s, Qt::Key_V, Qt::ControlModifier);
    };
}

std::function<void(Soak &)> Composed(const QString &text)
{
    return [text](Soak &) { Compose(text, 0); };
}

/* Every byte a keyboard gives, typed after a digit: the field shows it
 * (letters folded), the tick removes it where it is no digit. */
std::vector<ScriptStep> TypedBytes()
{
    std::vector<ScriptStep> steps;
    for (int b = 0x20; b <= 0xFF; ++b) {
        std::string byte(1, (char)b);
        QString key = TqFromAnsi(byte); // a lone lead byte comes as its own character
        // DEL is the Delete key's text: it types nothing.
        std::string shown = b == 0x7F ? "1" : "1" + std::string(1, (char)(b >= 'a' && b <= 'z' ? b - 32 : b));
        char hex[8];
        snprintf(hex, sizeof hex, "0x%02X", b);
        steps.push_back(Replace(std::string("byte ") + hex + " typed", b % FIELD_COUNT,
                                Typed(QStringLiteral("1") + key), shown));
    }
    return steps;
}

struct PasteCase {
    const char *name;
    QString clip;
    std::string expected[FIELD_COUNT]; /* cut to fieldLimit */
};

std::vector<PasteCase> PasteCases()
{
    const std::string a = "\x82\xa0"; // あ
    return {
        {"254 ones", QString(254, u'1'),
         {Repeat("1", 32), Repeat("1", 11), Repeat("1", 20), Repeat("1", 8)}},
        {"10 000 sevens", QString(10000, u'7'),
         {Repeat("7", 32), Repeat("7", 11), Repeat("7", 20), Repeat("7", 8)}},
        {"254 bytes of あ, cut at a whole character", QString(127, u'あ'),
         {Repeat(a, 16), Repeat(a, 5), Repeat(a, 10), Repeat(a, 4)}},
        {"10 000 bytes with a line break at 9 000",
         QString(9000, u'1') + u'\n' + QString(999, u'0'),
         {Repeat("1", 32), Repeat("1", 11), Repeat("1", 20), Repeat("1", 8)}},
        {"tabs are kept", QStringLiteral("1\t0\t1"), {"1\t0\t1", "1\t0\t1", "1\t0\t1", "1\t0\t1"}},
        {"CR LF ends it", QStringLiteral("101\r\n11"), {"101", "101", "101", "101"}},
        {"CR alone ends it", QStringLiteral("6\r5"), {"6", "6", "6", "6"}},
        {"a line break first leaves nothing", QStringLiteral("\n77"), {"", "", "", ""}},
        {"lower case and full-width letters fold", QString::fromUtf16(u"abｃ"),
         {"AB\x82\x62", "AB\x82\x62", "AB\x82\x62", "AB\x82\x62"}},
    };
}

/* Typed into a full field, nothing more goes in, whatever the character. */
std::vector<ScriptStep> FullFieldRefuses()
{
    struct Key {
        const char *name;
        QString text;
    };
    const Key keys[] = {
        {"a digit", QStringLiteral("1")},
        {"half-width kana", QString::fromUtf16(u"ｱ")},
        {"a Japanese character", QString::fromUtf16(u"あ")},
        {"a surrogate pair", QString::fromUtf16(u"\U0001F600")},
        {"the character of byte 0xF2", QString::fromUtf16(u"\uF7F2")},
        {"a user-defined character", QString::fromUtf16(u"\uE000")},
        {"a zero-width non-joiner", QString::fromUtf16(u"\u200C")},
    };
    std::vector<ScriptStep> steps;
    for (const Key &k : keys)
        steps.push_back(Replace(std::string(k.name) + " typed after 8 digits", 3,
                                Typed(QStringLiteral("12345678") + k.text), "12345678"));
    // Two bytes where one is left.
    steps.push_back(Replace("a Japanese character in the last byte", 1,
                            Typed(QStringLiteral("1234567890") + QString::fromUtf16(u"あ")),
                            "1234567890"));
    return steps;
}

TEST_F(QtSoak, BadInputLeavesTheOtherFieldsToTheRules)
{
    Soak s;
    std::vector<ScriptStep> steps = TypedBytes();
    for (const PasteCase &c : PasteCases())
        for (int i = 0; i < FIELD_COUNT; ++i)
            steps.push_back(Replace(std::string("paste of ") + c.name, i, Pasted(c.clip),
                                    c.expected[i]));
    // An input method's commit, two bytes a character, cut to the limit.
    const char16_t *japaneseText = u"日本語の入力です"; // 16 bytes
    const std::string jp = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x93\xfc\x97\xcd\x82\xc5\x82\xb7";
    const size_t jpFits[FIELD_COUNT] = {16, 10, 16, 8};
    for (int i = 0; i < FIELD_COUNT; ++i)
        steps.push_back(Replace("input method commit of 日本語の入力です", i,
                                Composed(QString::fromUtf16(japaneseText)), jp.substr(0, jpFits[i])));
    steps.push_back(Replace("input method commit of １２３ａｂｃ", 3,
                            Composed(QString::fromUtf16(u"１２３ａｂｃ")),
                            "\x82\x50\x82\x51\x82\x52\x82\x60"));
    std::vector<ScriptStep> full = FullFieldRefuses();
    steps.insert(steps.end(), full.begin(), full.end());
    s.script.assign(steps.begin(), steps.end());
    EXPECT_EQ(RunSoak(s), 0);
    EXPECT_TRUE(s.script.empty()) << "the cases did not all run";
    EXPECT_EQ(s.model.ticks, (long)steps.size()) << "every case is one tick with work";
}

} // namespace qtsoak

/* The offscreen platform says so each time a box is raised or grabs the
 * keyboard; thousands of boxes would bury the test's own output. */
static void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing needs no display
    qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    TqInitApplication();
    return RUN_ALL_TESTS();
}
