/* edit - the edit control's rules both Linux backends keep alike.
 * Places are code page 932 bytes, as the program counts them, unless
 * said otherwise. */
#ifndef TARNVELL_COMMON_EDIT_H
#define TARNVELL_COMMON_EDIT_H

#include <stddef.h>

#include <string>

/* The end of the character at pos; the end past the text. */
size_t TvCharEnd(const std::string &s, size_t pos);

/* The start of the character before pos; 0 at the start. */
size_t TvCharStartBefore(const std::string &s, size_t pos);

/* The start of the character pos falls in ("a\x82\x51b": 2 is 1, the
 * start of the full-width 2); the end past the text. */
size_t TvCharStartAt(const std::string &s, size_t pos);

/* Words are what lies between blanks: space, tab and the full-width
 * space; punctuation is part of a word.  Ctrl+Left goes back over
 * blanks, then to the start of the word before; Ctrl+Right over the rest
 * of the word and the blanks after it. */
size_t TvWordStartBefore(const std::string &s, size_t pos);
size_t TvNextWordStart(const std::string &s, size_t pos);

/* What a double click at the character start pos selects: the word of
 * the character before pos (the first at the start) with the blanks
 * after it.  "12  34" at 1 or at 4 gives [0, 4), and "  12" at 1 its
 * blanks. */
void TvWordAt(const std::string &s, size_t pos, size_t *start, size_t *end);

/* Whether the field inserts a character: any from the space up but
 * Delete (so U+0080..U+009F too); the other control characters
 * (Backspace, Return, Escape, Ctrl+letter) are its commands. */
inline bool TvInsertable(char16_t c) { return c >= 0x20 && c != 0x7F; }

/* The UTF-16 place of a byte place: the start of the character it falls
 * in; the end past the text. */
size_t TvUtf16Place(const std::u16string &text, size_t bytes);

/* What a user's insert (typed, pasted or committed), folded already,
 * puts into a field that keeps kept bytes beside it: the part before its
 * first line break (CR, LF or a zero), cut by whole characters to the
 * room limit leaves.  *cut says whether the limit cut it, which the
 * caller answers with a beep. */
std::u16string TvFitInsert(std::u16string text, size_t kept, size_t limit, bool *cut);

#endif
