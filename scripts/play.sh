#!/usr/bin/env bash
# Builds the game quietly and runs the headless host on the built-in content. Arguments go
# to vertigrade (try --help); with none, a terminal gets an interactive session. The build's
# output goes to a log and is shown, on standard error, only when the build fails; standard
# output is the game's alone (`./scripts/play.sh --script s | jq .` works on a fresh checkout).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VG_PLAY_BUILD_DIR:-$root/build/release}"
log="$build/play-build.log"
{
  "$root/scripts/install-deps.sh"
  mkdir -p "$build"
  [ -x "$build/vertigrade" ] || echo "play.sh: building the game (the first build takes a while)..."
  if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_TESTS=OFF &&
         cmake --build "$build" --target vertigrade; } >"$log" 2>&1; then
    cat "$log"
    echo "play.sh: the build failed (its output is in $log)"
    exit 1
  fi
} 1>&2
exec "$build/vertigrade" "$@"
