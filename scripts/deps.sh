#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need (only what is
# missing, so a second run costs nothing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libxlsxwriter-dev libbenchmark-dev libsodium-dev
  fonts-noto-cjk
  clang libclang-rt-14-dev
  xvfb xauth
  python3-openpyxl
  lintian dpkg-dev file
  openssl ca-certificates
  qt6-translations-l10n
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
