#!/usr/bin/env bash
# Installs, on a Debian machine, the packages that building and testing need
# and that are not there yet.
set -euo pipefail
packages=(
  cmake make pkg-config gcc g++ gcc-multilib g++-multilib binutils qemu-user
  liblapack-dev libblas-dev googletest libbenchmark-dev clang libclang-rt-14-dev
  libgtk-3-dev fonts-liberation2 xvfb x11-utils xdotool xclip imagemagick openbox
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
