#!/usr/bin/env bash
# The Win32 main window on a Windows system set to a density of more than 96 dpi:
#
#   ui/win32/tests/run-at-dpi.sh TEST_EXE DPI OUT_DIR [WxH FITTED_DPI]
#
# runs the screen-density cases of ui_win32_tests (the window made at the system's density: its
# tree, the rows, every text, the pictures) in a Wine prefix of their own whose LogPixels is DPI,
# on a private X desktop and a Wine desktop big enough for the window at that density, and keeps
# a picture of the topic page with a row of more than one line in OUT_DIR (topic-22.bmp and .png).
# With WxH, the Wine desktop is that size instead, too small for the window at DPI: the window is
# expected at FITTED_DPI, the density at which it fits, and the cases run are those of the fit.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
root="$(cd "$(dirname "$self")/../../.." && pwd)"

if [ "${1:-}" != "--on-desktop" ]; then
    [ $# -eq 3 ] || [ $# -eq 5 ] ||
        { echo "usage: run-at-dpi.sh TEST_EXE DPI OUT_DIR [WxH FITTED_DPI]" >&2; exit 2; }
    rm -rf "$3"
    mkdir -p "$3"
    # The design's 1024 x 768 at the density, and some room.
    size=${4:-$(( ($2 * 1024 + 95) / 96 + 64 ))x$(( ($2 * 768 + 95) / 96 + 64 ))}
    exec bash "$root/tools/xdesktop.sh" --screen "$size" -- \
        bash "$self" --on-desktop "$1" "$2" "$3" "$size" "${5:-}"
fi
exe=$2 dpi=$3 out=$(realpath "$4") size=$5 fitted=$6

export WINEPREFIX="$out/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
stop_wine() { timeout 30 wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT
start=$SECONDS
# A fresh prefix is made once more when its first making fails (seen now and then on a loaded
# machine, with the other Wine tests starting theirs); what the failed one said is shown.
make_prefix() { timeout 180 wine wineboot -i >"$out/wineboot.log" 2>&1; }
if ! make_prefix; then
    echo "run-at-dpi: wineboot failed; its output:" >&2
    tail -n 20 "$out/wineboot.log" >&2
    stop_wine
    rm -rf "$WINEPREFIX"
    if ! make_prefix; then
        echo "run-at-dpi: wineboot failed again; its output:" >&2
        tail -n 20 "$out/wineboot.log" >&2
        exit 1
    fi
fi
reg() { timeout 60 wine reg add "$@" /f >/dev/null; }
reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size"
# The density, where the system keeps it for the user and for the machine.
reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
reg 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$dpi"
for face in "Courier New=Liberation Mono" "Times New Roman=Liberation Serif" \
    "Arial=Liberation Sans" "MS Sans Serif=Liberation Sans"; do
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /d "${face#*=}"
done
timeout 60 wineserver -w
echo "run-at-dpi: prefix at $dpi dpi ready in $((SECONDS - start)) s"

cases='*/Screen:ScreenDensity.*'
if [ -n "$fitted" ]; then
    cases='ScreenFit.*:ScreenDensity.*'
    export VIDERUR_EXPECT_FITTED_DPI=$fitted
fi
VIDERUR_EXPECT_DPI=$dpi VIDERUR_SCREENSHOT_DIR="$(wine winepath -w "$out" 2>/dev/null | tr -d '\r')" \
    LC_ALL=ru_RU.UTF-8 timeout 300 wine "$exe" --gtest_filter="$cases"
picture="$out/topic-22.bmp"
[ -f "$picture" ] || { echo "run-at-dpi: no picture of the topic page" >&2; exit 1; }
convert "$picture" "$out/topic-22.png"
echo "run-at-dpi: the topic page at $dpi dpi: $out/topic-22.png"
