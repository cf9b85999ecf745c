// The shared suites' user on the Qt platform: real key and mouse events
// go to the active window through Qt's window system interface (QtTest's
// QWindow functions), so a disabled window or an open box takes them as
// it would take a real user's.
#include "qt_user.h"
#include "field_rules.h"
#include "user.h"

#include "platform/qt/win32_qt_test.h"
#include "beep_witness.h"

#include <gtest/gtest.h>


#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <QtTest/QTest>

#include <stdio.h>
#include <stdlib.h>

namespace {

enum { ACTIVATE_DEADLINE_MS = 10000 };

enum { VK_SPACE_ = 0x20 }; // not in win32.h: the program presses no Space

struct KeyName {
    UINT vk;
    Qt::Key key;
};

const KeyName keyNames[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},
    {VK_RETURN, Qt::Key_Return},  {VK_ESCAPE, Qt::Key_Escape},
    {VK_END, Qt::Key_End},        {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},      {VK_RIGHT, Qt::Key_Right},
    {VK_DELETE, Qt::Key_Delete},  {VK_F4, Qt::Key_F4},
    {0x2D, Qt::Key_Insert}, // VK_INSERT; win32.h leaves out these three
    {0x26, Qt::Key_Up}, {0x28, Qt::Key_Down}, // VK_UP, VK_DOWN
    {VK_SPACE_, Qt::Key_Space}, {0x0C, Qt::Key_Clear}, // VK_CLEAR: keypad 5, Num Lock off
    {0x90, Qt::Key_NumLock}, {0x5D, Qt::Key_Menu}, // VK_NUMLOCK, VK_APPS
    {0x79, Qt::Key_F10}, // VK_F10, for the context menu
};

bool QtKey(UINT vk, Qt::Key *key, Qt::KeyboardModifiers *mods)
{
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        *key = (Qt::Key)(Qt::Key_0 + (int)(vk - VK_NUMPAD0));
        *mods |= Qt::KeypadModifier;
        return true;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
        *key = (Qt::Key)vk; // Qt's codes for letters and digits are ASCII
        return true;
    }
    for (const auto &k : keyNames) {
        if (k.vk == vk) {
            *key = k.key;
            return true;
        }
    }
    return false;
}

/* An ASCII byte typed: printable ASCII as QtTest types it, a control
 * byte as a key with that text. */
void TypeByte(QWindow *window, char byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return QTest::keyClick(window, byte);
    QString text = TqFromAnsi(std::string(1, byte));
    Qt::Key key = (Qt::Key)text.toUpper().at(0).unicode();
    QTest::sendKeyEvent(QTest::Click, window, key, text, Qt::NoModifier);
}

/* The x of the place before byte `place` of an edit control's text. */
int PlaceX(QLineEdit *edit, int place)
{
    QString text = edit->text();
    int index = 0;
    for (int bytes = 0; index < text.size() && bytes < place; ++index)
        bytes += (int)TqToAnsi(text.mid(index, 1)).size();
    for (int x = 1; x < edit->width() - 1; ++x)
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) >= index)
            return x;
    return edit->width() - 3;
}

[[noreturn]] void NoQtKey(UINT vk)
{
    fprintf(stderr, "qt user: no Qt key for virtual key 0x%02X\n", vk);
    abort();
}

} // namespace

/* A click-to-focus window manager activates the window clicked;
 * offscreen there is none, so the user does it, and waits for it: a
 * window that is not active within a generous deadline fails the test
 * rather than taking the input meant for it somewhere else.  A window
 * disabled by a box it owns is not activated by a click; the click
 * reaches it and does nothing. */
void ActivateForInput(QWidget *top)
{
    if (top->isActiveWindow() || !top->isEnabled())
        return;
    top->activateWindow();
    QDeadlineTimer deadline(ACTIVATE_DEADLINE_MS);
    while (!top->isActiveWindow() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!top->isActiveWindow())
        ADD_FAILURE() << "qt user: waited " << ACTIVATE_DEADLINE_MS / 1000
                      << " s for the window titled \""
                      << top->windowTitle().toStdString() << "\" to become active";
}

QWindow *KeyWindow()
{
    if (QGuiApplication::focusWindow() == nullptr)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && TqWindowOf(top) != NULL)
                ActivateForInput(top);
    return QGuiApplication::focusWindow();
}

