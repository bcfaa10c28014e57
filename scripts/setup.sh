#!/usr/bin/env bash
# Installs every system package Kestro needs to build, run and test.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain and test tools
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # Qt 6 and the chart widget
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-connectivity-dev
  libqcustomplot-dev libqcustomplot2.1-qt6 libgl-dev
  # formats and transports
  zlib1g-dev libdeflate-dev libzip-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  zipcmp zipmerge ziptool  # the libzip CMake package refers to these programs
  mdbtools-dev libglib2.0-dev libsimpleini-dev
  # real peers and display for tests
  python3 python3-pyftpdlib python3-openssl python3-dbusmock python3-dbus dbus
  xvfb xauth x11-apps x11-utils imagemagick fonts-dejavu-core  # x11-utils: xprop reads window titles
  libreoffice-writer-nogui poppler-utils
  # the Debian package and the desktop files: icon sizes, entry, file types, translations
  dpkg-dev librsvg2-bin desktop-file-utils shared-mime-info libxml2-utils libglib2.0-bin groff-base
  qt6-tools-dev qt6-l10n-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
