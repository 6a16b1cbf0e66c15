#!/usr/bin/env bash
# Builds the content-loader fuzz target with clang-14 (libFuzzer, ASan, UBSan) and runs it for
# a bounded time, seeded with the authored content. Usage: fuzz/run-content.sh SECONDS [extra libFuzzer args]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" clang-14 libclang-rt-14-dev
out=${VG_FUZZ_BUILD:-$root/build-fuzz}
corpus=${VG_FUZZ_CORPUS:-$root/fuzz/corpus-content}
mkdir -p "$out" "$corpus"
sources=("$root"/src/content/*.cpp "$root"/src/platform/engine/Log.cpp "$root"/src/platform/engine/Layers.cpp
         "$root"/src/services/AdSettings.cpp "$root"/src/platform/ads/StandInAdSettings.cpp "$root/fuzz/ContentFuzz.cpp")
clang++-14 -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$root/src" "${sources[@]}" -o "$out/content_fuzz"
cp -n "$root/content/game.json" "$corpus/" 2>/dev/null || true
cd "$out"
# The seed is about 30 KB; room to grow it, well under the loader's own size limit.
exec ./content_fuzz -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
  -dict="$root/fuzz/content.dict" -print_final_stats=1 "$@" "$corpus"
