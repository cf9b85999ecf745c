# shellcheck shell=bash
# helpers.sh - sourced by the shell tests: how a test fails, skips and
# waits, written once.
#
#   fail MESSAGE...      prints "FAIL: MESSAGE" on standard error, then the
#                        last lines of each log named by fail_log that is
#                        not empty, and exits 1
#   skip MESSAGE...      prints "SKIPPED: MESSAGE" and exits 77 (ctest's
#                        skip): for a tool the test needs that is missing
#   fail_log TITLE FILE  from now on fail shows the end of FILE under
#                        "-- TITLE:"; the same TITLE again names another
#                        file in its place
#   wait_for SECONDS WHAT COMMAND...
#                        runs COMMAND every 0.1 s until it succeeds; fails
#                        naming WHAT once SECONDS have passed.  The limits
#                        are generous: a slow machine takes longer, it
#                        does not fail.

[ -n "${tarnvell_helpers_sourced:-}" ] && return 0
tarnvell_helpers_sourced=yes
helpers_log_titles=()
helpers_log_files=()

fail() {
    echo "FAIL: $*" >&2
    local i
    for i in "${!helpers_log_files[@]}"; do
        if [ -s "${helpers_log_files[$i]}" ]; then
            echo "-- ${helpers_log_titles[$i]}:" >&2
            tail -n 40 "${helpers_log_files[$i]}" >&2
        fi
    done
    exit 1
}

skip() {
    echo "SKIPPED: $*"
    exit 77
}

fail_log() {
    local i
    for i in "${!helpers_log_titles[@]}"; do
        if [ "${helpers_log_titles[$i]}" = "$1" ]; then
            helpers_log_files[i]=$2
            return 0
        fi
    done
    helpers_log_titles+=("$1")
    helpers_log_files+=("$2")
}

wait_for() {
    local limit=$(( $1 * 10 )) what=$2 i
    shift 2
    for (( i = 0; i < limit; i++ )); do
        "$@" && return 0
        sleep 0.1
    done
    fail "gave up after $(( limit / 10 )) s waiting for $what"
}
