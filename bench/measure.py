#!/usr/bin/env python3
"""Tarnvell's figures beside the toolkit's floor, in one run.

Usage: measure.py BUILD_DIR

BUILD_DIR holds a release build with TARNVELL_BENCH=ON: the program
(tarnvell), the floor (bench/tarnvell_floor: a bare Qt 6 window of four
QLineEdits and a 10 ms timer), the benchmarks and the X helpers
(bench/tarnvell_mapwait, bench/tarnvell_keylat).  On a private Xvfb
display with openbox (the black-box tests' own, tests/blackbox/driver.py)
it measures, for the program and for the floor:

  start-up        exec to the window mapped (viewable), median of 5 runs
  memory          VmRSS 2 s after exec, median of 5 runs
  idle CPU        utime + stime (/proc/PID/stat) and, finer, the threads'
                  run time (/proc/PID/task/*/schedstat) from 2 s to 22 s
  key latency     real key events (XTEST) into the decimal field to the
                  last write of the other three fields, which both
                  programs report through TARNVELL_TRACE_FD: p50 and p99

and runs the conversion and tick benchmarks (medians of interleaved
repetitions).  Prints every figure with its ratio to its floor and which
goals hold; exits 1 when one does not.  Never uses the caller's display.
"""

import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))
import driver  # noqa: E402  (the private display and its window manager)

RUNS = 5
MEMORY_AT = 2.0
IDLE_SECONDS = 20.0
KEYS = 300
KEY_SEED = 20261222
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
# The decimal field's middle, in client coordinates (the same place in both).
DECIMAL_X, DECIMAL_Y = 110 + 135, 10 + 2 * 40 + 12
OTHER_FIELDS = {0, 1, 3}

GOALS = {
    "start-up": 1.1, "memory": 1.1,
    "TextToValue": 1.5, "ValueToText": 1.2,
}
IDLE_GOAL_PERCENT = 0.05
LATENCY_GOAL_MS = 12.0


def fail(message):
    raise SystemExit("measure.py: " + message)


class Subject:
    """One program to measure: the command and its window's title."""

    def __init__(self, name, command, title):
        self.name, self.command, self.title = name, command, title


