/* edit.cpp - the edit control's shared rules (edit.h). */
#include "edit.h"

#include "codepage.h"

size_t TvCharEnd(const std::string &s, size_t pos)
{
    if (pos >= s.size())
        return s.size();
    // A lead byte that ends the text counts as one byte, so the result never passes the size.
    return TvCp932LeadByte((unsigned char)s[pos]) && pos + 1 < s.size() ? pos + 2 : pos + 1;
}

size_t TvCharStartBefore(const std::string &s, size_t pos)
{
    size_t p = 0, prev = 0;
    // Walks from the start because a second byte can have a lead byte's value, so looking
    // backwards cannot tell where a character starts.
    while (p < pos && p < s.size()) {
        prev = p;
        p = TvCharEnd(s, p);
    }
    return prev;
}

size_t TvCharStartAt(const std::string &s, size_t pos)
{
    return pos < s.size() ? TvCharStartBefore(s, pos + 1) : s.size();
}

static bool BlankAt(const std::string &s, size_t pos)
{
    return s[pos] == ' ' || s[pos] == '\t' || s.compare(pos, 2, "\x81\x40") == 0;
}

size_t TvWordStartBefore(const std::string &s, size_t pos)
{
    while (pos > 0 && BlankAt(s, TvCharStartBefore(s, pos)))
        pos = TvCharStartBefore(s, pos);
    while (pos > 0 && !BlankAt(s, TvCharStartBefore(s, pos)))
        pos = TvCharStartBefore(s, pos);
    return pos;
}

size_t TvNextWordStart(const std::string &s, size_t pos)
{
    while (pos < s.size() && !BlankAt(s, pos))
        pos = TvCharEnd(s, pos);
    while (pos < s.size() && BlankAt(s, pos))
        pos = TvCharEnd(s, pos);
    return pos;
}

void TvWordAt(const std::string &s, size_t pos, size_t *start, size_t *end)
{
    // With "12  34" at 4, ch is the blank at 3: going back from its end gives 0, going on from 3
    // gives 4.
    size_t ch = TvCharStartBefore(s, pos);
    *start = TvWordStartBefore(s, TvCharEnd(s, ch));
    *end = TvNextWordStart(s, ch);
}

size_t TvUtf16Place(const std::u16string &text, size_t bytes)
{
    size_t used = 0, at = 0;
    while (at < text.size()) {
        size_t next = at + 1;
        if (text[at] >= 0xD800 && text[at] <= 0xDBFF && next < text.size())
            ++next; /* a high surrogate and what follows it */
        // With bytes 1, a full-width 2 (two bytes) already exceeds it, so the place stays 0.
        used += TvUtf16ToCp932(text.data() + at, next - at).size();
        if (used > bytes)
            break;
        at = next;
    }
    return at;
}

std::u16string TvFitInsert(std::u16string text, size_t kept, size_t limit, bool *cut)
{
    static const char16_t breaks[] = {u'\r', u'\n', u'\0'};
    // The explicit count of 3 makes the zero itself one of the characters searched for.
    size_t lineBreak = text.find_first_of(breaks, 0, 3);
    if (lineBreak != std::u16string::npos)
        text.erase(lineBreak);
    // Sizes are unsigned: without the test, kept above limit would wrap to a huge room.
    size_t room = limit > kept ? limit - kept : 0;
    // Measured after the line break cut, so text dropped there does not set *cut.
    size_t fits = TvUtf16Place(text, room);
    *cut = fits < text.size();
    text.erase(fits);
    return text;
}
