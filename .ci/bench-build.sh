#!/usr/bin/env bash
# Builds the benchmark suite (Release, with the libical peer) and runs each benchmark once,
# briefly, to prove the binary runs: its figures are not checked here.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install-missing.sh
install_missing libbenchmark-dev libical-dev pkg-config

cmake --preset bench
cmake --build --preset bench
./build/bench/bench/schedconv_bench --benchmark_min_time=0.001 --benchmark_repetitions=1 \
  --benchmark_min_warmup_time=0 \
  --benchmark_filter='^BM_' >/dev/null
echo "benchmark suite built and ran once"
