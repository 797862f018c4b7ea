#!/usr/bin/env bash
# Each libFuzzer target for a bounded time, from the seeds in fuzz/corpus.
set -euo pipefail
source .ci/lib.sh
ci_need clang-14 libclang-rt-14-dev cmake make libpng-dev
seconds=${GUIKIT_FUZZ_SECONDS:-20}
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGUIKIT_FUZZ=ON -DGUIKIT_TESTS=OFF
cmake --build build-fuzz -j"$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seeds() {
  case "$1" in
    fuzz_script | fuzz_replay_*) echo fuzz/corpus/script ;;
    fuzz_settings) echo fuzz/corpus/settings ;;
    fuzz_cp437) echo fuzz/corpus/cp437 ;;
    fuzz_drawing) echo fuzz/corpus/drawing ;;
  esac
}
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  mkdir -p "$work/$name"
  echo "-- $name, $seconds s"
  # New inputs go to the scratch folder; the seeds stay as they are.
  status=0
  "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=3 -artifact_prefix="$work/" -print_final_stats=1 \
    "$work/$name" "$(seeds "$name")" >"$work/$name.log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units' "$work/$name.log" || true
  if [ "$status" -ne 0 ]; then
    tail -60 "$work/$name.log"
    for found in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$found" ] || continue
      echo "$name found $(basename "$found"):"
      od -c "$found" | head -40
    done
    exit 1
  fi
done
