#!/usr/bin/env bash
# Builds the web page into build-web/web/ (and the node builds of the
# programs, for the tests, into build-web/node/) with Debian's emscripten.
# Usage: web/build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
# Debian's emscripten finds its node modules here.
export NODE_PATH=/usr/share/nodejs
# Nothing runs under the cross-compiling emulator; named here, since the one
# emcmake would name passes node an option node 20 no longer has.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$build" -j"${GUIKIT_JOBS:-4}"
echo "the page is in $build/web/ (serve it: python3 -m http.server -d $build/web)"
