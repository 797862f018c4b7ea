#!/usr/bin/env bash
# monkey --program on programs it has no facts of: it finds the main window
# as what the first screen shows beyond the bare desktop, and its desktop
# check after the window closed catches a program that ends on Escape with
# its window drawn (windemo) unless told so; the guide's notes program passes.
#
# Usage: monkey_program_test.sh BIN_DIR NOTES_BINARY
set -u
bin=${1:?usage: monkey_program_test.sh BIN_DIR NOTES_BINARY}
notes=${2:?usage: monkey_program_test.sh BIN_DIR NOTES_BINARY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
cd "$work"

# windemo's window is at (10, 10) and 150 x 117 pixels; Escape ends windemo
# with it drawn, which the desktop check must see.
out=$("$bin/monkey" --program "$bin/windemo" --count 200 --quiet --out failures 2>&1) &&
  fail "windemo's window left on the desktop went unnoticed: $out"
grep -qF "windemo: its main window (10, 10)-(160, 127), from its first screen" <<< "$out" ||
  fail "windemo's window: $out"
grep -q "desktop mismatch" <<< "$out" || fail "no desktop mismatch: $out"
out=$("$bin/monkey" --program "$bin/windemo" --escape-leaves-window --count 200 --quiet 2>&1) ||
  fail "windemo, Escape leaving its window: $out"

# notes: its window is at (170, 120), 300 wide with a body of 180.
out=$("$bin/monkey" --program "$notes" --count 100 --jobs 4 --quiet --out failures 2>&1) ||
  fail "notes: $out"
grep -qF "notes: its main window (170, 120)-(470, 317), from its first screen" <<< "$out" ||
  fail "notes' window: $out"
# The runs whose window closed were held to the bare desktop: some were.
closed=$(awk '$1 == "notes" && $2 ~ /^[0-9]+$/ { print $9 }' <<< "$out")
[[ -n "$closed" && "$closed" -gt 0 ]] || fail "no run of notes closed its window: $out"

out=$("$bin/monkey" --program "$notes" --window 1,2,3 2>&1) && fail "a bad --window was taken"
echo "PASS: the monkey finds a program's window, checks the desktop after it closed, and notes passes"
