#!/usr/bin/env bash
# ./scripts/play.sh on a build directory of its own (fresh the first time): standard output
# must be the game's alone, one JSON state line for a one-line script, whatever the set-up
# and the build print.
set -euo pipefail
root="$1"
build="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
out="$(printf 'state\n' | VG_PLAY_BUILD_DIR="$build" "$root/scripts/play.sh" --data-dir "$data" --script - 2>/dev/null)"
lines="$(printf '%s\n' "$out" | wc -l)"
if [ "$lines" -ne 1 ] || [ "${out:0:1}" != '{' ] || [[ "$out" != *'"scene":"UIScene"'* ]]; then
  echo "play.sh standard output is not one state line:" >&2
  printf '%s\n' "$out" | head -5 >&2
  exit 1
fi
echo "play.sh standard output ok"
