#!/usr/bin/env bash
# The Windows build: cross-builds the DLLs and their tests with MinGW-w64 and runs the test
# suite under Wine, in a Wine prefix of its own that is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install-missing.sh
install_missing cmake ninja-build g++-mingw-w64-x86-64 googletest wine wine64 tzdata nlohmann-json3-dev

export WINEDEBUG=-all
wine_dir="$(mktemp -d)"
export WINEPREFIX="$wine_dir/prefix"
mkdir "$WINEPREFIX"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$wine_dir"
}
trap cleanup EXIT

# One Wine server for the whole run, and the prefix set up before the tests start programs in
# parallel. Without a server that stays, every program starts one of its own, which keeps the
# program's output open for seconds after it has ended and so slows down test discovery.
wineserver -p
wineboot -i 2>/dev/null

cmake --workflow --preset windows
