/* qt_input.h - input the Qt tests give the layer's fields beyond keys and
 * clicks: an input method's commit, and the context menu's Paste. */
#ifndef TARNVELL_TESTS_QT_INPUT_H
#define TARNVELL_TESTS_QT_INPUT_H

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>

/* An input method's commit of text to the focused widget; with preedit,
 * the text is first shown as a preedit string, as a composing input
 * method does.  The commit replaces `replace` characters before the
 * caret (a reconversion); a cancelled one gives the text up and commits
 * nothing.  False when nothing has the focus. */
inline bool CommitInputMethod(const QString &text, bool preedit = true, int replace = 0,
                              bool cancel = false)
{
    QObject *target = QGuiApplication::focusObject();
    if (target == nullptr)
        return false;
    if (preedit) {
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(target, &composing);
    }
    QInputMethodEvent commit;
    if (!cancel && replace > 0)
        commit.setCommitString(text, -replace, replace);
    else if (!cancel)
        commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
    return true;
}

/* Opens the context menu of widget, as a right click at (5, 5) does. */
inline void OpenContextMenu(QWidget *widget)
{
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                           widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &open);
}

/* The open context menu, or NULL. */
inline QMenu *OpenMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

/* The open context menu's Paste, or NULL. */
inline QAction *MenuPaste()
{
    QMenu *menu = OpenMenu();
    if (menu == nullptr)
        return nullptr;
    for (QAction *a : menu->actions())
        if (a->text().startsWith(QLineEdit::tr("&Paste")))
            return a;
    return nullptr;
}

#endif
