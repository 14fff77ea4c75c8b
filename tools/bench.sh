#!/usr/bin/env bash
# Runs the benchmarks on an optimised build and writes their numbers into docs/PERFORMANCE.md,
# between its "bench:begin" and "bench:end" marks (the notes around them are kept).
#   tools/bench.sh            20 cold starts of each program (about two minutes)
#   STARTS=5 tools/bench.sh   fewer, for a quick look
#   ROUNDS=1 tools/bench.sh   one round of page changes (examination and floors) instead of two
#   BENCH_BUILD=build/x tools/bench.sh   another build folder than build/bench
#   WINE=1 tools/bench.sh     also viderur.exe under Wine against minimal Win32 windows: start,
#                             and Enter to the next topic beside a Win32 page swap
#                             (bench/win32/bench.sh, its own section of the same file; STARTS and
#                             ROUNDS, when set, apply to it too; VIDERUR_BENCH_BUILD and
#                             VIDERUR_BENCH_WINE_BUILD name its build folders)
# Not a test: nothing here fails on a slow machine; it only measures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

build=${BENCH_BUILD:-build/bench}
starts=${STARTS:-20}
rounds=${ROUNDS:-2}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target viderur viderur_floor viderur_program_bench exam_bench \
    viderur_ui_bench >/dev/null
out="$build/bench-results"
rm -rf "$out"
mkdir -p "$out"

echo "bench: the program against the floor, on a desktop with a window manager and sound" >&2
bash tools/xdesktop.sh --wm --audio -- "$build/bench/program/viderur_program_bench" \
    --program "$build/app/viderur" --floor "$build/bench/floor/viderur_floor" \
    --out "$out/with-sound" --starts "$starts" --rounds "$rounds" >"$out/with-sound.md"
echo "bench: the same without a sound server" >&2
bash tools/xdesktop.sh --wm -- "$build/bench/program/viderur_program_bench" \
    --program "$build/app/viderur" --floor "$build/bench/floor/viderur_floor" \
    --out "$out/no-sound" --starts "$starts" --rounds "$rounds" --idle 3 >"$out/no-sound.md"
echo "bench: the engine" >&2
"$build/exam/bench/exam_bench" --benchmark_min_time=0.2 2>/dev/null >"$out/engine.txt"
echo "bench: the window in process (ShowTopic and repaint)" >&2
bash tools/xdesktop.sh --wm -- "$build/bench/ui/viderur_ui_bench" >"$out/ui.txt" 2>&1

qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo unknown)
cpu=$(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n1)
{
    echo "<!-- bench:begin (written by tools/bench.sh; edit the notes outside these marks) -->"
    echo "Measured $(date -u +%Y-%m-%d) on: ${cpu:-unknown CPU}, $(nproc) cores, $(free -g | awk '/^Mem:/{print $2}') GiB,"
    echo "Linux $(uname -r), Qt $qt, Xvfb 1024 x 768 with openbox (no panel, so every start meets"
    echo "the same desktop), release build."
    echo
    echo "### With a sound server (PulseAudio, null sink)"
    echo
    cat "$out/with-sound.md"
    echo
    echo "### Without a sound server"
    echo
    cat "$out/no-sound.md"
    echo
    echo "### The engine (exam_bench)"
    echo
    echo '```'
    grep -E '^(BM_|Benchmark|-)' "$out/engine.txt" || cat "$out/engine.txt"
    echo '```'
    echo
    echo "### The window in process (viderur_ui_bench: start, ShowTopic with its repaint)"
    echo
    echo '```'
    grep -v -E '^(QStandardPaths|$)' "$out/ui.txt"
    echo '```'
    echo "<!-- bench:end -->"
} >"$out/section.md"

doc=docs/PERFORMANCE.md
if [ -f "$doc" ] && grep -q '<!-- bench:begin' "$doc"; then
    awk -v section="$out/section.md" '
        /<!-- bench:begin/ { while ((getline line < section) > 0) print line; skip = 1; next }
        /<!-- bench:end -->/ { skip = 0; next }
        !skip { print }' "$doc" >"$doc.new"
    mv "$doc.new" "$doc"
else
    { echo "# Performance"; echo; cat "$out/section.md"; } >"$doc"
fi
echo "bench: written to $doc" >&2

if [ "${WINE:-0}" = 1 ]; then
    bash bench/win32/bench.sh --write >/dev/null
fi
