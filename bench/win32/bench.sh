#!/usr/bin/env bash
# viderur.exe under Wine against minimal Win32 windows (floor.cpp), measured from outside as the
# Linux program is (WineBench.cpp): start to first painted frame, the starts alternating between
# the program and the minimal window; Enter released to the next page painted over an
# examination, then over each page-change floor (one label, 20 rows), in rounds. Then Enter to
# the next topic painted inside the program (TopicBench.cpp). On a private X desktop with a sound
# server, in a Wine prefix made as the runs under Wine make theirs (tools/wine-prefix.sh), kept in
# the cross build. Optimised builds of both sides: build/bench-wine (Linux, the measuring side)
# and build/bench-mingw (the Windows programs), or the folders VIDERUR_BENCH_BUILD and
# VIDERUR_BENCH_WINE_BUILD name.
#
#   bench/win32/bench.sh            prints the Markdown section
#   bench/win32/bench.sh --write    and puts it into docs/PERFORMANCE.md between its "wine-bench"
#                                   marks (added at the end the first time)
#   STARTS=N bench/win32/bench.sh   N starts of each program instead of 10
#   ROUNDS=N bench/win32/bench.sh   N rounds of page changes instead of 2
#
# Not a test: it only measures.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$self")/../.."

if [ "${1:-}" = "--on-desktop" ]; then
    linux=$2 win=$3 out=$4
    bash tools/wine-prefix.sh "$win/tests/wine/prefix"
    export WINEPREFIX="$(realpath "$win/tests/wine/prefix")" WINEDEBUG=-all
    export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
    trap 'timeout 30 wineserver -k 2>/dev/null || true' EXIT
    status=0
    "$linux/bench/win32/viderur_wine_bench" --program "$win/app/win32/viderur.exe" \
        --floor "$win/bench/win32/viderur_win32_floor.exe" \
        --window-tree "$win/tests/wine/viderur_wintree.exe" --out "$out" --starts "${STARTS:-10}" \
        --rounds "${ROUNDS:-2}" || status=$?
    echo
    echo '```'
    timeout 120 wine "$win/bench/win32/viderur_win32_topic_bench.exe" 2>/dev/null | tr -d '\r'
    echo '```'
    exit "$status"
fi

write=0
[ "${1:-}" = "--write" ] && write=1
linux=${VIDERUR_BENCH_BUILD:-build/bench-wine} win=${VIDERUR_BENCH_WINE_BUILD:-build/bench-mingw}
cmake --preset release -B "$linux" >/dev/null
cmake --build "$linux" --target viderur_wine_bench >/dev/null
# Optimised, the way a Windows build is handed out; warnings are not the point here.
cmake --preset mingw -B "$win" -DCMAKE_BUILD_TYPE=Release -DVIDERUR_WERROR=OFF >/dev/null
cmake --build "$win" --target viderur viderur_wintree viderur_win32_floor \
    viderur_win32_topic_bench >/dev/null
out="$win/bench-results"
rm -rf "$out"
mkdir -p "$out"
echo "bench: viderur.exe against minimal Win32 windows, under Wine" >&2
bash tools/xdesktop.sh --audio -- bash "$self" --on-desktop "$linux" "$win" "$out" \
    >"$out/section.md"
cat "$out/section.md"

[ "$write" = 1 ] || exit 0
doc=docs/PERFORMANCE.md
{
    echo "<!-- wine-bench:begin (written by bench/win32/bench.sh; edit the notes outside these marks) -->"
    echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(wine --version), Xvfb 1024 x 768, the"
    echo "prefix's 1024 x 768 desktop with its taskbar, a sound server, optimised builds of both"
    echo "sides; ${STARTS:-10} starts of each program and ${ROUNDS:-2} rounds of page changes:"
    echo
    cat "$out/section.md"
    echo "<!-- wine-bench:end -->"
} >"$out/marked.md"
if [ -f "$doc" ] && grep -q '<!-- wine-bench:begin' "$doc"; then
    awk -v section="$out/marked.md" '
        /<!-- wine-bench:begin/ { while ((getline line < section) > 0) print line; skip = 1; next }
        /<!-- wine-bench:end -->/ { skip = 0; next }
        !skip { print }' "$doc" >"$doc.new"
    mv "$doc.new" "$doc"
else
    { [ -f "$doc" ] && { cat "$doc"; echo; }; echo "## viderur.exe under Wine"; echo
      cat "$out/marked.md"; } >"$doc.new"
    mv "$doc.new" "$doc"
fi
echo "bench: written to $doc" >&2
