#!/usr/bin/env bash
# Frame time of the window at 1280x720 on this machine: builds the release binary, then runs
# 600 frames (after 60 to warm up) without vsync of level 1 (started at once, through its
# mission notice and countdown into the run: track, ground, water, HUD and driving controls),
# of the track preview (level 1's track through a flying camera) and of the main menu, then
# a script in the vehicle lab that drifts in circles until the skid-mark ring is full (1,024
# marks, smoke from the tyres) and ten seconds on; it prints the median and 99th percentile
# of the whole frame (events, engine frame, drawing, swap and glFinish). Without a display it starts Xvfb; LIBGL_ALWAYS_SOFTWARE=1 selects
# Mesa's software renderer (llvmpipe) either way unless the caller set it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" >&2
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_TESTS=OFF >/dev/null
cmake --build "$build" --target vertigrade >&2
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "needs a display or Xvfb (apt-get install xvfb)" >&2; exit 1; }
  display_file="$(mktemp)"
  Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$display_file" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$display_file")"
fi
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
data="$(mktemp -d)"
for run in "level 1:1" "scene trackview" "scene UIScene"; do
  set -- $run
  printf '%-16s ' "$run"
  "$build/vertigrade" --data-dir "$data" --"$1" "$2" --size 1280x720 --no-vsync --frames 660 \
    --frame-times 2>&1 >/dev/null | grep "frame time" || echo "(no figure: the run failed)"
done
script="$data/drift.vgs"
# Throttle and full lock, the handbrake pulled one second in two: the car keeps drifting.
drift() { for _ in $(seq "$1"); do printf '%s\n' "hold handbrake 1" "wait 1" "release handbrake" "wait 1"; done; }
{ printf '%s\n' "wait 1" "hold throttle 1" "wait 3" "hold steer 1"; drift 9; echo "expect skidmarks.marks >= 1024"
  drift 5; } >"$script"
printf '%-16s ' "drift, full ring"
"$build/vertigrade" --data-dir "$data" --scene vehicle-lab --window --script "$script" --size 1280x720 --no-vsync \
  --frame-times 2>&1 >/dev/null | grep -E "frame time|expect" || echo "(no figure: the run failed)"
rm -rf "$data"
