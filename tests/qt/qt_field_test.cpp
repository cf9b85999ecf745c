// The Qt layer's edit controls beyond the shared contract: what reaches
// them from keys of any text and from input methods, and how they look.
#include "platform/qt/win32_qt_test.h"
#include "user.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QWindow>
#include <QtTest/QTest>

#include <string>

namespace {

LRESULT CALLBACK FieldHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Field : public ::testing::Test {
protected:
    void SetUp() override
    {
        user = MakeUser();
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = FieldHostProc;
        wc.lpszClassName = "FieldHost";
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        ASSERT_NE(RegisterClassExA(&wc), 0);
        host = CreateWindowExA(0, "FieldHost", "Field", WS_CAPTION | WS_SYSMENU,
                               CW_USEDEFAULT, CW_USEDEFAULT, 400, 185, NULL, NULL,
                               TqInstance(), NULL);
        ASSERT_NE(host, (HWND)NULL);
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_DLGFRAME | ES_UPPERCASE,
                               110, 10, 270, 25, host, NULL, TqInstance(), NULL);
        ASSERT_NE(edit, (HWND)NULL);
        ShowWindow(host, SW_SHOWNORMAL);
        user->Pump();
    }

    void TearDown() override { TqReset(); }

    std::string Text()
    {
        char buffer[64];
        GetWindowTextA(edit, buffer, sizeof buffer);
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
        // How the layer shows the byte 0x80, which code page 932 leaves
        // undefined.
        {"a private-use character", QString(QChar(0xF780)), "\x80"},
        {"a format character", QString(QChar(0x200C)), "?"},
        {"a lower-case letter, folded", QStringLiteral("a"), "A"},
    };
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowTextA(edit, "123");
        user->Click(edit);
        int before = user->Beeps();
        KeyWithText(c.text);
        EXPECT_EQ(Text(), "123") << "the full field took it";
        EXPECT_EQ(user->Beeps(), before + 1);

        SetWindowTextA(edit, "12");
        user->Click(edit);
        KeyWithText(c.text);
        EXPECT_EQ(Text(), "12" + c.intoRoom);
        EXPECT_EQ(user->Beeps(), before + 1);
        EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    }
}

TEST_F(Field, AnInputMethodCutByTheLimitBeeps)
{
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    user->Click(edit);
    auto commit = [&](const char16_t *text) {
        QInputMethodEvent event;
        event.setCommitString(QString::fromUtf16(text));
        QApplication::sendEvent(QGuiApplication::focusObject(), &event);
        user->Pump();
    };
    int before = user->Beeps();
    commit(u"あい"); // four bytes: room for it
    EXPECT_EQ(user->Beeps(), before);
    commit(u"うえ"); // one byte left: neither fits
    EXPECT_EQ(Text(), "\x82\xa0\x82\xa2");
    EXPECT_EQ(user->Beeps(), before + 1);
}

} // namespace
