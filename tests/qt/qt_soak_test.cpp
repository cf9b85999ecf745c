// The whole program on the Qt layer under the scripted user of
// scripted_user.h, offscreen: the same random actions, rules, endings and
// checks as the headless soak, through the Qt user of qt_user.cpp (real
// key and mouse events to the real widgets), with input only a real
// toolkit has besides: any character a keyboard or an input method
// gives (code page 932 trail bytes in the ASCII range, characters with
// two codes, characters the code page lacks, surrogate pairs), long and
// broken clipboard texts, the context menu, drags, double and triple
// clicks, middle clicks and more keys.
//
// What differs from the headless soak is time.  Here the program's timer
// is real and fires whenever its period ends, so a tick may come after any
// wait.  The user therefore acts in turns: a turn is a burst of input the
// widgets take at once, each action checked by the rules as soon as it is
// done (no tick runs while the user acts, since ticks run from the
// program's loop); the turn ends with a tick of the script, with input
// that waits for the program's loop (a key to the main window or a box,
// an answer, the close box), or after a few actions.  The next turn waits
// until the program has settled (no flag left for a tick, an answered box
// has ended its loop), then the rules check what it did, whenever its
// ticks came: a run depends on its seed only.  Input for the program's
// loop is given only when no flag is set, so no tick with work can come
// before the program takes it.
//
// Besides the long run: the endings of notice_endings.h after shorter
// runs, and a table of bad input (every byte typed, long pastes, line
// breaks, tabs, input-method text, a full field), each case one tick.
// TARNVELL_QT_SOAK_SEED=N runs the long soak with another seed.
#include "qt_input.h"
#include "qt_user.h"
#include "soak_cases.h"

#include "platform/qt/win32_qt_test.h"
#include "tests/field_rules.h"
#include "tests/literal.h"
#include "tests/program.h"

#include <gtest/gtest.h>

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

#include <random>
#include <string>
#include <vector>

namespace {

using namespace scripted;

// --- input only a real toolkit has -------------------------------------------------

int Rand(ScriptedUser &u, int n)
{
    int high = Byte(u);
    return ((high << 8) | Byte(u)) % n;
}

QWidget *FieldWidget(int i) { return TqWidget(hwndField[i]); }

QPoint InMain(QWidget *child, QPoint at) { return child->mapTo(child->window(), at); }

void MouseOnField(int field, int x, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                  bool dclick = false)
{
    QWidget *w = FieldWidget(field);
    ActivateForInput(w->window());
    QPoint at = InMain(w, QPoint(x, w->height() / 2));
    if (dclick)
        QTest::mouseDClick(w->window()->windowHandle(), button, mods, at);
    else
        QTest::mouseClick(w->window()->windowHandle(), button, mods, at);
}

void SendKey(Qt::Key key, Qt::KeyboardModifiers mods, const QString &text)
{
    if (QWindow *window = KeyWindow())
        QTest::sendKeyEvent(QTest::Click, window, key, text, mods);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    char ascii = QTest::keyToAscii(key);
    SendKey(key, mods, ascii != 0 ? QString(QChar::fromLatin1(ascii)) : QString());
}

/* Characters as a keyboard gives them: the key is the upper-case code. */
void TypeText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QString ch = text.mid(i, n);
        char32_t c = ch.toUcs4().value(0);
        Qt::KeyboardModifiers mods;
        if (c >= 'A' && c <= 'Z')
            mods |= Qt::ShiftModifier;
        SendKey((Qt::Key)ch.toUpper().toUcs4().value(0), mods, ch);
        i += n - 1;
    }
}

/* Right click into a field, then a click on one entry of its menu (a
 * disabled entry leaves the menu open: Escape closes it). */
void MenuEntry(ScriptedUser &u, int field, int pick)
{
    QWidget *w = FieldWidget(field);
    MouseOnField(field, w->width() / 2, Qt::RightButton, Qt::NoModifier);
    QMenu *menu = OpenMenu();
    if (menu == nullptr)
        return Note(u, "  (no menu)");
    std::vector<QAction *> entries;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            entries.push_back(a);
    QAction *a = entries[(size_t)pick % entries.size()];
    Note(u, "  menu entry " + a->text().section(u'\t', 0, 0).remove(u'&').toStdString() +
                (a->isEnabled() ? "" : " (disabled)"));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(a).center());
    if (QApplication::activePopupWidget() == menu)
        QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
}

