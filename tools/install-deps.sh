#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6
  libsqlite3-dev sqlite3 libicu-dev
  poppler-utils fonts-dejavu-core fonts-droid-fallback clang-format
  man-db qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  librsvg2-bin file dpkg-dev lintian appstream
  libsecret-1-dev libsecret-tools ca-certificates openssl
  radicale xandikos dbus-daemon gnome-keyring
  khard abook
  xvfb openbox xdotool x11-utils
  libcups2-dev cups printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install these packages as root: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
