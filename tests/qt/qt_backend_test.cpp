// The Qt platform under the program and on its own: real widgets, real
// input events through the window system interface, offscreen.  The
// program runs from WinMain to its exit code while a scripted user acts
// each time the program's loop has nothing to do (program.h).  What holds
// on every backend is in program_test.cpp; here is what only Qt has: the
// window as the window system shows it, the idle rule of its timer, and
// the layer's edit control under input methods, menus and Qt's undo.
#include "core/sync.h"
#include "platform/qt/win32_qt_test.h"
#include "field_rules.h"
#include "host.h"
#include "program.h"
#include "shell/main_window.h"
#include "qt_input.h"
#include "user.h"
#include "watchdog.h"
#include "window_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef TARNVELL_HAVE_ICON101
#include "icon101.h"
#endif

namespace {

// --- the whole program ------------------------------------------------------

bool Always() { return true; }

HWND Main() { return MainWindow(); }

QWidget *MainWidget() { return TqWidget(Main()); }

std::string Text(HWND hwnd)
{
    char buffer[256];
    GetWindowTextA(hwnd, buffer, 255); // as the program reads
    return buffer;
}

std::string Field(int i) { return Text(hwndField[i]); }

bool MainIsUp()
{
    QWidget *w = MainWidget();
    return w != nullptr && w->isVisible() && QApplication::focusWidget() == w;
}

QWindow *BoxWindow()
{
    const std::vector<TvTestBox> &boxes = TvTestBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        if (QWidget *box = TqBoxWidget(i))
            return box->windowHandle();
    return nullptr;
}

class QtProgram : public ::testing::Test {
protected:
    void SetUp() override { user = MakeUser(); }
    void TearDown() override { TvTestReset(); }
    std::unique_ptr<User> user;
};

TEST_F(QtProgram, StartsAsTheProgramAsksAndEndsOnAltF4)
{
    std::vector<Step> steps = {
        {"the window is up with the focus on itself", MainIsUp, [&] {
             QWidget *w = MainWidget();
             EXPECT_EQ(w->windowTitle(), QString::fromLatin1(layout::title));
             EXPECT_EQ(w->size(), QSize(394, 160)); // 400 x 185 less frame and caption
             EXPECT_EQ(w->minimumSize(), w->maximumSize());
             EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
             EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
             EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.tarnvell.Tarnvell"));
             // The timer's period, 1 ms asked, runs at the floor.
             EXPECT_EQ(TqTimerState(Main(), ID_TIMER).interval, 10);
#ifdef TARNVELL_HAVE_ICON101
             QImage icon = w->windowIcon().pixmap(QSize(ICON101_SIZE, ICON101_SIZE))
                               .toImage().convertToFormat(QImage::Format_ARGB32);
             ASSERT_EQ(icon.size(), QSize(ICON101_SIZE, ICON101_SIZE));
             for (int i : {0, 5 * 32 + 5, 16 * 32 + 16, 1023})
                 EXPECT_EQ(icon.pixel(i % 32, i / 32), icon101Argb[i]) << "pixel " << i;
#endif
             for (int i = 0; i < FIELD_COUNT; ++i) {
                 QWidget *f = TqWidget(hwndField[i]);
                 const layout::Row &row = layout::rows[i];
                 EXPECT_EQ(f->geometry(), QRect(row.fieldX, row.fieldY, row.fieldWidth,
                                                row.fieldHeight));
             }
         }},
        {"the labels are drawn in code page 932 on white", Always, [&] {
             QImage shot = MainWidget()->grab().toImage();
             EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
             EXPECT_EQ(shot.pixelColor(100, 155), QColor(Qt::white));
             EXPECT_TRUE(QRawFont::fromFont(TqDcFont()).supportsCharacter(U'進'))
                 << "no Japanese font (Debian: fonts-ipafont-gothic)";
             const auto &log = TqPaintLog();
             ASSERT_GE(log.size(), 4u);
             for (int i = 0; i < FIELD_COUNT; ++i) {
                 const TqTextOut &t = log[log.size() - 4 + (size_t)i];
                 const layout::Row &row = layout::rows[i];
                 EXPECT_EQ(t.text, QString::fromStdU16String(row.label));
                 EXPECT_EQ(t.x, row.labelX);
                 EXPECT_EQ(t.y, row.labelY);
                 int dark = 0; // some black in the label's cell
                 for (int y = t.y; y < t.y + 16; ++y)
                     for (int x = 0; x < 60; ++x)
                         dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
                 EXPECT_GT(dark, 20) << "label " << i;
             }
         }},
        {"Alt+F4", Always, [&] {
             QTest::keyClick(MainWidget()->windowHandle(), Qt::Key_F4, Qt::AltModifier);
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
    EXPECT_EQ(Main(), (HWND)NULL);
}

TEST_F(QtProgram, TheNoticeTurnsAwayKeysToItsOwnerAndCopiesItselfWithCtrlC)
{
    std::vector<Step> steps = {
        {"keypad 5 to the main window", MainIsUp, [&] { user->Key(VK_NUMPAD5); }},
        {"the notice is open", [] { return OpenBoxes() == 1; }, [&] {
             EXPECT_FALSE(MainWidget()->isEnabled());
             // A key sent to the owner's own window, not to the box.
             user->Click(hwndField[2]);
             QTest::keyClick(MainWidget()->windowHandle(), Qt::Key_7);
             EXPECT_NE(QApplication::focusWidget(), TqWidget(hwndField[2]));
             EXPECT_EQ(Field(2), "");
             user->SetClipboard("sentinel");
             QTest::keyClick(BoxWindow(), Qt::Key_C, Qt::ControlModifier);
             std::string copied = user->Clipboard();
             EXPECT_NE(copied.find("MessageBox"), std::string::npos) << copied;
             EXPECT_NE(copied.find("That's right"), std::string::npos) << copied;
             user->Key(VK_RETURN);
         }},
        {"answered", [] { return OpenBoxes() == 0 && MainIsUp(); }, [&] {
             EXPECT_TRUE(MainWidget()->isEnabled());
             // The error notice has no owner: every window stays usable.
             TvTestFailWrites(hwndField[0], 1, 5);
             user->Click(hwndField[2]);
             user->Type("7");
         }},
        {"the error notice is open", [] { return OpenBoxes() == 1; }, [&] {
             EXPECT_TRUE(MainWidget()->isEnabled());
             MainWidget()->close();
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
}

// --- the idle rule: the timer sleeps, and no edit is missed ----------------

TqTimerStats TimerState() { return TqTimerState(Main(), ID_TIMER); }

bool Asleep() { return Main() != NULL && TimerState().asleep; }

/* Every flag is clear and the other three fields show the value of field
 * i's text, as the tick after an edit of field i leaves them. */
bool ShowsValueOf(int i)
{
    if (!Settled())
        return false;
    int value = TextToValue(Field(i).c_str(), fieldBase[i]);
    for (int j = 0; j < FIELD_COUNT; ++j) {
        char out[40];
        ValueToText(value, fieldBase[j], out, sizeof out);
        QString expected = QString::fromLatin1(out).toUpper();
        if (j != i && Field(j) != expected.toStdString())
            return false;
    }
    return true;
}

/* One kind of edit: prepare leaves everything but the edit itself done
 * (focus, clipboard, selection, an open menu), so that the input which
 * changes the field is the only input since the timer fell asleep. */
struct EditKind {
    const char *name;
    std::function<void(User &, std::mt19937 &)> prepare;
    std::function<void(User &, std::mt19937 &)> edit;
};

std::string RandomText(std::mt19937 &rng, size_t most)
{
    static const char pool[] = "0123456789ABCDEFabcdefxyz-+ ";
    std::string text(1 + rng() % most, ' ');
    for (char &c : text)
        c = pool[rng() % (sizeof pool - 1)];
    return text;
}

std::vector<EditKind> EditKinds()
{
    auto none = [](User &, std::mt19937 &) {};
    auto clipboard = [](User &user, std::mt19937 &rng) {
        user.SetClipboard(RandomText(rng, 6));
    };
    return {
        {"typing", none, [](User &user, std::mt19937 &rng) {
             user.Type(RandomText(rng, 2).c_str());
         }},
        {"Ctrl+V", clipboard, [](User &user, std::mt19937 &) { user.Key('V', USER_CTRL); }},
        {"Ctrl+X of the text before the caret",
         [](User &user, std::mt19937 &) { user.Key(VK_HOME, USER_SHIFT); },
         [](User &user, std::mt19937 &) { user.Key('X', USER_CTRL); }},
        {"Delete at the start", [](User &user, std::mt19937 &) { user.Key(VK_HOME); },
         [](User &user, std::mt19937 &) { user.Key(VK_DELETE); }},
        {"Backspace", none, [](User &user, std::mt19937 &) { user.Key(VK_BACK); }},
        {"Ctrl+Z", none, [](User &user, std::mt19937 &) { user.Key('Z', USER_CTRL); }},
        {"an input method commit", none, [](User &, std::mt19937 &rng) {
             ASSERT_TRUE(CommitInputMethod(QString::fromStdString(RandomText(rng, 3))));
         }},
        {"Paste from the context menu",
         [clipboard](User &user, std::mt19937 &rng) {
             clipboard(user, rng);
             OpenContextMenu(QApplication::focusWidget());
         },
         [](User &, std::mt19937 &) {
             QAction *paste = MenuPaste();
             ASSERT_NE(paste, nullptr);
             QMenu *menu = OpenMenu();
             QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                               menu->actionGeometry(paste).center());
         }},
    };
}

TEST_F(QtProgram, EveryEditReachesTheOtherFieldsThoughTheTimerSleepsWhenIdle)
{
    const unsigned seed = 20261222;
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const std::vector<EditKind> kinds = EditKinds();

    // The loop looks at the steps after each wake of a timer whose period
    // changes at random, so edits land at any point of the layer's period.
    // It draws from its own generator: the edits stay the same from run
    // to run, whenever the wakes come.
    std::mt19937 jitterRng(seed + 1);
    int jitterFires = 0;
    QTimer jitter;
    QObject::connect(&jitter, &QTimer::timeout, [&] {
        ++jitterFires;
        jitter.start(1 + (int)(jitterRng() % 13));
    });
    jitter.start(1);

    const int EDITS = 240;
    int field = -1, source = 0, waitUntil = 0, editedWhileAsleep = 0, changed = 0;
    const EditKind *kind = nullptr;
    std::string before;
    std::vector<Step> steps = {{"the window is up", MainIsUp, [] {}}};
    for (int n = 0; n < EDITS; ++n) {
        steps.push_back({"prepare an edit", Always, [&] {
            kind = &kinds[rng() % kinds.size()];
            field = (int)(rng() % FIELD_COUNT);
            user->Click(hwndField[field]);
            ASSERT_EQ(QApplication::focusWidget(), TqWidget(hwndField[field]));
            kind->prepare(*user, rng);
            // Half the edits wait for the timer to fall asleep; the others
            // come a random number of jitter periods later, often while
            // the ticks after the last edit are still running.
            waitUntil = rng() % 2 ? -1 : jitterFires + (int)(rng() % 4);
        }});
        steps.push_back({"edit",
                         [&] { return waitUntil < 0 ? Asleep() : jitterFires >= waitUntil; },
                         [&] {
            SCOPED_TRACE(kind->name);
            editedWhileAsleep += Asleep() ? 1 : 0;
            before = Field(field);
            kind->edit(*user, rng);
        }});
        // An edit that left its field as it was (undo with nothing to undo)
        // leaves the fields showing the value of the last one changed.
        steps.push_back({"the other fields show the edited value",
                         [&] {
                             return !QApplication::activePopupWidget() &&
                                    (ShowsValueOf(field) ||
                                     (Field(field) == before && ShowsValueOf(source)));
                         },
                         [&] {
                             changed += Field(field) != before ? 1 : 0;
                             if (ShowsValueOf(field))
                                 source = field;
                         }});
    }
    steps.push_back({"close", Always, [] { MainWidget()->close(); }});
    EXPECT_EQ(RunProgram(steps), 0);
    // The run proves something only if most edits changed a field and many
    // of them came while the timer slept.
    EXPECT_GT(changed, EDITS / 2);
    EXPECT_GT(editedWhileAsleep, EDITS / 3);
}

TEST_F(QtProgram, ASleepingTimerWakesForInputAndWritesOnly)
{
    int otherFires = 0;
    QTimer other; // events that are not input: they must not wake the timer
    QObject::connect(&other, &QTimer::timeout, [&] { ++otherFires; });
    TqTimerStats slept = {};
    std::vector<Step> steps = {
        {"7 typed", MainIsUp, [&] {
             user->Click(hwndField[2]);
             user->Type("7");
         }},
        {"converted, the timer asleep", [] { return ShowsValueOf(2) && Asleep(); }, [&] {
             EXPECT_EQ(Field(0), "111");
             slept = TimerState();
             otherFires = 0;
             other.start(2);
             MainWidget()->update(); // a paint is no input either
         }},
        {"fifty periods of another timer later", [&] { return otherFires >= 50; }, [&] {
             other.stop();
             TqTimerStats now = TimerState();
             EXPECT_TRUE(now.asleep);
             EXPECT_EQ(now.wakeups, slept.wakeups) << "the timer woke while idle";
             EXPECT_EQ(now.ticks, slept.ticks);
             // A write by the program wakes it; a write is no edit, so
             // nothing is converted.
             SetWindowTextA(hwndField[2], "9");
             EXPECT_FALSE(Asleep());
         }},
        {"asleep again, 9 not converted", Asleep, [&] {
             EXPECT_EQ(Field(0), "111");
             slept = TimerState();
             user->SetClipboard("12");
         }},
        {"a clipboard change wakes it", [&] { return TimerState().ticks > slept.ticks; },
         [] {}},
        // The program's write put the caret at the start of "9".
        {"asleep again", Asleep, [&] { user->Type("1"); }},
        {"the key woke it: 19 converted", [] { return Field(0) == "10011"; }, [&] {
             EXPECT_EQ(Field(3), "13");
             EXPECT_TRUE(Settled());
             EXPECT_GT(TimerState().ticks, slept.ticks);
             MainWidget()->close();
         }},
    };
    EXPECT_EQ(RunProgram(steps), 0);
}

// --- the layer on its own ---------------------------------------------------

std::vector<MSG> received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
        MSG m = {};
        m.hwnd = hwnd;
        m.message = message;
        m.wParam = wParam;
        received.push_back(m);
    }
    return TestHostProc(hwnd, message, wParam, lParam); // paints, passes the rest on
}

class Layer : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = MakeUser();
        received.clear();
        host = MakeHost(RecordingProc);
        ASSERT_NE(host, (HWND)NULL);
        // The program's four fields, limited as it limits them.
        const int limits[4] = {32, 11, 20, 8};
        for (int i = 0; i < 4; ++i) {
            field[i] = MakeEdit(host, 110, 10 + 40 * i, 270, i == 0 ? WS_GROUP : 0);
            SendMessageA(field[i], EM_LIMITTEXT, (WPARAM)limits[i], 0);
        }
        ShowWindow(host, SW_SHOWDEFAULT);
        user->Pump();
    }

    void TearDown() override { TvTestReset(); }

    QLineEdit *Edit(HWND hwnd) { return static_cast<QLineEdit *>(TqWidget(hwnd)); }

    void Paste(HWND hwnd, const QString &clip)
    {
        SetWindowTextA(hwnd, "");
        QGuiApplication::clipboard()->setText(clip);
        user->Click(hwnd);
        user->Key('V', USER_CTRL);
        user->Pump();
    }

    std::unique_ptr<User> user;
    HWND host = NULL;
    HWND field[4] = {NULL, NULL, NULL, NULL}; // binary 32 bytes, octal 11, decimal 20, hex 8
};

// A tick that leaves a flag set has work left for the next one: the
// timer does not sleep while any flag is set, though nothing happens.
int idleTicks;
LRESULT CALLBACK IgnoringTicks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        ++idleTicks; // and the flag stays set
        return 0;
    }
    return TestHostProc(hwnd, message, wParam, lParam); // paints, passes the rest on
}

