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
