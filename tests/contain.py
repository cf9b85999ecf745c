#!/usr/bin/env python3
"""contain.py COMMAND [ARGS...] - runs COMMAND and ends everything it
started, however it ends.

A test that starts an X server, a window manager, a compositor, a bus or
the program must end them also when it fails, is interrupted or runs out
of time.  A script's own cleanup cannot always: a signal that cannot be
caught ends it before its trap runs (ctest ends a test that runs out of
time with SIGKILL), and a process started through another one (setpriv,
dbus-run-session, a daemon that forks) is no child of the script, so
killing the one the script knows leaves the other running.

This runner makes itself the child subreaper of everything below it
(prctl PR_SET_CHILD_SUBREAPER): a process whose parent ends becomes its
child instead of init's, so it stays in the tree a runner above, such as
ctest, ends when it kills the test.  It passes SIGTERM, SIGINT and SIGHUP
on to COMMAND.  When COMMAND has ended, it sends SIGTERM to every process
still below it, SIGKILL to those still there two seconds later, reaps
them, names them on stderr, and exits with COMMAND's exit code (128 plus
the signal's number when a signal ended it).  Linux only."""

import ctypes
import os
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE_SECONDS = 2.0


def children_of(pid):
    """Every process whose parent is pid, from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        # The name is in parentheses and may hold spaces: the fields
        # after the last ')' are state, ppid, ...
        fields = stat[stat.rfind(b")") + 2:].split()
        if len(fields) > 1 and int(fields[1]) == pid:
            found.append(int(entry))
    return found


def descendants(pid):
    out, todo = [], [pid]
    while todo:
        for child in children_of(todo.pop()):
            out.append(child)
            todo.append(child)
    return out


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def reap():
    """Collects every ended child without waiting."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_the_rest():
    me = os.getpid()
    left = descendants(me)
    if not left:
        return
    names = {pid: command_line(pid) for pid in left}
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in descendants(me):
            try:
                os.kill(pid, sig)
            except OSError:
                pass
        deadline = time.monotonic() + GRACE_SECONDS
        while time.monotonic() < deadline:
            reap()
            if not descendants(me):
                break
            time.sleep(0.05)
        if not descendants(me):
            break
    reap()
    for pid in left:
        print(f"contain: ended pid {pid} left running: {names[pid]}",
              file=sys.stderr)


def main():
    if len(sys.argv) < 2:
        print("usage: contain.py COMMAND [ARGS...]", file=sys.stderr)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("contain: prctl(PR_SET_CHILD_SUBREAPER) failed: "
              + os.strerror(ctypes.get_errno()), file=sys.stderr)
        return 1

    child = os.fork()
    if child == 0:
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, signal.SIG_DFL)
        try:
            os.execvp(sys.argv[1], sys.argv[1:])
        except OSError as e:
            print(f"contain: cannot run {sys.argv[1]}: {e.strerror}",
                  file=sys.stderr)
        os._exit(127)

    def forward(signum, _frame):
        try:
            os.kill(child, signum)
        except OSError:
            pass

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, forward)

    # Orphans below become children too: wait for this one, reaping the
    # others as they end.
    status = None
    while status is None:
        try:
            pid, st = os.wait()
        except ChildProcessError:
            break
        except InterruptedError:
            continue
        if pid == child:
            status = st
    end_the_rest()
    if status is None:
        return 1
    if os.WIFSIGNALED(status):
        return 128 + os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


if __name__ == "__main__":
    sys.exit(main())
