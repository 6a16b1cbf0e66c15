#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; medians of nine repetitions.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_BENCH=ON -DVG_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" --target vg_bench
exec "$root/build/bench/vg_bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true "$@"
