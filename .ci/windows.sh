#!/usr/bin/env bash
# The Windows build: cross-builds the DLLs and their tests with MinGW-w64 and runs the test
# suite under Wine, in a Wine prefix of its own that is removed afterwards.
#
# Named zones need the zone library built from source with MinGW: its code comes from Debian's
# abseil source package (absl/time/internal/cctz), fetched into build/deps/abseil once; the DLL
# ships a zoneinfo tree that zic compiles from the tzdata package's tzdata.zi.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install-missing.sh
install_missing cmake ninja-build g++-mingw-w64-x86-64 googletest wine wine64 tzdata \
  nlohmann-json3-dev dpkg-dev libc-bin

source .ci/fetch-abseil.sh
fetch_abseil_source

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

cmake --preset windows -DSCHEDCONV_CCTZ_SOURCE="$PWD/build/deps/abseil"
cmake --build --preset windows
ctest --preset windows
