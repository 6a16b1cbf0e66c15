#!/usr/bin/env bash
# Builds the content-loader fuzz target with clang-14 (libFuzzer, ASan, UBSan) and runs it for
# a bounded time, seeded with the authored content. Usage: fuzz/run-content.sh SECONDS [extra libFuzzer args]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/fuzz/common.sh"
corpus=${VG_FUZZ_CORPUS:-$root/fuzz/corpus-content}
mkdir -p "$corpus"
cmake -DDIR="$root/content" -DOUT="$out/DefaultContent.cpp" -P "$root/cmake/embed.cmake"
fuzz_build content_fuzz "$root"/src/content/*.cpp "$out/DefaultContent.cpp" "$root"/src/platform/engine/Log.cpp \
  "$root"/src/platform/engine/Layers.cpp "$root"/src/services/AdSettings.cpp \
  "$root"/src/platform/ads/StandInAdSettings.cpp "$root/fuzz/ContentFuzz.cpp"
# Seeds: game.json as authored (its environment files are the built-in ones) and the whole
# content as one document, so that mutations reach the levels and tracks too.
cp -n "$root/content/game.json" "$corpus/" 2>/dev/null || true
[ -e "$corpus/content-inline.json" ] || cmake -DDIR="$root/content" -DOUT="$corpus/content-inline.json" -P "$root/cmake/inline-content.cmake"
# Inputs may reach past the loader's 4 MiB limit: large inputs are where parsing costs show.
max_len=$((4 * 1024 * 1024 + 1))
fuzz_large_seeds "$corpus"
fuzz_run content_fuzz "$root/fuzz/content.dict" "$corpus" "$@"
