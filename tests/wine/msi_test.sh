#!/bin/bash
# msi_test.sh [--arch win32|win64] [--no-program] [--summary FILE] EXE ICON VERSION
#
# The Windows Installer package, end to end, in one fresh, throw-away Wine
# prefix (tests/wine/prefix.sh): builds it with packaging/msi.cmake from
# EXE (the 32-bit tarnvell.exe), ICON (its .ico) and VERSION, and beside
# it the same package one patch version higher; then
#   tables      msiinfo reads the package without installing it
#   install     msiexec /i /qn; only the program's folder, its shortcut
#               and Windows Installer's own cache appear in the prefix
#   files       the exe in Program Files\Tarnvell (Program Files (x86)
#               in a 64-bit prefix), the same bytes as EXE
#   shortcut    "Tarnvell" in the Start menu, pointing at that exe
#   uninstall   the "Installed apps" entry: name, version, publisher,
#               icon, no Modify or Repair
#   program     the installed exe started: the black-box start and
#               keypad 5 scenarios (tests/blackbox/driver.py)
#   upgrade     the higher version installed over it: one version left
#   downgrade   the lower version over the higher one: refused
#   removal     msiexec /x /qn: no file, folder, shortcut or registry
#               entry of Tarnvell is left
#
# --arch win32 makes a 32-bit prefix (32-bit Wine, wine32), win64 (the
# default) a 64-bit one, where the package goes to Program Files (x86)
# and into the registry's 32-bit view (WOW6432Node).  --no-program skips
# starting the installed program, for 64-bit Wine without wine32, which
# can install the package but not run a 32-bit program.
#
# Prints PASS/FAIL/SKIP per step and a summary; with --summary the same
# lines, "STATUS<tab>step<tab>detail", are appended to FILE.  Exits 0 only
# when no step failed.  The prefix's wineserver and everything started in
# it are ended on the way out, also on failure or interruption.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)

arch=win64
program=yes
summary_file=
while [ $# -gt 0 ]; do
    case "$1" in
    --arch) arch=$2; shift 2 ;;
    --no-program) program=; shift ;;
    --summary) summary_file=$2; shift 2 ;;
    --*) echo "msi_test.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
