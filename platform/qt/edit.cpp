/* edit.cpp - the Qt layer's edit control (edit.h).
 *
 * The field is a QLineEdit whose edits all go through TqEdit::Edited: a
 * change made here (Replace: typing, pasting, cutting, deleting, undo and
 * redo) or one QLineEdit made itself (an input method's commit, the word
 * keys) tells Win32's undo record of it (platform/common/undo.h), ends
 * what could be redone and sets the modified flag; QLineEdit's own undo
 * history is never reached.  Places are counted in code page 932 bytes
 * in the record and in UTF-16 units in QLineEdit (the byte places
 * section turns one into the other).
 *
 * Departures from Win32, one a line: what this layer does; "Win32:" what
 * it does instead; the case whose skip marks it, or "no case" and why.
 *  - The first undo (Ctrl+Z, Alt+Backspace, the menu's Undo) is Win32's;
 *    a second goes on to the step before instead of undoing the undo, and
 *    Ctrl+Shift+Z (the menu's Redo) comes forward again, as Linux users
 *    expect.  Win32: one step, a second undo undoes the first, and no redo
 *    (Ctrl+Y does nothing, here too).
 *    EditContract.UndoIsOneLevelAndASecondUndoUndoesIt
 *  - Ctrl+Backspace (with Shift too) deletes the word before the caret
 *    and Ctrl+Delete the word after it, with the selection if there is
 *    one.  Win32: Ctrl+Backspace does nothing, Ctrl+Delete clears to the
 *    end or deletes the selection.
 *    EditContract.CtrlBackspaceDoesNothingAndCtrlDeleteClearsToTheEnd
 *  - The context menu is Qt's: Qt's names, Undo and Redo, Cut, Copy, Paste,
 *    Delete, Select All, its edits on the layer's road (the menu key and
 *    Shift+F10 open it too).  Win32: its own menu of Undo, Cut, Copy,
 *    Paste, Delete and Select All, no Redo.
 *    EditContract.TheContextMenuHoldsWin32sCommands
 *  - A middle click pastes the X11 selection.  Win32: nothing.  no case:
 *    the suite's user has no middle button.
 *  - A composition that begins over a selection takes the selection away.
 *    Win32: the selection goes when the composition's text comes.  no
 *    case: the suite's user has no input method. */
#include "edit.h"

#include "codepage.h"
#include "input.h"
#include "look.h"
#include "trace.h"
#include "../common/edit.h"
#include "../common/undo.h"
#include "../common/unsupported.h"
#include "../common/user.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <string.h>

#include <functional>
#include <vector>

// --- byte places and folding -----------------------------------------------

/* The program counts a field's text, its caret and its limit in code
 * page 932 bytes, and so do the rules of platform/common/edit.h; Qt
 * counts UTF-16 units.  These turn one into the other. */

static size_t TqAnsiSize(const QString &text)
{
    return QtToAnsi(text).size();
}

