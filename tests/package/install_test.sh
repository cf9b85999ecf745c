#!/bin/bash
# install_test.sh SOURCE_DIR BUILD_DIR
#
# Installs the build into a temporary prefix with cmake --install and
# checks what a desktop finds there: exactly the program, its menu entry,
# its metainfo and its icon at 32 and 64 px; the entry and the metainfo
# pass desktop-file-validate and appstreamcli; the names they give (Exec,
# Icon, the launchable, StartupWMClass) are the installed ones, the last
# read from the running program's own window; where no window can be
# opened the program says so and exits 1, and --help and --version work
# (tests/start/start_test.sh).
set -euo pipefail
src=$1
build=$2
. "$src/tests/helpers.sh"
. "$src/tests/package/xsession.sh"

for p in desktop-file-validate:desktop-file-utils appstreamcli:appstream python3:python3; do
    command -v "${p%%:*}" >/dev/null || fail "${p%%:*} is missing: apt-get install ${p#*:}"
done

tmp=$(mktemp -d)
trap 'xs_stop; rm -rf "$tmp"' EXIT
root=$tmp/root
prefix=$root/usr
id=org.tarnvell.Tarnvell

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install $build"; }

echo "== installed files"
# Exactly these: anything more is something a user did not ask for.
expected="bin/tarnvell
share/applications/$id.desktop
share/doc/tarnvell/changelog.gz
share/doc/tarnvell/copyright
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/man/man1/tarnvell.1.gz
share/metainfo/$id.metainfo.xml"
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
    fail "installed files differ:$(diff <(echo "$expected") <(echo "$actual") | sed 's/^/\n  /')"
[ -x "$prefix/bin/tarnvell" ] || fail "bin/tarnvell is not executable"
[ "$(head -c 4 "$prefix/bin/tarnvell" | od -An -c | tr -d ' ')" = '177ELF' ] ||
    fail "bin/tarnvell is not an ELF program"

echo "== icon sizes"
# The theme directory names the size; a desktop scales nothing that
# claims to be 32x32 but is not.
for size in 32 64; do
    python3 - "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" "$size" <<'PY' || fail "the ${size}x${size} icon"
import struct, sys
path, size = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
    sys.exit(f"{path}: not a PNG")
w, h = struct.unpack(">II", data[16:24])
if (w, h) != (size, size):
    sys.exit(f"{path}: {w}x{h}, not {size}x{size}")
PY
done

echo "== desktop-file-validate, appstreamcli validate"
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
# A hint or a warning is as much a fault as an error in a file this small.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate:
$out"
[ -z "$out" ] || fail "desktop-file-validate has remarks:
$out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate:
$out"
# Errors, warnings and infos fail; of the pedantic remarks one is taken:
# the id's capital T (org.tarnvell.Tarnvell), which names the desktop
# entry, the icon and the Wayland app id alike.
remarks=$(grep -E '^[EWIP]: ' <<<"$out" | grep -vE '^P: [^ ]+ cid-contains-uppercase-letter ' || true)
[ -z "$remarks" ] || fail "appstreamcli validate --pedantic has remarks:
$remarks"
# The tree as a whole: the metainfo's launchable and icon are found.
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree:
$out"

echo "== the names agree"
entry() { # the untranslated value of KEY in [Desktop Entry]
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$desktop"
}
exec_prog=$(entry Exec | cut -d' ' -f1)
[ -n "$exec_prog" ] && [ -x "$prefix/bin/$exec_prog" ] ||
    fail "Exec=$(entry Exec) names no installed program in bin/"
icon=$(entry Icon)
for size in 32 64; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
        fail "Icon=$icon has no ${size}x${size} icon in the hicolor theme"
done
python3 - "$metainfo" "$id" "$exec_prog" <<'PY' || fail "the metainfo's names"
import sys, xml.etree.ElementTree as ET
path, app_id, prog = sys.argv[1:]
c = ET.parse(path).getroot()
found = {
    "id": c.findtext("id"),
    "launchable": c.findtext("launchable[@type='desktop-id']"),
    "binary": c.findtext("provides/binary"),
}
want = {"id": app_id, "launchable": app_id + ".desktop", "binary": prog}
for k in want:
    if found[k] != want[k]:
        sys.exit(f"{path}: {k} is {found[k]!r}, not {want[k]!r}")
PY
wm_class=$(entry StartupWMClass)
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"

echo "== the installed program from a terminal without a display"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
bash "$src/tests/start/start_test.sh" "$prefix/bin/tarnvell" "$version" ||
    fail "the installed program started where it cannot open a window"

echo "== the installed program's window"
xs_start
xs_run "$prefix/bin/tarnvell"
seen=$(xs_wm_class)
echo "WM_CLASS:" $seen
# Desktops match StartupWMClass against the instance or the class.
grep -qx -- "$wm_class" <<<"$seen" ||
    fail "StartupWMClass=$wm_class matches neither WM_CLASS string of the window:" $seen
xs_close
[ "$XS_STATUS" -eq 0 ] || fail "the program exited with status $XS_STATUS after Alt+F4"
echo "PASS"
