#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (AddressSanitizer, UndefinedBehaviorSanitizer,
# and the standard library's checks of reads past a vector's size)
# and runs each for a bounded time from the stored corpus. Any crash, sanitizer report,
# broken property or leak fails the run; the input that caused it is left in build/fuzz/.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
cmake --workflow --preset fuzz

out="build/fuzz/findings"
rm -rf "$out" && mkdir -p "$out"
# The targets run side by side, one a core, each for the whole time; their results are
# printed in order when all have ended.
jobs="$(nproc)"
fuzz_one() {
  local name="$1"
  local fuzzer="build/fuzz/fuzz/fuzz_${name}"
  local work="build/fuzz/work/${name}"  # grows during the run; the stored corpus is not changed
  mkdir -p "$work"
  local options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="$out/${name}-")
  if [ -f "fuzz/${name}.dict" ]; then
    options+=(-dict="fuzz/${name}.dict")
  fi
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       "$fuzzer" "${options[@]}" "$work" "fuzz/corpus/${name}" > "$out/${name}.log" 2>&1; then
    touch "$out/${name}.passed"
  fi
}
names=()
for name in text_in record_in import_in export_in runs_at; do
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  echo "== fuzzing ${name} for ${seconds} s"
  fuzz_one "$name" &
done
wait
status=0
for name in "${names[@]}"; do
  echo "== ${name}"
  if [ ! -f "$out/${name}.passed" ]; then
    echo "fuzz target ${name} found a problem:"
    tail -n 60 "$out/${name}.log"
    status=1
  else
    grep -E '^(#[0-9]+.*DONE|stat::)' "$out/${name}.log" || true
  fi
done
exit "$status"
