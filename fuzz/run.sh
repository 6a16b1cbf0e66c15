#!/usr/bin/env bash
# Builds the NRBF fuzz target with clang-14 (libFuzzer, ASan, UBSan) and runs it for a
# bounded time, seeded with the save-file fixtures. Usage: fuzz/run.sh SECONDS [extra libFuzzer args]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/fuzz/common.sh"
corpus="$root/fuzz/corpus-run"
mkdir -p "$corpus"
fuzz_build nrbf_fuzz "$root"/src/platform/nrbf/*.cpp "$root/src/profile/SaveSchema.cpp" \
  "$root/src/profile/ProfileCodec.cpp" "$root/src/profile/ProfileTemplates.cpp" "$root/src/profile/PromoCodec.cpp" \
  "$root/fuzz/NrbfFuzz.cpp"
cp -n "$root"/tests/fixtures/nrbf/*.nrbf "$corpus/" 2>/dev/null || true
fuzz_run nrbf_fuzz "$root/fuzz/nrbf.dict" "$corpus" "$@"