namespace {

class QtUser : public User {
public:
    // Clicks near the right end of the control, inside it; the caret then
    // goes to the end of the text, as a click after the text puts it.  On
    // a top-level window that place is beside its fields: the click
    // activates a window that is not active and gives the focus nothing,
    // as on Win32, where the window active already keeps the focus where
    // it was, in a field too.
    void Click(HWND hwnd) override
    {
        QWidget *widget = TqWidget(hwnd);
        if (widget == nullptr || widget->window()->windowHandle() == nullptr)
            return;
        QWidget *top = widget->window();
        ActivateForInput(top);
        QPoint at = widget->mapTo(top, QPoint(widget->width() - 4, widget->height() / 2));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QLineEdit *edit = qobject_cast<QLineEdit *>(widget);
        if (edit != nullptr && QApplication::focusWidget() == edit)
            edit->end(false);
    }

    /* ASCII as its key; any other character as a key with that text and
     * no key code, as a keyboard layout or an input method hands it in. */
    void Type(const char *text) override
    {
        for (const char *p = text; *p != '\0'; ++p) {
            QWindow *window = KeyWindow();
            if (window == nullptr)
                continue;
            unsigned char b = (unsigned char)*p;
            if (b < 0x80) {
                TypeByte(window, *p);
                continue;
            }
            size_t size = LeadByte932(b) && p[1] != '\0' ? 2 : 1;
            QString ch = TqFromAnsi(std::string(p, size));
            p += size - 1;
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, ch, Qt::NoModifier);
        }
    }

