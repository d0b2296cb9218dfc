#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test Quillmark.
# Idempotent: when everything is present it prints nothing and changes nothing.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

apt_packages=(
  cmake g++ make pkg-config clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-websockets-dev
  qt6-multimedia-dev qt6-positioning-dev libqt6positioning6-plugins qtkeychain-qt6-dev
  qt6-svg-dev libqt6svg6
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtmultimedia
  # The file dialog drawn in the window (the player's own picture) lists folders with this.
  qml6-module-qt-labs-folderlistmodel
  libgtest-dev libgmock-dev libbenchmark-dev
  nodejs npm
  dbus dbus-x11 gnome-keyring libsecret-tools
  pulseaudio pulseaudio-utils sox
  xvfb xauth openssl
  # The journeys (tests/play): the window on Xvfb through the xcb platform, drawn with OpenGL on
  # llvmpipe, and real input through the X server's XTest extension.
  qt6-qpa-plugins libgl1-mesa-dri libglx-mesa0 libegl-mesa0 libxkbcommon-x11-0 x11-xkb-utils xkb-data
  libx11-dev libxtst-dev
)

missing=()
for p in "${apt_packages[@]}"; do
  # A package counts as present when dpkg reports it installed (any architecture).
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    # nodejs from another source also provides npm; accept a working npm binary.
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    if [ "$p" = nodejs ] && command -v node >/dev/null 2>&1; then continue; fi
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Node dependencies, pinned by each package-lock.json. Reinstall only when the lock
# file changed since the last install (npm writes node_modules/.package-lock.json).
while IFS= read -r lock; do
  dir=$(dirname "$lock")
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$lock" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "bootstrap: npm ci in ${dir#"$top"/}"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
done < <(find "$top" -name package-lock.json -not -path '*/node_modules/*' -not -path "$top/build*" | sort)
