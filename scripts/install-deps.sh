#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Brindle need,
# skipping those already present.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config libblkid-dev libssl-dev
    qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
    libgtest-dev
    fonts-noto-cjk
    xvfb xauth xdotool imagemagick libxcb1-dev libxcb-xtest0-dev
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
