/* codepage - code page 932 (Shift-JIS) to and from UTF-16, for both
 * non-Windows backends and their kernel calls.
 *
 * The conversion is glibc's iconv "CP932", the same table the real
 * platform uses for the defined characters.  What becomes of a byte the
 * code page does not define (0x80, 0xA0, 0xFD to 0xFF, a lead byte
 * without a valid second byte) is the caller's choice:
 *   TV_UNDEFINED_REPLACE  U+FFFD, as MultiByteToWideChar gives;
 *   TV_UNDEFINED_KEEP     the private-use character U+F700 + byte, which
 *                         TvUtf16ToCp932 turns back into the same byte, so
 *                         any bytes written to a field read back unchanged.
 * The way back writes '?' for a character the code page lacks, as the
 * real platform's default character.
 *   "\x82\x51" <-> U+FF12 (full-width 2); "\x80" -> U+FFFD or U+F780;
 *   U+F780 -> "\x80"; U+00E9 -> "?".
 * It knows nothing of windows or toolkits.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_CODEPAGE_H
#define TARNVELL_CODEPAGE_H

#include <stddef.h>

#include <string>

enum TvUndefinedByte { TV_UNDEFINED_REPLACE, TV_UNDEFINED_KEEP };

/* Appends the UTF-16 of count bytes to out. */
void TvCp932ToUtf16(const char *bytes, size_t count, TvUndefinedByte rule,
                    std::u16string *out);

/* The code page 932 bytes of count UTF-16 units; an unpaired surrogate
 * becomes '?'. */
std::string TvUtf16ToCp932(const char16_t *text, size_t count);

#endif
