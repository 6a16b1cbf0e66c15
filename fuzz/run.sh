#!/usr/bin/env bash
# Builds the NRBF fuzz target with clang-14 (libFuzzer, ASan, UBSan) and runs it for a
# bounded time, seeded with the save-file fixtures. Usage: fuzz/run.sh SECONDS [extra libFuzzer args]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" clang-14 libclang-rt-14-dev
out=${VG_FUZZ_BUILD:-$root/build-fuzz}
mkdir -p "$out" "$root/fuzz/corpus-run"
sources=("$root"/src/platform/nrbf/*.cpp "$root/src/profile/SaveSchema.cpp" "$root/src/profile/ProfileCodec.cpp"
         "$root/src/profile/ProfileTemplates.cpp"
         "$root/src/profile/PromoCodec.cpp" "$root/fuzz/NrbfFuzz.cpp")
clang++-14 -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$root/src" "${sources[@]}" -o "$out/nrbf_fuzz"
cp -n "$root"/tests/fixtures/nrbf/*.nrbf "$root/fuzz/corpus-run/" 2>/dev/null || true
cd "$out"
exec ./nrbf_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
  -dict="$root/fuzz/nrbf.dict" -print_final_stats=1 "$@" "$root/fuzz/corpus-run"
