#!/usr/bin/env bash
# A bounded batch of random scripts against every program, on the sanitizer
# build; failures are shrunk to reproductions and shown.
set -euo pipefail
source .ci/lib.sh
ci_need cmake g++ make libpng-dev
count=${GUIKIT_MONKEY_COUNT:-400}
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGUIKIT_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)" --target monkey windemo buttondemo agenda listdemo memdemo menudemo menus controls
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
build-sanitize/bin/monkey --bin build-sanitize/bin --count "$count" --jobs "$(nproc)" \
  --timeout 120 --quiet --out "$out" || status=$?
for script in "$out"/*.script; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script")"
  cat "$script"
done
exit "$status"
