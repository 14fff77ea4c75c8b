#!/usr/bin/env bash
# Builds the Windows layer with MinGW-w64 (the mingw preset) and runs its tests, and every other
# test of that build, under Wine on a private X desktop (tools/xdesktop.sh).
#
#   tools/wine-tests.sh [CTEST ARGS...]      e.g. -L win32, or -R about
#
# VIDERUR_WINE_BUILD names another build folder of the mingw preset than build/mingw.
# VIDERUR_LINUX_BUILD names the Linux build (dev preset, default build/dev) whose driver carries
# out the whole program's run under Wine (label wine); its driver is built here when missing.
#
# Wine gets a fresh prefix in the desktop's scratch folder, with a virtual desktop of 1024 x 768
# (without a window manager Wine waits 2 s each time a window is hidden), and its server is
# stopped before the desktop goes. Exit status: 0 when everything passed.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$self")/.."
build="${VIDERUR_WINE_BUILD:-build/mingw}"
export VIDERUR_WINE_BUILD="$build"

if [ "${1:-}" = "--on-desktop" ]; then
    shift
    export WINEPREFIX="$XDESKTOP_DIR/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
    stop_wine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
    trap stop_wine EXIT

    start=$SECONDS
    timeout 180 wine wineboot -i >/dev/null 2>&1 || { echo "wine-tests: wineboot failed" >&2; exit 1; }
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
    timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
    # The windows ask for the faces a Windows system has; here their metric-compatible stand-ins.
    for face in "Courier New=Liberation Mono" "Times New Roman=Liberation Serif" \
        "Arial=Liberation Sans" "MS Sans Serif=Liberation Sans"; do
        timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" \
            /d "${face#*=}" /f >/dev/null
    done
    # No visual theme, as in the whole-program runs' prefix (tools/wine-prefix.sh says why).
    timeout 60 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
        /v ThemeActive /d 0 /f >/dev/null
    # Wine draws the title-bar buttons with its Marlett (fonts-wine), found only in the prefix.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    timeout 60 wineserver -w
    echo "wine-tests: Wine prefix ready in $((SECONDS - start)) s"
    # One server for all the test programs, so each starts in a fraction of a second, and the
    # desktop and services started now: started by a test, they would hold its output pipe open
    # and CTest would wait for them until its timeout.
    wineserver -p
    timeout 60 wine cmd /c exit >/dev/null 2>&1
    start=$SECONDS
    status=0
    timeout 1200 ctest --test-dir "$build" --output-on-failure --timeout 600 \
        -j "$(($(nproc) < 4 ? $(nproc) : 4))" "$@" || status=$?
    echo "wine-tests: tests ran in $((SECONDS - start)) s"
    exit "$status"
fi

start=$SECONDS
linux="${VIDERUR_LINUX_BUILD:-build/dev}"
[ -f "$linux/CMakeCache.txt" ] || timeout 600 cmake --preset dev -B "$linux" >/dev/null
timeout 1800 cmake --build "$linux" --target viderur_drive viderur_qt_stages >/dev/null ||
    echo "wine-tests: the driver of $linux did not build; the run under Wine will fail" >&2
# The cross build draws its bitmaps and synthesises its cues with native generators of its own.
timeout 600 cmake --preset mingw -B "$build" -DVIDERUR_LINUX_BUILD="$(realpath "$linux")" >/dev/null
timeout 1800 cmake --build "$build"
echo "wine-tests: configured and built in $((SECONDS - start)) s"
exec bash tools/xdesktop.sh -- bash "$self" --on-desktop "$@"