TEST_F(Layer, ATimerDoesNotSleepWhileAFlagIsSet)
{
    idleTicks = 0;
    HWND w = host, field = this->field[0];
    hostProc = IgnoringTicks;
    user->Click(field);
    user->Type("1");
    user->Pump();
    ASSERT_TRUE(SendMessageA(field, EM_GETMODIFY, 0, 0));
    ASSERT_NE(SetTimer(w, 1001, 1, NULL), (UINT_PTR)0);
    // Writes to another field from a second on wake a sleeping timer, so
    // a wrong sleep fails here instead of waiting for ever.
    bool woken = false;
    QTimer wake;
    QObject::connect(&wake, &QTimer::timeout, [&] {
        woken = true;
        wake.start(100);
        SetWindowTextA(this->field[2], "1"); // the host's decimal field
    });
    wake.start(1000);
    MSG m;
    {
        Watchdog watchdog("ten ticks of a timer while a flag is set", 15);
        while (idleTicks < 10 && GetMessageA(&m, NULL, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    EXPECT_FALSE(woken) << "the timer slept with a flag set: " << idleTicks
                        << " ticks before the second was up";
    EXPECT_FALSE(TqTimerState(w, 1001).asleep);
    KillTimer(w, 1001);
}

// The first WM_TIMER after a key that wakes a sleeping timer comes at
// once, before its period has ended again: the conversion after the
// first key of a pause does not wait a whole period.
TEST_F(Layer, TheFirstTickAfterAKeyThatWakesASleepingTimerComesAtOnce)
{
    ASSERT_NE(SetTimer(host, 1001, 1, NULL), (UINT_PTR)0);
    // The first period ends in a WM_TIMER; with nothing after it the next
    // one puts the timer to sleep.  Then a key is typed into a field.
    bool typed = false;
    TqTimerStats slept = {};
    TvTestOnIdle([&] {
        if (typed || !TqTimerState(host, 1001).asleep)
            return;
        slept = TqTimerState(host, 1001);
        typed = true;
        user->Click(field[2]);
        user->Type("1");
    });
    MSG m;
    {
        Watchdog watchdog("the timer to fall asleep and the WM_TIMER after a key", 15);
        while (GetMessageA(&m, NULL, 0, 0) && !(typed && m.message == WM_TIMER)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    TvTestOnIdle(nullptr);
    TqTimerStats woken = TqTimerState(host, 1001);
    EXPECT_EQ(woken.ticks, slept.ticks + 1);
    EXPECT_EQ(woken.wakeups, slept.wakeups)
        << "the tick waited for the timer's period to end";
    KillTimer(host, 1001);
}

TEST_F(Layer, PastesAreCutAtALineBreakOrZeroAndToTheLimitInBytes)
{
    struct Case {
        const char *name;
        int field; // its limit: 32, 11, 20, 8 bytes
        QString clip;
        std::string expected;
    };
    const Case cases[] = {
        {"a long paste, cut to the largest limit", 0, QString(10000, u'1'),
         std::string(32, '1')},
        {"a zero ends it", 0, QString::fromUtf16(u"12\u0000" u"34", 5), "12"},
        {"two bytes a Japanese character, none into the last byte", 1,
         QString::fromUtf16(u"あいうえおか"), "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8"},
        {"a character the code page lacks reads as ?", 0, QString::fromUtf16(u"é€1"), "??1"},
        {"half-width kana take one byte", 3, QString::fromUtf16(u"ｱｲｳｴｵｶｷｸｹ"),
         "\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Paste(field[c.field], c.clip);
        EXPECT_EQ(Text(field[c.field]), c.expected);
        EXPECT_TRUE(SendMessageA(field[c.field], EM_GETMODIFY, 0, 0));
    }
}

TEST_F(Layer, AnInputMethodTakesTheSameRoadAsTyping)
{
    HWND hex = field[3]; // 8 bytes, 5 of them left
    SetWindowTextA(hex, "123");
    user->Click(hex);
    auto commit = [&](const char16_t *text) {
        ASSERT_TRUE(CommitInputMethod(QString::fromUtf16(text)));
        user->Pump();
    };
    commit(u"あいう"); // six bytes, room for five: the third does not fit
    EXPECT_EQ(Text(hex), "123\x82\xa0\x82\xa2");
    EXPECT_TRUE(SendMessageA(hex, EM_GETMODIFY, 0, 0));
    SendMessageA(hex, EM_SETMODIFY, 0, 0);
    commit(u"b"); // folded, and fits in the last byte
    EXPECT_EQ(Text(hex), "123\x82\xa0\x82\xa2" "B");
    EXPECT_TRUE(SendMessageA(hex, EM_GETMODIFY, 0, 0));
}

TEST_F(Layer, FoldingKeepsUndoAndTheMenuPasteKeepsTheRules)
{
    HWND hex = field[3];
    // Folding must not rewrite the text behind Qt's back: undo stays.
    user->Click(hex);
    user->Type("ab");
    user->Pump();
    ASSERT_EQ(Text(hex), "AB");
    user->Key('Z', USER_CTRL);
    user->Pump();
    EXPECT_EQ(Text(hex), "");

    // The context menu's Paste: limit (3 bytes left of 8), line break and
    // folding, at the start, where the write put the caret.
    SetWindowTextA(hex, "12345");
    QGuiApplication::clipboard()->setText(QStringLiteral("abcd\nef"));
    OpenContextMenu(TqWidget(hex));
    QMenu *menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction *paste = MenuPaste();
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    user->Pump();
    EXPECT_EQ(Text(hex), "ABC12345");
    EXPECT_TRUE(SendMessageA(hex, EM_GETMODIFY, 0, 0));
}

TEST_F(Layer, EveryByteTheProgramWritesReadsBack)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        std::string bytes = {(char)b, ' ', '1'};
        ASSERT_TRUE(SetWindowTextA(field[2], bytes.c_str()));
        // A lead byte takes the space into a character the code page
        // lacks, the default character; every other byte reads back.
        EXPECT_EQ(Text(field[2]), LeadByte932((unsigned char)b) ? "\x81\x45" "1" : bytes);
    }
    // Two-byte characters are whole characters to Qt.
    SetWindowTextA(field[2], "\x82\x51\x90\x69");
    EXPECT_EQ(Edit(field[2])->text(), QString::fromUtf16(u"２進"));
}

TEST_F(Layer, KeysReachTheFocusedTopLevelWindowOnlyInQueueOrder)
{
    ASSERT_EQ(user->Focus(), host);
    QWindow *window = TqWidget(host)->windowHandle();
    QTest::keyClick(window, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(window, Qt::Key_Tab);
    PostQuitMessage(0);
    std::vector<std::pair<UINT, WPARAM>> got;
    MSG m;
    {
        Watchdog watchdog("WM_QUIT behind the keys", 15);
        while (GetMessageA(&m, NULL, 0, 0)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    for (const MSG &r : received)
        got.push_back({r.message, r.wParam});
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_NUMPAD5}, {WM_CHAR, '5'}, {WM_KEYUP, VK_NUMPAD5},
        {WM_KEYDOWN, VK_TAB}, {WM_CHAR, '\t'}, {WM_KEYUP, VK_TAB},
    };
    EXPECT_EQ(got, expected);

    // A key the focused field does not use is not handed to its parent.
    received.clear();
    user->Click(field[2]);
    user->Key(VK_ESCAPE);
    user->Key(VK_RETURN);
    user->Pump();
    EXPECT_TRUE(received.empty());
}

} // namespace
