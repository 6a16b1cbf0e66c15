#!/usr/bin/env bash
# Builds the game and runs the headless host on the built-in content. Arguments go to
# vertigrade (try --help); with none, a terminal gets an interactive session.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target vertigrade
exec "$root/build/release/vertigrade" "$@"