/* Characters with bytes that trip code page handling: trail bytes in the
 * ASCII range (ヂ 83 61, ソ 83 5C, 表 95 5C), full-width letters that fold,
 * Greek, characters with two codes (≒ 81 E0 and 87 90, ⅰ FA 40 and EE EF). */
const char16_t japanese[] = u"あいう日本語の入力です１２３４ＡＢＦａｂｆ０－：漢字モャソ表ヂ"
                            u"αβΩ①Ⅰⅰ≒∵￢";
/* Characters code page 932 lacks: '?' in the field. */
const char16_t foreign[] = u"é€ßÅñ\u00A0";

QString RandomChar(ScriptedUser &u)
{
    static const char digits[] = "0123456789ABCDEFabcdef";
    switch (Rand(u, 10)) {
    case 0: case 1: return QString(QLatin1Char(digits[Rand(u, 2)]));
    case 2: return QString(QLatin1Char(digits[Rand(u, 8)]));
    case 3: case 4: return QString(QLatin1Char(digits[Rand(u, 10)]));
    case 5: return QString(QLatin1Char(digits[Rand(u, 22)]));
    case 6: return TqFromAnsi(std::string(1, (char)(0x20 + Rand(u, 0xE0))));
    case 7: return QString(QChar(japanese[Rand(u, (int)(sizeof japanese / 2 - 1))]));
    case 8:
        if (Rand(u, 4) == 0)
            return QString::fromUtf16(u"\U0001F600"); // a surrogate pair
        return QString(QChar(foreign[Rand(u, (int)(sizeof foreign / 2 - 1))]));
    default: return QString(QLatin1Char("-+. xgGz"[Rand(u, 8)]));
    }
}

QString RandomText(ScriptedUser &u, int length, bool controls)
{
    static const char16_t breaks[] = u"\t\n\r\0\x1b";
    QString text;
    for (int i = 0; i < length; ++i) {
        if (controls && Rand(u, 8) == 0)
            text += QChar(breaks[Rand(u, 5)]);
        else
            text += RandomChar(u);
    }
    return text;
}

/* Short texts, the 254 bytes a field read takes, and 10 000 bytes. */
QString ClipboardText(ScriptedUser &u)
{
    switch (Rand(u, 8)) {
    case 0: return QString(254, QLatin1Char("01789F"[Rand(u, 6)]));
    case 1: return QString(10000, QLatin1Char("0157"[Rand(u, 4)]));
    case 2: return RandomText(u, 254, false);
    case 3: return RandomText(u, 10000, true);
    case 4: return QString(127, QChar(japanese[Rand(u, 8)])); // 254 bytes
    default: return RandomText(u, Rand(u, 12), true);
    }
}

std::string Printable(const QString &text)
{
    std::string bytes = TqToAnsi(text);
    if (bytes.size() > 40)
        return Quoted(bytes.substr(0, 24)) + "... (" + std::to_string(bytes.size()) + " bytes)";
    return Quoted(bytes);
}

struct KeyChoice {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char *name;
};

