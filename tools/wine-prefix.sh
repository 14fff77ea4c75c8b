#!/usr/bin/env bash
# Makes the Wine prefix of the whole-program runs under Wine once, and keeps it:
#
#   tools/wine-prefix.sh PREFIX
#
# A prefix that a stamp file shows was made with these settings is left as it is; any other one
# is made afresh. Run it on a display (DISPLAY): Wine's first start opens its desktop there.
# The settings:
#   - no .NET or HTML engine (mscoree, mshtml) and no debugger on a crash (winedbg);
#   - the virtual desktop "shell", 1024 x 768, as the prefix's default desktop: a desktop of that
#     name has a taskbar (Shell_TrayWnd) at its bottom, as a Windows workstation has;
#   - the faces the program asks for, as a Windows system has them, replaced by their
#     metric-compatible Liberation fonts: MS Sans Serif and Arial by Liberation Sans, Times New
#     Roman by Liberation Serif, Courier New by Liberation Mono;
#   - Wine's Marlett (fonts-wine) in the prefix's fonts folder: Wine draws the title-bar buttons
#     with it, and does not find it where Debian installs it;
#   - no visual theme: the program asks for the classic controls, and turns the theme off for its
#     memo's scroll bar, which Windows honours; Wine's own theme draws every window's scroll bars
#     whatever the window asks, so it is switched off, as on a Windows with the classic theme.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: wine-prefix.sh PREFIX" >&2; exit 2; }
prefix=$(realpath -m "$1")
settings="viderur prefix 3: desktop shell 1024x768; mscoree, mshtml, winedbg off; Liberation fonts; Marlett; no theme"
stamp="$prefix/viderur-prefix.txt"

mkdir -p "$(dirname "$prefix")"
exec {lock}>"$prefix.lock"
flock "$lock"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$settings" ]; then
    exit 0
fi
# Only ever a prefix of ours, or an empty folder, is removed.
if [ -e "$prefix" ]; then
    if [ -f "$prefix/system.reg" ] || [ -z "$(ls -A "$prefix")" ]; then
        rm -rf "$prefix"
    else
        echo "wine-prefix: $prefix is not a Wine prefix; not touching it" >&2
        exit 1
    fi
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
start=$SECONDS
timeout 300 wine wineboot -i >/dev/null 2>&1 || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
reg() { timeout 60 wine reg add "$@" /f >/dev/null; }
reg 'HKCU\Software\Wine\Explorer' /v Desktop /d shell
reg 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1024x768
for face in "MS Sans Serif=Liberation Sans" "Arial=Liberation Sans" \
    "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /d "${face#*=}"
done
reg 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /d 0
timeout 60 wineserver -w
cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
printf '%s\n' "$settings" >"$stamp"
echo "wine-prefix: made $prefix in $((SECONDS - start)) s" >&2
