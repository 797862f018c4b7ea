#!/usr/bin/env bash
# Builds the benchmarks optimised and prints one table: every operation of
# bench/ beside the limit measured with it in the same run (medians of
# interleaved repetitions; the limits count the screen as it is stored, two
# pixels a byte), the colour conversion in three runs of its own, then, when
# Xvfb is there, the share of a core the window driver takes while the
# pointer moves (tools/pointer_cpu.sh, when present), while idle
# (tools/idle_cpu.sh) and while a window is dragged, with its memory and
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

if command -v Xvfb > /dev/null && command -v xdotool > /dev/null; then
  if [[ -x $root/tools/pointer_cpu.sh ]]; then
    cpu_rows 3 "$root/tools/pointer_cpu.sh" "$build/bin/windemo"
  else
    echo "| CPU while the pointer moves | not measured: tools/pointer_cpu.sh is missing | - | - | <= 3% | - |"
  fi
  cpu_rows 0.1 "$root/tools/idle_cpu.sh" "$build/bin/windemo"
  if [[ -x $build/bench/present_floor ]] && python3 -c 'import ctypes' 2> /dev/null; then
    "$root/tools/drag_cpu.sh" --table "$build"
  else
    echo "| window drag | not measured: needs SDL2's headers (bench/present_floor) and python3 | - | - | - | - |"
  fi
else
  echo "| CPU in the window (pointer moving, idle) | not measured: needs Xvfb and xdotool | - | - | - | - |"
fi
