#!/usr/bin/env bash
# Builds everything with warnings as errors under AddressSanitizer and UBSan, runs every
# test, then the save-file cross-check against the .NET serializer when dotnet is present.
# The window tests run on the display in DISPLAY, else on an Xvfb started here; with neither
# they say "skipped".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DVG_SANITIZE=ON -DVG_WERROR=ON -DVG_TESTS=ON >/dev/null
cmake --build "$build"
xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # Xvfb picks a free display number and writes it to the descriptor given.
  display_file="$(mktemp)"
  Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$display_file" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$display_file")"
  export LIBGL_ALWAYS_SOFTWARE=1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "window tests: skipped (no display and no Xvfb; install xvfb to run them)"
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ -x "$root/tools/nrbf-interop/crosscheck.sh" ]; then
  "$root/tools/nrbf-interop/crosscheck.sh" "$build"
fi
