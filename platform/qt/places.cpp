#include "places.h"

#include "codepage.h"

size_t TqAnsiSize(const QString &text)
{
    return QtToAnsi(text).size();
}

QString TqFold(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

DWORD TqBytePlace(const QString &text, qsizetype place)
{
    return (DWORD)TqAnsiSize(text.left(place));
}

qsizetype TqQtPlace(const QString &text, size_t bytes)
{
    size_t used = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype next = at + 1;
        if (text.at(at).isHighSurrogate() && next < text.size())
            ++next;
        used += TqAnsiSize(text.mid(at, next - at));
        if (used > bytes)
            break;
        at = next;
    }
    return at;
}

QString TqFitToRoom(const QString &text, size_t room)
{
    return text.left(TqQtPlace(text, room));
}

/* This takes in all QLineEdit would insert (printable, private-use and
 * format characters, any supplementary-plane character, assigned or not),
 * so no such key slips past the limit and the folding by QLineEdit's own
 * road, and the controls U+0080..U+009F, which Win32's edit control
 * inserts as it does any character from the space up but Delete (the
 * byte 0x80 is U+0080); the other control characters (Backspace, Return,
 * Escape, Delete, Ctrl+letter) are its commands and never inserted. */
bool TqInsertable(const QString &text)
{
    for (QChar c : text)
        if (c.category() != QChar::Other_Control || (c.unicode() >= 0x80 && c.unicode() <= 0x9F))
            return true;
    return false;
}
