# xsession.sh - sourced by the package tests: a private X server with
# openbox, the program started in it and closed the way a user closes it.
#
#   xs_start          Xvfb on a free display, openbox on it; sets DISPLAY
#   xs_run PROGRAM    starts PROGRAM and waits for its window titled
#                     "Tarnvell"; sets XS_PID and XS_WID
#   xs_wm_class       prints the window's WM_CLASS strings (instance, then
#                     class), one a line
#   xs_close          Alt+F4 through openbox, waits for the program to end;
#                     sets XS_STATUS to its exit code
#   xs_stop           ends whatever of the above still runs (safe in a trap)
#
# Waits and failures are those of tests/helpers.sh; a failure shows the
# end of the program's output.

. "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

xs_xvfb_pid="" xs_wm_pid="" XS_PID="" XS_WID="" XS_STATUS=""
xs_dir=""

xs_start() {
    local p
    for p in Xvfb openbox xdotool xprop; do
        command -v "$p" >/dev/null ||
            fail "$p is missing: apt-get install xvfb openbox xdotool x11-utils"
    done
    xs_dir=$(mktemp -d)
    fail_log "the program's output" "$xs_dir/program.log"
    # -displayfd makes Xvfb pick a free display and write its number once
    # it accepts connections, so parallel tests never collide.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$xs_dir/display" >"$xs_dir/xvfb.log" 2>&1 &
    xs_xvfb_pid=$!
    wait_for 60 "Xvfb to start" test -s "$xs_dir/display"
    export DISPLAY=":$(head -n1 "$xs_dir/display")"
    unset WAYLAND_DISPLAY
    openbox --sm-disable >"$xs_dir/openbox.log" 2>&1 &
    xs_wm_pid=$!
    wait_for 60 "openbox to manage the screen" xs_wm_ready
}

xs_wm_ready() {
    grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)"
}

xs_find_window() {
    kill -0 "$XS_PID" 2>/dev/null || {
        wait "$XS_PID" && XS_STATUS=0 || XS_STATUS=$?
        fail "$1 ended with status $XS_STATUS before showing its window"
    }
    XS_WID=$(xdotool search --onlyvisible --name '^Tarnvell$' 2>/dev/null | head -n1)
    [ -n "$XS_WID" ]
}

xs_run() {
    QT_QPA_PLATFORM=xcb "$1" >"$xs_dir/program.log" 2>&1 &
    XS_PID=$!
    wait_for 60 "a window titled Tarnvell from $1" xs_find_window "$1"
}

xs_wm_class() {
    xprop -id "$XS_WID" WM_CLASS | grep -o '"[^"]*"' | tr -d '"'
}

xs_ended() { ! kill -0 "$XS_PID" 2>/dev/null; }

xs_close() {
    # The key goes through the X server to openbox, which binds Alt+F4 to
    # closing the active window: what a user's key press does.
    xdotool windowactivate --sync "$XS_WID"
    xdotool key alt+F4
    wait_for 60 "the program to end after Alt+F4" xs_ended
    wait "$XS_PID" && XS_STATUS=0 || XS_STATUS=$?
    XS_PID=""
}

xs_stop() {
    local p
    for p in $XS_PID $xs_wm_pid $xs_xvfb_pid; do
        if kill "$p" 2>/dev/null; then wait "$p" 2>/dev/null || true; fi
    done
    XS_PID="" xs_wm_pid="" xs_xvfb_pid=""
    [ -n "$xs_dir" ] && rm -rf "$xs_dir"
    xs_dir=""
    return 0
}
