// The Qt layer's edit controls beyond the shared contract: what reaches
// them from keys of any text and from input methods, and how they look.
#include "platform/qt/win32_qt_test.h"
#include "host.h"
#include "qt_input.h"
#include "user.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>
#include <string>

namespace {

class Field : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = MakeUser();
        host = MakeHost();
        ASSERT_NE(host, (HWND)NULL);
        // The program's four fields; the hexadecimal one, 8 bytes, is tried.
        const int limits[4] = {32, 11, 20, 8};
        for (int i = 0; i < 4; ++i) {
            edit = MakeEdit(host, 110, 10 + 40 * i, 270);
            ASSERT_NE(edit, (HWND)NULL);
            SendMessageA(edit, EM_LIMITTEXT, (WPARAM)limits[i], 0);
        }
        ShowWindow(host, SW_SHOWDEFAULT);
        user->Pump();
    }

    void TearDown() override { TvTestReset(); }

    std::string Text()
    {
        char buffer[256];
        GetWindowTextA(edit, buffer, 255); // as the program reads
        return buffer;
    }

    /* One key whose text is text, as a keyboard layout may deliver it. */
    void KeyWithText(const QString &text)
    {
        QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(),
                            (Qt::Key)text.toUcs4().value(0), text, Qt::NoModifier);
        user->Pump();
    }

    std::unique_ptr<User> user;
    HWND host = NULL, edit = NULL;
};

TEST_F(Field, EveryKeyWithTextGoesThroughTheLimitAndTheFolding)
{
    struct Case {
        const char *name;
        QString text;
        std::string intoRoom; // what one free byte takes of it
    };
    const Case cases[] = {
        {"an unassigned supplementary-plane character", QString::fromUcs4(U"\U00040000"), "?"},
        {"a supplementary-plane letter", QString::fromUcs4(U"\U0001D400"), "?"},
        // The private-use character Win32 reads the byte 0xA0 as, which
        // code page 932 leaves undefined, and one it does not.
        {"the private-use character of 0xA0", QString(QChar(0xF8F0)), "\xA0"},
        {"another private-use character", QString(QChar(0xF780)), "?"},
        {"a format character", QString(QChar(0x200C)), "?"},
        {"a lower-case letter, folded", QStringLiteral("a"), "A"},
        // Folded character by character: letters whose upper case is two
        // letters (SS, FI) stay one character, one byte here.
        {"sharp s, no single upper case", QString(QChar(0x00DF)), "?"},
        {"the ligature fi, no single upper case", QString(QChar(0xFB01)), "?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit, "12345678");
        user->Click(edit);
        int before = user->Beeps();
        KeyWithText(c.text);
        EXPECT_EQ(Text(), "12345678") << "the full field took it";
        EXPECT_EQ(user->Beeps(), before + 1);

        SetWindowTextA(edit, "1234567");
        user->Click(edit);
        KeyWithText(c.text);
        EXPECT_EQ(Text(), "1234567" + c.intoRoom);
        EXPECT_EQ(user->Beeps(), before + 1);
        EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    }
}

TEST_F(Field, AnInputMethodCutByTheLimitBeeps)
{
    SetWindowTextA(edit, "123"); // 5 bytes left
    user->Click(edit);
    auto commit = [&](const char16_t *text) { // a commit without a preedit
        ASSERT_TRUE(CommitInputMethod(QString::fromUtf16(text), false));
        user->Pump();
    };
    int before = user->Beeps();
    commit(u"あい"); // four bytes: room for it
    EXPECT_EQ(user->Beeps(), before);
    commit(u"うえ"); // one byte left: neither fits
    EXPECT_EQ(Text(), "123\x82\xa0\x82\xa2");
    EXPECT_EQ(user->Beeps(), before + 1);
}

// An input method's commit may replace characters before the caret (a
// reconversion).  QLineEdit takes the selection first, the caret at its
// start; the range's start is held at 0, so a range longer than the text
// before the caret takes characters after it, or, when it would run past
// the end, nothing at all.  The room the limit leaves is what remains:
// of the field's 8 bytes, what the text after the caret leaves.
TEST_F(Field, AnInputMethodsReplacementGetsOnlyTheRoomTheLimitLeaves)
{
    struct Case {
        const char *name;
        const char *text;
        int selStart, selEnd; // bytes, for EM_SETSEL: the caret at selEnd
        const char16_t *commit;
        int replace; // characters before the caret
        std::string expected;
        bool beeps;
    };
    const Case cases[] = {
        {"before the caret", "12345678", 4, 4, u"ab", 2, "12AB5678", false},
        {"a range past the start and the end removes nothing", "4", 1, 1, u"にほんご", 2,
         "\x82\xc9\x82\xd9\x82\xf1" "4", true},
        {"a range past the start takes what follows the caret", "12345678", 1, 1, u"あ", 2,
         "\x82\xa0" "345678", false},
        {"over a selection, the range before it", "12\x82\xa0\x82\xa2" "59", 2, 6,
         u"abcdefg", 1, "1ABCDE59", true},
        {"a commit longer than the room keeps a double-byte character whole", "1234567", 5, 5,
         u"あいう", 2, "123\x82\xa0" "67", true},
        {"a folded full-width letter is two bytes too", "123456", 2, 2, u"ａｂ", 1,
         "1\x82\x60" "3456", true},
    };
    for (const auto &c : cases) {
        for (bool preedit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (preedit ? ", composed first" : ""));
            SetWindowTextA(edit, c.text);
            user->Click(edit);
            SendMessageA(edit, EM_SETSEL, (WPARAM)c.selStart, (LPARAM)c.selEnd);
            int before = user->Beeps();
            ASSERT_TRUE(CommitInputMethod(QString::fromUtf16(c.commit), preedit, c.replace));
            user->Pump();
            EXPECT_EQ(Text(), c.expected);
            EXPECT_LE(Text().size(), (size_t)8);
            EXPECT_EQ(user->Beeps(), before + (c.beeps ? 1 : 0));
        }
    }
}