if [ $# -ne 3 ] || { [ "$arch" != win32 ] && [ "$arch" != win64 ]; }; then
    echo "usage: msi_test.sh [--arch win32|win64] [--no-program] [--summary FILE] EXE ICON VERSION" >&2
    exit 2
fi
exe=$(realpath "$1")
icon=$(realpath "$2")
version=$3
IFS=. read -r major minor patch <<<"$version"
newer=$major.$minor.$((patch + 1))

. "$root/tests/wine/prefix.sh"
work=$(mktemp -d /tmp/tarnvell-msi.XXXXXX)
cleanup() {
    wine_prefix_remove
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

status=0
lines=()
step() { # PASS|FAIL|SKIP, step, detail
    local line
    line=$(printf '%s\t%s\t%s' "$1" "$2" "$3")
    lines+=("$line")
    [ -n "$summary_file" ] && echo "$line" >>"$summary_file"
    echo "$1 $2: $3"
    [ "$1" = FAIL ] && status=1
    return 0
}
fail() { # message: why the current check failed
    echo "    $*"
    return 1
}

# --- helpers --------------------------------------------------------------

# Windows Installer's packed form of a GUID, as its registry keys are
# named: the first three groups reversed, the last 8 bytes nibble-swapped.
packed() {
    local g=${1//[\{\}-]/}
    printf '%s%s%s%s' "$(rev <<<"${g:0:8}")" "$(rev <<<"${g:8:4}")" \
        "$(rev <<<"${g:12:4}")" "$(sed 's/\(.\)\(.\)/\2\1/g' <<<"${g:16:16}")"
}

msi_property() { # msi, property
    msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p {print $2}'
}

# reg_value KEY NAME: the value NAME of KEY in the registry's 32-bit view,
# where an x86 package's entries are; status 1 when there is none.
reg_value() {
    local out
    out=$(wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r') || return 1
    # "    NAME    REG_TYPE    VALUE"
    awk -F '    ' -v n="$2" '$2 == n && $3 ~ /^REG_/ { print $4; found = 1 }
        END { exit !found }' <<<"$out"
}

uninstall_root='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The products "Installed apps" lists as Tarnvell: one ProductCode a line,
# from every key under Uninstall whose DisplayName is Tarnvell.
tarnvell_entries() {
    local key
    wine reg query "$uninstall_root" /reg:32 2>/dev/null | tr -d '\r' |
        grep -i "^HKEY_LOCAL_MACHINE.*\\\\Uninstall\\\\." | while read -r key; do
        [ "$(reg_value "$key" DisplayName)" = Tarnvell ] && echo "${key##*\\}"
    done
}

drive_c_listing() { # every path in the prefix's drive C, one a line
    (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort)
}

registry_export() { # the whole registry as text, to stdout
    rm -f "$work/registry.reg"
    wine regedit /E 'Z:'"${work//\//\\}"'\registry.reg' >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$work/registry.reg" | tr -d '\r'
}

msiexec() { # log name, msiexec arguments...: the exit code of msiexec
    local log=$1
    shift
    (cd "$work" && wine msiexec "$@" /qn /l*v "$log.log" >>"$work/wine.log" 2>&1)
}

unix_path() { # a Windows path in the prefix
    wine winepath -u "$1" 2>/dev/null | tr -d '\r'
}

# --- the packages ---------------------------------------------------------

build() { # version, output
    cmake -DEXE="$exe" -DICON="$icon" -DVERSION="$1" -DOUTPUT="$2" \
        -P "$root/packaging/msi.cmake"
}
old_msi=$work/tarnvell-$version-windows-x86.msi
new_msi=$work/tarnvell-$newer-windows-x86.msi
if build "$version" "$old_msi" && build "$newer" "$new_msi"; then
    step PASS build "$version and $newer with packaging/msi.cmake"
else
    step FAIL build "packaging/msi.cmake failed"
    exit 1
fi
old_code=$(msi_property "$old_msi" ProductCode)
new_code=$(msi_property "$new_msi" ProductCode)
upgrade_code=$(msi_property "$old_msi" UpgradeCode)

check_tables() {
    local msi=$old_msi p expected got files shortcut
    for p in "ProductName=Tarnvell" "ProductVersion=$version" "Manufacturer=Tarnvell developers" \
        "ALLUSERS=1" "ARPNOMODIFY=1" "ARPNOREPAIR=1" "ARPPRODUCTICON=tarnvell.ico"; do
        expected=${p#*=}
        got=$(msi_property "$msi" "${p%%=*}")
        [ "$got" = "$expected" ] || fail "property ${p%%=*} is '$got', not '$expected'" || return 1
    done
    [ "$(msi_property "$new_msi" ProductVersion)" = "$newer" ] || fail "the newer package is not $newer" || return 1
    # One UpgradeCode for every version, one ProductCode a version.
    [[ "$upgrade_code" =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "UpgradeCode '$upgrade_code'" || return 1
    [ "$(msi_property "$new_msi" UpgradeCode)" = "$upgrade_code" ] || fail "the UpgradeCode differs between versions" || return 1
    [ "$old_code" != "$new_code" ] || fail "both versions have ProductCode $old_code" || return 1
    # A rebuild of a version is the same product.
    build "$version" "$work/again.msi" && [ "$(msi_property "$work/again.msi" ProductCode)" = "$old_code" ] ||
        fail "a rebuild of $version has another ProductCode" || return 1
    # And the same package, to the byte: its package code is derived from
    # its contents, and its times are the release time, not the clock's.
    cmp -s "$old_msi" "$work/again.msi" || fail "a rebuild of $version is not the same file" || return 1
    local old_package new_package epoch stamp field
    old_package=$(msiinfo suminfo "$old_msi" | sed -n 's/^Revision number (UUID): //p')
    new_package=$(msiinfo suminfo "$new_msi" | sed -n 's/^Revision number (UUID): //p')
    [[ "$old_package" =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "package code '$old_package'" || return 1
    [ "$old_package" != "$new_package" ] || fail "both versions have the package code $old_package" || return 1
    epoch=$("$root/scripts/source-date-epoch") || return 1
    stamp=$(TZ=UTC LC_ALL=C date -d "@$epoch" '+%a %b %e %H:%M:%S %Y')
    for field in Created "Last saved"; do
        [ "$(TZ=UTC LC_ALL=C msiinfo suminfo "$msi" | sed -n "s/^$field: //p")" = "$stamp" ] ||
            fail "the summary's $field time is not the release time, $stamp UTC" || return 1
    done
    msiinfo suminfo "$msi" | grep -q '^Template: Intel;1033' || fail "the package is not for x86" || return 1

    # The one file, in Program Files\Tarnvell, the key path of its component.
    files=$(msiinfo export "$msi" File | tr -d '\r' | tail -n +4)
    [ "$(cut -f1-3 <<<"$files")" = "$(printf 'TarnvellExe\tProgram\ttarnvell.exe')" ] ||
        fail "File table: $files" || return 1
    msiinfo export "$msi" Component | tr -d '\r' | grep -q "^Program	{[0-9A-F-]*}	INSTALLFOLDER	0		TarnvellExe$" ||
        fail "the component is not in INSTALLFOLDER with the exe as its key path" || return 1
    msiinfo export "$msi" Directory | tr -d '\r' | grep -q "^INSTALLFOLDER	ProgramFilesFolder	Tarnvell$" ||
        fail "INSTALLFOLDER is not Program Files\\Tarnvell" || return 1
    # No registry value of its own: only Windows Installer's records.
    [ -z "$(msiinfo export "$msi" Registry | tail -n +4)" ] || fail "the package writes registry values" || return 1
    shortcut=$(msiinfo export "$msi" Shortcut | tr -d '\r' | tail -n +4)
    [ "$(cut -f2,3,4,5 <<<"$shortcut")" = "$(printf 'ProgramMenuFolder\tTarnvell\tProgram\t[#TarnvellExe]')" ] ||
        fail "Shortcut table: $shortcut" || return 1
    [ "$(cut -f9 <<<"$shortcut")" = tarnvell.ico ] && [ -n "$(cut -f7 <<<"$shortcut")" ] ||
        fail "the shortcut has no icon or no description" || return 1
    # Older versions are removed, newer ones refuse this one.
    msiinfo export "$msi" Upgrade | tr -d '\r' | grep -q "^$upgrade_code	$version		.*WIX_DOWNGRADE_DETECTED$" ||
        fail "no Upgrade row finds newer versions" || return 1
    msiinfo export "$msi" LaunchCondition | tr -d '\r' | grep -q "^NOT WIX_DOWNGRADE_DETECTED	A newer version of Tarnvell is already installed" ||
        fail "no launch condition refuses a downgrade" || return 1
    msiinfo export "$msi" InstallExecuteSequence | grep -q "^RemoveExistingProducts" ||
        fail "RemoveExistingProducts is not sequenced" || return 1
    # The payload is the exe given.
    mkdir -p "$work/extract"
    (cd "$work/extract" && msiextract "$msi" >/dev/null) &&
        cmp -s "$(find "$work/extract" -name tarnvell.exe | head -n1)" "$exe" ||
        fail "the package's tarnvell.exe is not $exe" || return 1
}
if check_tables; then
    step PASS tables "msiinfo: properties, one file and shortcut, no Registry rows, upgrade rules, payload"
else
    step FAIL tables "msiinfo found the package's tables wrong"
fi

# --- install --------------------------------------------------------------

wine_prefix_make "$arch"
echo "prefix $WINEPREFIX ($arch)"
if [ "$arch" = win32 ]; then
    folder='C:\Program Files\Tarnvell\'
else
    folder='C:\Program Files (x86)\Tarnvell\'
fi
exe_win=${folder}tarnvell.exe
# A Windows path in drive C, as a path relative to drive_c.
rel() { sed -e 's/^[Cc]:\\//' -e 's/\\$//' -e 's/\\/\//g' <<<"$1"; }
installed_exe=$WINEPREFIX/drive_c/$(rel "$exe_win")

drive_c_listing >"$work/before.txt"
install_rc=0
msiexec install /i "$(basename "$old_msi")" || install_rc=$?
registry_export >"$work/registry-installed.txt"

# Windows puts a per-machine package's shortcut in the all users' Start
# menu; Wine 8's msi takes the user's own for every package.  Either is
# accepted, nothing else, and the log says which this installer chose.
menu=$(tr -d '\r' <"$work/install.log" | sed -n 's/^Property(S): ProgramMenuFolder = //p' | head -n1)
lnk_win=${menu}Tarnvell.lnk
lnk=$WINEPREFIX/drive_c/$(rel "$lnk_win")

check_install() {
    local m ok='' added unexpected
    [ "$install_rc" -eq 0 ] || fail "msiexec /i exited with $install_rc" || return 1
    for m in 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\' \
        "C:\\users\\$(whoami)\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\"; do
        [ "${menu,,}" = "${m,,}" ] && ok=yes
    done
    [ -n "$ok" ] || fail "ProgramMenuFolder is '$menu', not a Start menu's Programs folder" || return 1
    # What appeared in drive C: the folder, the exe, the shortcut and
    # Windows Installer's own copy of the package and of the icon (and its
    # folder for them, Windows\Installer, which Windows always has and a
    # fresh Wine prefix does not).
    drive_c_listing >"$work/installed.txt"
    added=$(LC_ALL=C comm -13 "$work/before.txt" "$work/installed.txt")
    unexpected=$(grep -v -i -x -F -e "./$(rel "$folder")" -e "./$(rel "$exe_win")" \
        -e "./$(rel "$lnk_win")" -e "./windows/Installer" -e "./windows/Installer/$old_code" \
        -e "./windows/Installer/$old_code/tarnvell.ico" <<<"$added" |
        grep -v -i -x '\./windows/Installer/[0-9a-f]*\.msi' || true)
    [ -z "$unexpected" ] || fail "the install wrote elsewhere too:" $unexpected || return 1
}
if check_install; then
    step PASS install "msiexec /i /qn: only its folder, shortcut and Windows Installer's cache"
else
    step FAIL install "msiexec /i /qn $(basename "$old_msi")"
fi

check_files() {
    [ -f "$installed_exe" ] || fail "no $exe_win" || return 1
    cmp -s "$installed_exe" "$exe" || fail "$exe_win is not $exe" || return 1
    [ "$(ls -A "$(dirname "$installed_exe")")" = tarnvell.exe ] ||
        fail "$folder holds more than tarnvell.exe" || return 1
}
if check_files; then
    step PASS files "$exe_win"
else
    step FAIL files "$exe_win"
fi

lnk_field() { sed -n "s/^$1=//p" <<<"$2"; }
check_shortcut() { # shortcut file: it points at the installed exe
    local fields icon_file
    [ -f "$1" ] || fail "no $lnk_win" || return 1
    fields=$(python3 "$root/tests/wine/lnk.py" "$1") || return 1
    [ "$(lnk_field advertised "$fields")" = no ] || fail "an advertised shortcut" || return 1
    [ "$(lnk_field target "$fields" | tr '[:upper:]' '[:lower:]')" = "${exe_win,,}" ] ||
        fail "its target is '$(lnk_field target "$fields")'" || return 1
    [ "$(lnk_field workdir "$fields" | tr '[:upper:]' '[:lower:]')" = "${folder,,}" ] ||
        fail "it starts in '$(lnk_field workdir "$fields")'" || return 1
    [ "$(lnk_field description "$fields")" = \
        "Show one 32-bit integer in binary, octal, decimal and hexadecimal at once" ] ||
        fail "its description is '$(lnk_field description "$fields")'" || return 1
    icon_file=$(unix_path "$(lnk_field icon "$fields")")
    [ "$(lnk_field iconindex "$fields")" = 0 ] && [ -f "$icon_file" ] && cmp -s "$icon_file" "$icon" ||
        fail "its icon '$(lnk_field icon "$fields")' is not the program's" || return 1
}
if check_shortcut "$lnk"; then
    step PASS shortcut "$lnk_win -> $exe_win, icon and description"
else
    step FAIL shortcut "$lnk_win"
fi

check_uninstall() { # product code, version
    local key="$uninstall_root\\$1" nv name expected got icon_win
    for nv in "DisplayName=Tarnvell" "DisplayVersion=$2" "Publisher=Tarnvell developers" \
        "NoModify=0x1" "NoRepair=0x1" "InstallLocation=$folder"; do
        name=${nv%%=*}
        expected=${nv#*=}
        got=$(reg_value "$key" "$name") || fail "$key has no $name" || return 1
        # A path is the same path in any case.
        [ "$name" = InstallLocation ] && got=${got,,} expected=${expected,,}
        [ "$got" = "$expected" ] || fail "$name is '$got', not '$expected'" || return 1
    done
    reg_value "$key" UninstallString | grep -q -i -F "/X$1" ||
        fail "UninstallString does not remove $1" || return 1
    if [ "$arch" = win64 ]; then
        wine reg query "HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" \
            >/dev/null 2>&1 || fail "the entry is not in the 32-bit view (WOW6432Node)" || return 1
    fi
    # Windows Installer keeps ARPPRODUCTICON as the product's ProductIcon,
    # which "Installed apps" shows.
    icon_win=$(reg_value "HKCR\\Installer\\Products\\$(packed "$1")" ProductIcon) ||
        fail "no ProductIcon for $1" || return 1
    cmp -s "$(unix_path "$icon_win")" "$icon" || fail "ProductIcon '$icon_win' is not the program's" || return 1
    [ "$(tarnvell_entries)" = "$1" ] || fail "Installed apps lists:" $(tarnvell_entries) || return 1
    [ "$(wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c '|||Tarnvell$')" = 1 ] ||
        fail "wine uninstaller --list:" "$(wine uninstaller --list 2>/dev/null)" || return 1
}
if check_uninstall "$old_code" "$version"; then
    view=
    [ "$arch" = win64 ] && view=" (WOW6432Node)"
    step PASS uninstall "Uninstall\\$old_code$view: Tarnvell $version, publisher, icon, no Modify/Repair"
else
    step FAIL uninstall "Uninstall\\$old_code"
fi

# --- the installed program ------------------------------------------------

# The program's Wine must find no wineserver running: the first process
# of a wineserver starts the desktop process, on the display of that
# process, and msiexec ran with none.
wineserver -w
if [ -z "$program" ]; then
    step SKIP program "not run: 32-bit Wine (wine32:i386) is not installed"
elif python3 "$root/tests/blackbox/driver.py" --wine --start-and-keypad -- wine "$exe_win"; then
    step PASS program "black-box start and keypad 5 on $exe_win"
else
    step FAIL program "black-box start and keypad 5 on $exe_win"
fi

wineserver -w

# --- upgrade and downgrade ------------------------------------------------

check_upgrade() {
    local rc=0
    msiexec upgrade /i "$(basename "$new_msi")" || rc=$?
    registry_export >"$work/registry-upgraded.txt"
    [ "$rc" -eq 0 ] || fail "msiexec /i exited with $rc" || return 1
    check_uninstall "$new_code" "$newer" || return 1
    ! wine reg query "$uninstall_root\\$old_code" /reg:32 >/dev/null 2>&1 ||
        fail "$version's entry is still there" || return 1
    [ ! -e "$WINEPREFIX/drive_c/windows/Installer/$old_code" ] ||
        fail "$version's files under Windows\\Installer are still there" || return 1
    check_files && check_shortcut "$lnk"
}
if check_upgrade; then
    step PASS upgrade "$newer over $version: one entry, $newer"
else
    step FAIL upgrade "$newer over $version"
fi

downgrade_rc=0
check_downgrade() {
    msiexec downgrade /i "$(basename "$old_msi")" || downgrade_rc=$?
    [ "$downgrade_rc" -ne 0 ] || fail "msiexec installed $version over $newer" || return 1
    # The launch condition that stopped it: the newer version was found.
    tr -d '\r' <"$work/downgrade.log" | grep -q -x -F "Property(S): WIX_DOWNGRADE_DETECTED = $new_code" ||
        fail "the log shows no newer version found" || return 1
    check_uninstall "$new_code" "$newer" && check_files && check_shortcut "$lnk"
}
if check_downgrade; then
    # Wine passes on msiexec's 1603 (fatal error) as 1603 % 256 = 67.
    step PASS downgrade "$version over $newer refused (exit $downgrade_rc), $newer kept"
else
    step FAIL downgrade "$version over $newer"
fi

# --- removal --------------------------------------------------------------

check_removal() {
    local rc=0 left needle
    msiexec remove /x "$(basename "$new_msi")" || rc=$?
    [ "$rc" -eq 0 ] || fail "msiexec /x exited with $rc" || return 1
    drive_c_listing >"$work/removed.txt"
    left=$(LC_ALL=C comm -3 "$work/before.txt" "$work/removed.txt" | tr -d '\t' |
        grep -v -x -F ./windows/Installer || true)
    [ -z "$left" ] || fail "drive C differs from before the install:" $left || return 1
    [ -z "$(ls -A "$WINEPREFIX/drive_c/windows/Installer")" ] ||
        fail "Windows\\Installer still holds" "$(ls -A "$WINEPREFIX/drive_c/windows/Installer")" || return 1
    [ -z "$(tarnvell_entries)" ] || fail "Installed apps still lists" $(tarnvell_entries) || return 1
    # No key or value anywhere in the registry names the product: its
    # name, its codes, or their packed forms, each of which the registry
    # held while one version or the other was installed.
    registry_export >"$work/registry-removed.txt"
    cat "$work/registry-installed.txt" "$work/registry-upgraded.txt" >"$work/registry-held.txt"
    for needle in Tarnvell "$old_code" "$(packed "$old_code")" "$new_code" "$(packed "$new_code")" \
        "$upgrade_code" "$(packed "$upgrade_code")"; do
        # (The UpgradeCode is kept only in its packed form.)
        [ "$needle" = "$upgrade_code" ] || grep -q -i -F "$needle" "$work/registry-held.txt" ||
            fail "the registry never held '$needle': the check would prove nothing" || return 1
        ! grep -q -i -F "$needle" "$work/registry-removed.txt" ||
            fail "the registry still holds '$needle':" \
                "$(grep -i -F "$needle" "$work/registry-removed.txt" | head -n 5)" || return 1
    done
}
if check_removal; then
    step PASS removal "msiexec /x /qn: no file, folder, shortcut or registry entry left"
else
    step FAIL removal "msiexec /x /qn $(basename "$new_msi")"
fi

echo "== MSI summary ($arch prefix)"
printf '%s\n' "${lines[@]}" | tr '\t' ' '
exit $status
