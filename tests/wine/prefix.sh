# prefix.sh - sourced by wine-run and msi_test.sh: a fresh, throw-away
# Wine prefix, set up so that nothing but the program opens.
#
#   wine_prefix_make [win32|win64]   makes the prefix and exports
#                                    WINEPREFIX (and WINEARCH if given)
#   wine_prefix_remove               ends its wineserver, deletes it
#
# No Mono or Gecko installer (mscoree, mshtml off), no debug output, and
# no menu builder (winemenubuilder.exe off): otherwise Wine copies Start
# menu entries and file types into the Linux desktop's own menus
# (~/.local/share/applications/wine), and a test would change the machine
# it runs on.  Otherwise it is Wine's plain prefix, as a user's Windows
# is: no font is replaced, so the program has to find a Japanese font for
# its labels itself (Wine's font mapper finds the system's,
# fonts-ipafont-gothic in the tests).
#
# Wine's own fonts (fonts-wine: the raster System font, Tahoma, ...) are
# linked into the prefix's Fonts folder, where this Wine looks for them:
# Debian's Wine 8 leaves that folder empty and never reads the package's
# folder, so without them the System font would be whatever sans-serif
# font fontconfig offers instead, wider than Windows' and Wine's own.

wine_prefix_make() {
    WINEPREFIX=$(mktemp -d /tmp/tarnvell-wine.XXXXXX)
    export WINEPREFIX
    [ -n "${1:-}" ] && export WINEARCH=$1
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEDEBUG=-all
    wineboot -i >/dev/null 2>&1
    wineserver -w
    local wine_fonts=/usr/share/wine/fonts fonts=$WINEPREFIX/drive_c/windows/Fonts f
    if [ -d "$wine_fonts" ] && [ -d "$fonts" ]; then
        for f in "$wine_fonts"/*; do
            [ -e "$fonts/${f##*/}" ] || ln -s "$f" "$fonts/"
        done
    fi
}

wine_prefix_remove() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
}
