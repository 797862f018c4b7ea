#!/usr/bin/env bash
# How much processor time a program takes while the pointer moves over its
# window and it waits for a click: starts it under Xvfb with the window
# driver at scale 2, moves the pointer round and round over the window about
# a hundred times a second, and prints the share of one core the program
# used meanwhile (xdotool's own time is not counted).
#
# Usage: pointer_cpu.sh [PROGRAM [SECONDS]]   (default build/bin/windemo, 10 s)
set -u

program=${1:-build/bin/windemo}
seconds=${2:-10}
[[ -x $program ]] || { echo "$program is not an executable" >&2; exit 1; }
source "$(dirname "$0")/window_measure.sh"

start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }
start_program "$program" 2

# One xdotool for the whole run: a circle of 100 steps a second, inside the
# 1280x960 window.
moves=()
while read -r x y; do
  moves+=(mousemove --window "$wid" "$x" "$y" sleep 0.01)
done < <(awk -v steps=$((seconds * 100)) 'BEGIN {
  for (i = 0; i < steps; i++) {
    a = i * 2 * 3.14159265 / 100
    printf "%d %d\n", 640 + 300 * cos(a), 480 + 300 * sin(a)
  }
}')

measure "$(basename "$program") with the pointer moving, scale 2" "$seconds" xdotool "${moves[@]}"
