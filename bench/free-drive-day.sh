#!/usr/bin/env bash
# A whole day of free drive at full throttle and boost, on the virtual clock: builds the
# release binary, drives environment 1's free-drive area for 86,400 s of game time with the
# reset advertisement switched off (its pause would stop the car), and checks that the car is
# still in the world at the end; prints the wall time the day took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" >&2
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_TESTS=OFF >/dev/null
cmake --build "$build" --target vertigrade >&2
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cat >"$data/day.vgs" <<'SCRIPT'
hold throttle 1
hold boost 1
wait 86400
expect level.countAd >= 100
expect vehicle.position[1] > -5
expect vehicle.position[1] < 100
expect vehicle.position[0] > -1600
expect vehicle.position[0] < 1600
expect vehicle.position[2] > -1600
expect vehicle.position[2] < 1600
state
SCRIPT
start=$(date +%s.%N)
"$build/vertigrade" --data-dir "$data/save" --free-drive 1 --fps 10 --ads interstitial=nofill --ads video=nofill \
  --script "$data/day.vgs" | tail -n1 >"$data/state.json"
end=$(date +%s.%N)
python3 - "$data/state.json" "$start" "$end" <<'REPORT'
import json, sys
state = json.load(open(sys.argv[1]))
print("24 h of free drive: car at %s after %d resets, %d physics steps, %.1f s of wall time" % (
    [round(v, 1) for v in state["vehicle"]["position"]], state["level"]["countAd"],
    state["physics"]["steps"], float(sys.argv[3]) - float(sys.argv[2])))
REPORT