/* Keys the scripted user's table lacks. */
const KeyChoice moreKeys[] = {
    {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
    {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
    {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
    {Qt::Key_Up, {}, "Up"},
    {Qt::Key_Insert, {}, "Insert"},
    {Qt::Key_0, Qt::KeypadModifier, "keypad 0"},
    {Qt::Key_Space, {}, "Space"},
};

/* One action of this user's own, for Settings::moreInput. */
void MoreInput(ScriptedUser &u)
{
    int field = Rand(u, FIELD_COUNT);
    int width = FieldWidget(field)->width();
    int x = 3 + Rand(u, width - 6);
    switch (Rand(u, 9)) {
    case 0: {
        bool replace = Rand(u, 4) == 0;
        QString text = RandomText(u, 1 + Rand(u, 4), false);
        Note(u, std::string(replace ? "select all, type " : "type ") + Printable(text));
        if (replace)
            PressKey(Qt::Key_A, Qt::ControlModifier);
        return TypeText(text);
    }
    case 1: {
        const KeyChoice &k = moreKeys[Rand(u, (int)(sizeof moreKeys / sizeof moreKeys[0]))];
        Note(u, std::string("key ") + k.name);
        return PressKey(k.key, k.mods);
    }
    case 2: {
        QString text;
        for (int i = 0, n = 1 + Rand(u, 6); i < n; ++i)
            text += Rand(u, 4) ? QString(QChar(japanese[Rand(u, (int)(sizeof japanese / 2 - 1))]))
                               : RandomChar(u);
        int r = Rand(u, 6), replace = r == 1 ? 1 + Rand(u, 2) : 0;
        Note(u, (r == 0 ? "compose, then give up: " : "input method commits ") + Printable(text) +
                    (replace ? " over " + std::to_string(replace) + " before the caret" : ""));
        CommitInputMethod(text, true, replace, r == 0);
        return;
    }
    case 3: {
        QString text = ClipboardText(u);
        Note(u, "clipboard " + Printable(text));
        QGuiApplication::clipboard()->setText(text);
        return;
    }
    case 4:
        Note(u, "context menu of field " + std::to_string(field) + ", Paste");
        return MenuEntry(u, field, 4);
    case 5:
        Note(u, "context menu of field " + std::to_string(field));
        return MenuEntry(u, field, Rand(u, 7));
    case 6: {
        bool triple = Rand(u, 2) != 0;
        Note(u, std::string(triple ? "triple" : "double") + " click field " +
                    std::to_string(field) + " at " + std::to_string(x));
        MouseOnField(field, x, Qt::LeftButton, Qt::NoModifier, true);
        if (triple)
            MouseOnField(field, x, Qt::LeftButton, Qt::NoModifier);
        return;
    }
    case 7: {
        bool shift = Rand(u, 2) != 0;
        Qt::MouseButton button = Rand(u, 3) == 0 ? Qt::MiddleButton : Qt::LeftButton;
        Note(u, std::string(shift ? "shift+" : "") +
                    (button == Qt::LeftButton ? "click" : "middle click") + " field " +
                    std::to_string(field) + " at " + std::to_string(x));
        return MouseOnField(field, x, button, shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    default: {
        QWidget *main = TqWidget(MainWindow());
        ActivateForInput(main);
        QPoint at(Rand(u, 2) ? 50 : 200, Rand(u, 2) ? 40 : 118);
        Note(u, "click main between the fields at " + std::to_string(at.x()) + "," +
                    std::to_string(at.y()));
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    }
}

/* What a field with ES_UPPERCASE shows of bytes written to it: the layer
 * folds character by character in code page 932 (full-width letters
 * too), and a character with two codes reads back as one of them. */
std::string Written(const std::string &bytes)
{
    QString text = TqFromAnsi(bytes);
    for (QChar &c : text)
        c = c.toUpper();
    return TqToAnsi(text);
}

// --- turns -------------------------------------------------------------------------

struct QtRun {
    explicit QtRun(ScriptedUser &user) : u(user) {}
    ScriptedUser &u;
    int burst = 5;          /* actions a turn at the most */
    bool waiting = false;   /* the program goes on with what the turn left */
    bool forLoop = false;   /* the turn's last action waits for the program's loop */
    long turns = 0;
    QDeadlineTimer deadline;
};

bool AnyFlag()
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0))
            return true;
    return false;
}

/* Keys go to a field of the main window only while one has the focus. */
bool KeysToAField()
{
    HWND focus = TqWindowOf(QApplication::focusWidget());
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (focus != NULL && focus == hwndField[i])
            return true;
    return false;
}

int Flags()
{
    int n = 0;
    for (int i = 0; i < FIELD_COUNT; ++i)
        n += SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0) != 0;
    return n;
}

/* Input the program's loop must take (a key to the main window or a box,
 * an answer, the window itself) waits for the tick of any flag set.
 * Failures wait while two flags are set: the tick of the first would stop
 * in the error notice, and the timer, going on in the notice's loop,
 * would handle the second before the program settles, two ticks where
 * the rules check one. */
bool WaitFirst(QtRun &r, Kind kind)
{
    if (kind == Kind::FAIL)
        return Flags() > 1;
    bool forLoop = kind == Kind::ANSWER || kind == Kind::WINDOW ||
                   ((kind == Kind::KEY || kind == Kind::TYPE) && !KeysToAField());
    if (!forLoop)
        return false;
    if (AnyFlag())
        return true;
    r.forLoop = true;
    return false;
}

/* The program has done what the turn left it: no flag waits for a tick,
 * and an answered innermost box has ended its loop. */
bool Settled(std::string *what)
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        if (SendMessageA(hwndField[i], EM_GETMODIFY, 0, 0)) {
            *what = "the tick that handles the edit of field " + std::to_string(i);
            return false;
        }
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (size_t i = boxes.size(); i-- > 0;) {
        if (!boxes[i].open)
            continue;
        QWidget *widget = TqBoxWidget(i);
        if (widget == nullptr || !widget->isVisible()) {
            *what = "the loop of the answered box " + std::to_string(i) + " to end";
            return false;
        }
        break;
    }
    return true;
}

/* The turn ends where a tick may come: the rules check it at the next
 * settled wait against the state the turn left. */
void EndWithTick(ScriptedUser &u) { BeforeAction(u, true); }

void Turn(QtRun &r)
{
    ScriptedUser &u = r.u;
    ++r.turns;
    for (int n = 0; n < r.burst; ++n) {
        BeforeAction(u, false);
        r.forLoop = false;
        bool ending = !RandomLeft(u) || u.results.failed || u.run.closeSent;
        if (ending && AnyModified(u.run.before))
            return EndWithTick(u); // the ending's steps begin once it is handled
        if (!Act(u))
            return EndWithTick(u); // held by WaitFirst until the tick
        if (u.run.lastWasTick || u.run.closeSent || u.results.failed)
            return;
        /* Input that reached a field is there now; other input for the
         * program's loop is checked once the program has taken it. */
        bool flagged = AnyFlag();
        if (!flagged && (r.forLoop || ending))
            return;
        CheckLastAction(u);
        if (u.results.failed || r.forLoop || ending || (u.model.FailuresLeft() && flagged))
            break; // at most one flag for a tick that may stop in a notice
    }
    EndWithTick(u);
}

/* The user's wait: check what the program did with the last turn once it
 * has settled, then the next turn. */
void OnQtIdle(QtRun &r)
{
    ScriptedUser &u = r.u;
    if (!u.run.started) {
        QWidget *main = TqWidget(MainWindow());
        if (main == nullptr || !main->isVisible() || !main->isActiveWindow()) {
            if (r.deadline.hasExpired())
                Fail(u, "the main window was not shown and active within a minute");
            else
                return;
        }
        u.run.started = true;
    } else if (r.waiting && !u.run.closeSent) {
        std::string what;
        if (!u.results.failed && !Settled(&what)) {
            if (!r.deadline.hasExpired())
                return;
            Fail(u, "waited a minute for " + what);
        }
        if (!u.results.failed)
            CheckLastAction(u);
        for (const std::string &text : Look(u).text)
            Fingerprint(u, text);
    }
    Turn(r);
    r.waiting = true;
    r.deadline.setRemainingTime(60 * 1000);
}

uint32_t SeedFromEnvironment(uint32_t fallback)
{
    const char *text = getenv("TARNVELL_QT_SOAK_SEED");
    return text != nullptr && *text != '\0' ? (uint32_t)strtoul(text, nullptr, 0) : fallback;
}

/* Makes u a random user of rng on the Qt user, acting in turns, and runs
 * WinMain with it; returns its exit code.  It never closes the window on
 * its own, so the run lasts its actions and then the ending. */
int RunQt(ScriptedUser &u, std::mt19937 &rng, long actions, long *turns = nullptr)
{
    QGuiApplication::clipboard()->clear(); // nothing of an earlier run to paste
    QtRun r(u);
    MakeRandom(u, rng, actions);
    Settings &s = u.settings;
    s.maxOpenBoxes = 6;
    s.waitFirst = [&r](ScriptedUser &, Kind kind) { return WaitFirst(r, kind); };
    s.moreInput = MoreInput;
    s.fold = Written;
    r.deadline.setRemainingTime(60 * 1000);
    int code = RunScripted(u, [&r] { OnQtIdle(r); });
    if (turns != nullptr)
        *turns = r.turns;
    return code;
}

TEST(QtSoak, TenThousandRandomActions)
{
    std::mt19937 rng(SeedFromEnvironment(20261222));
    ScriptedUser u;
    long turns = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(RunQt(u, rng, 10000, &turns), 0);
    printf("  %ld actions in %ld turns: %ld ticks checked, %ld without work, %ld stopped in "
           "a notice, %ld resumed, %zu boxes at most, %.1f s\n",
           u.results.actions, turns, u.results.checkedTicks, u.results.idleTicks,
           u.results.stoppedTicks, u.results.resumedTicks, u.results.deepestBoxes,
           (double)clock.elapsed() / 1000.0);
    ExpectLongRun(u.results, 10000, 500, 100);
}

TEST(QtSoak, TheSameSeedGivesTheSameRun)
{
    uint64_t first = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::mt19937 rng(7);
        ScriptedUser u;
        EXPECT_EQ(RunQt(u, rng, 1500), 0);
        EXPECT_FALSE(u.results.failed);
        printf("  fingerprint of run %d: %016llx\n", run,
               (unsigned long long)u.results.fingerprint);
        if (run == 0)
            first = u.results.fingerprint;
        else
            EXPECT_EQ(u.results.fingerprint, first);
    }
}

