#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# As root it installs them directly, otherwise through sudo; with neither it
# prints the exact apt-get line and stops.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev fonts-liberation
    libwebp-dev libwoff-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev
    xvfb xdotool x11-apps xdg-utils
    clang-format
    desktop-file-utils appstream
    emscripten node-acorn chromium
    nlohmann-json3-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    echo "deps: installing ${missing[*]}"
    # A stale package index is not fatal (the install may still find everything),
    # but say so: the install's own error then makes sense.
    DEBIAN_FRONTEND=noninteractive apt-get update -qq || echo "deps: apt-get update failed; trying the install with the package index as it is" >&2
    DEBIAN_FRONTEND=noninteractive $line
elif command -v sudo >/dev/null 2>&1; then
    echo "deps: installing ${missing[*]} through sudo"
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq || echo "deps: apt-get update failed; trying the install with the package index as it is" >&2
    sudo DEBIAN_FRONTEND=noninteractive $line
else
    echo "deps: missing packages; install them with:" >&2
    echo "  $line" >&2
    exit 1
fi
