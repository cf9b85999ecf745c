/* codepage - the layer's ANSI code page, 932 (Shift-JIS), to and from Qt.
 *
 * The program's texts are bytes in code page 932; Qt's are UTF-16.  The
 * conversion is glibc's iconv "CP932", the same table the real platform
 * uses for the defined characters.  Two rules go beyond the table:
 *   - a byte the code page does not define (0x80, 0xA0, 0xFD to 0xFF, a
 *     lead byte without a valid second byte) becomes the private-use
 *     character U+F700 + byte and turns back into the same byte, so any
 *     bytes the program writes read back unchanged;
 *   - a character the code page lacks becomes '?' on the way back, as
 *     the real platform's default character.
 *   "\x82\x51" <-> U+FF12 (full-width 2); "\x80" <-> U+F780; U+00E9 -> "?".
 * It knows nothing of windows. */
#ifndef TARNVELL_QT_CODEPAGE_H
#define TARNVELL_QT_CODEPAGE_H

#include <QString>

#include <stddef.h>

#include <string>

QString AnsiToQt(const char *bytes, size_t count);
std::string QtToAnsi(const QString &text);

#endif
