#!/usr/bin/env bash
# Runs a built notes program headless on notes.script and checks its picture.
# Usage: examples/run_notes.sh NOTES_BINARY
set -euo pipefail
binary=$(realpath "${1:?usage: run_notes.sh NOTES_BINARY}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # shot paths in a script are taken from the working directory
GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$here/notes.script" "$binary" > /dev/null
python3 "$here/check_notes.py" notes.png
