#!/usr/bin/env bash
# Times our profile codec (bench/NrbfBench.cpp, Google Benchmark) and .NET's BinaryFormatter
# (the harness's bench mode, warmed up until its timings settle) one after the other in one
# run, and prints the medians side by side with the ratios. Usage: tools/nrbf-interop/bench.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
command -v dotnet >/dev/null 2>&1 || { echo "bench.sh needs dotnet on PATH for the .NET side"; exit 1; }
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_BENCH=ON -DVG_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" --target vg_bench >/dev/null
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dotnet build "$here/NrbfInterop.csproj" -c Release -o "$tmp/harness" --nologo -v quiet >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log"; echo "the .NET harness did not build"; exit 1; }

echo "timing our codec (medians of 15 repetitions)..."
"$root/build/bench/vg_bench" --benchmark_filter='^BM_Nrbf(Encode|Decode)(General)?/' --benchmark_repetitions=15 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$tmp/ours.csv" 2>/dev/null
echo "timing .NET BinaryFormatter (warm-up until settled, then the median of 31 batches)..."
dotnet "$tmp/harness/Assembly-CSharp.dll" bench >"$tmp/dotnet.txt"
cat "$tmp/dotnet.txt"
echo

awk '
  function t(ns) { return ns < 1000 ? sprintf("%.1f ns", ns) : sprintf("%.2f µs", ns / 1000) }
  function bytes(n) { return n >= 1000 ? sprintf("%d,%03d", n / 1000, n % 1000) : n }
  FNR == NR {  # our CSV: name,iterations,real_time,cpu_time,time_unit,...
    gsub(/"/, "")
    split($0, f, ",")
    if (f[1] !~ /_median$/) next
    scale = f[5] == "us" ? 1000 : f[5] == "ms" ? 1e6 : 1
    name = f[1]; sub(/_median$/, "", name)
    ours[name] = f[3] * scale
    next
  }
  /^dotnet / {
    profile = $2; sub(/:$/, "", profile)
    for (i = 3; i <= NF; i++) { split($i, kv, "="); net[profile, kv[1]] = kv[2] }
  }
  END {
    print "| | .NET BinaryFormatter | our codec | ratio | our general reader/writer | ratio |"
    print "|---|---|---|---|---|---|"
    split("default 5 cars300 300", rows, " ")
    for (r = 1; r <= 3; r += 2) {
      profile = rows[r]; arg = rows[r + 1]
      label = profile == "default" ? "default profile" : "300 cars"
      for (k = 1; k <= 2; k++) {
        op = k == 1 ? "encode" : "decode"; Op = k == 1 ? "Encode" : "Decode"
        n = net[profile, op "_median_ns"]; o = ours["BM_Nrbf" Op "/" arg]; g = ours["BM_Nrbf" Op "General/" arg]
        printf "| %s, %s (%s bytes) | %s | %s | %.1f× | %s | %.1f× |\n", op, label, bytes(net[profile, "bytes"]), t(n), t(o), n / o, t(g), n / g
      }
    }
  }' "$tmp/ours.csv" "$tmp/dotnet.txt"
