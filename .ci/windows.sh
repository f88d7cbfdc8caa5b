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

# Fetches the source package of the machine's own Debian suites through apt, with a source
# list of its own (the same archives as the machine's, as deb-src), so nothing of the
# machine's apt setup changes. apt checks the files against the archive's signed index and
# dpkg-source applies Debian's patches.
fetch_abseil_source() {
  local deps=build/deps target=build/deps/abseil apt_dir
  [ -f "$target/absl/time/internal/cctz/include/cctz/time_zone.h" ] && return 0
  apt_dir="$PWD/$deps/apt"
  rm -rf "$apt_dir" "$target" "$deps/download"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$deps/download"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >"$apt_dir/sources.list.d/debian-src.sources"
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/debian-src.list"
  fi
  local apt_options=(-o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root")
  apt-get "${apt_options[@]}" update
  (cd "$deps/download" && apt-get "${apt_options[@]}" source --download-only abseil)
  dpkg-source -x "$deps"/download/abseil_*.dsc "$target.partial"
  mv "$target.partial" "$target"
  rm -rf "$deps/download" "$apt_dir" "$deps"/abseil_*.orig.tar.*
}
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
