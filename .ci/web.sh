#!/usr/bin/env bash
# CI, the browser build: installs emscripten, Chromium and pdftotext, builds the page with its
# tests (npm ci fetches xterm.js and puppeteer-core as the lock file pins them), runs clang-tidy
# on the browser's console code, the WebAssembly unit tests under node and the page's tests in
# headless Chromium, and measures the page against its goals. Called by .ci/run; runs as root on a possibly new machine.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium poppler-utils)
command -v npm >/dev/null || packages+=(npm)  # a node from elsewhere brings its own
# shellcheck source=install_missing.sh
source .ci/install_missing.sh
install_missing "${packages[@]}"

jobs=$(nproc)
# (the preset holds the folder and the tests; emcmake adds emscripten's toolchain)
emcmake cmake --preset web
cmake --build --preset web --parallel "$jobs"
# The browser's console code, which the native checks leave out, with the same checks as
# emscripten compiles it.
web_sources=$(git ls-files 'console/web/*.cc')
# shellcheck disable=SC2086
clang-tidy -p build-web --quiet --extra-arg=--target=wasm32-unknown-emscripten \
  --extra-arg=--sysroot="$(em-config CACHE)/sysroot" $web_sources
ctest --preset web --parallel "$jobs"
cmake --build build-web --target bench