/* ES_UPPERCASE: every character upper case. */
static QString TqFold(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

static DWORD TqBytePlace(const QString &text, qsizetype place)
{
    return (DWORD)TqAnsiSize(text.left(place));
}

static qsizetype TqQtPlace(const QString &text, size_t bytes)
{
    return (qsizetype)TvUtf16Place(text.toStdU16String(), bytes);
}

/* Whether a key's text holds anything the field takes (TvInsertable):
 * all that QLineEdit would insert too, so no such key slips past the
 * limit and the folding by QLineEdit's own road. */
static bool TqInsertable(const QString &text)
{
    for (QChar c : text)
        if (TvInsertable(c.unicode()))
            return true;
    return false;
}

// --- the field ----------------------------------------------------------------

static const TqEditLayer *layer;

void TqStartEdit(const TqEditLayer *l) { layer = l; }

namespace {

class TqEdit : public QLineEdit {
public:
    TqEdit(HWND hwnd, QWidget *parent) : QLineEdit(parent), hwnd(hwnd) {}

    bool modified = false;
    int field = 0;                        /* its place among the parent's edits */
    bool composing = false;               /* an input method's text is shown */

    /* A write by the program: no edit, nothing left to undo or redo. */
    void Write(const QString &text)
    {
        setText(TqFold(text));
        setCursorPosition(0); /* the caret at the start, nothing selected */
        modified = false;
        undo.Forget();
        earlier.clear();
        later.clear();
    }

    /* What of text the field takes beside the kept bytes (TvFitInsert),
     * folded; *cut says whether the limit cut it. */
    QString Filter(const QString &text, size_t kept, bool *cut)
    {
        std::u16string fitted = TvFitInsert(TqFold(text).toStdU16String(), kept, hwnd->limit, cut);
        if (*cut)
            MessageBeep(MB_OK); /* the limit refuses or cuts it */
        return QString::fromStdU16String(fitted);
    }

    /* Typing and pasting: what the filter lets in replaces the selection.
     * A key or paste the limit refuses whole sets the flag too, as Win32's
     * edit control does. */
    void ReplaceSelection(const QString &text)
    {
        bool cut = false;
        size_t kept = TqAnsiSize(this->text()) - TqAnsiSize(selectedText());
        QString fitted = Filter(text, kept, &cut);
        if (fitted.isEmpty() && !hasSelectedText()) {
            if (cut) {
                modified = true;
                layer->stirred();
            }
            return;
        }
        Replace(SelStart(), SelEnd(), fitted);
    }

    /* A clipboard with text, even an empty one, replaces the selection. */
    void Paste(QClipboard::Mode mode)
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
        if (data != nullptr && data->hasText())
            ReplaceSelection(data->text());
    }

    void Cut()
    {
        if (!hasSelectedText())
            return;
        copy();
        Replace(SelStart(), SelEnd(), QString());
    }

    /* Backspace deletes the selection or the character before the caret,
     * Delete the selection or the one after it. */
    void DeleteCharacter(bool before)
    {
        qsizetype from = SelStart(), to = SelEnd();
        if (from == to) {
            const QString t = text();
            const std::string bytes = QtToAnsi(t);
            size_t at = TqBytePlace(t, from);
            if (before ? at == 0 : at >= bytes.size())
                return;
            if (before)
                from = TqQtPlace(t, TvCharStartBefore(bytes, at));
            else
                to = TqQtPlace(t, TvCharEnd(bytes, at));
        }
        Replace(from, to, QString());
    }

    /* The first undo brings back what Win32's brings back, selected as it
     * selects it; further ones go back through the records it ended.
     * With nothing to undo the caret goes where the last step began. */
    void Undo()
    {
        if (undo.Empty() && !earlier.empty()) {
            undo = earlier.back();
            earlier.pop_back();
        }
        if (undo.Empty()) {
            setCursorPosition((int)TqQtPlace(text(), undo.place));
            return;
        }
        later.push_back(Step(undo.Take()));
        TvUndo back = undo;
        if (earlier.empty()) {
            undo.Forget();
        } else {
            undo = earlier.back();
            earlier.pop_back();
        }
        SelectBytes(back.place, back.place + back.inserted);
    }

    void Redo()
    {
        if (later.empty())
            return;
        TvUndo step = later.back();
        later.pop_back();
        if (!undo.Empty())
            earlier.push_back(undo);
        undo = Step(step);
        SelectBytes(undo.place, undo.place + undo.inserted);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        Qt::KeyboardModifiers chord = mods & (Qt::ControlModifier | Qt::AltModifier |
                                              Qt::MetaModifier);
        int key = event->key();
        event->accept();
        /* The menu key and Shift+F10 (with Ctrl or Alt too) open the
         * context menu, as a right click does, at the caret; Qt 6.4 opens
         * it for neither. */
        if ((key == Qt::Key_Menu && !mods) ||
            (key == Qt::Key_F10 && (mods & Qt::ShiftModifier) && !(mods & Qt::MetaModifier))) {
            QPoint at = cursorRect().center();
            QContextMenuEvent open(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
            contextMenuEvent(&open);
            return;
        }
        /* Alt+Backspace is Win32's undo key, whatever Qt's key scheme
         * makes of it (on X11 a Backspace); with Ctrl or Meta as well it
         * is none. */
        if (key == Qt::Key_Backspace && chord == Qt::AltModifier) {
            Undo();
            return;
        }
        if (TqAltCharacterBeeps(event))
            return;
        if (chord == (Qt::ControlModifier) && (key == Qt::Key_C || key == Qt::Key_X ||
                                               key == Qt::Key_V || key == Qt::Key_Z)) {
            /* Win32 takes these with Shift held too, but Ctrl+Shift+Z. */
            if (key == Qt::Key_C)
                copy();
            else if (key == Qt::Key_X)
                Cut();
            else if (key == Qt::Key_V)
                Paste(QClipboard::Clipboard);
            else if (mods & Qt::ShiftModifier)
                Redo();
            else
                Undo();
            return;
        }
        if (chord == Qt::ControlModifier && key == Qt::Key_Y)
            return; /* Win32 has no redo */
        /* Shift+Insert pastes with Ctrl held too, as in Win32. */
        if (event->matches(QKeySequence::Paste) ||
            (key == Qt::Key_Insert && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
            Paste(QClipboard::Clipboard);
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            copy();
            return;
        }
        if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
            /* Shift+Delete cuts; with nothing to cut it is Backspace. */
            if (hasSelectedText())
                Cut();
            else
                DeleteCharacter(true);
            return;
        }
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !chord) {
            DeleteCharacter(key == Qt::Key_Backspace);
            return;
        }
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && chord != Qt::ControlModifier)
            return; /* nothing in Win32's edit control */
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return; /* no dialog navigation, nothing inserted */
        if (MoveKey(event))
            return;
        /* Win32 types a space for Ctrl+Space too. */
        if (key == Qt::Key_Space && chord == Qt::ControlModifier) {
            ReplaceSelection(QStringLiteral(" "));
            return;
        }
        QString text = event->text();
        if (TqInsertable(text) && !chord) {
            ReplaceSelection(text);
            return;
        }
        /* The rest is QLineEdit's: the caret keys, Ctrl+A, the word keys
         * (Ctrl+Backspace, Ctrl+Delete).  A chord must not insert its
         * letter past the layer's rules, and what it changes is an edit
         * as any other. */
        QKeyEvent bare(event->type(), key, event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(),
                       TqInsertable(text) ? QString() : text, event->isAutoRepeat(),
                       (quint16)event->count());
        if (bare.matches(QKeySequence::Undo) || bare.matches(QKeySequence::Redo) ||
            bare.matches(QKeySequence::Cut))
            return; /* Qt's own history and cuts are never reached */
        QString before = this->text();
        QLineEdit::keyPressEvent(&bare);
        event->setAccepted(bare.isAccepted());
        Changed(before);
    }

    void inputMethodEvent(QInputMethodEvent *event) override
    {
        composing = !event->preeditString().isEmpty();
        if (event->commitString().isEmpty()) {
            /* A composition that begins over a selection takes it away. */
            QString before = text();
            QLineEdit::inputMethodEvent(event);
            Changed(before);
            return;
        }
        bool cut = false;
        QInputMethodEvent fitted(event->preeditString(), event->attributes());
        QString commit = Filter(event->commitString(), TqAnsiSize(KeptByCommit(*event)), &cut);
        fitted.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QString before = text();
        QLineEdit::inputMethodEvent(&fitted);
        Changed(before);
    }

    /* Qt's own menu, each of its edits on the layer's road. */
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            const QString name = MenuName(action);
            std::function<void()> road;
            if (name == QLatin1String("edit-undo")) {
                road = [this] { Undo(); };
                action->setEnabled(!undo.Empty() || !earlier.empty());
            } else if (name == QLatin1String("edit-redo")) {
                road = [this] { Redo(); };
                action->setEnabled(!later.empty());
            } else if (name == QLatin1String("edit-cut")) {
                road = [this] { Cut(); };
            } else if (name == QLatin1String("edit-paste")) {
                road = [this] { Paste(QClipboard::Clipboard); };
                /* There while the clipboard holds a text, an empty one too;
                 * Qt's own menu leaves it out for an empty one. */
                const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
                action->setEnabled(clip != nullptr && clip->hasText());
            } else if (name == QLatin1String("edit-delete")) {
                road = [this] { Replace(SelStart(), SelEnd(), QString()); };
            } else {
                continue;
            }
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this, road);
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    /* A double click selects the word under it, what lies between blanks,
     * as the word keys step over it.  Qt's own would make a third click
     * right after it select all; Win32's third click is a click, which
     * QLineEdit's press then is.  A composition is committed first. */
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            QLineEdit::mouseDoubleClickEvent(event);
            return;
        }
        if (composing)
            QGuiApplication::inputMethod()->commit();
        const QString t = text();
        size_t from, to;
        TvWordAt(QtToAnsi(t), TqBytePlace(t, cursorPositionAt(event->position().toPoint())),
                 &from, &to);
        SelectBytes(from, to);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::MiddleButton) {
            QLineEdit::mouseReleaseEvent(event);
            return;
        }
        if (QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            Paste(QClipboard::Selection);
        }
    }

    bool focusNextPrevChild(bool) override { return false; }

