#!/usr/bin/env bash
# Runs a built todo program headless on todo.script and checks its picture.
# Usage: examples/run_todo.sh TODO_BINARY
set -euo pipefail
binary=$(realpath "${1:?usage: run_todo.sh TODO_BINARY}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # shot paths in a script are taken from the working directory
GUIKIT_DRIVER=headless GUIKIT_SCRIPT="$here/todo.script" "$binary" > /dev/null
python3 "$here/check_todo.py" todo.png