class Running:
    """One run of a subject under mapwait."""

    def __init__(self, display, build, subject, trace_fd=None):
        env = dict(display.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        pass_fds = ()
        if trace_fd is not None:
            env["TARNVELL_TRACE_FD"] = str(trace_fd)
            pass_fds = (trace_fd,)
        self.started = time.monotonic()
        self.proc = subprocess.Popen(
            [os.path.join(build, "bench", "tarnvell_mapwait"), subject.title]
            + subject.command,
            env=env, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
            pass_fds=pass_fds, text=True, start_new_session=True)
        self.pid = int(self.expect("pid"))
        self.mapped_ms = float(self.expect("mapped_ms"))
        self.expect("window")

    def expect(self, key):
        line = self.proc.stdout.readline().split()
        if len(line) != 2 or line[0] != key:
            self.stop()
            fail("mapwait did not report %s (got %r)" % (key, line))
        return line[1]

    def wait_until(self, seconds_after_start):
        left = self.started + seconds_after_start - time.monotonic()
        if left > 0:
            time.sleep(left)

    def rss_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        fail("no VmRSS for %d" % self.pid)

    def cpu(self):
        """(utime + stime in seconds, the threads' run time in seconds)."""
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        run_ns = 0
        task_dir = "/proc/%d/task" % self.pid
        for tid in os.listdir(task_dir):
            try:
                with open(os.path.join(task_dir, tid, "schedstat")) as f:
                    run_ns += int(f.read().split()[0])
            except FileNotFoundError:
                pass  # a thread that ended meanwhile
        return ticks / TICKS_PER_SECOND, run_ns / 1e9

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except (ProcessLookupError, AttributeError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()


def measure_runs(display, build, subjects):
    """Start-up and memory of every subject, RUNS times, interleaved after
    one warm-up run each (page cache, font caches); idle CPU in the first
    measured run."""
    figures = {s.name: {"start-up": [], "memory": []} for s in subjects}
    for run in range(RUNS + 1):
        order = subjects if run % 2 == 0 else list(reversed(subjects))
        for s in order:
            r = Running(display, build, s)
            try:
                r.wait_until(MEMORY_AT)
                rss = r.rss_kib()
                if run > 0:
                    figures[s.name]["start-up"].append(r.mapped_ms)
                    figures[s.name]["memory"].append(rss / 1024.0)
                if run == 1:
                    before = r.cpu()
                    r.wait_until(MEMORY_AT + IDLE_SECONDS)
                    after = r.cpu()
                    figures[s.name]["idle"] = tuple(
                        100.0 * (a - b) / IDLE_SECONDS for a, b in zip(after, before))
            finally:
                r.stop()
    return figures


def measure_latency(display, build, subject, workdir):
    """p50 and p99 in ms from KEYS real keys, and how many keys did not
    reach the other three fields before the next key."""
    trace_path = os.path.join(workdir, subject.name + ".trace")
    trace = os.open(trace_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        r = Running(display, build, subject, trace_fd=trace)
    finally:
        os.close(trace)
    try:
        r.wait_until(1.0)
        keys = subprocess.run(
            [os.path.join(build, "bench", "tarnvell_keylat"), subject.title,
             str(DECIMAL_X), str(DECIMAL_Y), str(KEYS), str(KEY_SEED)],
            env=display.env, capture_output=True, text=True, check=True,
            timeout=120).stdout
        time.sleep(0.2)  # the last key's answer
    finally:
        r.stop()
    sent = [int(line.split()[2]) for line in keys.splitlines()
            if line.startswith("key ")]
    writes = []
    with open(trace_path) as f:
        for line in f:
            parts = line.split(" ", 3)
            if parts[0] == "SetWindowTextA" and int(parts[1]) in OTHER_FIELDS:
                writes.append(int(parts[2]))
    latencies, missed = [], 0
    for i, t0 in enumerate(sent):
        t1 = sent[i + 1] if i + 1 < len(sent) else float("inf")
        answer = [t for t in writes if t0 <= t < t1]
        if len(answer) == len(OTHER_FIELDS):
            latencies.append((max(answer) - t0) / 1e6)
        else:
            missed += 1
    if len(latencies) < KEYS // 2:
        fail("%s: only %d of %d keys reached the other fields"
             % (subject.name, len(latencies), KEYS))
    latencies.sort()
    p99 = latencies[min(len(latencies) - 1, int(0.99 * len(latencies)))]
    return statistics.median(latencies), p99, missed


def benchmark_medians(path, extra=()):
    out = subprocess.run(
        [path, "--benchmark_repetitions=15", "--benchmark_min_time=0.05",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"] + list(extra),
        capture_output=True, text=True, check=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["real_time"]  # ns
    return medians


def ratio_line(label, value, floor, unit, goal=None):
    ratio = value / floor if floor else float("inf")
    verdict = ""
    if goal is not None:
        verdict = "holds" if ratio <= goal else "MISSES (goal %.2f)" % goal
    print("  %-40s %10.3f %10.3f %7.2f  %s" % (label + ", " + unit, value, floor,
                                               ratio, verdict))
    return goal is None or ratio <= goal


def main():
    if len(sys.argv) != 2:
        fail("usage: measure.py BUILD_DIR")
    build = os.path.abspath(sys.argv[1])
    subjects = [
        Subject("tarnvell", [os.path.join(build, "tarnvell")], "Tarnvell"),
        Subject("floor", [os.path.join(build, "bench", "tarnvell_floor"),
                          "Tarnvell floor"], "Tarnvell floor"),
    ]
    ok = True

    print("== conversion beside the standard library (medians of 15 interleaved runs)")
    core = benchmark_medians(os.path.join(build, "bench", "tarnvell_bench"))
    print("  %-40s %10s %10s %7s" % ("", "Tarnvell", "std", "ratio"))
    for ours, theirs in (("TextToValue", "FromChars"), ("ValueToText", "ToChars")):
        for field, name in enumerate(driver.FIELD_NAMES):
            ok &= ratio_line("%s %s / %s" % (ours, name, theirs),
                             core["BM_%s/field:%d" % (ours, field)],
                             core["BM_%s/field:%d" % (theirs, field)], "ns",
                             GOALS[ours])
    qt = benchmark_medians(os.path.join(build, "bench", "tarnvell_qt_bench"))
    print("  %-40s %10.1f  (headless %.1f)" % ("idle tick on the Qt layer, ns",
                                              qt["BM_QtIdleTick"], core["BM_IdleTick"]))
    print("  %-40s %10.1f  (headless %.1f)" % ("busy tick on the Qt layer, us",
                                              qt["BM_QtBusyTick"] / 1000,
                                              core["BM_BusyTick"] / 1000))

    workdir = tempfile.mkdtemp(prefix="tarnvell-bench-")
    display = driver.Display(workdir)
    try:
        display.start_xvfb()
        display.start_openbox()
        figures = measure_runs(display, build, subjects)
        latency = {s.name: measure_latency(display, build, s, workdir)
                   for s in subjects}
    finally:
        display.close()

    t, f = figures["tarnvell"], figures["floor"]
    print("== the window beside the floor (Xvfb + openbox)")
    print("  %-40s %10s %10s %7s" % ("", "Tarnvell", "floor", "ratio"))
    ok &= ratio_line("start-up, median of %d" % RUNS, statistics.median(t["start-up"]),
                     statistics.median(f["start-up"]), "ms", GOALS["start-up"])
    ok &= ratio_line("memory after 2 s, median of %d" % RUNS,
                     statistics.median(t["memory"]), statistics.median(f["memory"]),
                     "MiB", GOALS["memory"])
    print("  %-40s %s" % ("", "runs: start-up %.0f-%.0f ms (floor %.0f-%.0f), "
                          "memory %.1f-%.1f MiB (floor %.1f-%.1f)" % (
                              min(t["start-up"]), max(t["start-up"]),
                              min(f["start-up"]), max(f["start-up"]),
                              min(t["memory"]), max(t["memory"]),
                              min(f["memory"]), max(f["memory"]))))
    ratio_line("idle CPU, utime+stime", t["idle"][0], f["idle"][0], "% core")
    ratio_line("idle CPU, run time", t["idle"][1], f["idle"][1], "% core")
    idle_ok = t["idle"][1] <= IDLE_GOAL_PERCENT
    print("  %-40s %s" % ("", "idle goal <= %.2f %% of a core: %s" % (
        IDLE_GOAL_PERCENT, "holds" if idle_ok else "MISSES")))
    ok &= idle_ok
    (t50, t99, tmiss), (f50, f99, fmiss) = latency["tarnvell"], latency["floor"]
    ratio_line("key to other fields p50", t50, f50, "ms")
    ratio_line("key to other fields p99", t99, f99, "ms")
    latency_ok = t99 <= LATENCY_GOAL_MS and tmiss == 0
    print("  %-40s %s" % ("", "p99 goal <= %.0f ms, every key answered: %s "
                          "(%d of %d keys unanswered; floor %d)" % (
                              LATENCY_GOAL_MS, "holds" if latency_ok else "MISSES",
                              tmiss, KEYS, fmiss)))
    ok &= latency_ok
    print("== %s" % ("every goal holds" if ok else "some goals do not hold"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
