/* codepage - code page 932 (Shift-JIS) to and from UTF-16, for both
 * non-Windows backends and their kernel calls.
 *
 * The defined characters are glibc's iconv "CP932", the same table the
 * real platform uses.  The bytes the table lacks are read as
 * MultiByteToWideChar reads them (seen under Wine, KernelContract
 * .MultiByteToWideCharReadsBytesTheCodePageLacks):
 *   0x80 -> U+0080; 0xA0 -> U+F8F0; 0xFD, 0xFE, 0xFF -> U+F8F1..U+F8F3
 *   (private-use characters, which the way back turns into the same
 *   bytes);
 *   a lead byte and any second byte but zero are one character, U+30FB
 *   (katakana middle dot, the code page's default character) when the
 *   pair is undefined; a lead byte at the end or before a zero is U+30FB
 *   alone.
 * The way back writes '?' for a character the code page lacks, as the
 * real platform's default character, and for a character with two codes
 * the one Win32 writes ("\x87\x90" reads as U+2252 and writes back as
 * "\x81\xE0").
 *   "\x82\x51" <-> U+FF12 (full-width 2); "\x80" <-> U+0080;
 *   "\x82\x20" -> U+30FB -> "\x81\x45"; U+00E9 -> "?".
 * It knows nothing of windows or toolkits. */
#ifndef TARNVELL_CODEPAGE_H
#define TARNVELL_CODEPAGE_H

#include <stddef.h>

#include <string>

/* The first byte of a double-byte character of code page 932. */
inline bool TvCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

/* Appends the UTF-16 of count bytes to out; false when a byte sequence
 * was not a character of the table (MB_ERR_INVALID_CHARS refuses those:
 * every undefined byte above but 0x80). */
bool TvCp932ToUtf16(const char *bytes, size_t count, std::u16string *out);

/* The code page 932 bytes of count UTF-16 units; an unpaired surrogate
 * becomes '?'. */
std::string TvUtf16ToCp932(const char16_t *text, size_t count);
inline std::string TvUtf16ToCp932(const std::u16string &text)
{
    return TvUtf16ToCp932(text.data(), text.size());
}

/* The upper case of a letter code page 932 holds in both cases (ASCII,
 * full-width Latin, Greek, Cyrillic with yo, small Roman numerals);
 * anything else unchanged. */
char16_t TvCp932Upper(char16_t u);

/* What a field holds once count bytes are written into it: the bytes
 * through UTF-16 and back, as Win32's edit control keeps its text in
 * UTF-16.  Defined characters with one code are unchanged; the rest as
 * above (EditContract.AFieldKeepsItsTextInUtf16). */
std::string TvCp932RoundTrip(const char *bytes, size_t count);

#endif
