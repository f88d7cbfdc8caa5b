#!/usr/bin/env bash
# Static analysis of the project's own sources: clang-tidy with the checks in .clang-tidy (all
# of them errors) over the library, interop and the tool, their headers included, and cppcheck,
# each with the compile commands of a build of the library and the tool. Findings are printed
# as file:line:column; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="build/static-analysis"

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DSCHEDCONV_BUILD_TESTS=OFF -DSCHEDCONV_BUILD_TOOLS=ON \
  -DSCHEDCONV_BUILD_BENCHMARKS=OFF -DSCHEDCONV_INSTALL=OFF > /dev/null

sources="$root/(schedconv|interop|catalogue|diag|platform|module|quarnlog|tools|tools/cli|tools/files|tools/views)/[^/]*\\.cpp\$"
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
echo "== clang-tidy"
# The whole output is kept in the build; the findings are printed once each, as file:line:column.
log="$build/clang-tidy.log"
tidy_status=0
"$tidy" -p "$build" -quiet -j "$(nproc)" "$sources" > "$log" 2>&1 || tidy_status=$?
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/[^ ]+:[0-9]+:[0-9]+: (error|warning): ' |
  sed "s|^$root/||" | sort -t: -k1,1 -k2,2n -k3,3n | uniq || true)
if [ -n "$findings" ] || [ "$tidy_status" -ne 0 ]; then
  printf '%s\n' "${findings:-clang-tidy failed without a finding; see $log}"
  echo "clang-tidy: $(printf '%s\n' "$findings" | grep -c . || true) findings (whole output: $log)"
  exit 1
fi

echo "== cppcheck"
cppcheck --project="$build/compile_commands.json" --std=c++17 --quiet \
  --enable=warning,performance,portability --error-exitcode=1 --inline-suppr -j "$(nproc)"
echo "static analysis: no findings"
