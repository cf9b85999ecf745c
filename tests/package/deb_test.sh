#!/bin/bash
# deb_test.sh SOURCE_DIR BUILD_DIR
#
# Builds the Debian package from the build with cpack and checks it from
# the outside: its name, its files and their modes, its control fields
# (the Qt 6 libraries found by dpkg-shlibdeps and the Japanese font), its
# copyright, changelog and metainfo agreeing on licence, version and
# date, and lintian (Debian 12's), which must find no error and no
# warning.  Then, as root where apt-get can resolve the package's
# dependencies, it installs the package, reads its manual page with man
# (its exit statuses and options among it), runs the installed program
# where it cannot open a window (tests/start/start_test.sh) and once
# under its own X server with openbox,
# closes it with Alt+F4, purges the package and checks that nothing of it
# is left.
set -euo pipefail
src=$1
build=$2
. "$src/tests/helpers.sh"
. "$src/tests/package/xsession.sh"

[ -f "$build/CPackConfig.cmake" ] ||
    fail "$build has no CPackConfig.cmake: is packaging/ part of the build?"
command -v dpkg-shlibdeps >/dev/null ||
    fail "dpkg-shlibdeps is missing: apt-get install dpkg-dev"
command -v lintian >/dev/null || fail "lintian is missing: apt-get install lintian"

# apt-get waits this long for the lock of the package manager that
# another apt or dpkg holds (another run of the suite, an unattended
# upgrade), rather than failing at once.
lock_wait=300
apt_get() { # log file, apt-get arguments...
    local log=$1
    shift
    apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" >"$log" 2>&1 && return 0
    cat "$log" >&2
    if grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$log"; then
        fail "apt-get $1: another package manager held the dpkg lock for more than $lock_wait s"
    fi
    return 1
}

tmp=$(mktemp -d)
installed=""
cleanup() {
    xs_stop
    if [ -n "$installed" ]; then
        apt-get -o DPkg::Lock::Timeout="$lock_wait" purge -y -qq tarnvell >/dev/null 2>&1 || true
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
-rw-r--r-- root/root ./usr/share/doc/tarnvell/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/tarnvell/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/$id.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/$id.png
-rw-r--r-- root/root ./usr/share/man/man1/tarnvell.1.gz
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

echo "== copyright, changelog, metainfo"
mkdir "$tmp/tree"
dpkg-deb -x "$deb" "$tmp/tree"
# The version and date users see in a software centre are the package's
# and its changelog's; the licence the copyright file states is the one
# the metainfo names.
python3 - "$tmp/tree" "$version" "$id" <<'PY' || fail "copyright, changelog and metainfo disagree"
import gzip, re, sys, email.utils, xml.etree.ElementTree as ET
tree, version, app_id = sys.argv[1:]
doc = tree + "/usr/share/doc/tarnvell/"
c = ET.parse(tree + "/usr/share/metainfo/%s.metainfo.xml" % app_id).getroot()
release = c.find("releases/release")
log = gzip.open(doc + "changelog.gz", "rt", encoding="utf-8").read().splitlines()
head = re.match(r"tarnvell \((\S+)\) \S+; urgency=\S+$", log[0])
trailer = [l for l in log if l.startswith(" -- ")][0]
stamp = email.utils.parsedate_to_datetime(trailer.split("  ")[-1])
problems = []
if head is None or head.group(1) != version:
    problems.append("the changelog's first line %r is not for %s" % (log[0], version))
if release.get("version") != version:
    problems.append("the metainfo's newest release is %s" % release.get("version"))
if release.get("date") != stamp.date().isoformat():
    problems.append("the metainfo's release date %s is not the changelog's %s"
                    % (release.get("date"), stamp.date()))
if c.find("content_rating[@type='oars-1.1']") is None:
    problems.append("the metainfo has no OARS 1.1 content rating")
# DEP-5: the first line names the format; the licence of "Files: *".
copyright = open(doc + "copyright", encoding="utf-8").read()
if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"):
    problems.append("the copyright file is not machine-readable (DEP-5)")
all_files = re.search(r"^Files: \*\n(?:\S.*\n)*?License: (\S+)", copyright, re.M)
licence = all_files.group(1) if all_files else None
if licence != c.findtext("project_license"):
    problems.append("the copyright file's licence %r is not the metainfo's project_license %r"
                    % (licence, c.findtext("project_license")))
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
PY

echo "== lintian"
# Every tag is shown; an error or a warning fails.  (As root lintian
# says it would rather not run as root, which is all it can complain of.)
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 &&
    lintian_status=0 || lintian_status=$?
grep -v '^running with root privileges' "$tmp/lintian.log" || true
if [ "$lintian_status" -ne 0 ] || grep -qE '^[EW]: ' "$tmp/lintian.log"; then
    fail "lintian found errors or warnings (status $lintian_status)"
fi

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
apt_get "$tmp/install.log" install -y -qq "$deb" || fail "apt-get install $deb"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for f in $files; do
    [ -f "$f" ] || fail "$f is not installed"
done
grep -qx /usr/bin/tarnvell <<<"$(dpkg -L tarnvell)" || fail "dpkg -L tarnvell does not list /usr/bin/tarnvell"

# What a user types to read the manual.
command -v man >/dev/null || fail "man is missing: apt-get install man-db"
[ "$(man -w tarnvell)" = /usr/share/man/man1/tarnvell.1.gz ] ||
    fail "man -w tarnvell finds '$(man -w tarnvell 2>&1)', not the package's page"
page=$(MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man tarnvell 2>"$tmp/man.log") ||
    { cat "$tmp/man.log" >&2; fail "man tarnvell"; }
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS"; do
    grep -qx "$heading" <<<"$page" || fail "man tarnvell shows no $heading section"
done
# man justifies the text: compare with the spaces squeezed.
grep -q 'tarnvell - show one 32-bit integer' <<<"$(tr -s ' ' <<<"$page")" ||
    fail "man tarnvell: no NAME line"
[ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log" >&2; fail "man tarnvell warned"; }
# The exit statuses the program has: 0 and 1, and no abort's 134.
statuses=$(sed -n '/^EXIT STATUS$/,/^[A-Z][A-Z ]*$/p' <<<"$page")
for code in 0 1; do
    grep -qE "^ +$code( |\$)" <<<"$statuses" || fail "man tarnvell lists no exit status $code:
$statuses"
done
! grep -q 134 <<<"$statuses" || fail "man tarnvell still lists exit status 134"
for option in --help --version; do
    grep -qE "^ +$option( |\$)" <<<"$page" || fail "man tarnvell does not list $option"
done

# Typed in a terminal without a display, and with --help and --version.
[ "$(command -v tarnvell)" = /usr/bin/tarnvell ] || fail "tarnvell on PATH is '$(command -v tarnvell)'"
bash "$src/tests/start/start_test.sh" /usr/bin/tarnvell "$version" ||
    fail "the installed program started where it cannot open a window"

xs_start
xs_run /usr/bin/tarnvell
echo "WM_CLASS:" $(xs_wm_class)
xs_close
[ "$XS_STATUS" -eq 0 ] || fail "the installed program exited with status $XS_STATUS after Alt+F4"
xs_stop

apt_get "$tmp/purge.log" purge -y -qq tarnvell || fail "apt-get purge tarnvell"
installed=""
if dpkg -L tarnvell >/dev/null 2>&1; then
    fail "dpkg still knows tarnvell after the purge"
fi
for f in $files; do
    [ ! -e "$f" ] || fail "$f is left after the purge"
done
echo "PASS"