public:
    /* The selection in UTF-16 places, start before end whichever end the
     * caret is at; both the caret where nothing is selected. */
    qsizetype SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
    qsizetype SelEnd() const { return hasSelectedText() ? selectionEnd() : cursorPosition(); }

    /* Selects the bytes [from, to), the caret at to (EM_SETSEL's anchor
     * and caret, and an undo's or redo's text). */
    void SelectBytes(size_t from, size_t to)
    {
        const QString t = text();
        Select(TqQtPlace(t, from), TqQtPlace(t, to));
    }

private:
    /* The anchor and the caret, in UTF-16 places. */
    void Select(qsizetype anchor, qsizetype caret)
    {
        if (anchor == caret) {
            deselect();
            setCursorPosition((int)caret);
        } else {
            setSelection((int)anchor, (int)(caret - anchor));
        }
    }

    /* Every edit ends here: the undo record hears of it, the records it
     * ends are kept, nothing can be redone, the flag is set. */
    void Edited(size_t start, const std::string &removed, size_t inserted, bool undoing)
    {
        TvUndo ended = undo.Edit(start, removed, inserted);
        if (!undoing) {
            if (!ended.Empty())
                earlier.push_back(ended);
            later.clear();
        }
        modified = true;
        layer->stirred();
    }

    /* Replaces [from, to) with text as the user's edit; what was
     * replaced is then behind the caret. */
    void Replace(qsizetype from, qsizetype to, const QString &text, bool undoing = false)
    {
        if (from == to && text.isEmpty())
            return;
        const QString t = this->text();
        size_t start = TqBytePlace(t, from);
        std::string removed = QtToAnsi(t.mid(from, to - from));
        Select(from, to);
        insert(text);
        Edited(start, removed, TqAnsiSize(text), undoing);
    }

    /* The edit QLineEdit made of before, found by what the two texts
     * begin and end with alike. */
    void Changed(const QString &before)
    {
        const QString after = text();
        if (after == before)
            return;
        qsizetype same = 0, shorter = qMin(before.size(), after.size());
        while (same < shorter && before.at(same) == after.at(same))
            ++same;
        qsizetype tail = 0;
        while (tail < shorter - same &&
               before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
            ++tail;
        Edited(TqBytePlace(before, same), QtToAnsi(before.mid(same, before.size() - same - tail)),
               TqAnsiSize(after.mid(same, after.size() - same - tail)), false);
    }

    /* Makes a taken record's replacement: [place, place + inserted) gives
     * way to deleted again.  Returns the record that undoes it. */
    TvUndo Step(const TvUndo &step)
    {
        const QString t = text();
        undo.Forget();
        undo.place = step.place;
        Replace(TqQtPlace(t, step.place), TqQtPlace(t, step.place + step.inserted),
                AnsiToQt(step.deleted.data(), step.deleted.size()), true);
        return undo;
    }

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

    /* An action of QLineEdit's menu by its object name, or by its text
     * where it has none. */
    static QString MenuName(const QAction *action)
    {
        if (!action->objectName().isEmpty())
            return action->objectName();
        static const struct { const char *text, *name; } names[] = {
            {"&Undo", "edit-undo"}, {"&Redo", "edit-redo"}, {"Cu&t", "edit-cut"},
            {"&Paste", "edit-paste"}, {"Delete", "edit-delete"},
        };
        const QString text = action->text().section(u'\t', 0, 0);
        for (const auto &n : names)
            if (text == QLineEdit::tr(n.text))
                return QLatin1String(n.name);
        return QString();
    }

    /* The caret keys where Qt's rules are not Win32's: on a single line
     * Up and Down are Left and Right; with Ctrl, Left and Right (and Up
     * and Down) step over Win32's words (TvWordStartBefore), and Home and
     * End go to the ends.  Shift selects, as ever. */
    bool MoveKey(QKeyEvent *event)
    {
        Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (mods & ~(Qt::ShiftModifier | Qt::ControlModifier))
            return false;
        bool mark = (mods & Qt::ShiftModifier) != 0, ctrl = (mods & Qt::ControlModifier) != 0;
        int key = event->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            if (key == Qt::Key_Home)
                home(mark);
            else
                end(mark);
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
        } else {
            const std::string bytes = QtToAnsi(t);
            size_t at = TqBytePlace(t, from);
            to = TqQtPlace(t, back ? TvWordStartBefore(bytes, at) : TvNextWordStart(bytes, at));
        }
        if (back)
            cursorBackward(mark, (int)(from - to));
        else
            cursorForward(mark, (int)(to - from));
        return true;
    }

    HWND hwnd;
    TvUndo undo;                        /* Win32's record */
    std::vector<TvUndo> earlier, later; /* the records it ended; what Redo brings */
};