    void Key(UINT vk, int modifiers) override
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        if (modifiers & USER_SHIFT)
            mods |= Qt::ShiftModifier;
        if (modifiers & USER_CTRL)
            mods |= Qt::ControlModifier;
        if (modifiers & USER_ALT)
            mods |= Qt::AltModifier;
        if (modifiers & USER_KEYPAD)
            mods |= Qt::KeypadModifier;
        if (!QtKey(vk, &key, &mods))
            NoQtKey(vk);
        QWindow *window = KeyWindow();
        if (window == nullptr)
            return;
        if (vk >= 'A' && vk <= 'Z') {
            /* A letter's text as a keyboard gives it with the modifiers
             * held (QTest's would be the small letter whatever is held). */
            int c = (modifiers & USER_CTRL)    ? (int)(vk - 'A' + 1)
                    : (modifiers & USER_SHIFT) ? (int)vk
                                               : (int)(vk - 'A' + 'a');
            QTest::sendKeyEvent(QTest::Click, window, key, QString(QChar(c)), mods);
            return;
        }
        if (vk >= '0' && vk <= '9' && (modifiers & (USER_SHIFT | USER_CTRL)) == USER_SHIFT) {
            /* A digit with Shift types the US layout's sign (QTest's text
             * would be the digit). */
            QTest::sendKeyEvent(QTest::Click, window, key, QString(QChar(")!@#$%^&*("[vk - '0'])),
                                mods);
            return;
        }
        QTest::keyClick(window, key, mods);
    }

    void SetClipboard(const std::string &text) override
    {
        QGuiApplication::clipboard()->setText(TqFromAnsi(text));
    }

    std::string Clipboard() override
    {
        return TqToAnsi(QGuiApplication::clipboard()->text());
    }

    void Pump() override { TvTestPump(); }

    HWND Focus() override { return TqWindowOf(QApplication::focusWidget()); }

    int Caret() override
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (edit == nullptr || TqWindowOf(edit) == NULL)
            return -1;
        return (int)TqToAnsi(edit->text().left(edit->cursorPosition())).size();
    }

    int Beeps() override { return TvTestBeeps(); }
    int BeepCalls() override { return TvWitnessedBeepCalls(); }
    HINSTANCE Instance() override { return TvProgramInstance(); }

    // The window manager's close box asks the window to close, as
    // QWidget::close does.
    void Close(HWND hwnd) override
    {
        if (QWidget *widget = TqWidget(hwnd))
            widget->close();
    }

    // A press at the start and a release at the end, through the middle.
    void Select(HWND hwnd, int start, int end) override
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(TqWidget(hwnd));
        if (edit == nullptr)
            return;
        QWidget *top = edit->window();
        ActivateForInput(top);
        QWindow *window = top->windowHandle();
        int y = edit->height() / 2, from = PlaceX(edit, start), to = PlaceX(edit, end);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier,
                          edit->mapTo(top, QPoint(from, y)));
        QTest::mouseMove(window, edit->mapTo(top, QPoint((from + to) / 2, y)));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                            edit->mapTo(top, QPoint(to, y)));
    }

    /* The press, then for each repeat a release and a press marked as
     * auto-repeat, as X11 hands a held key to Qt, then the release. */
    void Hold(UINT vk, int repeats) override
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        if (!QtKey(vk, &key, &mods))
            NoQtKey(vk);
        QWindow *window = KeyWindow();
        if (window == nullptr)
            return;
        QString text;
        if ((vk >= '0' && vk <= '9') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9))
            text = QString(QChar((char)('0' + (vk >= VK_NUMPAD0 ? vk - VK_NUMPAD0 : vk - '0'))));
        else if (vk >= 'A' && vk <= 'Z')
            text = QString(QChar((char)(vk - 'A' + 'a')));
        else if (vk == VK_BACK)
            text = QStringLiteral("\b");
        else if (vk == VK_DELETE)
            text = QString(QChar(0x7F));
        QTest::simulateEvent(window, true, key, mods, text, false);
        for (int i = 0; i < repeats; ++i) {
            QTest::simulateEvent(window, false, key, mods, text, true);
            QTest::simulateEvent(window, true, key, mods, text, true);
        }
        QTest::simulateEvent(window, false, key, mods, text, false);
    }

    void ClickAt(HWND hwnd, int place, int count, int modifiers) override
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(TqWidget(hwnd));
        if (edit == nullptr)
            return;
        QWidget *top = edit->window();
        ActivateForInput(top);
        QWindow *window = top->windowHandle();
        Qt::KeyboardModifiers mods;
        if (modifiers & USER_SHIFT)
            mods |= Qt::ShiftModifier;
        QPoint at = edit->mapTo(top, QPoint(PlaceX(edit, place), edit->height() / 2));
        if (count >= 2)
            QTest::mouseDClick(window, Qt::LeftButton, mods, at);
        if (count != 2)
            QTest::mouseClick(window, Qt::LeftButton, mods, at);
    }

    /* A right click in the middle of the control (or the key) opens Qt's
     * menu; the command is its action of that name. */
    std::string ContextMenu(HWND hwnd, char command, UINT key, int modifiers) override
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(TqWidget(hwnd));
        if (edit == nullptr)
            return "";
        QWidget *top = edit->window();
        ActivateForInput(top);
        if (key != 0) {
            Key(key, modifiers);
        } else {
            QPoint at = edit->mapTo(top, QPoint(edit->width() / 2, edit->height() / 2));
            QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        }
        QCoreApplication::processEvents();
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "qt user: no context menu opened";
            return "";
        }
        const char *wanted = command == 'U'   ? "Undo"
                             : command == 'T' ? "Cut"
                             : command == 'C' ? "Copy"
                             : command == 'P' ? "Paste"
                             : command == 'D' ? "Delete"
                             : command == 'A' ? "Select All"
                                              : "";
        std::string items;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            QString name = action->text().section(u'\t', 0, 0).remove(u'&');
            if (action->isSeparator())
                name = QStringLiteral("-");
            items += name.toStdString() + (action->isEnabled() ? "" : " (disabled)") + "\n";
            if (name == QLatin1String(wanted) && action->isEnabled())
                chosen = action;
        }
        QWindow *popup = menu->windowHandle();
        if (chosen != nullptr) {
            menu->setActiveAction(chosen);
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
        QDeadlineTimer deadline(ACTIVATE_DEADLINE_MS);
        while (QApplication::activePopupWidget() != nullptr && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QApplication::activePopupWidget() != nullptr)
            ADD_FAILURE() << "qt user: the context menu did not close";
        // Where no window manager gives the window back its focus when the
        // popup goes (offscreen), the user does, as for a click.
        if (QGuiApplication::focusWindow() == nullptr) {
            top->windowHandle()->requestActivate();
            QDeadlineTimer again(ACTIVATE_DEADLINE_MS);
            while (QGuiApplication::focusWindow() == nullptr && !again.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return items;
    }

    void Repaint(HWND hwnd) override
    {
        if (QWidget *widget = TqWidget(hwnd))
            widget->repaint();
    }

    bool Enabled(HWND hwnd) override
    {
        QWidget *widget = TqWidget(hwnd);
        return widget != nullptr && widget->isEnabled();
    }

    void AltF4(HWND hwnd) override
    {
        QWidget *widget = TqWidget(hwnd);
        if (widget == nullptr)
            return;
        ActivateForInput(widget->window());
        if (QWindow *window = KeyWindow())
            QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
    }

    void AnswerBox() override
    {
        const std::vector<TvTestBox> &boxes = TvTestBoxes();
        for (size_t i = boxes.size(); i-- > 0;) {
            QWidget *box = TqBoxWidget(i);
            if (box == nullptr || !box->isVisible()) // hidden: answered already
                continue;
            QAbstractButton *ok = box->findChild<QAbstractButton *>();
            if (ok == nullptr)
                return;
            ActivateForInput(box);
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              ok->mapTo(box, ok->rect().center()));
            return;
        }
    }
};

} // namespace

std::unique_ptr<User> MakeUser()
{
    TvTestReset();
    return std::unique_ptr<User>(new QtUser);
}
