#!/usr/bin/env bash
# How much processor time windemo takes while it sits idle in its window:
# starts it under Xvfb with the window driver, lets it wait for the user for a
# while and prints the share of one core it used meanwhile.
#
# Usage: idle_cpu.sh [WINDEMO [SECONDS]]
set -u

windemo=${1:-build/bin/windemo}
seconds=${2:-10}
[[ -x $windemo ]] || { echo "$windemo is not an executable" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
demo_pid=
cleanup() {
  [[ -n $demo_pid ]] && kill "$demo_pid" 2> /dev/null && wait "$demo_pid" 2> /dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb takes a display number nobody uses and tells which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(< "$work/display")"
export DISPLAY

GUIKIT_DRIVER=sdl GUIKIT_SCALE=1 "$windemo" > /dev/null 2>&1 &
demo_pid=$!
if [[ -z $(timeout 10 xdotool search --sync --name '^guikit$' 2> /dev/null) ]]; then
  echo "windemo's window did not appear" >&2
  exit 1
fi
sleep 1  # past the first frames

# utime and stime, in clock ticks: fields 14 and 15 of /proc/PID/stat, counted
# after the command name, which is in parentheses and may hold spaces.
cpu_ticks() {
  local stat
  stat=$(< "/proc/$demo_pid/stat") || return 1
  stat=${stat##*) }
  read -r -a fields <<< "$stat"
  echo $((fields[11] + fields[12]))
}

hz=$(getconf CLK_TCK)
before=$(cpu_ticks) || { echo "windemo ended early" >&2; exit 1; }
start_ns=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks) || { echo "windemo ended early" >&2; exit 1; }
elapsed_ns=$(($(date +%s%N) - start_ns))

awk -v ticks=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" 'BEGIN {
  printf "windemo idle: %.2f%% of one core (%d ticks of 1/%d s in %.1f s)\n",
         100 * ticks / hz / (ns / 1e9), ticks, hz, ns / 1e9
}'
