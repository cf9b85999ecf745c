/* codepage - the layer's ANSI code page, 932 (Shift-JIS), to and from Qt.
 *
 * The conversion of platform/common/codepage.h, which reads the bytes the
 * code page lacks as Win32 does, so a field's text reads back as its
 * round trip through UTF-16:  "\x82\x51" <-> U+FF12;  "\x80" <-> U+0080;
 * "\x82\x20" -> U+30FB;  U+00E9 -> "?".  It knows nothing of windows. */
#ifndef TARNVELL_QT_CODEPAGE_H
#define TARNVELL_QT_CODEPAGE_H

#include "../common/codepage.h"

#include <QString>

#include <stddef.h>

#include <string>

inline QString AnsiToQt(const char *bytes, size_t count)
{
    std::u16string wide;
    TvCp932ToUtf16(bytes, count, &wide);
    return QString::fromUtf16(wide.data(), (qsizetype)wide.size());
}

inline std::string QtToAnsi(const QString &text)
{
    return TvUtf16ToCp932(reinterpret_cast<const char16_t *>(text.utf16()),
                          (size_t)text.size());
}

#endif
