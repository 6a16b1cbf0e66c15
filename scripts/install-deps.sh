#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing; uses sudo when not root.
set -euo pipefail
# The window: SDL2 with SDL2_ttf, OpenGL through libepoxy, libpng for screenshots, a font; its
# tests run on Xvfb with Mesa's software renderer.
packages=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev libglm-dev libbullet-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libpng-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
