#!/bin/sh
# The level check through the real program: the built-in levels pass (exit
# 0, a line per level), a damaged file fails (exit 1) with its one line; a
# game without one good level exits 2.
set -u
binary="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/check-levels.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$binary" --check-levels --data-dir "$work/data" >"$work/good.out" 2>"$work/good.err"
status=$?
[ "$status" -eq 0 ] || fail "built-in levels: exit $status, $(cat "$work/good.err")"
lines=$(grep -c '^level [0-9]* "' "$work/good.out")
[ "$lines" -ge 20 ] || fail "built-in levels: $lines level lines"

printf '{ "number": 3,\n  "name": ' >"$work/07_broken.json"
"$binary" --check-levels "$work/07_broken.json" --data-dir "$work/data" \
    >"$work/bad.out" 2>"$work/bad.err"
status=$?
[ "$status" -eq 1 ] || fail "bad file: exit $status"
grep -q '07_broken.json:[0-9]*: bad JSON' "$work/bad.err" || fail "bad file: $(cat "$work/bad.err")"
[ "$(wc -l <"$work/bad.out")" -eq 0 ] || fail "bad file: described as a level"
# A level folder with no good file: the game says so once and exits 2.
mkdir -p "$work/assets/levels"
cp "$work/07_broken.json" "$work/assets/levels/"
"$binary" --headless --frames 5 --assets "$work/assets" --data-dir "$work/data" \
    >"$work/none.out" 2>"$work/none.err"
status=$?
[ "$status" -eq 2 ] || fail "no good level: exit $status"
grep -q "no valid level file in" "$work/none.err" || fail "no good level: $(cat "$work/none.err")"
echo "check-levels: good and bad files as expected"
