#!/usr/bin/env python3
"""Black-box tests of the real Tarnvell window under Xvfb.

Usage: driver.py [--screenshot PATH] [--wine] [--start-and-keypad]
                 -- COMMAND [ARGS...]

Starts a private Xvfb display and openbox, starts COMMAND (the program,
or e.g. `wine build-windows/tarnvell.exe`), and drives its window the way
a user does: mouse clicks into the fields, keys typed through the X
server, the clipboard.  Every field is read back by selecting its text and
copying it, so nothing here knows how the program is built.

--start-and-keypad runs only the second start, the keypad 5 scenarios and
closing, not the field scenarios: the short check that an installed copy
of the program starts and answers.

Prints one PASS/FAIL line per scenario and a closing count; exits 0 only
when every scenario passed.  Everything it started is ended on the way
out, also on failure, Ctrl+C or SIGTERM.

Needs: Xvfb, openbox, xdotool, xclip, xprop (x11-utils), numlockx,
xmodmap (x11-xserver-utils), and import (imagemagick) for --screenshot.
"""

import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Client-area layout of the four fields, top to bottom.
FIELD_X, FIELD_Y, FIELD_W, FIELD_H, ROW_STEP = 110, 10, 270, 25, 40
BIN, OCT, DEC, HEX = range(4)
FIELD_NAMES = ("binary", "octal", "decimal", "hexadecimal")

MAIN_TITLE = "Tarnvell"
BOX_TITLE = "MessageBox"
BOX_TEXT = "That's right"

# Generous limits: CI machines are slow and shared.  Nothing is asserted on
# how long a step took, only on whether it happened before these ran out.
WINDOW_TIMEOUT = 30.0
# Wine may first have to set up its prefix before the window appears.
START_TIMEOUT = 90.0
VALUE_TIMEOUT = 10.0
EXIT_TIMEOUT = 15.0
COPY_WAIT = 2.0
COPY_TRIES = 3
POLL = 0.02
TYPE_DELAY_MS = "30"

# Openbox with just what the scenarios use: new windows get the focus, a
# click focuses, Alt+F4 closes.  A private file, so a developer's own
# openbox configuration cannot change the run.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
    </context>
  </mouse>
</openbox_config>
"""

# Variables that could send the program to another display or through an
# input method of the caller's desktop session.
DROPPED_ENV = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
               "QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS",
               "XDG_SESSION_TYPE")


class Failure(Exception):
    """A scenario's expectation was not met; the message says how."""


class Interrupted(Exception):
    """SIGTERM or SIGHUP: leave through the same clean-up as Ctrl+C."""


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


def need_tool(name, package):
    path = shutil.which(name)
    if path is None:
        raise SystemExit("driver.py: %s not found (Debian package %s)"
                         % (name, package))
    return path


def field_point(i):
    """The middle of field i, in client coordinates."""
    return FIELD_X + FIELD_W // 2, FIELD_Y + ROW_STEP * i + FIELD_H // 2


