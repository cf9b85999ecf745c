#!/bin/bash
# reproducible_test.sh - builds the release twice and compares every
# download byte for byte: dist/ from scripts/build-windows and
# scripts/package, as a release is made.
#
#   first   in this tree, with SOURCE_DATE_EPOCH set to the last commit's
#           time (as a builder who sets it), umask 022, TZ=UTC, no LANG
#           or LC_ALL; it reuses the tree's build directories (the
#           Windows build that scripts/test-windows has just made).
#   second  from scratch in a clone of the same commit at another path
#           under another name, with this tree's uncommitted changes
#           copied in, and SOURCE_DATE_EPOCH unset (so the scripts take
#           the commit's time themselves), umask 002, TZ=Asia/Tokyo,
#           LANG=C.UTF-8 and the clock a day and a half ahead
#           (faketime).
#
# Both must succeed, dist/ must hold the same files in both, each the
# same bytes, and the second's SHA256SUMS must check.  For a file that
# differs, diffoscope says what differs inside.  Then the release time of
# a tree without its git history: the release date packaging/
# CMakeLists.txt keeps.
#
# The two builds run side by side.  The first leaves this tree's dist/
# as scripts/package does.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
cd "$root"
. scripts/deps.sh
. tests/helpers.sh

# Everything both builds need, installed first: two apt-gets at once
# would wait for each other's lock.
# shellcheck disable=SC2086
need_packages $REPRODUCIBLE_TEST_PACKAGES $BUILD_PACKAGES $QT_PACKAGES \
    $WINDOWS_BUILD_PACKAGES $PACKAGE_PACKAGES

commit_time=$(git log -1 --format=%ct) || fail "$root is no git checkout"

tmp=$(mktemp -d /tmp/tarnvell-repro.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# The release of one tree: both scripts, then dist/'s files copied to $2.
release() { # tree, copy of dist/
    (cd "$1" && scripts/build-windows && scripts/package) >"$2.log" 2>&1 || {
        tail -n 40 "$2.log" >&2
        return 1
    }
    [ -f "$1/dist/SHA256SUMS" ] || { echo "no dist/SHA256SUMS in $1" >&2; return 1; }
    mkdir "$2"
    cp -p "$1"/dist/* "$2"/
}

# The same commit elsewhere, and what this tree has changed beside it:
# modified and new files (those git does not ignore), deleted ones.
second=$tmp/elsewhere/another-clone
git clone -q --no-checkout "$root" "$second"
git -C "$second" checkout -q --detach "$(git rev-parse HEAD)"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -C "$second" -xf -
git ls-files -z --deleted | (cd "$second" && xargs -0 -r rm -f --)

echo "== first build: $root"
echo "== second build: $second"
start=$(date +%s)
(
    umask 022
    export SOURCE_DATE_EPOCH=$commit_time TZ=UTC
    unset LANG LC_ALL LANGUAGE
    release "$root" "$tmp/first"
) &
first_pid=$!
(
    umask 002
    unset SOURCE_DATE_EPOCH LC_ALL LANGUAGE
    export TZ=Asia/Tokyo LANG=C.UTF-8
    # Only the wall clock moves: timeouts and ninja keep the real pace.
    export FAKETIME_DONT_FAKE_MONOTONIC=1
    faketime -f '+36h' bash -c "$(declare -f release); release '$second' '$tmp/second'"
) &
second_pid=$!
first_status=0 second_status=0
wait "$first_pid" || first_status=$?
wait "$second_pid" || second_status=$?
echo "   both built in $(($(date +%s) - start)) s"
[ "$first_status" -eq 0 ] || fail "the first build failed"
[ "$second_status" -eq 0 ] || fail "the second build failed"

echo "== compare"
status=0
a=$(cd "$tmp/first" && ls)
b=$(cd "$tmp/second" && ls)
if [ "$a" != "$b" ]; then
    echo "dist/ differs in its files:"
    diff <(echo "$a") <(echo "$b") | sed -n 's/^[<>]/  &/p'
    status=1
fi
# Every download is listed in SHA256SUMS, and only they are in dist/.
listed=$(awk '{ print $2 }' "$tmp/first/SHA256SUMS" | LC_ALL=C sort)
[ "$listed" = "$(grep -vx SHA256SUMS <<<"$a" | LC_ALL=C sort)" ] ||
    { echo "SHA256SUMS lists '$listed', dist/ holds '$a'"; status=1; }
grep -q '\.deb$' <<<"$listed" && grep -q '\.zip$' <<<"$listed" && grep -q '\.msi$' <<<"$listed" ||
    { echo "the release is not a .deb, a zip and an MSI: $listed"; status=1; }
for f in $(comm -12 <(echo "$a") <(echo "$b")); do
    if cmp -s "$tmp/first/$f" "$tmp/second/$f"; then
        echo "same     $f"
    else
        echo "DIFFERS  $f"
        status=1
        # What differs inside, at most the first 200 lines of it.
        (cd "$tmp" && diffoscope --no-progress --text - "first/$f" "second/$f" 2>&1 | head -n 200) || true
    fi
done
(cd "$tmp/second" && sha256sum --quiet -c SHA256SUMS) || { echo "the second build's SHA256SUMS does not check"; status=1; }
[ "$status" -eq 0 ] || fail "the two builds of the release differ"

echo "== release time outside git"
# A tree without its history: its release date, at midnight UTC.
bare=$tmp/archive/tarnvell
mkdir -p "$bare/scripts" "$bare/packaging"
cp scripts/source-date-epoch "$bare/scripts/"
cp packaging/CMakeLists.txt "$bare/packaging/"
date=$(sed -n 's/^set(TARNVELL_RELEASE_DATE \(.*\))$/\1/p' packaging/CMakeLists.txt)
got=$(env -u SOURCE_DATE_EPOCH TZ=Asia/Tokyo "$bare/scripts/source-date-epoch" 2>/dev/null)
[ "$got" = "$(date -u -d "$date 00:00:00" +%s)" ] ||
    fail "outside git the release time is '$got', not $date 00:00 UTC"
[ "$(SOURCE_DATE_EPOCH=1234567890 "$bare/scripts/source-date-epoch")" = 1234567890 ] ||
    fail "SOURCE_DATE_EPOCH set by the builder is not the release time"
echo PASS
