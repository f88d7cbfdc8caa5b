#!/usr/bin/env bash
# Times the schedconv tool over a generated file of valid schedule texts against `wc -l` on the
# same file, and prints the ratio of CPU times (user + system) and the tool's peak memory (with
# GNU time), for the file and for one a tenth of its size: the same peak for both shows memory
# constant in the file's size.
#
#   bench/tool-throughput.sh [--tool PATH] [--lines N] [--runs R] [VERB ...]
#
# Each VERB is run as `schedconv VERB FILE >/dev/null`. Without VERBs: check, and format when
# the tool has it. Defaults: build/bench/tools/schedconv (else build/default/...), 2000000
# lines, 5 runs of each command taken in turn; medians are shown.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=""
lines=2000000
runs=5
verbs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tool) tool="$2"; shift 2 ;;
    --lines) lines="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) verbs+=("$1"); shift ;;
  esac
done
if [ -z "$tool" ]; then
  for candidate in build/bench/tools/schedconv build/default/tools/schedconv; do
    if [ -x "$candidate" ]; then tool="$candidate"; break; fi
  done
fi
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
  echo "no schedconv tool found: build it (cmake --preset bench && cmake --build --preset bench)" >&2
  echo "or give --tool PATH" >&2
  exit 2
fi
if [ ${#verbs[@]} -eq 0 ]; then
  verbs=(check)
  if "$tool" format --help >/dev/null 2>&1; then
    verbs+=(format)
  fi
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Texts of every shape as the tool's own writer gives them: intervals in minutes, hours and
# hours with minutes; one day, ranges and the whole week; windows, wrapping windows and the
# whole day; local time and offsets east and west.
everies=(1 5 15 45 60 90 120 135 720 1440 10080)
days=(Mon Tue-Thu Mon-Fri Sat-Sun 2-6 7-1 all-week)
windows=(08:00-17:00 00:00-24:00 22:00-06:00 09:30-10:15 all-day)
offsets=("" 0 +02:00 -05:30 +13:00 -12:00 +05:45)
i=0
for every in "${everies[@]}"; do
  for day in "${days[@]}"; do
    window="${windows[$((i % ${#windows[@]}))]}"
    offset="${offsets[$((i % ${#offsets[@]}))]}"
    i=$((i + 1))
    if [ -n "$offset" ]; then
      "$tool" make --every "$every" --days "$day" --window "$window" --gmt "$offset"
    else
      "$tool" make --every "$every" --days "$day" --window "$window"
    fi
  done
done >"$work/texts"

# The file: the texts in a fixed pseudo-random order, so that no two runs differ.
make_file() {
  awk -v n="$1" '{ text[NR - 1] = $0 }
    END { s = 12345; for (i = 0; i < n; i++) { s = (s * 1103515245 + 12345) % 2147483648;
                                               print text[int(s / 65536) % NR] } }' \
    "$work/texts" >"$2"
}
make_file "$lines" "$work/full.txt"
make_file "$((lines / 10))" "$work/tenth.txt"
if ! "$tool" check "$work/full.txt" >/dev/null; then
  echo "the generated file is not all valid texts" >&2
  exit 1
fi

# Runs each command in turn, RUNS times, and prints per command the median CPU seconds
# (user + system, the child's own accounting) and its peak resident size in KiB. A child's
# peak counts the memory of the process it was forked from, so the peak is taken from one
# more run under GNU time (Debian's package time), whose own fork is small; "-" without it.
measure() {
  python3 - "$runs" "$@" <<'EOF'
import os, subprocess, sys, tempfile

runs = int(sys.argv[1])
commands = [c.split('\x1f') for c in sys.argv[2:]]
cpu = [[] for _ in commands]

def run(command):
    with open(os.devnull, 'wb') as null:
        child = subprocess.Popen(command, stdout=null)
        _, status, usage = os.wait4(child.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit('%s exited with %d' % (' '.join(command), code))
    return usage

def peak(command):
    if not os.access('/usr/bin/time', os.X_OK):
        return '-'
    with tempfile.NamedTemporaryFile('r') as report:
        run(['/usr/bin/time', '-f', '%M', '-o', report.name] + command)
        return report.read().split()[-1]

for _ in range(runs):
    for i, command in enumerate(commands):
        usage = run(command)
        cpu[i].append(usage.ru_utime + usage.ru_stime)
for i, command in enumerate(commands):
    print('%.4f %s' % (sorted(cpu[i])[len(cpu[i]) // 2], peak(command)))
EOF
}

joined() { local IFS=$'\x1f'; echo "$*"; }

size_mib="$(du -m "$work/full.txt" | cut -f1)"
echo "tool: $tool; $lines lines ($size_mib MiB), $((lines / 10)) lines; median of $runs runs"
printf '%-10s %12s %12s %8s %14s %14s\n' command "cpu s" "wc -l cpu s" ratio "peak KiB" "peak KiB /10"
for verb in "${verbs[@]}"; do
  mapfile -t results < <(measure "$(joined "$tool" "$verb" "$work/full.txt")" \
    "$(joined wc -l "$work/full.txt")" "$(joined "$tool" "$verb" "$work/tenth.txt")")
  read -r cpu rss <<<"${results[0]}"
  read -r wc_cpu _ <<<"${results[1]}"
  read -r _ rss_tenth <<<"${results[2]}"
  ratio="$(awk -v a="$cpu" -v b="$wc_cpu" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')"
  printf '%-10s %12s %12s %8s %14s %14s\n' "$verb" "$cpu" "$wc_cpu" "$ratio" "$rss" "$rss_tenth"
done
