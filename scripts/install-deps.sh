#!/usr/bin/env bash
# Installs every Debian package the project needs (build, tests, run). Safe to run again.
# --check-tools installs instead what scripts/check-fresh-machine.sh needs on the machine it runs on.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6 qt6-serialport-dev libgl-dev
  libsqlite3-dev sqlite3
  unixodbc-dev unixodbc odbcinst tdsodbc libsqliteodbc
  libqrencode-dev libxlsxwriter-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  poppler-utils xdg-utils unzip zbar-tools
  cups printer-driver-cups-pdf
  xvfb xauth libx11-6 libxtst6
  # The browser the HTML report pages are checked in; its setuid sandbox lets it run sandboxed as an ordinary user
  # where user namespaces are not offered (a chroot, some containers).
  chromium-headless-shell chromium-sandbox
  # The DejaVu faces the report files name, the oblique (italic) ones included: a regular face that Qt slants itself
  # is laid out otherwise, and the references of the printed copies were made with the real faces.
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
)
if [ "${1:-}" = --check-tools ]; then
  PKGS=(debootstrap git ca-certificates)
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
