"""Reads the running Tarnvell window through the AT-SPI bus, as a screen
reader does, and checks what a screen reader user would hear.

Run by atspi_test.sh, with DISPLAY, the session bus and the accessibility
bus set up and the program's window already shown.  Needs Debian's
python3 with pyatspi (python3-pyatspi) and xdotool.

  application "tarnvell"
    frame "Tarnvell"
      text "２進数："  text "８進数："  text "１０進数："  text "１６進数："

Then it clicks the decimal field where the bus says it is on the screen,
types 255 through the X server and reads every field's text back through
the bus: a screen reader hears the field it reached and the values the
program wrote into the others.  Exits non-zero with a message on the first
difference.
"""

import subprocess
import sys
import time

import pyatspi

APP_NAME = "tarnvell"
FRAME_NAME = "Tarnvell"
LABELS = ["２進数：", "８進数：", "１０進数：", "１６進数："]
TYPED = "255"
EXPECTED = ["11111111", "377", "255", "FF"]
TIMEOUT = 60.0  # generous: a slow shared machine takes longer, it does not fail
POLL = 0.1


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, probe):
    deadline = time.monotonic() + TIMEOUT
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("gave up after %.0f s waiting for %s" % (TIMEOUT, what))
        time.sleep(POLL)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def describe(acc, depth=0):
    """The tree below acc, one object a line, for failure messages."""
    lines = ["  " * depth + "%s %r" % (acc.getRoleName(), acc.name)]
    for child in children(acc):
        lines += describe(child, depth + 1)
    return lines


def find_app():
    """The program's application object, fresh from the bus: libatspi keeps
    names and children in a cache that, without a main loop here, no change
    event refreshes."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == APP_NAME:
            app.clearCache()
            return app
    return None


def tree_problems(app):
    """What differs from the expected tree, or [] when it matches."""
    kids = children(app)
    if len(kids) != 1:
        return ["the application has %d children, not one frame" % len(kids)]
    frame = kids[0]
    problems = []
    if frame.getRoleName() != "frame" or frame.name != FRAME_NAME:
        problems.append("its window is %s %r, not frame %r"
                        % (frame.getRoleName(), frame.name, FRAME_NAME))
    fields = children(frame)
    got = [(f.getRoleName(), f.name) for f in fields]
    want = [("text", label) for label in LABELS]
    if got != want:
        problems.append("the frame holds %r, not %r" % (got, want))
    return problems


def fields_of(app):
    return children(children(app)[0])


def text_of(acc):
    return acc.queryText().getText(0, -1)


def main():
    app = wait_for("the application %r on the bus" % APP_NAME, find_app)
    # The labels are learnt when the window first paints, just after it is
    # shown: wait until the tree is complete, then judge it.
    state = {}

    def settled():
        fresh = find_app()
        if fresh is None:
            return False
        state["app"] = fresh
        state["problems"] = tree_problems(fresh)
        return not state["problems"]

    deadline = time.monotonic() + TIMEOUT
    while not settled():
        if time.monotonic() > deadline:
            fail("the accessibility tree differs:\n  "
                 + "\n  ".join(state.get("problems", ["no application"]))
                 + "\nthe tree on the bus:\n    "
                 + "\n    ".join(describe(state.get("app", app))))
        time.sleep(POLL)
    app = state["app"]
    print("tree: " + " | ".join(describe(app)).replace("  ", ""))

    for field in fields_of(app):
        states = field.getState()
        for st, name in ((pyatspi.STATE_EDITABLE, "editable"),
                         (pyatspi.STATE_FOCUSABLE, "focusable"),
                         (pyatspi.STATE_SHOWING, "showing")):
            if not states.contains(st):
                fail("the field %r is not %s" % (field.name, name))

    # The decimal field, reached by the pointer at the place the bus gives.
    decimal = fields_of(app)[2]
    box = decimal.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        fail("the decimal field has no extents on the screen: %r" % (box,))
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"],
                   check=True)

    def focused():
        a = find_app()
        return a is not None and \
            fields_of(a)[2].getState().contains(pyatspi.STATE_FOCUSED)

    wait_for("the decimal field to be focused after a click at (%d, %d)"
             % (x, y), focused)
    subprocess.run(["xdotool", "type", "--delay", "30", TYPED], check=True)

    seen = {}

    def converted():
        a = find_app()
        if a is None:
            return False
        seen["texts"] = [text_of(f) for f in fields_of(a)]
        return seen["texts"] == EXPECTED

    deadline = time.monotonic() + TIMEOUT
    while not converted():
        if time.monotonic() > deadline:
            fail("after typing %s into the decimal field the bus reads %r, "
                 "not %r" % (TYPED, seen.get("texts"), EXPECTED))
        time.sleep(POLL)
    print("fields through the bus after typing %s: %r" % (TYPED, seen["texts"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
