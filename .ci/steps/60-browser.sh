#!/usr/bin/env bash
# The web build: the page built by Debian's emscripten, the wasm programs run
# under node with the headless driver, and the pages driven in Debian's
# Chromium by puppeteer-core, their pictures checked against the native
# headless driver's.
set -euo pipefail
source .ci/lib.sh

packages=(emscripten chromium)
command -v npm >/dev/null || packages+=(npm)
ci_need "${packages[@]}"

# The native programs give the expected pictures.
if [ ! -x build/bin/windemo ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$(nproc)"
fi

GUIKIT_JOBS=$(nproc) timeout 900 web/build.sh build-web

cd tests/web
# puppeteer-core brings no browser of its own; the tests use /usr/bin/chromium.
timeout 300 npm ci --no-audit --no-fund --loglevel=error
GUIKIT_WEB_BUILD=../../build-web GUIKIT_NATIVE_BIN=../../build/bin \
  timeout 900 node --test dom_input.test.mjs node.test.mjs browser.test.mjs

# The native end-to-end suite on the wasm programs: a build of the suite
# whose programs are replaced by launchers of their node builds. memdemo's
# figures of free heap bytes depend on the size of a pointer (32 bits in
# wasm), so the tests that check them stay with the native programs.
cd ../..
cmake -S . -B build-web-e2e -DGUIKIT_TESTS=ON
cmake --build build-web-e2e -j"$(nproc)" --target program_tests
for program in build-web/node/*.js; do
  name=$(basename "$program" .js)
  printf '#!/bin/sh\nexec node --no-experimental-fetch %s "$@"\n' "$(realpath "$program")" \
    > "build-web-e2e/bin/$name"
  chmod +x "build-web-e2e/bin/$name"
done
timeout 600 build-web-e2e/tests/program_tests --gtest_filter='-Memdemo.TheArrowButtonOpensTheBoxWithTheLinesTextAndShowsTheFreeFigure:Memdemo.TheBoxShowsTheLinesTextInRowsOf17Characters:Memdemo.RepeatedCyclesShowTheSamePairOfFigures:Memdemo.TheBoxClosesByAceptarEscapeOrItsCloseBox:Memdemo.WhileTheBoxIsOpenTheMainWindowGetsNoEvents'
