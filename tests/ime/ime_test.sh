#!/bin/bash
# ime_test.sh SOURCE_DIR PROGRAM
#
# The program as a Japanese user on Linux types into it: IBus with the
# Anthy engine, on a private session bus and a private X server with
# openbox, the program (Qt's xcb platform) started with Qt's ibus input
# context (QT_IM_MODULE=ibus) and its accessibility on, so that
# ime_check.py reads the fields through the AT-SPI bus while a
# composition is open, and counts the beeps as rings of the X server's
# bell.
#
# Everything lives in a private directory: HOME and the XDG directories
# (ibus-daemon's and the accessibility bus's sockets, Anthy's settings in
# GLib's keyfile settings backend), set before the session bus starts so
# the services it starts use them too.
#
# Exits 77 (ctest's skip) only when a tool is missing, and not on a CI
# machine (CI=true), where scripts/test installs them all
# (IME_TEST_PACKAGES with X_TEST_PACKAGES and A11Y_TEST_PACKAGES).
set -euo pipefail
src=$1
program=$2

. "$src/tests/helpers.sh"
missing() {
    [ "${CI:-}" = true ] && fail "on a CI machine: $*"
    skip "$@"
}

# Debian's python3, which pyatspi and IBus's bindings are built for, and
# which ibus-anthy's engine must run on, whatever other python3 comes
# first in PATH (ibus-engine-anthy runs "python3" from PATH).
python=/usr/bin/python3
system_path=/usr/bin:/bin:$PATH
for tool in dbus-run-session dbus-send Xvfb openbox xdotool xprop xmodmap numlockx \
    ibus-daemon import; do
    command -v "$tool" >/dev/null ||
        missing "$tool is missing (Debian: dbus dbus-bin xvfb openbox xdotool x11-utils" \
             "x11-xserver-utils numlockx ibus imagemagick)"
done
[ -f /usr/share/ibus/component/anthy.xml ] ||
    missing "IBus's Anthy engine is missing (Debian: ibus-anthy)"
[ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
    missing "the accessibility bus is missing (Debian: at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || missing "pyatspi is missing (Debian: python3-pyatspi)"
"$python" -c 'import gi; gi.require_version("IBus", "1.0")' 2>/dev/null ||
    missing "IBus's Python bindings are missing (Debian: gir1.2-ibus-1.0)"
[ -x "$program" ] || fail "no program at $program"

if [ "${3:-}" != --in-session ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -m 700 "$tmp/runtime" "$tmp/home"
    export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime
    export XDG_CONFIG_HOME=$tmp/home/.config XDG_CACHE_HOME=$tmp/home/.cache
    export XDG_DATA_HOME=$tmp/home/.local/share
    # Anthy starts in hiragana (input mode 0), where typed keys compose;
    # its default is latin, which types straight through.
    export GSETTINGS_BACKEND=keyfile
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    printf '[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n' \
        >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
    export IBUS_ADDRESS=unix:path=$tmp/ibus
    status=0
    dbus-run-session -- bash "$0" "$src" "$program" --in-session || status=$?
    exit $status
fi

. "$src/tests/package/xsession.sh"
ibus_pid=""
stop_all() {
    if [ -n "$ibus_pid" ] && kill "$ibus_pid" 2>/dev/null; then
        wait "$ibus_pid" 2>/dev/null || true
    fi
    xs_stop
}
trap stop_all EXIT

xs_start
numlockx on

a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_for 60 "the accessibility bus (at-spi-bus-launcher)" a11y_bus_up

# ibus-daemon alone (no panel, no settings program, no emoji helper) on
# an address of its own; it starts the Anthy engine when it is chosen.
PATH=$system_path ibus-daemon --single --panel=disable --emoji-extension=disable \
    --address="$IBUS_ADDRESS" >"$xs_dir/ibus.log" 2>&1 &
ibus_pid=$!
fail_log "ibus-daemon's output" "$xs_dir/ibus.log"
ibus_listening() {
    kill -0 "$ibus_pid" 2>/dev/null || fail "ibus-daemon ended"
    [ -S "${IBUS_ADDRESS#unix:path=}" ]
}
wait_for 60 "ibus-daemon to listen at $IBUS_ADDRESS" ibus_listening

# libcanberra is given no sound driver that exists, so each beep rings the
# X server's bell (the layer's own fallback), which ime_check.py counts.
export CANBERRA_DRIVER=tarnvell-test-none
export QT_IM_MODULE=ibus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
unset XMODIFIERS GTK_IM_MODULE WAYLAND_DISPLAY
"$python" "$src/tests/ime/ime_check.py" "$program" "$xs_dir" || {
    echo "-- ibus-daemon's output:" >&2
    tail -n 40 "$xs_dir/ibus.log" >&2
    exit 1
}
echo "PASS"
