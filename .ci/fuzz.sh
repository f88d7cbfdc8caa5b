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
#
# zone_file loads each file it makes as a zone of its own, which cctz keeps for the process's
# life: it runs in rounds of at most a minute, each a fresh process on the grown corpus, so its
# memory stays bounded. Any single allocation beyond 64 MiB is a finding (a file's counts
# believed), as is a load or a call slower than the timeout.
jobs="$(nproc)"
fuzz_one() {
  local name="$1"
  local fuzzer="build/fuzz/fuzz/fuzz_${name}"
  local work="build/fuzz/work/${name}"  # grows during the run; the stored corpus is not changed
  mkdir -p "$work"
  local round="$seconds" spent seeds=()
  local options=(-max_len=4096 -timeout=10 -rss_limit_mb=2048
                 -print_final_stats=1 -artifact_prefix="$out/${name}-")
  if [ "$name" = zone_file ]; then
    round=$(( seconds < 60 ? seconds : 60 ))
    options+=(-malloc_limit_mb=64)
    # The system's zone files as further seeds: every zone of the database.
    seeds=(/usr/share/zoneinfo/[A-Z]*/)
  fi
  if [ -f "fuzz/${name}.dict" ]; then
    options+=(-dict="fuzz/${name}.dict")
  fi
  : > "$out/${name}.log"
  for (( spent = 0; spent < seconds; spent += round )); do
    if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
         "$fuzzer" "${options[@]}" -max_total_time="$round" "$work" "fuzz/corpus/${name}" \
         "${seeds[@]}" >> "$out/${name}.log" 2>&1; then
      return 0
    fi
    seeds=()  # the work folder holds what the seeds brought
  done
  touch "$out/${name}.passed"
}
names=()
for name in text_in record_in import_in export_in runs_at zone_file; do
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
    grep -aE '^(#[0-9]+.*DONE|stat::)' "$out/${name}.log" || true
  fi
done
exit "$status"
