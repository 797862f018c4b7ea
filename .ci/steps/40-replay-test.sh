#!/usr/bin/env bash
# The replay test function from the installed package: the examples outside
# the main build (notes and todo), built against an install tree, run their
# recorded sessions with ctest; a picture changed behind its back makes that
# test fail with the differing pixels counted, keeps the replay's picture in
# the build tree (not beside the script) until the test passes again, and the
# command the failure prints takes the replay's pictures back.
set -euo pipefail
source .ci/lib.sh
ci_need g++ cmake make pkg-config libpng-dev libsdl2-dev
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$work/guikit" -DCMAKE_BUILD_TYPE=Release -DGUIKIT_TESTS=OFF -DGUIKIT_PROGRAMS=OFF
cmake --build "$work/guikit" -j"$jobs"
cmake --install "$work/guikit" --prefix "$work/prefix"
cp -r examples "$work/examples"
cmake -S "$work/examples" -B "$work/notes" -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/notes" -j"$jobs"
ctest --test-dir "$work/notes" --output-on-failure
# The to-do session is there too, and passes.
ctest --test-dir "$work/notes" -R '^todo\.RecordedSessionReplays$' --no-tests=error --output-on-failure

cp "$work/examples/recorded/notes-1.png" "$work/examples/recorded/notes-2.png"
if ctest --test-dir "$work/notes" --output-on-failure > "$work/changed.log" 2>&1; then
  echo "a changed picture went unnoticed" >&2
  exit 1
fi
grep -q "notes-2.png: [0-9]* pixels differ, all within (.*); first difference at pixel" "$work/changed.log"
actual=$(find "$work/notes" -name notes-2.actual.png)
test -n "$actual"
test -z "$(find "$work/examples" -name '*.actual.png')"
accept=$(sed -n 's/.*to take the replay.s pictures as the expected ones: //p' "$work/changed.log")
$accept
ctest --test-dir "$work/notes" --output-on-failure
test ! -e "$actual"
cmp "$work/examples/recorded/notes-2.png" examples/recorded/notes-2.png
echo "the replay test works from the installed package"
