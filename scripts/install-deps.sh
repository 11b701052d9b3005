#!/usr/bin/env bash
# Installs the Debian packages Brightmill needs to build, run and test.
# Idempotent: asks apt only for the packages that are not installed yet.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri libimgui-dev libglm-dev libstb-dev
  fonts-dejavu-core libicu-dev libfribidi-dev libsqlite3-dev nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libspdlog-dev libfmt-dev libcli11-dev libbullet-dev libtomlplusplus-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  libdbus-1-dev dbus-daemon
  desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