def wait_until(what, timeout, probe):
    """Calls probe until it returns something true; returns that value.
    Raises Failure naming `what` when the time runs out."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s"
                          % (timeout, what))
        time.sleep(POLL)


def still_running(proc, group):
    """Whether the child, or with group=True anyone in its process group
    (helpers it started, such as Wine's), is still there."""
    proc.poll()  # reaps the child itself once it has exited
    if not group:
        return proc.returncode is None
    try:
        os.killpg(proc.pid, 0)
        return True
    except (ProcessLookupError, PermissionError):
        return False


def stop_process(proc, group):
    """Ends a child: SIGTERM, then SIGKILL if it lingers.  A child started
    in its own session is ended with its whole process group, which may
    outlive the child itself."""
    if proc is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if not still_running(proc, group):
            return
        try:
            if group:
                os.killpg(proc.pid, sig)
            else:
                proc.send_signal(sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + 3.0
        while still_running(proc, group) and time.monotonic() < deadline:
            time.sleep(0.05)


class Display:
    """A private Xvfb display with openbox, and the X tools run on it."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.xvfb = None
        self.openbox = None
        self.clip_owners = []
        self.programs = []
        self.sentinel_count = 0
        self.env = {k: v for k, v in os.environ.items()
                    if k not in DROPPED_ENV}
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime

    # --- starting and stopping -------------------------------------------

    def start(self):
        self.start_xvfb()
        self.start_openbox()
        self.numlock_on()
        self.kp5_keycode = self.find_keycode("KP_5")

    def start_xvfb(self):
        # -displayfd: Xvfb picks a free display number and writes it to
        # the pipe once it accepts connections.
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.workdir, "xvfb.log"), "wb")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "1024x768x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=log, stderr=log,
            stdin=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WINDOW_TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(left, 0))
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                os.close(read_end)
                raise SystemExit("driver.py: Xvfb did not start; see %s"
                                 % log.name)
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_openbox(self):
        rc = os.path.join(self.workdir, "openbox-rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC)
        log = open(os.path.join(self.workdir, "openbox.log"), "wb")
        self.openbox = subprocess.Popen(
            ["openbox", "--sm-disable", "--config-file", rc],
            env=self.env, stdout=log, stderr=log, stdin=subprocess.DEVNULL,
            start_new_session=True)
        # A window mapped before openbox manages the screen is not given
        # the focus, so wait for openbox to announce itself.
        try:
            wait_until("openbox to manage the screen", WINDOW_TIMEOUT,
                       lambda: "window id" in self.run(
                           ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                           check=False))
        except Failure as e:
            raise SystemExit("driver.py: %s; see %s" % (e, log.name))

    def numlock_on(self):
        self.run(["numlockx", "on"])
        if not self.numlock_is_on():
            raise SystemExit("driver.py: cannot turn Num Lock on")

    def numlock_is_on(self):
        return self.run(["numlockx", "status"]).strip().endswith(" on")

    def find_keycode(self, keysym):
        """The keycode carrying keysym, from the server's keymap.  The key
        is later sent by keycode: `xdotool key KP_5` would press Num_Lock
        itself to reach the keysym and turn Num Lock off."""
        for line in self.run(["xmodmap", "-pke"]).splitlines():
            head, _, syms = line.partition("=")
            if keysym in syms.split():
                return head.split()[1]
        raise SystemExit("driver.py: no key for %s in the keymap" % keysym)

    def close(self):
        for program in self.programs:
            program.stop()
        for owner in self.clip_owners:
            stop_process(owner, group=False)
        stop_process(self.openbox, group=True)
        stop_process(self.xvfb, group=True)

    # --- X tools ---------------------------------------------------------

    def run(self, args, check=True, timeout=10.0):
        """Runs an X tool on this display and returns its output."""
        try:
            done = subprocess.run(args, env=self.env, capture_output=True,
                                  text=True, timeout=timeout,
                                  stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not answer within %.0f s"
                          % (" ".join(args), timeout))
        if check and done.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(args),
                          done.returncode, done.stderr.strip()))
        return done.stdout

    def xdotool(self, *args):
        self.run(["xdotool"] + [str(a) for a in args])

    def find_windows(self, title):
        """Visible windows whose title is exactly `title` (xdotool's
        search ignores case, so the name is checked again)."""
        found = self.run(["xdotool", "search", "--onlyvisible", "--name",
                          "^%s$" % title], check=False).split()
        return [w for w in found if self.window_name(w) == title]

    def window_name(self, wid):
        return self.run(["xdotool", "getwindowname", wid],
                        check=False).rstrip("\n")

    def active_window(self):
        return self.run(["xdotool", "getactivewindow"], check=False).strip()

    def transient_for(self, wid):
        """The window id in WM_TRANSIENT_FOR, as a decimal string, or ''."""
        out = self.run(["xprop", "-id", wid, "WM_TRANSIENT_FOR"],
                       check=False)
        if "window id #" not in out:
            return ""
        return str(int(out.split("#")[1].split()[0], 16))

    # --- clipboard -------------------------------------------------------

    def clipboard(self):
        """The clipboard's text, or None when no one offers text."""
        try:
            done = subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                  env=self.env, capture_output=True,
                                  timeout=5.0, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return None
        if done.returncode != 0:
            return None
        return done.stdout.decode("utf-8", "replace")

    def set_clipboard(self, text):
        """Puts text on the clipboard.  xclip stays in the foreground
        (-quiet) as the owner until someone else copies, so it can be
        ended with the rest.  A program that mirrors the clipboard (Wine
        does) may take it back with older contents just after xclip took
        it; then xclip is started again."""
        for _ in range(COPY_TRIES):
            self.clip_owners = [p for p in self.clip_owners
                                if p.poll() is None]
            owner = subprocess.Popen(
                ["xclip", "-quiet", "-selection", "clipboard", "-i"],
                env=self.env, stdin=subprocess.PIPE,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.clip_owners.append(owner)
            owner.stdin.write(text.encode())
            owner.stdin.close()
            deadline = time.monotonic() + VALUE_TIMEOUT
            while time.monotonic() < deadline:
                if self.clipboard() == text:
                    return
                if owner.poll() is not None:
                    break  # lost the clipboard before it showed our text
                time.sleep(POLL)
        raise Failure("could not put %r on the clipboard" % text)

    def new_sentinel(self):
        self.sentinel_count += 1
        return "tarnvell-blackbox-sentinel-%d-%d" % (os.getpid(),
                                                    self.sentinel_count)

    def copy_from_focus(self, select_keys):
        """Sends select_keys and ctrl+c to the focused window and returns
        what reached the clipboard, or None if nothing did (after
        COPY_TRIES attempts, each behind a fresh sentinel)."""
        for _ in range(COPY_TRIES):
            sentinel = self.new_sentinel()
            self.set_clipboard(sentinel)
            self.xdotool("key", *(select_keys + ["ctrl+c"]))
            deadline = time.monotonic() + COPY_WAIT
            while time.monotonic() < deadline:
                text = self.clipboard()
                if text is not None and text != sentinel:
                    return text
                time.sleep(POLL)
        return None


class Program:
    """One run of COMMAND and its main window."""

    def __init__(self, display, command, log_path):
        self.display = display
        self.log_path = log_path
        log = open(log_path, "ab")
        self.proc = subprocess.Popen(command, env=display.env, stdout=log,
                                     stderr=log, stdin=subprocess.DEVNULL,
                                     start_new_session=True)
        display.programs.append(self)
        self.wid = wait_until("a visible window titled %r" % MAIN_TITLE,
                              START_TIMEOUT, self.probe_main_window)

    def probe_main_window(self):
        self.check_running()
        windows = self.display.find_windows(MAIN_TITLE)
        return windows[0] if windows else None

    def check_running(self):
        code = self.proc.poll()
        if code is not None:
            raise Failure("the program exited with code %d" % code)

    def stop(self):
        stop_process(self.proc, group=True)

    def paused(self, action):
        """Runs action while the program (its whole process group) is
        stopped, as a busy program would be: input sent meanwhile waits,
        all of it, until the program takes it."""
        self.check_running()
        os.killpg(self.proc.pid, signal.SIGSTOP)
        try:
            action()
        finally:
            os.killpg(self.proc.pid, signal.SIGCONT)

    def log_tail(self, lines=20):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read().splitlines()[-lines:]
        except OSError:
            return []

    # --- user actions ----------------------------------------------------

    def click_field(self, i):
        x, y = field_point(i)
        self.display.xdotool("mousemove", "--window", self.wid, x, y,
                             "click", "1")

    def type_text(self, text):
        # "--": a text such as "-5" is not an option.
        self.display.xdotool("type", "--delay", TYPE_DELAY_MS, "--", text)

    def keys(self, *names):
        self.display.xdotool("key", "--delay", TYPE_DELAY_MS, *names)

    def set_clipboard(self, text):
        self.display.set_clipboard(text)

    def keypad_5(self, times=1):
        """Keypad 5 pressed `times` times, back to back: all the presses
        reach the program before it has handled the first."""
        if not self.display.numlock_is_on():
            raise Failure("Num Lock is off: keypad 5 would be KP_Begin")
        self.display.xdotool("key", "--delay", "0",
                             *([self.display.kp5_keycode] * times))

    def read_field(self, i):
        """The field's text through select-all and copy; None when nothing
        could be copied (an empty field copies nothing)."""
        self.click_field(i)
        return self.display.copy_from_focus(["Home", "shift+End"])

    def wait_for_active(self, wid, what):
        wait_until(what, WINDOW_TIMEOUT,
                   lambda: self.display.active_window() == wid)

    def wait_for_exit(self):
        try:
            return self.proc.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program was still running %.0f s after "
                          "Alt+F4" % EXIT_TIMEOUT)


def fields_match(got, expected):
    """An empty field copies nothing, so None stands for '' there; it
    counts only when another field copied in the same pass, which shows
    that copying works at all."""
    if all(g is None for g in got):
        return False
    return all((g if g is not None else "") == e
               for g, e in zip(got, expected))


def fields_diff(got, expected):
    lines = ["fields differ (* marks a difference):",
             "      %-12s %-34s %s" % ("field", "expected", "read")]
    for name, g, e in zip(FIELD_NAMES, got, expected):
        shown = "<nothing copied>" if g is None else repr(g)
        mark = "*" if (g if g is not None else "") != e else " "
        lines.append("    %s %-12s %-34r %s" % (mark, name, e, shown))
    if all(g is None for g in got):
        lines.append("    nothing could be copied from any field: "
                     "copying does not work")
    return "\n".join(lines)


# --- scenarios -------------------------------------------------------------

def clear(i):
    """Select the whole field and delete it."""
    return [("click", i), ("key", "Home", "shift+End", "BackSpace")]


def enter(i, text):
    """Replace field i's text by typing `text`."""
    return clear(i) + [("type", text)]


ALL_ONES = "1" * 32

# name, steps, the four fields afterwards (binary, octal, decimal, hex)
FIELD_SCENARIOS = [
    ("decimal 255 shows in every base",
     enter(DEC, "255"),
     ("11111111", "377", "255", "FF")),
    # Keys are typed one after another with the caret left where it is: a
    # key after a removed non-digit lands after the text before it.
    ("binary field removes a non-digit",
     enter(BIN, "1012"),
     ("101", "5", "5", "5")),
    ("binary 1, space, 1 gives 11",
     enter(BIN, "1 1"),
     ("11", "3", "3", "3")),
    ("decimal 1, 2, x, 3 gives 123",
     enter(DEC, "12x3"),
     ("1111011", "173", "123", "7B")),
    ("octal 7, 9, 7, 8, 7 gives 777",
     enter(OCT, "79787"),
     ("111111111", "777", "511", "1FF")),
    ("hexadecimal field folds lower case",
     enter(HEX, "ff"),
     ("11111111", "377", "255", "FF")),
    ("decimal field refuses a typed minus",
     enter(DEC, "-5"),
     ("101", "5", "5", "5")),
    ("32 binary ones are decimal -1",
     enter(BIN, ALL_ONES),
     (ALL_ONES, "37777777777", "-1", "FFFFFFFF")),
    ("editing a negative decimal drops the minus",
     enter(HEX, "FFFFFFFF")
     + [("expect", (ALL_ONES, "37777777777", "-1", "FFFFFFFF")),
        ("click", DEC), ("type", "2")],
     ("1100", "14", "12", "C")),
    ("octal field keeps 11 of 12 typed digits",
     enter(OCT, "123456701234"),
     ("1010011100101110111000001010011", "12345670123", "1402433619",
      "53977053")),
    ("deleting the last character empties the field",
     enter(HEX, "7")
     + [("expect", ("111", "7", "7", "7")),
        ("click", HEX), ("key", "BackSpace")],
     ("0", "0", "0", "")),
    ("paste of 122 into the empty binary field",
     clear(BIN) + [("paste", BIN, "122")],
     ("12", "4", "4", "4")),
]

SCREENSHOT_AFTER = "decimal 255 shows in every base"


# The scenarios below are played by a user: a Program here, a Session of
# tests/wayland/wayland_scenarios.py on Wayland.  A user has
#   click_field(i)       a click into field i
#   keys(*names)         keys by xdotool's names ("shift+End", "ctrl+v")
#   type_text(text)      text typed at the caret
#   set_clipboard(text)  text put on the clipboard
#   read_field(i)        field i's text by select-all and copy; None when
#                        nothing could be copied
#   check_running()      raises Failure when the program has ended

def wait_for_fields(user, expected):
    """Reads all four fields until they show `expected`; raises Failure
    with a table of what was read otherwise."""
    deadline = time.monotonic() + VALUE_TIMEOUT
    while True:
        user.check_running()
        got = [user.read_field(i) for i in range(4)]
        if fields_match(got, expected):
            return
        if time.monotonic() > deadline:
            raise Failure(fields_diff(got, expected))
        time.sleep(POLL)


def run_step(user, step):
    kind, args = step[0], step[1:]
    if kind == "click":
        user.click_field(args[0])
    elif kind == "key":
        user.keys(*args)
    elif kind == "type":
        user.type_text(args[0])
    elif kind == "paste":
        user.set_clipboard(args[1])
        user.click_field(args[0])
        user.keys("ctrl+v")
    elif kind == "expect":
        wait_for_fields(user, args[0])
    else:
        raise ValueError("unknown step " + kind)


def run_field_scenario(user, steps, expected):
    user.check_running()
    for step in steps:
        run_step(user, step)
    wait_for_fields(user, expected)


def take_screenshot(program, path):
    need_tool("import", "imagemagick")
    program.display.run(["import", "-window", program.wid,
                         os.path.abspath(path)])
    if not os.path.getsize(path):
        raise Failure("import wrote an empty file " + path)


def open_keypad_box(program):
    """Keypad 5 on the active main window; the notice's window, once it
    is there."""
    display = program.display
    program.wait_for_active(program.wid, "the main window to be active")
    program.keypad_5()

    def probe_box():
        program.check_running()
        boxes = display.find_windows(BOX_TITLE)
        return boxes[0] if boxes else None

    return wait_until("a window titled %r" % BOX_TITLE, WINDOW_TIMEOUT,
                      probe_box)


def keypad_5_box(program, seen):
    """Keypad 5 while the main window itself has the focus opens the
    notice box, owned by the main window; Return closes it.  What ctrl+c
    copies from the box goes to seen["text"] for its own check.  The box
    is closed even when a check on it failed, so the scenarios after it
    still run."""
    display = program.display
    box = open_keypad_box(program)
    problems = []
    owner = display.transient_for(box)
    if owner != program.wid:
        problems.append("the box is not owned by the main window "
                        "(WM_TRANSIENT_FOR %s, main window %s)"
                        % (owner or "unset", program.wid))
    program.wait_for_active(box, "the box to get the focus")
    seen["text"] = display.copy_from_focus([])
    program.keys("Return")
    wait_until("the box to close after Return", WINDOW_TIMEOUT,
               lambda: not display.find_windows(BOX_TITLE))
    program.wait_for_active(program.wid, "the main window to be active "
                            "again after the box")
    if problems:
        raise Failure("\n".join(problems))


def box_text_copied(seen):
    if "text" not in seen:
        raise Failure("no box was open to copy from")
    text = seen["text"]
    if text is None:
        raise Failure("ctrl+c in the box copied nothing")
    if BOX_TEXT not in text:
        raise Failure("ctrl+c in the box copied %r, which lacks %r"
                      % (text, BOX_TEXT))


def keypad_5_twice_one_box(program):
    """Keypad 5 pressed twice on the main window while the program is busy
    opens one notice: the second press goes to the notice, which has the
    focus by the time the program takes that key.  Return then closes the
    only notice."""
    display = program.display
    program.wait_for_active(program.wid, "the main window to be active")
    program.paused(lambda: program.keypad_5(times=2))

    def probe_boxes():
        program.check_running()
        return display.find_windows(BOX_TITLE)

    boxes = wait_until("a window titled %r" % BOX_TITLE, WINDOW_TIMEOUT,
                       probe_boxes)
    program.wait_for_active(boxes[-1], "the box to get the focus")
    count = len(probe_boxes())
    program.keys("Return")
    # The main window is active again only once no box is open.
    try:
        program.wait_for_active(program.wid, "the main window to be active "
                                "again after Return")
    except Failure:
        count = max(count, 1 + len(probe_boxes()))
    left = probe_boxes()
    if count != 1 or left:
        for box in left:
            display.xdotool("windowactivate", "--sync", box)
            program.keys("Return")
        raise Failure("keypad 5 pressed twice opened %d notices (%d left "
                      "open after Return)" % (max(count, 1 + len(left)),
                                              len(left)))


def alt_f4_closes_the_box(program):
    """Alt+F4 while the notice is open closes the notice, as its close box
    does, and not the program: on X11 the window manager's binding takes
    the key and closes the window that has the focus, the notice; the
    main window is active again."""
    display = program.display
    box = open_keypad_box(program)
    program.wait_for_active(box, "the box to get the focus")
    program.keys("alt+F4")
    wait_until("the box to close after Alt+F4", WINDOW_TIMEOUT,
               lambda: program.check_running() or
               not display.find_windows(BOX_TITLE))
    program.wait_for_active(program.wid, "the main window to be active "
                            "again after Alt+F4 in the box")
    program.check_running()


def keypad_5_in_field(program):
    program.click_field(DEC)
    program.keypad_5()
    wait_for_fields(program, ("101", "5", "5", "5"))


def close_with_alt_f4(program):
    program.check_running()
    program.wait_for_active(program.wid, "the main window to be active")
    program.keys("alt+F4")
    code = program.wait_for_exit()
    if code != 0:
        raise Failure("the program exited with code %d" % code)


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def run(self, name, action, program=None):
        """Runs one scenario; a failure is printed and counted, never
        raised, so the remaining scenarios still run."""
        try:
            action()
        except Failure as e:
            self.failed += 1
            print("FAIL %s" % name)
            for line in str(e).splitlines():
                print("    " + line)
            if program is not None:
                tail = program.log_tail()
                if tail:
                    print("    program output (last lines):")
                    for line in tail:
                        print("      | " + line)
            sys.stdout.flush()
            return False
        self.passed += 1
        print("PASS %s" % name)
        sys.stdout.flush()
        return True


def start_program(report, name, display, command, log_path):
    """Starts the program as a scenario of its own: its window must
    appear.  Returns the Program, or None when it did not start."""
    started = []
    report.run(name, lambda: started.append(
        Program(display, command, log_path)))
    return started[0] if started else None


def run_all(display, command, screenshot, workdir, wine=False,
            fields=True):
    report = Report()
    log_path = os.path.join(workdir, "program.log")

    # First run: the field rules, then closing.
    program = None
    if fields:
        program = start_program(report, "start: a window titled Tarnvell",
                                display, command, log_path)
    if program is not None:
        for name, steps, expected in FIELD_SCENARIOS:
            report.run(name, lambda: run_field_scenario(program, steps,
                                                        expected), program)
            if screenshot and name == SCREENSHOT_AFTER:
                report.run("screenshot " + screenshot,
                           lambda: take_screenshot(program, screenshot))
        report.run("Alt+F4 after editing exits with code 0",
                   lambda: close_with_alt_f4(program), program)
    # Whatever the first run left (a window that never showed, a program
    # that did not close) must not be found by the second.
    for started in display.programs:
        started.stop()

    # Second run: keypad 5 before and after a field has the focus.
    program = start_program(report, ("fresh start" if fields else "start")
                            + ": a window titled Tarnvell",
                            display, command, log_path)
    if program is not None:
        seen = {}
        report.run("keypad 5 on the main window opens the box",
                   lambda: keypad_5_box(program, seen), program)
        if wine:
            # Wine's message box has no Ctrl+C; Windows' and ours do.
            print("SKIP ctrl+c in the box copies its text (not under Wine)")
        else:
            report.run("ctrl+c in the box copies its text",
                       lambda: box_text_copied(seen))
        report.run("keypad 5 pressed twice while busy opens one box",
                   lambda: keypad_5_twice_one_box(program), program)
        report.run("Alt+F4 in the box closes the box, not the program",
                   lambda: alt_f4_closes_the_box(program), program)
        # A field clicked after the box: keypad 5 is a digit there.
        report.run("keypad 5 in a clicked field types 5",
                   lambda: keypad_5_in_field(program), program)
        report.run("Alt+F4 after the box exits with code 0",
                   lambda: close_with_alt_f4(program), program)
        program.stop()
    return report


def main():
    parser = argparse.ArgumentParser(
        description="Black-box tests of the Tarnvell window under Xvfb.")
    parser.add_argument("--screenshot", metavar="PATH",
                        help="save a PNG of the main window after the 255 "
                        "scenario")
    parser.add_argument("--wine", action="store_true",
                        help="the command runs a Windows build under Wine: "
                        "skip what Wine's own controls lack")
    parser.add_argument("--start-and-keypad", action="store_true",
                        help="only the start, keypad 5 and closing "
                        "scenarios, not the field scenarios")
    parser.add_argument("command", nargs=argparse.REMAINDER,
                        help="-- COMMAND [ARGS...]: how to start the program")
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("give the program's command after --")

    for tool, package in (("Xvfb", "xvfb"), ("openbox", "openbox"),
                          ("xdotool", "xdotool"), ("xclip", "xclip"),
                          ("xprop", "x11-utils"), ("numlockx", "numlockx"),
                          ("xmodmap", "x11-xserver-utils")):
        need_tool(tool, package)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGHUP, on_signal)
    workdir = tempfile.mkdtemp(prefix="tarnvell-blackbox-")
    display = Display(workdir)
    report = None
    try:
        display.start()
        print("display %s; logs in %s (kept when a scenario fails)"
              % (display.env["DISPLAY"], workdir))
        sys.stdout.flush()
        report = run_all(display, command, args.screenshot, workdir,
                         args.wine, fields=not args.start_and_keypad)
    except Failure as e:
        print("driver.py: could not set up the display: %s" % e)
        return 2
    except (KeyboardInterrupt, Interrupted) as e:
        print("driver.py: interrupted (%s)" % (str(e) or "Ctrl+C"))
    finally:
        # A second Ctrl+C must not cut the clean-up short.
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        display.close()
        if report is None or report.failed == 0:
            shutil.rmtree(workdir, ignore_errors=True)
    if report is None:
        return 130
    print("blackbox: %d passed, %d failed" % (report.passed, report.failed))
    return 0 if report.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
