#!/usr/bin/env bash
# Builds everything with warnings as errors under AddressSanitizer and UBSan, runs every
# test, then the save-file cross-check against the .NET serializer when dotnet is present.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DVG_SANITIZE=ON -DVG_WERROR=ON -DVG_TESTS=ON >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ -x "$root/tools/nrbf-interop/crosscheck.sh" ]; then
  "$root/tools/nrbf-interop/crosscheck.sh" "$build"
fi
