#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted with its .clang-format. Prints each
# finding as file:line:column and fails if there is any; `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format)
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.cc' '*.cxx' '*.c' '*.h' '*.hpp' '*.hh')
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \
    \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.c' -o -name '*.h' \
       -o -name '*.hpp' -o -name '*.hh' \) -print | sed 's|^\./||' | sort)
fi
echo "== clang-format: ${#files[@]} files"
status=0
for file in "${files[@]}"; do
  if ! "$format" --dry-run --Werror "$file" 2> /tmp/format-check.$$; then
    grep -E '^[^ ]+:[0-9]+:[0-9]+: ' /tmp/format-check.$$ | sed 's/ \[-Wclang-format-violations\]$//'
    status=1
  fi
done
rm -f /tmp/format-check.$$
if [ "$status" -ne 0 ]; then
  echo "clang-format: the files above are not formatted (clang-format -i FILE)"
  exit 1
fi
echo "clang-format: every file formatted"
