#!/usr/bin/env bash
# Builds the level fuzz target (libFuzzer, ASan, UBSan, clang-14) through CMake and runs it for
# a bounded time: fuzzed content is loaded, every level laid out, and a second of level 1
# driven. Seeded with the authored content. UBSan's function check is off: clang 14 cannot
# build it into coroutines. Usage: fuzz/run-level.sh SECONDS [extra libFuzzer args]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/fuzz/common.sh"
corpus=${VG_FUZZ_CORPUS:-$root/fuzz/corpus-level}
mkdir -p "$corpus"
cmake -S "$root" -B "$out/level" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DVG_SANITIZE=OFF -DVG_TESTS=OFF -DVG_FUZZ=ON >/dev/null
cmake --build "$out/level" --target level_fuzz
cp "$out/level/level_fuzz" "$out/level_fuzz"
cp -n "$root/content/game.json" "$corpus/" 2>/dev/null || true
[ -e "$corpus/content-inline.json" ] || cmake -DDIR="$root/content" -DOUT="$corpus/content-inline.json" -P "$root/cmake/inline-content.cmake"
# The whole content in one document is about 110 KB; room to grow it.
max_len=262144
fuzz_run level_fuzz "$root/fuzz/content.dict" "$corpus" "$@"
