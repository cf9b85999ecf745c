/* places - byte places and folding: the edit control's rules on a Qt
 * string, in code page 932 bytes.
 *
 * The program counts a field's text, its caret and its limit in code
 * page 932 bytes; Qt counts UTF-16 units.  This unit turns one into the
 * other and applies the rules that depend on it: a byte place inside a
 * character stands for the start of that character ("a\x82\x51b": byte
 * place 2 is UTF-16 place 1, the start of U+FF12), a text cut to a room
 * keeps only whole characters, upper case folds character by character.
 * It refuses nothing and knows nothing of windows or widgets. */
#ifndef TARNVELL_QT_PLACES_H
#define TARNVELL_QT_PLACES_H

#include "../win32.h"

#include <QString>

#include <stddef.h>

/* The code page 932 size of text, in bytes. */
size_t TqAnsiSize(const QString &text);

/* ES_UPPERCASE: every character upper case. */
QString TqFold(const QString &text);

/* The byte place of UTF-16 place, and the UTF-16 place of a byte place
 * (the start of the character it falls in; the end past the text). */
DWORD TqBytePlace(const QString &text, qsizetype place);
qsizetype TqQtPlace(const QString &text, size_t bytes);

/* The longest start of text that takes at most room bytes. */
QString TqFitToRoom(const QString &text, size_t room);

/* Whether a key's text holds anything the field could take: anything but
 * control characters. */
bool TqInsertable(const QString &text);

#endif