TEST(QtSoak, RunsThatEndInsideTheErrorNotice)
{
    RunEveryEnding({1, 2}, [](ScriptedUser &u, unsigned seed) {
        std::mt19937 rng(seed);
        return RunQt(u, rng, 300);
    });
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
 * Ctrl+A) and expects `expected` in the field before any tick runs; the
 * rules then check the tick, and with it the three other fields. */
EndingStep Replace(const std::string &name, int field, std::function<void()> input,
                   const std::string &expected)
{
    return Once([=](ScriptedUser &u) {
        Note(u, name + " into field " + std::to_string(field));
        u.settings.user->Click(hwndField[field]);
        PressKey(Qt::Key_A, Qt::ControlModifier);
        input();
        char got[256];
        GetWindowTextA(hwndField[field], got, 255);
        if (got != expected)
            Fail(u, name + " into field " + std::to_string(field) + ": the field shows " +
                        Quoted(got) + ", expected " + Quoted(expected));
    });
}

std::function<void()> Typed(const QString &text)
{
    return [text] { TypeText(text); };
}

std::function<void()> Pasted(const QString &clip)
{
    return [clip] {
        QGuiApplication::clipboard()->setText(clip);
        PressKey(Qt::Key_V, Qt::ControlModifier);
    };
}

std::function<void()> Composed(const QString &text)
{
    return [text] { CommitInputMethod(text); };
}

