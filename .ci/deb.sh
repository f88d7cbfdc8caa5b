#!/usr/bin/env bash
# The Debian package: makes it with `cpack -G DEB` from the default build, checks its fields,
# dependencies and files, installs it with dpkg into a scratch root (whose package database
# starts as a copy of this machine's, so the dependencies are checked against what is
# installed here), builds and runs the example host program against it with CMake and with
# pkg-config, and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install-missing.sh
install_missing g++ cmake ninja-build libcctz-dev tzdata pkgconf dpkg-dev file binutils

cmake --workflow --preset default
rm -rf build/deb
# The packaging guide's command.
cpack --config build/default/CPackConfig.cmake -G DEB -B build/deb

fail() {
  echo "deb: $*" >&2
  exit 1
}

version="$(sed -n 's/^project(SchedConv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
arch="$(dpkg --print-architecture)"
deb="build/deb/schedconv_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no package $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = schedconv ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends="$(field Depends)"
depends_names="$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")"
# Named zones need the zone library and the zone database.
for package in libc6 libstdc++6 libgcc-s1 libcctz2 tzdata; do
  grep -qxF "$package" <<<"$depends_names" || fail "Depends lacks $package: $depends"
done

# Every file, and nothing else, owned by root; the headers are the build's list of them.
[ -s build/default/public-headers.txt ] || fail "the build lists no public headers"
expected="$(sort <<EOF
./usr/bin/schedconv
$(sed 's|^|./usr/include/|' build/default/public-headers.txt)
./usr/lib/cmake/SchedConv/SchedConvConfig.cmake
./usr/lib/cmake/SchedConv/SchedConvConfigVersion.cmake
./usr/lib/cmake/SchedConv/SchedConvTargets-release.cmake
./usr/lib/cmake/SchedConv/SchedConvTargets.cmake
./usr/lib/libquarnlog.so
./usr/lib/libquarnlog.so.1
./usr/lib/libquarnlog.so.${version}
./usr/lib/libschedconv.so
./usr/lib/libschedconv.so.1
./usr/lib/libschedconv.so.${version}
./usr/lib/pkgconfig/schedconv.pc
./usr/share/bash-completion/completions/schedconv
./usr/share/man/man1/schedconv.1
./usr/share/schedconv/schedconv.schema.json
EOF
)"
listing="$(dpkg-deb --contents "$deb")"
files="$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)"
[ "$files" = "$expected" ] ||
  fail "the package's files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$files") || true)"
owners="$(awk '{print $2}' <<<"$listing" | sort -u)"
[ "$owners" = root/root ] || fail "files owned by $owners"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
# None of this machine's packages has files in the scratch root.
dpkg-query -W -f='${binary:Package}\n' | while read -r package; do
  : >"$admin/info/$package.list"
done
touch "$admin/available"
# The package's maintainer scripts only run ldconfig, which needs no chroot.
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-script-chrootless "$@"; }
dpkg_root -i "$deb"
[ "$(dpkg-query --admindir="$admin" -W -f='${Status}' schedconv)" = "install ok installed" ] ||
  fail "not installed in the scratch root"

usr="$root/usr"
"$usr/bin/schedconv" make --every 90 --days Mon-Fri --window 08:00-17:00 --gmt +02:00 \
  >"$work/made" || fail "the installed tool failed"
[ "$(cat "$work/made")" = "Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00" ] ||
  fail "the installed tool printed: $(cat "$work/made")"
bash -c 'source "$1" && complete -p schedconv' bash \
  "$usr/share/bash-completion/completions/schedconv" >/dev/null ||
  fail "the installed completion does not register"

# Installed on the machine itself, /usr/lib is where the dynamic linker looks; in the scratch
# root the programs are told.
expect_example() {
  local out
  out="$(TZ=UTC0 LD_LIBRARY_PATH="$usr/lib" "$1")" || fail "$1 failed"
  grep -qxF "stored: Every 1:30 hour(s), Mon - Fri, 08:00 - 17:00, GMT+02:00" <<<"$out" ||
    fail "$1 printed: $out"
}
cmake -S examples -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$usr" -DCMAKE_BUILD_TYPE=Release
cmake --build "$work/cmake"
expect_example "$work/cmake/schedconv_example"
# shellcheck disable=SC2046
c++ -std=c++17 examples/HostExample.cpp -o "$work/pkgconfig_example" \
  $(PKG_CONFIG_LIBDIR="$usr/lib/pkgconfig" pkg-config --cflags --libs schedconv)
expect_example "$work/pkgconfig_example"

dpkg_root --purge schedconv
left="$(find "$usr" -mindepth 1 2>/dev/null || true)"
[ -z "$left" ] || fail "left after removal: $left"
echo "deb: $deb checked"
