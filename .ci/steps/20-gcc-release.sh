#!/usr/bin/env bash
# A g++ Release build with its tests: optimisation brings warnings of its own.
set -euo pipefail
source .ci/lib.sh
ci_need g++ cmake make pkg-config libpng-dev libsdl2-dev libgtest-dev
jobs=$(nproc)
CXX=g++ cmake -S . -B build-gcc-release -DCMAKE_BUILD_TYPE=Release -DGUIKIT_TESTS=ON
cmake --build build-gcc-release -j"$jobs"
ctest --test-dir build-gcc-release --output-on-failure --no-tests=error -j"$jobs"
