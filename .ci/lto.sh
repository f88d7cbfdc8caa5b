#!/usr/bin/env bash
# Builds everything with link-time optimisation (g++), whose link reports any type or function
# defined twice in different ways (-Wodr, an error here), and runs the unit tests of that build.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install-missing.sh
install_missing g++ cmake ninja-build libcctz-dev libgtest-dev libgmock-dev tzdata

jobs="$(nproc)"
cmake --preset lto
cmake --build --preset lto -j "$jobs"
ctest --preset lto -j "$jobs" -L unit  # the unit tests: what the optimiser may change
echo "LTO build clean of one-definition faults; its unit tests pass"