/* Every byte a keyboard gives, typed after a digit: the field shows it
 * (letters folded), the tick removes it where it is no digit. */
std::vector<EndingStep> TypedBytes()
{
    std::vector<EndingStep> steps;
    for (int b = 0x20; b <= 0xFF; ++b) {
        // A lone lead byte reads as the default character, 0x8145.
        QString key = TqFromAnsi(std::string(1, (char)b));
        // DEL is the Delete key's text: it types nothing.
        std::string shown =
            b == 0x7F                    ? "1"
            : LeadByte932((unsigned char)b) ? "1\x81\x45"
                                         : "1" + std::string(1, (char)(b >= 'a' && b <= 'z' ? b - 32 : b));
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
std::vector<EndingStep> FullFieldRefuses()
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
    std::vector<EndingStep> steps;
    for (const Key &k : keys)
        steps.push_back(Replace(std::string(k.name) + " typed after 8 digits", 3,
                                Typed(QStringLiteral("12345678") + k.text), "12345678"));
    // Two bytes where one is left.
    steps.push_back(Replace("a Japanese character in the last byte", 1,
                            Typed(QStringLiteral("1234567890") + QString::fromUtf16(u"あ")),
                            "1234567890"));
    return steps;
}

TEST(QtSoak, BadInputLeavesTheOtherFieldsToTheRules)
{
    std::vector<EndingStep> steps = TypedBytes();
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
                                Composed(QString::fromUtf16(japaneseText)),
                                jp.substr(0, jpFits[i])));
    steps.push_back(Replace("input method commit of １２３ａｂｃ", 3,
                            Composed(QString::fromUtf16(u"１２３ａｂｃ")),
                            "\x82\x50\x82\x51\x82\x52\x82\x60"));
    std::vector<EndingStep> full = FullFieldRefuses();
    steps.insert(steps.end(), full.begin(), full.end());
    std::mt19937 rng(1);
    ScriptedUser u;
    u.settings.ending = steps;
    EXPECT_EQ(RunQt(u, rng, 0), 0);
    EXPECT_FALSE(u.results.failed);
    EXPECT_EQ(u.results.endingSteps, steps.size()) << "the cases did not all run";
    EXPECT_EQ(u.results.checkedTicks, (long)steps.size()) << "every case is one tick with work";
}

} // namespace
