#include "look.h"

#include <QFontDatabase>
#include <QGuiApplication>

static QFont *gdiFont; /* made at the first TqGdiFont */

QPalette TqClassicPalette(const QPalette &theme)
{
    QPalette p(QColor(0xF0, 0xF0, 0xF0), QColor(Qt::white));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        QPalette::ColorRole r = (QPalette::ColorRole)role;
        p.setColor(QPalette::Inactive, r, p.color(QPalette::Active, r));
        p.setColor(QPalette::Disabled, r, p.color(QPalette::Active, r));
    }
    for (QPalette::ColorRole r : {QPalette::Highlight, QPalette::HighlightedText}) {
        p.setColor(QPalette::Active, r, theme.color(QPalette::Active, r));
        p.setColor(QPalette::Inactive, r, theme.color(QPalette::Inactive, r));
        p.setColor(QPalette::Disabled, r, theme.color(QPalette::Active, r));
    }
    return p;
}

const QFont &TqGdiFont(void)
{
    if (gdiFont == NULL) {
        gdiFont = new QFont(QGuiApplication::font());
        /* GDI's TextOut puts the glyphs one after another, without
         * ligatures or kerning; so does Qt without shaping, which also
         * spares reading the shaping tables of a large Japanese font
         * (half a MiB resident).  The labels look the same either way. */
        gdiFont->setStyleStrategy(QFont::PreferNoShaping);
        static const char *const japanese[] = {
            "IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "VL Gothic",
            "TakaoGothic"};
        for (const char *family : japanese) {
            if (QFontDatabase::hasFamily(family)) {
                gdiFont->setFamily(family);
                break;
            }
        }
    }
    return *gdiFont;
}
