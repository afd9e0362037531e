#!/usr/bin/env bash
# Installs every Debian package the workbench needs to build, run and test,
# if it is not installed yet. Runs apt-get as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev libxkbcommon-dev libgl-dev
  qt6-translations-l10n
  libsundials-dev libeigen3-dev libmatio-dev libtbb-dev nlohmann-json3-dev zlib1g-dev
  libnlopt-dev
  libfontconfig-dev libfreetype-dev libcairo2-dev libpng-dev poppler-utils
  python3-numpy python3-scipy
  googletest libgtest-dev libbenchmark-dev
  libboost-dev valgrind
  fonts-dejavu-core clang-format
  clang-14 libclang-rt-14-dev
  xvfb xauth
  dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
