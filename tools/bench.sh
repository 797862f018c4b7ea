#!/usr/bin/env bash
# Builds the benchmarks optimised and prints one table: every operation of
# bench/ beside the limit measured with it in the same run (medians of
# interleaved repetitions; the limits count the screen as it is stored, two
# pixels a byte), the colour conversion in three runs of its own, then, when
# Xvfb is there, the share of a core the window driver takes while the
# pointer moves (tools/pointer_cpu.sh, when present), while idle, with the
# times it wakes, for windemo and for controls on its one-second timer
# (tools/idle_cpu.sh), and while a window is dragged, with its memory and
# frame rate, beside a bare SDL2 window's (tools/drag_cpu.sh).
#
# Usage: tools/bench.sh [BUILD_DIR [REPETITIONS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
repetitions=${2:-5}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGUIKIT_BENCH=ON -DGUIKIT_TESTS=OFF \
  > /dev/null
cmake --build "$build" -j4 > /dev/null

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$build/bench/guikit_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
  --benchmark_color=false > "$log" 2>&1 || { cat "$log" >&2; exit 1; }

echo "Measured on $(nproc) x $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(date -u +%F)"
echo "Command: tools/bench.sh (Release build, medians of $repetitions repetitions)"
sed -n '/^| operation /,$p' "$log"

# The colour conversion, held to its limit in every one of three runs.
for run in 1 2 3; do
  "$build/bench/guikit_bench" --benchmark_filter='^(FrameToRgb/640x480|Limit/memcpy/rgb-frame)/' \
    --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true --benchmark_color=false 2> /dev/null |
    sed -n "s/^| colour conversion of a full frame |/| colour conversion of a full frame, run $run of 3 |/p"
done

# "NAME: P% of one core (...)" from the CPU measures, as rows of the table.
cpu_rows() {
  local target=$1
  shift
  "$@" 2> /dev/null | sed -n 's/^\(.*\): \([0-9.]*\)% of one core.*/\1 \2/p' |
    while read -r line; do
      local name=${line% *} share=${line##* }
      awk -v n="$name" -v s="$share" -v t="$target" 'BEGIN {
        printf "| %s | %.2f%% of a core | - | - | <= %s%% | %s |\n", n, s, t, (s <= t) ? "yes" : "NO"
      }'
    done
}

# "NAME: N wake-ups in S s, W a second" from idle_cpu.sh, as rows of the table.
wakeup_rows() {
  local most=$1
  shift
  "$@" 2> /dev/null | sed -n -e 's/^\(.*\): [0-9]* wake-ups in [0-9]* s, \([0-9.]*\) a second$/\1|\2/p' \
    -e 's/^\(.*\): wake-ups not counted: \(.*\)$/\1|not measured: \2/p' |
    while IFS='|' read -r name rate; do
      awk -v n="$name" -v r="$rate" -v t="$most" 'BEGIN {
        if (r ~ /^not/) printf "| %s, wake-ups | %s | - | - | <= %s a second | - |\n", n, r, t
        else printf "| %s, wake-ups | %.2f a second | - | - | <= %s a second | %s |\n", n, r, t, (r <= t) ? "yes" : "NO"
      }'
    done
}

if command -v Xvfb > /dev/null && command -v xdotool > /dev/null; then
  if [[ -x $root/tools/pointer_cpu.sh ]]; then
    cpu_rows 3 "$root/tools/pointer_cpu.sh" "$build/bin/windemo"
  else
    echo "| CPU while the pointer moves | not measured: tools/pointer_cpu.sh is missing | - | - | <= 3% | - |"
  fi
  # Idle: windemo waits for input alone, controls for its one-second clock too.
  for idle in "windemo 0.1" "controls 1.2"; do
    read -r program most <<< "$idle"
    "$root/tools/idle_cpu.sh" "$build/bin/$program" > "$log" 2> /dev/null || true
    cpu_rows 0.1 cat "$log"
    wakeup_rows "$most" cat "$log"
  done
  if [[ -x $build/bench/present_floor ]] && python3 -c 'import ctypes' 2> /dev/null; then
    "$root/tools/drag_cpu.sh" --table "$build"
  else
    echo "| window drag | not measured: needs SDL2's headers (bench/present_floor) and python3 | - | - | - | - |"
  fi
else
  echo "| CPU in the window (pointer moving, idle) | not measured: needs Xvfb and xdotool | - | - | - | - |"
fi
