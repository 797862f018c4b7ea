#!/usr/bin/env bash
# The window driver under Xvfb with every check, the count of presented
# frames included (it needs libxdamage1, which nothing else brings in).
set -euo pipefail
source .ci/lib.sh
ci_need libsdl2-dev xvfb xdotool python3 libxdamage1
jobs=$(nproc)
cmake -S . -B build-window -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGUIKIT_TESTS=OFF
cmake --build build-window -j"$jobs" --target windemo
GUIKIT_SMOKE_FRAMES=required bash tests/programs/sdl_smoke_test.sh build-window/bin/windemo
