#!/bin/bash
# deb_test.sh SOURCE_DIR BUILD_DIR
#
# Builds the Debian package from the build with cpack and checks it from
# the outside: its name, its files and their modes, its control fields
# (the Qt 6 libraries found by dpkg-shlibdeps and the Japanese font).
# Then, as root where apt-get can resolve the package's dependencies, it
# installs the package, runs the installed program once under its own
# X server with openbox, closes it with Alt+F4, purges the package and
# checks that nothing of it is left.
set -euo pipefail
src=$1
build=$2
. "$src/tests/package/xsession.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$build/CPackConfig.cmake" ] ||
    fail "$build has no CPackConfig.cmake: is packaging/ part of the build?"
command -v dpkg-shlibdeps >/dev/null ||
    fail "dpkg-shlibdeps is missing: apt-get install dpkg-dev"

tmp=$(mktemp -d)
installed=""
cleanup() {
    xs_stop
    if [ -n "$installed" ]; then
        apt-get purge -y -qq tarnvell >/dev/null 2>&1 || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

echo "== cpack -G DEB"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$tmp/pkg/tarnvell_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(cd "$tmp/pkg" && ls -- *.deb 2>/dev/null)"

echo "== files"
id=org.tarnvell.Tarnvell
# Mode, owner and path of every file; directories are left to dpkg.
expected="-rwxr-xr-x root/root ./usr/bin/tarnvell
-rw-r--r-- root/root ./usr/share/applications/$id.desktop
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/$id.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/$id.png
-rw-r--r-- root/root ./usr/share/metainfo/$id.metainfo.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3)
[ "$actual" = "$expected" ] ||
    fail "the package's files differ:$(diff <(echo "$expected") <(echo "$actual") | sed 's/^/\n  /')"
bad_dirs=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[ -z "$bad_dirs" ] || fail "directories with odd modes or owners:
$bad_dirs"

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
for kv in "Package=tarnvell" "Version=$version" "Architecture=$arch" "Section=utils"; do
    [ "$(field "${kv%%=*}")" = "${kv#*=}" ] ||
        fail "${kv%%=*} is '$(field "${kv%%=*}")', not '${kv#*=}'"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# One dependency per comma; a version constraint may follow the name.
dep_list=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//')
grep -qE '^libqt6widgets6( |$)' <<<"$dep_list" ||
    fail "Depends has no libqt6widgets6: dpkg-shlibdeps did not run on the program?"
grep -qE '^libcanberra0( |$)' <<<"$dep_list" ||
    fail "Depends has no libcanberra0: the beep would fall back to the X bell"
grep -qx 'fonts-ipafont-gothic | fonts-japanese-gothic' <<<"$dep_list" ||
    fail "Depends has no 'fonts-ipafont-gothic | fonts-japanese-gothic'"
# Without the Wayland plugin the program runs through XWayland on a
# Wayland desktop.
recommends=$(field Recommends)
grep -qE '(^|, )qt6-wayland(,|$| )' <<<"$recommends" ||
    fail "Recommends is '$recommends', without qt6-wayland"
# The version users see in a software centre is the package's.
release=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/$id.metainfo.xml |
    python3 -c 'import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.stdin).getroot().find("releases/release").get("version"))')
[ "$release" = "$version" ] ||
    fail "the metainfo's newest release is $release, the package is $version"

echo "== install, run, purge"
skip=""
if [ "$(id -u)" -ne 0 ]; then
    skip="not running as root, so apt-get cannot install the package"
elif grep -q 'ok installed' <<<"$(dpkg-query -W -f='${Status}' tarnvell 2>/dev/null)"; then
    skip="tarnvell is already installed on this machine, and the test would purge it"
elif ! apt-get install -s "$deb" >"$tmp/simulate.log" 2>&1; then
    skip="apt-get cannot resolve the package's dependencies here: $(tail -n 3 "$tmp/simulate.log")"
fi
if [ -n "$skip" ]; then
    echo "SKIPPED the install part: $skip"
    echo "PASS"
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
installed=yes
apt-get install -y -qq "$deb" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "apt-get install $deb"; }
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for f in $files; do
    [ -f "$f" ] || fail "$f is not installed"
done
grep -qx /usr/bin/tarnvell <<<"$(dpkg -L tarnvell)" || fail "dpkg -L tarnvell does not list /usr/bin/tarnvell"

xs_start
xs_run /usr/bin/tarnvell
echo "WM_CLASS:" $(xs_wm_class)
xs_close
[ "$XS_STATUS" -eq 0 ] || fail "the installed program exited with status $XS_STATUS after Alt+F4"
xs_stop

apt-get purge -y -qq tarnvell >"$tmp/purge.log" 2>&1 ||
    { cat "$tmp/purge.log" >&2; fail "apt-get purge tarnvell"; }
installed=""
if dpkg -L tarnvell >/dev/null 2>&1; then
    fail "dpkg still knows tarnvell after the purge"
fi
for f in $files; do
    [ ! -e "$f" ] || fail "$f is left after the purge"
done
echo "PASS"
