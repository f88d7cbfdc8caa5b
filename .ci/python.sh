#!/usr/bin/env bash
# The Python package: installs Debian's compiler, pybind11, packaging tools and the engines the
# tests compare with, builds the module in a build tree of its own and runs the package's
# suite with Debian's interpreter. The suite also builds a wheel offline, installs it into a
# fresh virtual environment and checks a consumer with mypy --strict. The tests import
# croniter, dateutil and mypy without a fallback, so a missing engine fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install-missing.sh
install_missing g++ cmake ninja-build libcctz-dev tzdata binutils pybind11-dev python3-pybind11 \
  python3-dev python3-pip python3-setuptools python3-wheel python3-venv python3-pytest \
  python3-croniter python3-dateutil mypy

cmake -S . -B build/python -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCHEDCONV_BUILD_PYTHON=ON \
  -DSCHEDCONV_BUILD_TESTS=OFF -DSCHEDCONV_BUILD_TOOLS=OFF -DSCHEDCONV_INSTALL=OFF \
  -DPython_EXECUTABLE=/usr/bin/python3
cmake --build build/python --target schedconv_python
PYTHONPATH="$PWD/build/python/python" /usr/bin/python3 -m pytest -q -p no:cacheprovider python/tests
