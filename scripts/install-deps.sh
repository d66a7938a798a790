#!/usr/bin/env bash
# Installs every Debian package the game, its tests, its window tests and the
# CI checks (clang-tidy, clang-format, the clang sanitizer and fuzz builds,
# systemd-analyze for the server's service unit) need.
set -euo pipefail
PKGS=(build-essential cmake pkg-config
      libsdl1.2-dev libsdl-mixer1.2-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libstb-dev
      libgtest-dev libbenchmark-dev
      xvfb xauth libgl1-mesa-dri xdotool x11-apps
      clang libclang-rt-dev clang-tidy clang-format
      libenet-dev libzstd-dev libxxhash-dev zlib1g-dev
      dpkg-dev man-db systemd)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
