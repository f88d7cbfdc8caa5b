#!/usr/bin/env bash
# What the package tests need beyond the build tools: pkg-config for the out-of-tree
# consumer, nm (binutils) for the list of exported symbols.
set -euo pipefail
needed=()
command -v pkg-config >/dev/null || needed+=(pkgconf)
command -v nm >/dev/null || needed+=(binutils)
if [ "${#needed[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${needed[@]}"
fi
