"""Types into the running Tarnvell window through IBus and Anthy, as a
Japanese user does, and checks what the program made of it.

Run by ime_test.sh as ime_check.py PROGRAM LOG_DIR, with DISPLAY, the
session bus, the accessibility bus and IBUS_ADDRESS set up and
ibus-daemon running.  Needs Debian's python3 with pyatspi and IBus's
bindings, xdotool, xmodmap and ImageMagick's import.

It starts PROGRAM and, in one run:
  keypad 5 on the window before any field is clicked opens the notice;
  a composition typed into the empty decimal field is drawn there but
    reaches nothing of the program: no field's text changes (read through
    the AT-SPI bus), no tick answers it, no beep;
  Escape drops it, and the field is drawn as before;
  "123" composed ("１２３", two bytes a character in code page 932) and
    committed with Return: the tick that answers the edit removes the
    first byte that is not a digit, the lead byte of "１", with one beep,
    and clears the modified flag, so no second pass follows;
  commits longer than the octal and hexadecimal fields' limits are cut to
    whole characters, with the limit's beep, and the tick takes its byte;
  Alt+F4 ends it with status 0.
Beeps are counted as rings of the X server's bell (XKB's bell events).
Exits non-zero with a message on the first difference; every wait is
bounded and names what it waited for.
"""

import ctypes
import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("IBus", "1.0")
from gi.repository import IBus  # noqa: E402

import pyatspi  # noqa: E402

APP_NAME = "tarnvell"
MAIN_TITLE = "Tarnvell"
BOX_TITLE = "MessageBox"
BIN, OCT, DEC, HEX = range(4)
FIELD_NAMES = ("binary", "octal", "decimal", "hexadecimal")
# Client-area layout of the fields, top to bottom.
FIELD_X, FIELD_Y, FIELD_W, FIELD_H, ROW_STEP = 110, 10, 270, 25, 40
TIMEOUT = 60.0  # generous: a slow shared machine takes longer, it does not fail
POLL = 0.05
# How long nothing may change after a step whose effect must be none: the
# program answers a change at its next tick, a millisecond later.
QUIET = 0.6
# Inside a field's frame, the blinking caret darkens at most CARET_PIXELS
# pixels (14 with the Japanese font the tests install); a composition of
# three full-width digits over a hundred.
CARET_PIXELS = 20
DRAWN_PIXELS = 50
DARK = 240  # a pixel of a grey level below this is drawn on the white
INSET = 3  # the frame's width, left out of a field's pixels
ENGINE = "anthy"

