#!/usr/bin/env bash
# Builds the differential profile fuzz target (record templates against the general reader)
# with clang-14 (libFuzzer, ASan, UBSan) and runs it for a bounded time, seeded with the
# save-file fixtures. Usage: fuzz/run-diff.sh SECONDS [extra libFuzzer args]
set -euo pipefail
seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/fuzz/common.sh"
corpus="$out/corpus-diff"
mkdir -p "$corpus"
fuzz_build profile_diff_fuzz "$root"/src/platform/nrbf/*.cpp "$root/src/profile/SaveSchema.cpp" \
  "$root/src/profile/ProfileCodec.cpp" "$root/src/profile/ProfileTemplates.cpp" "$root/fuzz/ProfileDiffFuzz.cpp"
cp -n "$root"/tests/fixtures/nrbf/profile_*.nrbf "$corpus/" 2>/dev/null || true
fuzz_run profile_diff_fuzz "$root/fuzz/nrbf.dict" "$corpus" "$@"
