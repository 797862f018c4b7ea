#!/usr/bin/env bash
# A clang 14 Debug build with its tests.
set -euo pipefail
source .ci/lib.sh
ci_need clang-14 cmake make pkg-config libpng-dev libsdl2-dev libgtest-dev
jobs=$(nproc)
CXX=clang++-14 cmake -S . -B build-clang-debug -DCMAKE_BUILD_TYPE=Debug -DGUIKIT_TESTS=ON
cmake --build build-clang-debug -j"$jobs"
ctest --test-dir build-clang-debug --output-on-failure --no-tests=error -j"$jobs"
