#!/usr/bin/env bash
# The WebAssembly package and its page: builds them with Emscripten (the wasm workflow), builds
# the native program the package is compared with, and runs both suites, the node tests under
# several TZ values and the page in headless Chromium; then the benchmark once, whose figures
# are read by people. A missing browser or engine fails the run.
#
# The zone library is built from Debian's abseil source, as for the Windows DLL; the test and
# benchmark packages come from web/dev's lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

export SCHEDCONV_WARNINGS_AS_ERRORS=ON

source .ci/install-missing.sh
install_missing emscripten chromium cmake ninja-build g++ tzdata libc-bin dpkg-dev \
  libcctz-dev libgtest-dev libgmock-dev nlohmann-json3-dev
# Debian's nodejs package may conflict with a node and npm installed otherwise: only when
# either is missing.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  install_missing nodejs npm
fi

source .ci/fetch-abseil.sh
fetch_abseil_source

(cd web/dev && npm ci --no-audit --no-fund --ignore-scripts)

cmake --workflow --preset wasm
# The native side of the comparison: the library and the program that asks it.
cmake --preset default
cmake --build build/default --target schedconv_oracle

for zone in UTC Europe/Berlin America/New_York Australia/Lord_Howe Asia/Kolkata; do
  TZ="$zone" node --test web/tests/compare.test.mjs
done
node --test web/tests/api.test.mjs web/tests/page.test.mjs

node bench/wasm-bench.mjs
