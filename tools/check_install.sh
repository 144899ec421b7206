#!/usr/bin/env bash
# Installs the built game into a temporary prefix and starts the installed
# program under a private X server up to its first frame, so an installation
# that cannot find its files fails here; then checks the desktop entry and the
# metainfo with their validators, where those are installed.
set -euo pipefail
build="${1:-build}"
prefix="$(mktemp -d)"
xlog="$(mktemp)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$prefix" "$xlog"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in games/velantra share/velantra/Background.png share/velantra/fonts/arial.ttf \
    share/applications/velantra.desktop share/metainfo/io.velantra.Velantra.metainfo.xml \
    share/icons/hicolor/256x256/apps/velantra.png share/man/man6/velantra.6.gz \
    share/doc/velantra/copyright share/doc/velantra/changelog.Debian.gz; do
    [ -e "$prefix/$f" ] || { echo "install: $f is missing" >&2; exit 1; }
done
# The font is the system's: a link that reaches it, not a copy.
[ -L "$prefix/share/velantra/fonts/arial.ttf" ] ||
    { echo "install: share/velantra/fonts/arial.ttf is a copy, not a link to the system's font" >&2; exit 1; }
# The menu entry starts the program installed under this prefix.
grep -qxF "Exec=$prefix/games/velantra" "$prefix/share/applications/velantra.desktop" ||
    { echo "install: the desktop entry does not start $prefix/games/velantra" >&2; exit 1; }

if command -v Xvfb >/dev/null 2>&1; then
    # -displayfd lets the server pick a free display and say which; -noreset
    # keeps it answering when a client leaves (see tests/desktop/desktop_harness.cpp).
    exec 3<> <(:)
    Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$xlog" 2>&1 &
    xvfb_pid=$!
    display=""
    for _ in $(seq 50); do
        read -r -t 0.2 display <&3 && break || true
    done
    if [ -z "$display" ]; then
        echo "install: Xvfb did not start; the installed program was not started" >&2
    else
        # Started from elsewhere, the program must find its files beside itself.
        (cd / && DISPLAY=":$display" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$prefix/data" \
            "$prefix/games/velantra" --exit-after-first-frame)
        echo "install: the installed program drew its first frame"
    fi
fi

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/velantra.desktop"
else
    echo "install: desktop-file-validate is not installed; the desktop entry was not validated"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$prefix/share/metainfo/io.velantra.Velantra.metainfo.xml" >/dev/null
else
    echo "install: appstreamcli is not installed; the metainfo was not validated"
fi
