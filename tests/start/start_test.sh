#!/bin/bash
# start_test.sh PROGRAM VERSION
#
# The program started from a terminal where it cannot open a window: no
# display at all, an X display nobody serves, a Wayland socket that is
# missing or dead, a platform plugin that does not exist, each also in
# Qt's fallback lists.  Every time it must exit with status 1 (not a
# signal, so no core dump), its first line on standard error must be its
# own and say what is wrong, and nothing goes to standard output.
# --help and --version must work without a display and exit 0.  Run on
# the build's program (ctest) and on the installed one (tests/package).
#
# Each run has a clean environment and a time limit, so a program that
# wrongly opens a window somewhere is ended and reported.
set -euo pipefail
program=$1
version=$2

. "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"
[ -x "$program" ] || fail "no program at $program"
command -v python3 >/dev/null || fail "python3 is missing: apt-get install python3"

tmp=$(mktemp -d)
started=""
cleanup() {
    if [ -n "$started" ] && kill "$started" 2>/dev/null; then wait "$started" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT
chmod 700 "$tmp"

# An X display number nobody serves: no socket, no lock file, no
# abstract socket.
absent=""
for (( n = 4700; n < 5000; n++ )); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
    absent=":$n"
    break
done
[ -n "$absent" ] || fail "found no free X display number to test with"

# The file a compositor that died leaves behind: a socket nobody listens on.
python3 - "$tmp/wayland-dead" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.close()
PY

# run NAME [VAR=VALUE...] -- [ARG...]: the program in an environment of
# just PATH, HOME, LANG and the given variables; sets status, out, err.
run() {
    local name=$1 vars=()
    shift
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    echo "== $name"
    status=0
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$tmp" LANG=C.UTF-8 "${vars[@]}" \
        timeout --kill-after=10 60 "$program" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
}

show() { printf '%s\n-- stdout:\n%s\n-- stderr:\n%s\n' "$1" "$out" "$err"; }

# no_window NAME FIRST_LINE_PART [VAR=VALUE...] -- [ARG...]
no_window() {
    local name=$1 part=$2
    shift 2
    run "$name" "$@"
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "$(show "$name: still running after 60 s")"
    [ "$status" -eq 1 ] || fail "$(show "$name: exit status $status, not 1")"
    [ -z "$out" ] || fail "$(show "$name: wrote to standard output")"
    local first
    first=$(head -n1 <<<"$err")
    [[ "$first" == "tarnvell: cannot open a window: "* ]] ||
        fail "$(show "$name: the first line on stderr is not the program's own")"
    [[ "$first" == *"$part"* ]] || fail "$(show "$name: the first line does not say '$part'")"
    # What to do comes right after: a graphical session, or a virtual one.
    grep -q 'xvfb-run' <<<"$(sed -n 2p <<<"$err")" ||
        fail "$(show "$name: the second line does not say what to do")"
}

no_window "no display at all" "neither DISPLAY nor WAYLAND_DISPLAY is set" --
no_window "arguments change nothing" "neither DISPLAY nor WAYLAND_DISPLAY is set" -- --bogus notes.txt
no_window "after -- a --version is an argument" "no display" -- -- --version
no_window "an X display nobody serves" "cannot connect to the X display $absent" DISPLAY="$absent" --
no_window "a missing Wayland socket, then X" \
    "cannot connect to the Wayland display $tmp/wayland-1 (No such file or directory); cannot connect to the X display $absent" \
    XDG_RUNTIME_DIR="$tmp" WAYLAND_DISPLAY=wayland-1 DISPLAY="$absent" --
no_window "a Wayland socket nobody listens on" \
    "cannot connect to the Wayland display $tmp/wayland-dead (Connection refused)" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$tmp/wayland-dead" --
no_window "a platform plugin that does not exist" "Qt's platform plugin \"nosuchplugin\" did not start" \
    QT_QPA_PLATFORM=nosuchplugin --
# Qt's own lines follow the program's.
grep -q 'Could not find the Qt platform plugin "nosuchplugin"' <<<"$(tail -n +3 <<<"$err")" ||
    fail "$(show "Qt's reason does not follow the program's lines")"
no_window "a fallback list where nothing starts" \
    "none of Qt's platform plugins \"nosuchplugin\", \"xcb\" started" QT_QPA_PLATFORM='NoSuchPlugin;xcb' --
no_window "-platform wins over QT_QPA_PLATFORM" "\"nosuchplugin\" did not start" \
    QT_QPA_PLATFORM=offscreen -- -platform nosuchplugin

# Where a plugin of the list does start, Qt's lines about the ones before
# it are passed on, and the program runs (offscreen, with nothing shown).
echo "== a fallback list where the second plugin starts"
env -i PATH=/usr/bin:/bin HOME="$tmp" QT_QPA_PLATFORM='nosuchplugin;offscreen' \
    "$program" >"$tmp/out" 2>"$tmp/err" </dev/null &
started=$!
for (( i = 0; i < 300; i++ )); do
    grep -q 'Could not find the Qt platform plugin "nosuchplugin"' "$tmp/err" && break
    kill -0 "$started" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$started" 2>/dev/null || fail "the program ended under 'nosuchplugin;offscreen': $(cat "$tmp/err")"
grep -q 'Could not find the Qt platform plugin "nosuchplugin"' "$tmp/err" ||
    fail "Qt's line about nosuchplugin was not passed on: $(cat "$tmp/err")"
! grep -q '^tarnvell:' "$tmp/err" || fail "the program says it cannot open a window, but runs: $(cat "$tmp/err")"
kill "$started"
wait "$started" 2>/dev/null || true
started=""

run "--help without a display" -- --help
[ "$status" -eq 0 ] || fail "$(show "--help: exit status $status")"
[ -z "$err" ] || fail "$(show "--help wrote to standard error")"
[[ "$(head -n1 <<<"$out")" == "Usage: tarnvell"* ]] || fail "$(show "--help: no usage line first")"
for part in "32-bit integer" "no other" "man tarnvell"; do
    grep -q "$part" <<<"$(tr '\n' ' ' <<<"$out" | tr -s ' ')" || fail "$(show "--help does not say '$part'")"
done

run "--version without a display, after an argument" -- notes.txt --version
[ "$status" -eq 0 ] || fail "$(show "--version: exit status $status")"
[ -z "$err" ] || fail "$(show "--version wrote to standard error")"
[ "$out" = "tarnvell $version" ] || fail "$(show "--version: not 'tarnvell $version'")"

echo "== --help into a full disk"
status=0
env -i PATH=/usr/bin:/bin "$program" --help >/dev/full 2>"$tmp/err" || status=$?
[ "$status" -eq 1 ] || fail "--help >/dev/full: exit status $status, not 1"
grep -q '^tarnvell: cannot write' "$tmp/err" || fail "--help >/dev/full: no message: $(cat "$tmp/err")"
echo "PASS"
