#!/usr/bin/env bash
# The whole-program run of viderur.exe under Wine (CTest: wine.acceptance):
#
#   tests/wine/run.sh --drive EXE --qt-stages EXE --program EXE --window-tree EXE --prefix DIR
#                     --out DIR
#
# On a private X desktop with a sound server (tools/xdesktop.sh --audio; no window manager: Wine
# draws the frames on its own virtual desktop), in the Wine prefix DIR, made once and kept by
# tools/wine-prefix.sh. The X keymap gets the us and ru layouts, between which the driver
# switches, since Wine's keyboard layout call changes nothing in X. The driver (viderur_drive of a
# Linux build) carries out the examination; the screenshots, window trees, the side-by-side
# pictures of both front ends and the logs stay in the --out folder.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
root="$(cd "$(dirname "$self")/../.." && pwd)"

drive="" qt_stages="" program="" window_tree="" prefix="" out="" on_desktop=0
args=("$@")
while [ $# -gt 0 ]; do
    case "$1" in
        --on-desktop) on_desktop=1; shift; continue ;;
        --drive) drive=$2 ;;
        --qt-stages) qt_stages=$2 ;;
        --program) program=$2 ;;
        --window-tree) window_tree=$2 ;;
        --prefix) prefix=$2 ;;
        --out) out=$2 ;;
        *) echo "wine run: unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
for need in drive qt_stages program window_tree prefix out; do
    [ -n "${!need}" ] || { echo "wine run: --${need//_/-} is needed" >&2; exit 2; }
done
for exe in "$drive" "$qt_stages"; do
    [ -x "$exe" ] || {
        echo "wine run: $exe is missing: build viderur_drive and viderur_qt_stages in the Linux" \
            "build first (tools/wine-tests.sh does)" >&2
        exit 1
    }
done

if [ "$on_desktop" = 0 ]; then
    rm -rf "$out"
    mkdir -p "$out"
    exec bash "$root/tools/xdesktop.sh" --audio -- bash "$self" --on-desktop "${args[@]}"
fi

prefix=$(realpath -m "$prefix")
start=$SECONDS
bash "$root/tools/wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
stop_wine() { timeout 30 wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
echo "wine run: prefix ready in $((SECONDS - start)) s"
setxkbmap -layout us,ru
"$drive" acceptance-wine --program "$program" --window-tree "$window_tree" \
    --qt-stages "$qt_stages" --out "$out"
