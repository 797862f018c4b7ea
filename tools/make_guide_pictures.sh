#!/usr/bin/env bash
# Makes the pictures of docs/guide.md: installs the build into a scratch
# prefix, builds the programs of examples/guide against it, replays each
# docs/pictures/guide/<program>.script headlessly and cuts the rectangle its
# "# crop X1 Y1 X2 Y2" line names out of the screen it shot.
# Usage: tools/make_guide_pictures.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:-build}")
root=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > /dev/null
cmake -S "$root/examples/guide" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" > /dev/null
cmake --build "$work/build" -j"$(nproc)" > /dev/null

pictures=$root/docs/pictures/guide
for script in "$pictures"/*.script; do
  program=$(basename "$script" .script)
  read -r x1 y1 x2 y2 < <(sed -n 's/^# crop //p' "$script")
  mkdir "$work/$program"
  # The script's shot paths are taken from the working directory.
  (cd "$work/$program" &&
    GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$script" "$work/build/$program" > /dev/null)
  python3 "$root/tools/crop_png.py" "$work/$program/screen.png" "$pictures/$program.png" \
    "$x1" "$y1" "$x2" "$y2"
  echo "made guide/$program.png"
done
