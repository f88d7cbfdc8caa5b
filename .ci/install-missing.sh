# Sourced by the CI scripts: install_missing PACKAGE... installs the Debian packages that are
# not installed yet, updating the package lists at most once per CI run.
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${SCHEDCONV_APT_UPDATED:-}" ]; then
    apt-get update
    export SCHEDCONV_APT_UPDATED=1
  fi
  apt-get install -y --no-install-recommends "${missing[@]}"
}