# Commits past a field's limit, in code page 932: the octal field holds 11
# bytes, so five of the six full-width digits (10 bytes; the sixth would
# need 12); the hexadecimal field holds 8, four of five.  The limit beeps
# as it cuts, and the tick then removes the lead byte of "１" (0x82),
# leaving its trail byte 0x50, "P", with a beep: two in all.
LIMIT_CASES = [
    (OCT, "123456", "P２３４５", 2),
    (HEX, "12345", "P２３４", 2),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("gave up after %.0f s waiting for %s" % (timeout, what))
        time.sleep(POLL)


def run(*args):
    return subprocess.run([str(a) for a in args], check=True, capture_output=True,
                          text=True, timeout=30).stdout


class Bells:
    """Counts the X server's bell rings from a connection of its own."""

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        x.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong,
                                      ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            fail("cannot open the display to count bells")
        opcode, event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not x.XkbQueryExtension(self.display, ctypes.byref(opcode), ctypes.byref(event),
                                   ctypes.byref(error), ctypes.byref(major),
                                   ctypes.byref(minor)):
            fail("the X server has no XKB extension: its bells cannot be counted")
        self.event = event.value
        use_core_kbd, bell_notify_mask = 0x100, 1 << 8
        x.XkbSelectEvents(self.display, use_core_kbd, bell_notify_mask, bell_notify_mask)
        x.XSync(self.display, 0)
        self.lock = threading.Lock()
        self.rung = 0
        threading.Thread(target=self.listen, daemon=True).start()

    def listen(self):
        buf = ctypes.create_string_buffer(192)  # an XEvent
        while True:
            self.x.XNextEvent(self.display, buf)
            if ctypes.c_int.from_buffer(buf).value == self.event:
                with self.lock:
                    self.rung += 1

    def count(self):
        with self.lock:
            return self.rung


class Program:
    def __init__(self, path, log_dir):
        self.log_path = os.path.join(log_dir, "program.log")
        log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([path], stdout=log, stderr=log,
                                     stdin=subprocess.DEVNULL)
        self.wid = wait_for("a window titled %r" % MAIN_TITLE,
                            lambda: self.windows(MAIN_TITLE))[0]
        self.app = wait_for("the application %r on the accessibility bus" % APP_NAME,
                            self.find_app)

    def check_running(self):
        code = self.proc.poll()
        if code is not None:
            fail("the program exited with status %d; its output:\n%s"
                 % (code, open(self.log_path, errors="replace").read()))

    def windows(self, title):
        self.check_running()
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^%s$" % title], capture_output=True, text=True)
        return found.stdout.split()

    def find_app(self):
        """The application object, fresh from the bus: libatspi keeps texts
        in a cache that, without a main loop here, no event refreshes."""
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                app.clearCache()
                return app
        return None

    def field_objects(self):
        app = self.find_app()
        if app is None or app.childCount < 1:
            return None
        frame = app.getChildAtIndex(0)
        fields = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
        return fields if len(fields) == 4 else None

    def texts(self):
        """The four fields' texts, read through the accessibility bus."""
        self.check_running()
        fields = wait_for("the four fields on the accessibility bus", self.field_objects)
        return [f.queryText().getText(0, -1) for f in fields]

    def focused(self, i):
        fields = self.field_objects()
        return fields is not None and fields[i].getState().contains(pyatspi.STATE_FOCUSED)

    def dark_pixels(self, i):
        """How many pixels of field i are dark, from the window's image."""
        y = FIELD_Y + ROW_STEP * i
        # -silent: import rings the bell as it grabs otherwise.
        crop = "%dx%d+%d+%d" % (FIELD_W - 2 * INSET, FIELD_H - 2 * INSET,
                                FIELD_X + INSET, y + INSET)
        gray = subprocess.run(["import", "-silent", "-window", self.wid, "-crop", crop,
                               "-depth", "8", "gray:-"],
                              capture_output=True, check=True, timeout=30).stdout
        return sum(1 for b in gray if b < DARK)

    def click_field(self, i):
        run("xdotool", "mousemove", "--window", self.wid,
            FIELD_X + FIELD_W // 2, FIELD_Y + ROW_STEP * i + FIELD_H // 2, "click", "1")
        wait_for("the %s field to be focused" % FIELD_NAMES[i], lambda: self.focused(i))


def ibus_bus():
    def connected():
        # A bus that found no daemon does not try again without a main
        # loop: a new one each time.
        bus = IBus.Bus()
        return bus if bus.is_connected() else None

    bus = wait_for("ibus-daemon at %s" % os.environ.get("IBUS_ADDRESS"), connected)
    names = [e.get_name() for e in bus.list_engines()]
    if ENGINE not in names:
        fail("ibus-daemon knows no engine %r (it knows %d others): ibus-engine-anthy, "
             "run with the python3 first in PATH, may lack Debian's python3 modules"
             % (ENGINE, len(names)))
    return bus


def engine_of_focused_context(bus):
    """The engine of the input context ibus-daemon has focused (the global
    engine, which a context takes when it is focused), or None while no
    context is focused: the field's context once Qt has sent its focus."""
    if not bus.current_input_context():
        return None
    engine = bus.get_global_engine()
    return engine.get_name() if engine is not None else None


def keypad_5_keycode():
    """The keycode carrying KP_5: sent by keycode, since `xdotool key KP_5`
    would press Num_Lock itself to reach the keysym."""
    for line in run("xmodmap", "-pke").splitlines():
        head, _, syms = line.partition("=")
        if "KP_5" in syms.split():
            return head.split()[1]
    fail("no key carries KP_5 in the keymap")


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                          text=True).stdout.strip()


class Checker:
    def __init__(self, program, bells, bus):
        self.program = program
        self.bells = bells
        self.bus = bus

    def quiet(self, what, texts, beeps):
        """Nothing changes for QUIET seconds: the fields keep `texts` and
        the bell has rung `beeps` times in all."""
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            self.unchanged(what, texts, beeps)
            time.sleep(POLL)
        self.unchanged(what, texts, beeps)

    def focus(self, i):
        """Field i clicked and its input context focused in ibus-daemon
        with the engine on; returns its dark pixels with nothing composed."""
        self.program.click_field(i)
        wait_for("ibus-daemon to focus the %s field's input context with %r"
                 % (FIELD_NAMES[i], ENGINE),
                 lambda: engine_of_focused_context(self.bus) == ENGINE)
        return self.program.dark_pixels(i)

    def unchanged(self, what, texts, beeps):
        """Fails at once when the fields no longer read `texts` or the bell
        has rung other than `beeps` times in all."""
        got, rung = self.program.texts(), self.bells.count()
        if got != texts or rung != beeps:
            fail("%s: the fields read %r after %d beeps, not %r after %d"
                 % (what, got, rung, texts, beeps))

    def compose(self, i, keys, base):
        """Types keys into field i and waits until the composition is
        drawn there; meanwhile nothing of the program may change."""
        texts, beeps = self.program.texts(), self.bells.count()
        what = "composing %r in the %s field" % (keys, FIELD_NAMES[i])
        run("xdotool", "type", "--delay", "30", keys)

        def drawn():
            self.unchanged(what, texts, beeps)
            return self.program.dark_pixels(i) >= base + CARET_PIXELS + DRAWN_PIXELS

        wait_for("the composition of %r to be drawn in the %s field (%d dark pixels "
                 "before it)" % (keys, FIELD_NAMES[i], base), drawn)
        self.quiet(what, texts, beeps)

    def keypad_5_on_the_window(self):
        wid = self.program.wid
        wait_for("the main window to be active", lambda: active_window() == wid)
        run("xdotool", "key", keypad_5_keycode())
        box = wait_for("a window titled %r after keypad 5" % BOX_TITLE,
                       lambda: self.program.windows(BOX_TITLE))[0]
        wait_for("the notice to be active", lambda: active_window() == box)
        run("xdotool", "key", "Return")
        wait_for("the notice to close after Return",
                 lambda: not self.program.windows(BOX_TITLE))
        wait_for("the main window to be active again", lambda: active_window() == wid)
        print("keypad 5 on the window opened the notice; Return closed it")

    def composition_and_escape(self):
        before = self.program.texts()
        beeps = self.bells.count()
        base = self.focus(DEC)
        self.compose(DEC, "123", base)
        print("composing: drawn (%d dark pixels, %d before), fields %r, %d beeps"
              % (self.program.dark_pixels(DEC), base, self.program.texts(),
                 self.bells.count() - beeps))
        run("xdotool", "key", "Escape")

        def dropped():
            self.unchanged("after Escape", before, beeps)
            return self.program.dark_pixels(DEC) <= base + CARET_PIXELS

        wait_for("the decimal field to be drawn as before the composition after Escape",
                 dropped)
        self.quiet("after Escape", before, beeps)
        print("Escape: fields %r, %d beeps" % (self.program.texts(),
                                              self.bells.count() - beeps))

    def clear(self, i):
        """Field i emptied with the input method on (keys it passes on, as
        nothing is composed); the tick writes 0 into the others."""
        self.focus(i)
        run("xdotool", "key", "--delay", "30", "End", "shift+Home", "BackSpace")
        emptied = ["0"] * 4
        emptied[i] = ""
        wait_for("the %s field to be emptied and the others to read 0" % FIELD_NAMES[i],
                 lambda: self.program.texts() == emptied)

    def commit(self, i, keys, expected, beeps):
        """Composes keys in field i, commits with Return; field i must then
        read `expected` after `beeps` more beeps, and stay so."""
        start = self.bells.count()
        base = self.focus(i)
        self.compose(i, keys, base)
        run("xdotool", "key", "Return")
        seen = {}

        def shows():
            seen["texts"] = self.program.texts()
            return seen["texts"][i] == expected

        deadline = time.monotonic() + TIMEOUT
        while not shows():
            if time.monotonic() > deadline:
                fail("%r composed and committed in the %s field: it reads %r, not %r "
                     "(%d beeps)" % (keys, FIELD_NAMES[i], seen["texts"][i], expected,
                                     self.bells.count() - start))
            time.sleep(POLL)
        self.quiet("after committing %r in the %s field" % (keys, FIELD_NAMES[i]),
                   seen["texts"], start + beeps)
        print("%r committed in the %s field: fields %r, %d beeps"
              % (keys, FIELD_NAMES[i], seen["texts"], beeps))

    def close(self):
        """Alt+F4 (openbox closes the active window): the program ends with
        status 0."""
        wid = self.program.wid
        wait_for("the main window to be active", lambda: active_window() == wid)
        run("xdotool", "key", "alt+F4")
        try:
            code = self.program.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the program still runs %.0f s after Alt+F4" % TIMEOUT)
        if code != 0:
            fail("the program exited with status %d after Alt+F4; its output:\n%s"
                 % (code, open(self.program.log_path, errors="replace").read()))


def main():
    program_path, log_dir = sys.argv[1], sys.argv[2]
    bells = Bells()
    bus = ibus_bus()
    if not bus.set_global_engine(ENGINE):
        fail("ibus-daemon did not take the engine %r" % ENGINE)
    t0 = time.monotonic()
    program = Program(program_path, log_dir)
    checker = Checker(program, bells, bus)
    checker.keypad_5_on_the_window()
    texts = program.texts()
    if texts != ["", "", "", ""]:
        fail("the fields of a fresh start read %r" % texts)
    checker.composition_and_escape()
    # "１２３" is 82 50 82 51 82 52: the tick removes the 82 before "P".
    checker.commit(DEC, "123", "P２３", 1)
    for i, keys, expected, beeps in LIMIT_CASES:
        checker.clear(i)
        checker.commit(i, keys, expected, beeps)
    print("the cases took %.1f s" % (time.monotonic() - t0))
    checker.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
