#!/usr/bin/env bash
# Installs the Debian packages the build, the client, the tests and the tools need.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  liblzo2-dev libfreetype-dev zlib1g-dev libsqlite3-dev libsodium-dev nlohmann-json3-dev
  fonts-liberation2 fonts-dejavu-core
  timgm6mb-soundfont
  xvfb xfonts-base xdotool x11-utils imagemagick sqlite3 python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
