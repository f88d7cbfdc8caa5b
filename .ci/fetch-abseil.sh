# Sourced by the CI scripts that build the zone library from source (the Windows DLL, the
# WebAssembly package, the Python wheel that carries it): fetch_abseil_source unpacks
# Debian's abseil source package, which carries the zone library's code in
# absl/time/internal/cctz, into build/deps/abseil once.
# Needs dpkg-dev (dpkg-source).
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
