#!/usr/bin/env bash
# The Python package: installs Debian's compiler, pybind11, packaging tools and the engines the
# tests compare with, builds the module in a build tree of its own and runs the package's
# suite with Debian's interpreter, beside a C++ host of the native library whose answers it
# compares the package's with. The suite also builds a wheel offline, installs it into a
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
cmake --build build/python --target schedconv_python schedconv_python_native
# The native library's host that the package's answers are compared with.
export SCHEDCONV_NATIVE="$PWD/build/python/python/schedconv_python_native"
PYTHONPATH="$PWD/build/python/python" /usr/bin/python3 -m pytest -q -p no:cacheprovider python/tests

# A wheel that carries the zone library too, compiled from Debian's abseil source, needs
# nothing at run time beyond the C++ runtime and the system's zone database.
install_missing dpkg-dev
source .ci/fetch-abseil.sh
fetch_abseil_source
wheels="$(mktemp -d)"
trap 'rm -rf "$wheels"' EXIT
SCHEDCONV_CMAKE_ARGS="-DSCHEDCONV_CCTZ_SOURCE=$PWD/build/deps/abseil" /usr/bin/python3 -m pip \
  wheel --no-build-isolation --no-index --no-deps -w "$wheels" ./python
(cd "$wheels" && /usr/bin/python3 -m zipfile -e schedconv-*.whl unpacked)
module=$(ls "$wheels"/unpacked/schedconv/_schedconv.*.so)
if readelf -d "$module" | grep NEEDED | grep -v -E '\[(libstdc\+\+|libgcc_s|libc|libm|ld-linux-x86-64)\.so'; then
  echo "the wheel's module needs a shared library beyond the C++ runtime" >&2
  exit 1
fi
/usr/bin/python3 -m venv --system-site-packages "$wheels/venv"
"$wheels/venv/bin/python" -m pip install --no-index --no-deps "$wheels"/schedconv-*.whl
(cd "$wheels" && env -u PYTHONPATH "$wheels/venv/bin/python" -c \
  'import schedconv, sys; sys.exit(schedconv.__file__.startswith(sys.prefix) is False)')
(cd "$wheels" && env -u PYTHONPATH "$wheels/venv/bin/python" -m pytest -q -p no:cacheprovider \
  "$OLDPWD/python/tests" --ignore="$OLDPWD/python/tests/test_package.py")