// The editing keys Linux users expect, which Win32's edit control lacks
// (the Qt layer's departures): each leaves the field to the limit and the
// folding as a typed key does.
TEST_F(Field, CtrlASelectsAllAndWhatIsTypedOverItKeepsTheRules)
{
    // Win32 (Wine 8): Ctrl+A does nothing, and the typed text is appended.
    SetWindowTextA(edit, "12345678");
    user->Click(edit);
    user->Key('A', USER_CTRL);
    int before = user->Beeps();
    user->Type("abcdefghi");
    user->Pump();
    EXPECT_EQ(Text(), "ABCDEFGH");
    EXPECT_EQ(user->Beeps(), before + 1); // the i finds no room
}

TEST_F(Field, CtrlBackspaceAndCtrlDeleteRemoveAWordAndUndoAndRedoKeepTheFolding)
{
    // Win32: Ctrl+Backspace leaves the text (Wine 8), Ctrl+Delete clears
    // to the end, and undo has one level that Ctrl+Z toggles.
    user->Click(edit);
    user->Type("ab cd");
    user->Pump();
    ASSERT_EQ(Text(), "AB CD");
    user->Key(VK_BACK, USER_CTRL);
    user->Pump();
    EXPECT_EQ(Text(), "AB ");
    user->Key(VK_HOME);
    user->Key(VK_DELETE, USER_CTRL);
    user->Pump();
    EXPECT_EQ(Text(), "");
    SendMessageA(edit, EM_SETMODIFY, 0, 0);
    // The second deletion ended where the first began: one step, as
    // Win32's record joins them; the next undo goes further back, over
    // the typing, and each redo comes forward a step again.
    user->Key('Z', USER_CTRL);
    user->Pump();
    EXPECT_EQ(Text(), "AB CD");
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    user->Key('Z', USER_CTRL);
    user->Pump();
    EXPECT_EQ(Text(), "");
    SendMessageA(edit, EM_SETMODIFY, 0, 0);
    user->Key('Z', USER_CTRL | USER_SHIFT); // redo: the typing comes back
    user->Pump();
    EXPECT_EQ(Text(), "AB CD");
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    user->Key('Z', USER_CTRL | USER_SHIFT); // and both words go again
    user->Pump();
    EXPECT_EQ(Text(), "");
}

