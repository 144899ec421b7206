#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when they are missing:
#   deps.sh play   building and running the game (make play, make install)
#   deps.sh test   everything else too: the suite, the tools, the benchmarks, the
#                  browser build and its tests, the package and its checks
# As root it installs them directly, otherwise through sudo; with neither it
# prints the exact apt-get line and stops.
set -euo pipefail

# The compiler and the build, the libraries the game and its asset generator
# link, the font the generator draws with and the game shows, and xdg-open for
# the rules page; gettext compiles the catalogues of the game's languages.
play=(
    cmake make g++ pkg-config
    libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev fonts-liberation
    libsdl2-dev libsdl2-mixer-dev
    xdg-utils gettext
)
# On top of those: the tools' and the browser page's libraries, the suite and
# the benchmarks, the X server and the window tools of the desktop tests, the
# format check, the package (cpack needs dpkg-shlibdeps and file) and its
# validators, and the browser build with the browser it is tested in.
test=(
    libwebp-dev libwoff-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-apps
    clang-format
    dpkg-dev file lintian desktop-file-utils appstream
    emscripten node-acorn chromium
)

case "${1:-}" in
    play) packages=("${play[@]}") ;;
    test) packages=("${play[@]}" "${test[@]}") ;;
    *)
        echo "deps: ${1:+unknown list '$1'; }say 'play' (the game) or 'test' (everything)" >&2
        exit 2
        ;;
esac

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
