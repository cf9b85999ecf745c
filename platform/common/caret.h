/* caret.h - where the caret goes when the program rewrites the field the
 * user is typing in, for both non-Windows backends.
 *
 * With P the common prefix and S the common suffix of the old and new
 * text (not overlapping P): a caret within P stays, a caret within S
 * keeps its distance from the end, any other goes to the end of the
 * changed part.  "1021" with the caret after "102", rewritten to "101",
 * leaves the caret after "10", so the next key lands where the user left
 * off.  Text is any string type with size() and []: bytes for the
 * headless backend, UTF-16 for the Qt one. */
#ifndef TARNVELL_CARET_H
#define TARNVELL_CARET_H

template <class Text>
long long TvKeptCaret(const Text &before, const Text &after, long long caret)
{
    long long b = (long long)before.size(), a = (long long)after.size();
    long long p = 0;
    while (p < b && p < a && before[p] == after[p])
        ++p;
    long long s = 0;
    while (s < b - p && s < a - p && before[b - 1 - s] == after[a - 1 - s])
        ++s;
    if (caret <= p)
        return caret;
    if (caret >= b - s)
        return a - (b - caret);
    return a - s;
}

#endif
