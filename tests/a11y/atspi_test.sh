#!/bin/bash
# atspi_test.sh SOURCE_DIR PROGRAM
#
# The program as a screen reader meets it: a private session bus
# (dbus-run-session), the accessibility bus of at-spi2-core on it, a
# private X server with openbox; the program started with Qt's
# accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, what a desktop
# with a screen reader running switches on through the bus), its tree read
# with pyatspi by atspi_check.py; then Alt+F4, and exit code 0.
#
# Exits 77 (ctest's skip) only when a tool is missing; scripts/deps.sh
# installs them all (A11Y_TEST_PACKAGES).
set -euo pipefail
src=$1
program=$2

. "$src/tests/helpers.sh"

# Debian's python3, which python3-pyatspi is built for, whatever other
# python3 comes first in PATH.
python=/usr/bin/python3
service=/usr/share/dbus-1/services/org.a11y.Bus.service
for tool in dbus-run-session dbus-send Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null ||
        skip "$tool is missing (Debian: dbus dbus-bin xvfb openbox xdotool x11-utils)"
done
[ -f "$service" ] || skip "$service is missing (Debian: at-spi2-core)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (Debian: python3-pyatspi)"
[ -x "$program" ] || fail "no program at $program"

# Everything below runs on a session bus of its own, which ends with it.
if [ "${3:-}" != --in-session ]; then
    exec dbus-run-session -- bash "$0" "$src" "$program" --in-session
fi

. "$src/tests/package/xsession.sh"
tmp=$(mktemp -d)
trap 'xs_stop; rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR=$tmp/runtime

xs_start

# The accessibility bus, started as a screen reader starts it: asking the
# session bus for its address activates at-spi-bus-launcher, which then
# lives as long as the session bus.  The program looks for the bus when
# it starts and joins it when it appears.
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_for 60 "the accessibility bus (at-spi-bus-launcher)" a11y_bus_up

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xs_run "$program"
"$python" "$src/tests/a11y/atspi_check.py" || {
    echo "-- the program's output:" >&2
    cat "$xs_dir/program.log" >&2
    exit 1
}
xs_close
[ "$XS_STATUS" -eq 0 ] || fail "the program exited with status $XS_STATUS after Alt+F4"
echo "PASS"
