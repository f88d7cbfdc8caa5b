#!/usr/bin/env bash
# What the package tests need beyond the build tools: pkg-config for the out-of-tree
# consumer, nm (binutils) for the list of exported symbols.
set -euo pipefail
needed=()
command -v pkg-config >/dev/null || needed+=(pkgconf)
command -v nm >/dev/null || needed+=(binutils)
if [ "${#needed[@]}" -gt 0 ]; then
  source "$(dirname "$0")/install-missing.sh"
  install_missing "${needed[@]}"
fi
