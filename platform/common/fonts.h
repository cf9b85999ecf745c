/* fonts.h - the fonts a non-Windows backend has made, kept by Win32's
 * rules for GDI objects, once for both backends.
 *
 * A font is what CreateFontA was asked for; the backend decides how it
 * draws with it.  The table knows which fonts exist: the DC's stock font,
 * never deleted, and those CreateFontA made and DeleteObject has not yet
 * deleted.  A font selected into a DC that is painting cannot be
 * deleted; whether it is, the caller says.  Knows nothing of DCs or
 * drawing. */
#ifndef TARNVELL_FONTS_H
#define TARNVELL_FONTS_H

#include "../win32.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/* A font as CreateFontA was asked for it. */
struct TvFont {
    int height;       /* cell height; 0 asks for the default */
    int weight;
    BYTE charset;
    std::string face; /* "" when none was asked for */
};

class TvFontTable {
public:
    explicit TvFontTable(TvFont *stock) : stock(stock) {}

    /* A font that CreateFontA makes: it lives until DeleteObject. */
    TvFont *Make(TvFont font)
    {
        made.push_back(std::unique_ptr<TvFont>(new TvFont(std::move(font))));
        return made.back().get();
    }

    /* The font behind a GDI object, or NULL for anything that is not a
     * live font (SelectObject then fails, as on Win32). */
    TvFont *Find(HGDIOBJ object) const
    {
        if (object == stock)
            return stock;
        for (const auto &f : made)
            if (f.get() == object)
                return f.get();
        return NULL;
    }

    /* DeleteObject of a font: the stock font stays (TRUE), a selected one
     * is refused (FALSE), an unknown object is FALSE. */
    BOOL Delete(HGDIOBJ object, bool selected)
    {
        if (object == stock)
            return TRUE;
        for (auto it = made.begin(); it != made.end(); ++it) {
            if (it->get() != object)
                continue;
            if (selected)
                return FALSE;
            made.erase(it);
            return TRUE;
        }
        return FALSE;
    }

    /* Fonts made and not yet deleted. */
    size_t Count() const { return made.size(); }
    void Forget() { made.clear(); }

private:
    TvFont *stock;
    std::vector<std::unique_ptr<TvFont>> made;
};

#endif
