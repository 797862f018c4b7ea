#!/usr/bin/env bash
# The benchmarks build and each runs once, briefly, so that they never rot;
# their timings are not checked here (tools/bench.sh measures them). The
# framebuffer's and the colour conversion's tests run again without the
# vector paths, to keep the plain ones right.
set -euo pipefail
source .ci/lib.sh
ci_need cmake g++ make pkg-config libpng-dev libgtest-dev libbenchmark-dev
jobs=$(nproc)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGUIKIT_BENCH=ON -DGUIKIT_TESTS=OFF
cmake --build build-bench -j"$jobs"
build-bench/bench/guikit_bench --benchmark_min_time=0.001

cmake -S . -B build-portable -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-DGUIKIT_PORTABLE_PIXELS
cmake --build build-portable -j"$jobs" --target machine_tests drivers_tests
build-portable/tests/machine_tests --gtest_filter='Framebuffer.*'
build-portable/tests/drivers_tests --gtest_filter='FrameToRgb.*'