TqEdit *EditOf(HWND hwnd) { return static_cast<TqEdit *>(layer->widget(hwnd)); }

} // namespace

LRESULT TqEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETMODIFY:
        return EditOf(hwnd)->modified ? TRUE : FALSE;
    case EM_SETMODIFY: /* 0 alone (user.cpp checks) */
        EditOf(hwnd)->modified = false;
        layer->stirred();
        return 0;
    case EM_GETSEL: { /* the program reads the DWORDs, not the result */
        const TqEdit *edit = EditOf(hwnd);
        *(DWORD *)wParam = TqBytePlace(edit->text(), edit->SelStart());
        *(DWORD *)lParam = TqBytePlace(edit->text(), edit->SelEnd());
        return 0;
    }
    case EM_SETSEL: /* two places within the text, the start first (user.cpp checks) */
        EditOf(hwnd)->SelectBytes((DWORD)wParam, (DWORD)lParam);
        return 0;
    }
    TvRefuseEditMessage("DispatchMessageA", message); /* SendMessageA refuses first */
}

QWidget *TqMakeEdit(HWND hwnd, QWidget *parent, int x, int y, int width, int height)
{
    /* The window's fields are its only children. */
    int field = (int)parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size();
    TqEdit *edit = new TqEdit(hwnd, parent);
    edit->setPalette(TqClassicPalette(QApplication::palette(edit)));
    /* The limit is the layer's own; Qt's maxLength, 32767 characters,
     * never cuts what the layer lets in. */
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAcceptDrops(false);
    /* The field paints all of itself, its base colour first, as a Win32
     * edit control does: Qt then repaints it alone, never the window
     * under it, so typing and clicking send the window no WM_PAINT. */
    edit->setAutoFillBackground(true);
    edit->setGeometry(x, y, width, height);
    edit->field = field;
    edit->show();
    return edit;
}

std::string TqEditText(HWND hwnd) { return QtToAnsi(EditOf(hwnd)->text()); }

void TqWriteEdit(HWND hwnd, const char *text)
{
    TqEdit *edit = EditOf(hwnd);
    edit->Write(AnsiToQt(text, strlen(text)));
    TqTraceWrite(edit->field, text);
    layer->stirred();
}

bool TqEditModified(HWND hwnd)
{
    return EditOf(hwnd)->modified;
}
