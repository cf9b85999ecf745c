#!/bin/bash
# wayland_test.sh SOURCE_DIR PROGRAM [SCREENSHOT [POINTER_DEVICE]]
#
# The program as a native Wayland client (QT_QPA_PLATFORM=wayland, the
# qt6-wayland plugin) under a private headless sway: no screen, no input
# devices, its own configuration and runtime directory.  Checks the
# window's app id, title and client size in sway's tree, takes a
# screenshot with grim (copied to SCREENSHOT when given) and checks that
# the labels are drawn on white, opens the keypad-5 notice with a key sent
# through the compositor (wtype), closes it with Return, opens it again
# and closes it with Alt+F4, which sway leaves to the client, runs the
# black-box field scenarios through the compositor (wayland_scenarios.py:
# clicks by sway's seat commands on the pointer that POINTER_DEVICE puts
# on the seat, keys by wtype, fields read back through the clipboard with
# wl-paste), closes the window the way a desktop does (swaymsg kill:
# xdg_toplevel.close) and checks exit code 0.  Without POINTER_DEVICE the
# scenarios are skipped, with a message.
#
# sway refuses to run as root, so as root (CI) the compositor, the
# program and the tools run as nobody (setpriv), with the runtime
# directory theirs alone; as another user they run as that user.
#
# Exits 77 (ctest's skip) only when a tool is missing; scripts/deps.sh
# installs them all (WAYLAND_TEST_PACKAGES).
set -euo pipefail
src=$1
program=$2
screenshot=${3:-}
pointer_device=${4:-}

. "$src/tests/helpers.sh"

for tool in sway:sway swaymsg:sway grim:grim wtype:wtype setpriv:util-linux \
            python3:python3 convert:imagemagick wl-copy:wl-clipboard wl-paste:wl-clipboard; do
    command -v "${tool%%:*}" >/dev/null || skip "${tool%%:*} is missing (Debian: ${tool#*:})"
done
[ -n "$(dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep 'ok installed')" ] ||
    skip "Qt's Wayland plugin is missing (Debian: qt6-wayland)"
[ -x "$program" ] || fail "no program at $program"

app_id=org.tarnvell.Tarnvell
tree_py=$src/tests/wayland/sway_tree.py
tmp=$(mktemp -d)
sway_pid="" prog_pid="" pointer_pid=""
cleanup() {
    local p
    for p in $prog_pid $pointer_pid $sway_pid; do
        if kill "$p" 2>/dev/null; then wait "$p" 2>/dev/null || true; fi
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Who runs the session, and a runtime directory (mode 0700) of theirs.
# as_user_cmd is a command prefix, not a function, so that a process
# started in the background with it is a child of this script itself
# ($! is its pid: setpriv and env exec what they run) and cleanup ends it.
if [ "$(id -u)" -eq 0 ]; then
    as_user_cmd=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    owner=nobody:nogroup
else
    as_user_cmd=()
    owner=""
fi
as_user() { "${as_user_cmd[@]}" "$@"; }
chmod 755 "$tmp"
runtime=$tmp/runtime
mkdir -m 700 "$runtime"
[ -z "$owner" ] || chown "$owner" "$runtime"
# A copy of the program the session's user can run, wherever the build is.
mkdir "$tmp/bin"
cp "$program" "$tmp/bin/tarnvell"
chmod 755 "$tmp/bin/tarnvell"
if [ -n "$pointer_device" ]; then
    cp "$pointer_device" "$tmp/bin/pointer_device"
    chmod 755 "$tmp/bin/pointer_device"
fi

# Nothing of the caller's desktop reaches the session.
session_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$runtime"
             XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8)
in_session() { as_user "${session_env[@]}" WAYLAND_DISPLAY="$display" "$@"; }
# The same for a process in the background: its pid is $!.
in_session_bg_cmd() { bg_cmd=("${as_user_cmd[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$display"); }

# A failure from here on shows the end of the program's and sway's logs.
fail_log program.log "$tmp/program.log"
fail_log sway.log "$tmp/sway.log"

cat >"$tmp/sway.conf" <<'EOF'
# One virtual output, no X server, nothing else: the compositor as
# the test needs it, whatever the machine's own sway configuration says.
output HEADLESS-1 resolution 1024x768 position 0 0
xwayland disable
EOF
chmod 644 "$tmp/sway.conf"