// The context menu's Undo and Redo are the undo keys' own: its Undo
// brings back what Ctrl+Z brings back, selected the same way, never a
// step of QLineEdit's own history.
TEST_F(Field, TheMenusUndoAndRedoAreTheKeys)
{
    auto trigger = [&](const char *text) {
        OpenContextMenu(TqWidget(edit));
        QMenu *menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        QAction *found = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr(text)))
                found = a;
        ASSERT_NE(found, nullptr) << text;
        EXPECT_TRUE(found->isEnabled()) << text;
        found->trigger();
        menu->close();
        user->Pump();
    };
    user->Click(edit);
    user->Type("1234");
    user->Key(VK_BACK);
    user->Key(VK_BACK);
    user->Pump();
    ASSERT_EQ(Text(), "12");
    trigger("&Undo");
    EXPECT_EQ(Text(), "1234");
    EXPECT_EQ(TqWidget(edit)->property("selectedText").toString(), QStringLiteral("34"));
    trigger("&Redo");
    EXPECT_EQ(Text(), "12");
}

TEST_F(Field, ARedoPutsBackOnlyWhatTheLimitAndTheFoldingLetIn)
{
    SetWindowTextA(edit, "12345"); // 3 bytes left
    user->Click(edit);
    user->Type("abcd");
    user->Pump();
    ASSERT_EQ(Text(), "12345ABC");
    user->Key('Z', USER_CTRL);
    user->Pump();
    ASSERT_EQ(Text(), "12345");
    user->Key('Z', USER_CTRL | USER_SHIFT);
    user->Pump();
    EXPECT_EQ(Text(), "12345ABC"); // never the d the limit refused, never lower case
}

// The client area of the window, 400 x 185, is its outer size less a
// 3 px border on each side and a 19 px caption below the top border, as
// classic Win32 draws WS_CAPTION (SM_CXFIXEDFRAME 3, SM_CYCAPTION 19).
TEST(FrameSize, TheClientAreaIsTheOuterSizeLessBordersAndCaption)
{
    std::unique_ptr<User> user = MakeUser();
    HWND w = MakeHost();
    ASSERT_NE(w, (HWND)NULL);
    EXPECT_EQ(TqWidget(w)->size(), QSize(394, 160));
    TvTestReset();
}

// The colour of the darkest and of the lightest pixel in a widget.
struct Extremes {
    QColor darkest, lightest;
};

Extremes ExtremesOf(QWidget *widget, QRect area)
{
    QImage image = widget->grab(area).toImage();
    Extremes e = {Qt::white, Qt::black};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.lightness() < e.darkest.lightness())
                e.darkest = c;
            if (c.lightness() > e.lightest.lightness())
                e.lightest = c;
        }
    }
    return e;
}

TEST(FieldLook, ADarkThemeLeavesTheFieldsBlackOnWhite)
{
    // A dark desktop theme as Qt's platform theme hands it over: light
    // text on near-black fields and windows.
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    ASSERT_LT(dark.color(QPalette::Base).lightness(), 64);
    QApplication::setPalette(dark);

    std::unique_ptr<User> user = MakeUser();
    HWND host = MakeHost();
    HWND edit = MakeEdit(host, 110, 10, 270, WS_DLGFRAME);
    SendMessageA(edit, EM_LIMITTEXT, 32, 0);
    SetWindowTextA(edit, "8");
    ShowWindow(host, SW_SHOWDEFAULT);
    user->Pump();
    QWidget *field = TqWidget(edit);
    ASSERT_NE(field, nullptr);

    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(field->palette().color(group, QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(field->palette().color(group, QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(TqWidget(host)->palette().color(group, QPalette::Window), QColor(Qt::white));
    }
    EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Highlight),
              dark.color(QPalette::Active, QPalette::Highlight));

    // Drawn: the inside of the field is white, its 8 black; the window
    // around the field is white too.
    QRect inside = field->rect().adjusted(4, 4, -4, -4);
    Extremes text = ExtremesOf(field, inside);
    EXPECT_EQ(text.lightest, QColor(Qt::white));
    EXPECT_LT(text.darkest.lightness(), 40) << "no dark text in the field";
    Extremes right = ExtremesOf(field, QRect(inside.right() - 40, inside.top(), 40, inside.height()));
    EXPECT_EQ(right.darkest, QColor(Qt::white)) << "the field's empty part is not white";
    Extremes window = ExtremesOf(TqWidget(host), QRect(110, 40, 200, 40));
    EXPECT_EQ(window.darkest, QColor(Qt::white));

    TvTestReset();
    QApplication::setPalette(before);
}

} // namespace
