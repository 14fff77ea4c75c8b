#!/usr/bin/env bash
# Start to first painted frame of viderur.exe beside the floor program (a minimal Win32 window),
# both under Wine on a private X desktop, measured from outside the same way: a pixel of the
# screen where the first page shows, from the command's start until it changes. Starts
# alternate between the two; the Wine server and its virtual desktop stay up between them (a
# hidden keeper window). Then Enter to the next topic painted, in process (topic-bench).
#
#   ui/win32/bench/start-bench.sh [BUILD_FOLDER] [STARTS]     defaults: build/mingw 11
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
root="$(cd "$(dirname "$self")/../../.." && pwd)"

if [ "${1:-}" = "--on-desktop" ]; then
    build=$2 starts=$3
    export WINEPREFIX="$XDESKTOP_DIR/wineprefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
    stop_wine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
    trap stop_wine EXIT
    wine wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
    for face in "Courier New=Liberation Mono" "Times New Roman=Liberation Serif" \
        "Arial=Liberation Sans" "MS Sans Serif=Liberation Sans"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" \
            /d "${face#*=}" /f >/dev/null
    done
    wineserver -w
    g++ -O2 -std=c++20 -o "$XDESKTOP_DIR/paint-wait" "$root/ui/win32/bench/PaintWait.cpp" -lX11

    program="$build/app/win32/viderur.exe"
    floor="$build/ui/win32/bench/viderur_floor_win32.exe"
    wineserver -p
    wine "$floor" --keep &
    sleep 2
    # One start of each first, not counted: the first start of a program loads what both share.
    "$XDESKTOP_DIR/paint-wait" 512 400 20000 -- wine "$program" >/dev/null
    "$XDESKTOP_DIR/paint-wait" 512 400 20000 -- wine "$floor" >/dev/null
    : >"$XDESKTOP_DIR/program.ms"
    : >"$XDESKTOP_DIR/floor.ms"
    for ((i = 0; i < starts; i++)); do
        if ((i % 2 == 0)); then order="program floor"; else order="floor program"; fi
        for which in $order; do
            exe=$program
            [ "$which" = floor ] && exe=$floor
            "$XDESKTOP_DIR/paint-wait" 512 400 20000 -- wine "$exe" >>"$XDESKTOP_DIR/$which.ms"
        done
    done
    median() { sort -n "$1" | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
    p=$(median "$XDESKTOP_DIR/program.ms")
    f=$(median "$XDESKTOP_DIR/floor.ms")
    echo "Start to first painted frame under Wine, median of $starts alternating starts:"
    echo "  viderur.exe $p ms, floor $f ms, ratio $(awk -v p="$p" -v f="$f" 'BEGIN {printf "%.2f", p / f}')"
    echo "  viderur.exe: $(sort -n "$XDESKTOP_DIR/program.ms" | tr '\n' ' ')"
    echo "  floor:       $(sort -n "$XDESKTOP_DIR/floor.ms" | tr '\n' ' ')"
    wine "$build/ui/win32/bench/viderur_topic_bench.exe" 2>/dev/null | tr -d '\r'
    exit 0
fi

build=$(realpath "${1:-$root/build/mingw}")
starts=${2:-11}
exec bash "$root/tools/xdesktop.sh" -- bash "$self" --on-desktop "$build" "$starts"
