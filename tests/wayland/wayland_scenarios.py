"""The black-box field scenarios of tests/blackbox/driver.py, on Wayland.

Usage: wayland_scenarios.py BLACKBOX_DIR IN_SESSION X Y

Run by wayland_test.sh while the program's window shows under headless
sway with a virtual pointer on the seat (pointer_device).  IN_SESSION is
a command that runs its arguments as the session's user with the
session's environment (WAYLAND_DISPLAY, SWAYSOCK); X Y is where the
window's client area is on the screen.

The same user actions as on X11, through the compositor: a click is
sway's "seat - cursor set X Y" and "seat - cursor press/release button1",
keys and text come from wtype's virtual keyboard, and a field is read
back by selecting its text and copying it (Home, Shift+End, Ctrl+C),
then reading the selection with wl-paste.

Then keypad 5 in the clicked decimal field, which types a 5 there.
Prints one PASS/FAIL line per scenario and a closing count; exits 0 only
when every scenario passed.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, sys.argv[1])
import driver  # noqa: E402  (tests/blackbox/driver.py: scenarios, steps, checks)
from driver import Failure  # noqa: E402

# wtype waits this long (ms) after making its keyboard, before the first
# key: the compositor hands the new keymap to the client meanwhile, and
# without the wait the first keys can be lost.
KEYMAP_WAIT_MS = "150"
TOOL_TIMEOUT = 20.0


class Session:
    def __init__(self, in_session, x, y):
        self.prefix = [in_session]
        self.x, self.y = x, y
        self.sentinels = 0

    def run(self, *args, check=True, detached=False):
        """Runs a tool in the session and returns its result.  detached:
        the tool leaves a process behind that keeps its output open (as
        wl-copy does), so nothing of it is read."""
        out = subprocess.DEVNULL if detached else subprocess.PIPE
        try:
            done = subprocess.run(self.prefix + list(args), stdout=out, stderr=out,
                                  text=True, timeout=TOOL_TIMEOUT,
                                  stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not answer within %.0f s"
                          % (" ".join(args), TOOL_TIMEOUT))
        if check and done.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(args),
                          done.returncode, (done.stderr or "").strip()))
        return done

    # --- what a user does (the user of driver.py's scenarios) ---------------

    def check_running(self):
        """Nothing to check here: wayland_test.sh started the program and
        finds out whether it ended."""

    def click_field(self, i):
        fx, fy = driver.field_point(i)
        self.run("swaymsg", "seat - cursor set %d %d" % (self.x + fx, self.y + fy))
        self.run("swaymsg", "seat - cursor press button1")
        self.run("swaymsg", "seat - cursor release button1")

    def keys(self, *names):
        """xdotool-style names ("shift+End", "BackSpace", "ctrl+v") as
        wtype's key and modifier options, in one run."""
        args = ["wtype", "-s", KEYMAP_WAIT_MS]
        for name in names:
            *mods, key = name.split("+")
            mods = [{"ctrl": "ctrl", "shift": "shift", "alt": "alt"}[m] for m in mods]
            for m in mods:
                args += ["-M", m]
            args += ["-k", key]
            for m in reversed(mods):
                args += ["-m", m]
        self.run(*args)

    def type_text(self, text):
        self.run("wtype", "-s", KEYMAP_WAIT_MS, "--", text)

    # --- the clipboard -------------------------------------------------------

    def set_clipboard(self, text):
        # wl-copy stays as the owner in the background until replaced.
        self.run("wl-copy", "--", text, detached=True)
        driver.wait_until("%r on the clipboard" % text, driver.VALUE_TIMEOUT,
                          lambda: self.clipboard() == text)

    def clipboard(self):
        done = self.run("wl-paste", "--no-newline", check=False)
        return done.stdout if done.returncode == 0 else None

    def read_field(self, i):
        """The field's text, or None when copying gave nothing (an empty
        field copies nothing)."""
        self.sentinels += 1
        sentinel = "tarnvell-wayland-sentinel-%d-%d" % (os.getpid(), self.sentinels)
        self.set_clipboard(sentinel)
        self.click_field(i)
        self.keys("Home", "shift+End", "ctrl+c")
        deadline = time.monotonic() + driver.COPY_WAIT
        while time.monotonic() < deadline:
            text = self.clipboard()
            if text is not None and text != sentinel:
                return text
            time.sleep(driver.POLL)
        return None


def main():
    session = Session(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    report = driver.Report()
    for name, steps, expected in driver.FIELD_SCENARIOS:
        report.run(name, lambda steps=steps, expected=expected:
                   driver.run_field_scenario(session, steps, expected))

    # Keypad 5 in a field the pointer reached is the digit, as on X11.
    def keypad_5_in_field():
        for step in driver.clear(driver.DEC):
            driver.run_step(session, step)
        session.keys("KP_5")
        driver.wait_for_fields(session, ("101", "5", "5", "5"))
    report.run("keypad 5 in a clicked field types 5", keypad_5_in_field)
    print("wayland: %d passed, %d failed" % (report.passed, report.failed))
    return 0 if report.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
