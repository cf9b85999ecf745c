#!/bin/bash
# leak_test.sh SOURCE_DIR PROGRAM - LeakSanitizer on the whole program.
#
# PROGRAM is the sanitizer build's tarnvell (-fsanitize=address, so
# LeakSanitizer runs when it exits).  The black-box scenarios drive its
# real window under their own Xvfb and openbox (tests/blackbox/driver.py),
# starting it twice and closing it with Alt+F4 each time.  The test
# passes when every scenario passes (each run exits with code 0) and no
# sanitizer wrote a report.  tests/leak/lsan.supp names the libraries
# outside the project that keep memory until exit by design.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 SOURCE_DIR PROGRAM" >&2
    exit 2
fi
src=$1
program=$2
. "$src/tests/helpers.sh"
supp="$src/tests/leak/lsan.supp"
[ -x "$program" ] || fail "no program at $program"
[ -r "$supp" ] || fail "no suppressions at $supp"
# A build without the sanitizer would pass without checking anything.
# grep reads nm's whole list: with -q it would stop at the match, nm would
# die of SIGPIPE on its next write, and pipefail would fail the check.
if ! nm -D "$program" 2>/dev/null | grep " __asan_init$" >/dev/null; then
    fail "$program is not built with -fsanitize=address"
fi

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# Reports go to files, one per process: the driver keeps the program's
# output only when a scenario fails, and a leak report must fail the test
# even if the exit code were lost.  print_suppressions lists what
# lsan.supp took, so it stays visible.
status=0
ASAN_OPTIONS="detect_leaks=1:log_path=$reports/asan" \
LSAN_OPTIONS="suppressions=$supp:print_suppressions=1" \
UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan" \
    python3 "$src/tests/blackbox/driver.py" -- "$program" || status=$?

found=0
for report in "$reports"/*; do
    [ -e "$report" ] || continue
    if grep -q -e "ERROR: LeakSanitizer" -e "ERROR: AddressSanitizer" \
               -e "runtime error" "$report"; then
        found=1
        echo "-- sanitizer report $(basename "$report"):"
        cat "$report"
    elif grep -q "Suppressions used" "$report"; then
        echo "-- suppressed (lsan.supp) in $(basename "$report"):"
        sed -n '/Suppressions used/,$p' "$report"
    fi
done

[ "$status" -eq 0 ] || fail "the black-box scenarios failed under the sanitizer (status $status)"
[ "$found" -eq 0 ] || fail "a sanitizer reported a problem (see above)"
echo "PASS: every run exited with code 0, nothing of ours leaked"
