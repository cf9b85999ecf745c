/* codepage - the layer's ANSI code page, 932 (Shift-JIS), to and from Qt.
 *
 * The conversion of platform/common/codepage.h, with every undefined byte
 * kept (U+F700 + byte), so whatever bytes the program writes into a field
 * read back unchanged:  "\x82\x51" <-> U+FF12;  "\x80" <-> U+F780;
 * U+00E9 -> "?".  It knows nothing of windows. */
#ifndef TARNVELL_QT_CODEPAGE_H
#define TARNVELL_QT_CODEPAGE_H

#include "../common/codepage.h"

#include <QString>

#include <stddef.h>

#include <string>

inline QString AnsiToQt(const char *bytes, size_t count)
{
    std::u16string wide;
    TvCp932ToUtf16(bytes, count, TV_UNDEFINED_KEEP, &wide);
    return QString::fromUtf16(wide.data(), (qsizetype)wide.size());
}

inline std::string QtToAnsi(const QString &text)
{
    return TvUtf16ToCp932(reinterpret_cast<const char16_t *>(text.utf16()),
                          (size_t)text.size());
}

#endif
