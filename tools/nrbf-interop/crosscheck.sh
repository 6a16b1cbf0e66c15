#!/usr/bin/env bash
# Live cross-check of our save-file codec against the real .NET BinaryFormatter:
#  1. rebuilds the interop harness and regenerates every fixture into a temporary folder,
#     which must equal tests/fixtures/nrbf byte for byte;
#  2. has our codec write the same cases (the CodecInterop test of test_profile) and lets the
#     real serializer read them and check every member.
# Usage: crosscheck.sh [BUILD_DIR]   (the CMake build folder holding test_profile; default build/test)
# Skips, and says so, when dotnet is not installed. After the first NuGet restore it runs offline.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/test}"

if ! command -v dotnet >/dev/null 2>&1; then
  echo "interop cross-check skipped: dotnet not found"
  exit 0
fi
export DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

echo "interop cross-check: building the .NET harness"
dotnet build "$here/NrbfInterop.csproj" -c Release -o "$tmp/harness" --nologo -v quiet >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log"; echo "interop cross-check FAILED: harness did not build"; exit 1; }
harness=(dotnet "$tmp/harness/Assembly-CSharp.dll")

"${harness[@]}" write "$tmp/fixtures" >/dev/null
failed=0
for f in "$tmp/fixtures"/*.nrbf; do
  name="$(basename "$f")"
  if ! cmp -s "$f" "$root/tests/fixtures/nrbf/$name"; then
    echo "fixture differs from the real serializer's output: $name"
    failed=1
  fi
done
for f in "$root/tests/fixtures/nrbf"/*.nrbf; do
  [ -e "$tmp/fixtures/$(basename "$f")" ] || { echo "fixture no longer produced: $(basename "$f")"; failed=1; }
done
[ "$failed" = 0 ] && echo "interop cross-check: $(ls "$tmp/fixtures" | wc -l) fixtures regenerated, all byte-identical"

if [ ! -x "$build/test_profile" ]; then
  echo "interop cross-check FAILED: $build/test_profile not found (build the tests first)"
  exit 1
fi
VG_NRBF_INTEROP_OUT="$tmp/ours" "$build/test_profile" --gtest_filter='CodecInterop.*' >"$tmp/ours.log" 2>&1 ||
  { cat "$tmp/ours.log"; echo "interop cross-check FAILED: our writer did not produce its files"; exit 1; }
if "${harness[@]}" check "$tmp/ours"; then
  echo "interop cross-check: the real serializer read every file our writer produced"
else
  failed=1
fi

if [ "$failed" != 0 ]; then
  echo "interop cross-check FAILED"
  exit 1
fi
echo "interop cross-check passed"
