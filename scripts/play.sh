#!/usr/bin/env bash
# Builds the game quietly and runs the headless host on the built-in content. Arguments go
# to vertigrade (try --help); with none, a terminal gets an interactive session. Everything
# the set-up and the build print goes to standard error, so standard output is the game's
# alone (`./scripts/play.sh --script s | jq .` works on a fresh checkout).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VG_PLAY_BUILD_DIR:-$root/build/release}"
{
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_TESTS=OFF >/dev/null
  cmake --build "$build" --target vertigrade -- --quiet
} 1>&2
exec "$build/vertigrade" "$@"
