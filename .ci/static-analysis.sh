#!/usr/bin/env bash
# Static analysis of the library's own sources: clang-tidy with the checks in .clang-tidy (all
# of them errors) and cppcheck, each with the compile commands of a build of the library alone.
# Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="build/static-analysis"

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSCHEDCONV_BUILD_TESTS=OFF -DSCHEDCONV_BUILD_TOOLS=OFF \
  -DSCHEDCONV_BUILD_BENCHMARKS=OFF -DSCHEDCONV_INSTALL=OFF > /dev/null

library="$root/(schedconv|interop|catalogue|diag|platform|module|quarnlog)/[^/]*\\.cpp\$"
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
echo "== clang-tidy"
"$tidy" -p "$build" -quiet -j "$(nproc)" "$library"

echo "== cppcheck"
# Suppressed, with the reason:
#   uninitMemberVar in TextPattern.h: the writer's stack buffer is left uninitialised on
#   purpose; only the first m_Length bytes, which it has written, are ever read.
cppcheck --project="$build/compile_commands.json" --std=c++17 --quiet \
  --enable=warning,performance,portability --error-exitcode=1 --inline-suppr \
  --suppress="uninitMemberVar:*schedconv/TextPattern.h" -j "$(nproc)"
echo "static analysis: no findings"
