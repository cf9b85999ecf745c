/* fonts.h - the fonts a non-Windows backend has made, kept by Win32's
 * rules for GDI objects, once for both backends.
 *
 * A font is the backend's own TvFont: what it holds is the backend's
 * business.  The table knows which fonts exist: the DC's stock font,
 * never deleted, and those CreateFontA made and DeleteObject has not yet
 * deleted.  A font selected into a DC that is painting cannot be
 * deleted; whether it is, only the backend knows, so it says.  Knows
 * nothing of DCs or drawing.
 * Names: Tv is shared by both non-Windows backends (and names win32.h's
 * handle types), Tq is the Qt layer's own, Hl the headless backend's. */
#ifndef TARNVELL_FONTS_H
#define TARNVELL_FONTS_H

#include "../win32.h"

#include <memory>
#include <utility>
#include <vector>

template <class Font>
class TvFontTable {
public:
    explicit TvFontTable(Font *stock) : stock(stock) {}

    /* A font that CreateFontA makes: it lives until DeleteObject. */
    Font *Make(Font font)
    {
        made.push_back(std::unique_ptr<Font>(new Font(std::move(font))));
        return made.back().get();
    }

    /* The font behind a GDI object, or NULL for anything that is not a
     * live font (SelectObject then fails, as on Win32). */
    Font *Find(HGDIOBJ object) const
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
    size_t Live() const { return made.size(); }
    void Forget() { made.clear(); }

private:
    Font *stock;
    std::vector<std::unique_ptr<Font>> made;
};

#endif