echo "== headless sway"
"${as_user_cmd[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
sway_pid=$!
sway_up() {
    kill -0 "$sway_pid" 2>/dev/null || fail "sway ended before it was ready"
    sock=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
    display=$(find "$runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' \
                   -printf '%f\n' -quit)
    [ -n "$sock" ] && [ -n "$display" ] &&
        as_user "${session_env[@]}" SWAYSOCK="$sock" swaymsg -t get_version >/dev/null 2>&1
}
wait_for 60 "sway to start" sway_up
sm() { as_user "${session_env[@]}" SWAYSOCK="$sock" swaymsg "$@"; }

# The same as one command, for wayland_scenarios.py.
{
    echo '#!/bin/bash'
    if [ -n "$owner" ]; then
        printf 'exec setpriv --reuid=nobody --regid=nogroup --clear-groups'
    else
        printf 'exec'
    fi
    printf ' %q' "${session_env[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$sock"
    echo ' "$@"'
} >"$tmp/in-session"
chmod 755 "$tmp/in-session"

if [ -n "$pointer_device" ]; then
    # Before the program starts, so that it finds a pointer on the seat.
    in_session_bg_cmd
    "${bg_cmd[@]}" "$tmp/bin/pointer_device" >"$tmp/pointer.log" 2>&1 &
    pointer_pid=$!
    pointer_ready() {
        kill -0 "$pointer_pid" 2>/dev/null || fail "pointer_device ended: $(cat "$tmp/pointer.log")"
        grep -qx ready "$tmp/pointer.log"
    }
    wait_for 30 "the virtual pointer" pointer_ready
fi

# window TITLE: "X Y W H FOCUSED" of the program's window titled TITLE.
window() { sm -t get_tree | python3 "$tree_py" "$app_id" "$1"; }
has_window() { window "$1" >/dev/null; }
no_window() { ! has_window "$1"; }

echo "== the program on Wayland"
in_session_bg_cmd
"${bg_cmd[@]}" QT_QPA_PLATFORM=wayland "$tmp/bin/tarnvell" >"$tmp/program.log" 2>&1 &
prog_pid=$!
running() { kill -0 "$prog_pid" 2>/dev/null || fail "the program ended before its window showed"; }
main_up() { running && has_window Tarnvell; }
wait_for 60 "a window with app id $app_id titled Tarnvell" main_up
read -r x y w h focused <<<"$(window Tarnvell)"
echo "window: app id $app_id, title Tarnvell, client area ${w}x${h} at ($x, $y), focused $focused"
# 400 x 185 outside less the layer's frame and caption, as on X11.
[ "$w"x"$h" = 394x160 ] || fail "the client area is ${w}x${h}, not 394x160"
main_focused() { [ "$(window Tarnvell | cut -d' ' -f5)" = 1 ]; }
wait_for 30 "the main window to have the focus" main_focused

echo "== grim"
# The client area only: what the program draws, not sway's border.
in_session grim -g "$x,$y ${w}x$h" "$runtime/shot.png" || fail "grim failed"
cp "$runtime/shot.png" "$tmp/shot.png"
size=$(convert "$tmp/shot.png" -format '%wx%h' info:)
[ "$size" = 394x160 ] || fail "the screenshot is $size, not 394x160"
# White where nothing is drawn, dark label strokes in each label's cell.
corner=$(convert "$tmp/shot.png" -crop 8x8+0+0 -colorspace Gray -format '%[fx:minima]' info:)
[ "$corner" = 1 ] || fail "the window's top left corner is not white (gray $corner)"
for row in 0 1 2 3; do
    dark=$(convert "$tmp/shot.png" -crop "100x16+0+$(( 14 + 40 * row ))" -colorspace Gray \
           -format '%[fx:minima]' info:)
    python3 -c "import sys; sys.exit(0 if float('$dark') < 0.4 else 1)" ||
        fail "nothing dark in label $row's cell (darkest gray $dark): no label drawn?"
done
if [ -n "$screenshot" ]; then
    cp "$tmp/shot.png" "$screenshot"
    echo "screenshot: $screenshot"
fi

# A key from wtype's own virtual keyboard.  Its keymap gives KP_5 without
# Num Lock.  The first key of a new virtual keyboard can be lost while
# the compositor hands its keymap to the client, so wtype waits 300 ms
# first (-s), and the key is sent again if nothing came of it.
send_key() { # KEY WHAT CONDITION...   (KEY: a key's name, or alt+NAME)
    local key=$1 what=$2 try i keys
    shift 2
    keys=(-k "$key")
    [[ $key == alt+* ]] && keys=(-M alt -k "${key#alt+}" -m alt)
    for try in 1 2 3; do
        in_session wtype -s 300 "${keys[@]}"
        for (( i = 0; i < 50; i++ )); do
            "$@" && return 0
            sleep 0.1
        done
        echo "(no $what after $key, try $try)"
    done
    fail "no $what after $key, sent three times"
}

echo "== keypad 5"
box_up() { running && has_window MessageBox; }
send_key KP_5 "notice titled MessageBox" box_up
read -r bx by bw bh bfocused <<<"$(window MessageBox)"
echo "notice: title MessageBox, ${bw}x${bh}, focused $bfocused"
box_gone() { running && no_window MessageBox; }
send_key Return "closing of the notice" box_gone
wait_for 30 "the main window to have the focus again" main_focused
# The compositor binds no Alt+F4 here (nor does sway's own configuration):
# the key reaches the notice, which closes as its close box does, and the
# program goes on.
echo "== Alt+F4 in the notice"
send_key KP_5 "notice titled MessageBox" box_up
send_key alt+F4 "closing of the notice" box_gone
wait_for 30 "the main window to have the focus again" main_focused

echo "== the black-box scenarios through the compositor"
if [ -z "$pointer_device" ]; then
    echo "SKIP the scenarios: no pointer_device (it needs libwayland-dev to build)"
else
    python3 "$src/tests/wayland/wayland_scenarios.py" "$src/tests/blackbox" \
        "$tmp/in-session" "$x" "$y" || fail "black-box scenarios failed on Wayland"
fi

echo "== close"
sm "[app_id=\"$app_id\" title=\"^Tarnvell\$\"] kill" >/dev/null
ended() { ! kill -0 "$prog_pid" 2>/dev/null; }
wait_for 30 "the program to end after the compositor closed its window" ended
status=0
wait "$prog_pid" || status=$?
prog_pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"
echo "exit code 0"
echo "PASS"
