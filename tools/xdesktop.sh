#!/usr/bin/env bash
# Runs a command on a private X desktop and tears the desktop down afterwards.
#
#   tools/xdesktop.sh [--screen WxH] [--wm] [--panel] [--audio] [--capture FILE] [--keep-logs]
#                     -- COMMAND [ARGS...]
#
# Starts, in fresh temporary folders (HOME, XDG_RUNTIME_DIR, XDG_CONFIG_HOME, XDG_CACHE_HOME):
#   an X server (Xvfb, 1024x768x24 at 96 dpi, on the first free display),
#   --screen WxH  its screen W by H pixels instead (still 24 bits at 96 dpi), e.g. 3840x2160,
#   --wm     the openbox window manager,
#   --panel  a tint2 panel, 30 px at the bottom (with --wm: until the work area leaves it room),
#   --audio  a PulseAudio server whose only sink is a null sink, 22050 Hz mono, so a capture of
#            its monitor holds exactly what was played. Without --audio the command is pointed
#            at a server that does not exist, so it never reaches a real one.
#   --capture FILE  (implies --audio) records everything played, from before the command starts
#            until after it ends, into FILE (WAVE, 16-bit, 22050 Hz, mono).
# The command sees DISPLAY, QT_QPA_PLATFORM=xcb, the private folders, and:
#   XDESKTOP_DIR         a scratch folder, removed afterwards
#   XDESKTOP_PULSE_SINK  the null sink's name (with --audio; its monitor is "$XDESKTOP_PULSE_SINK.monitor")
# Everything started is stopped by its process id. The exit status is the command's (128 + signal
# number if a signal ended it); a desktop that cannot be started gives 125 and its logs.
set -uo pipefail

wm=0 panel=0 audio=0 keep_logs=0 capture="" width=1024 height=768
while [ $# -gt 0 ]; do
    case "$1" in
        --screen)
            [[ $# -ge 2 && "$2" =~ ^([1-9][0-9]*)x([1-9][0-9]*)$ ]] ||
                { echo "xdesktop: --screen needs a size WxH" >&2; exit 2; }
            width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}; shift ;;
        --wm) wm=1 ;;
        --panel) panel=1 ;;
        --audio) audio=1 ;;
        --capture) [ $# -ge 2 ] || { echo "xdesktop: --capture needs a file" >&2; exit 2; }
            audio=1; capture=$(realpath -m "$2"); shift ;;
        --keep-logs) keep_logs=1 ;;
        --) shift; break ;;
        *) echo "xdesktop: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[ $# -gt 0 ] || { echo "usage: xdesktop.sh [--screen WxH] [--wm] [--panel] [--audio] -- COMMAND [ARGS...]" >&2; exit 2; }

base=$(mktemp -d "${TMPDIR:-/tmp}/xdesktop.XXXXXX") || exit 125
chmod 700 "$base"
mkdir -m 700 "$base/home" "$base/runtime" "$base/config" "$base/cache" "$base/work" "$base/logs"

pids=()   # started services, in start order
command_pid=""

stop_pid() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null || return 0
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.02
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

cleanup() {
    local i
    [ -n "$command_pid" ] && stop_pid "$command_pid"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop_pid "${pids[i]}"
    done
    if [ "$keep_logs" = 1 ]; then
        echo "xdesktop: logs kept in $base/logs" >&2
    else
        rm -rf "$base"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "xdesktop: $*" >&2
    local f
    for f in "$base"/logs/*; do
        [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; tail -n 20 "$f" >&2; }
    done
    exit 125
}

# Polls a condition every 20 ms for at most $1 seconds.
wait_for() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 50; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.02
    done
    return 1
}

export HOME="$base/home"
export XDG_RUNTIME_DIR="$base/runtime"
export XDG_CONFIG_HOME="$base/config"
export XDG_CACHE_HOME="$base/cache"
export XDESKTOP_DIR="$base/work"
export QT_QPA_PLATFORM=xcb
export NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY SESSION_MANAGER

# The X server picks a free display itself and writes its number once it accepts connections.
mkfifo "$base/displayfd"
exec {displayfd}<>"$base/displayfd"
Xvfb -displayfd "$displayfd" -screen 0 "${width}x${height}x24" -dpi 96 -noreset -nolisten tcp \
    >"$base/logs/Xvfb.log" 2>&1 &
pids+=($!)
display=""
read -r -t 10 display <&"$displayfd" || fail "the X server did not start"
exec {displayfd}>&-
export DISPLAY=":$display"
wait_for 5 xprop -root _XKB_RULES_NAMES || fail "the X server does not answer"

if [ "$wm" = 1 ]; then
    openbox >"$base/logs/openbox.log" 2>&1 &
    pids+=($!)
    # It announces itself early in its start and works the work area out later.
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" &&
        xprop -root _NET_WORKAREA | grep -q "="' ||
        fail "openbox did not start"
fi

if [ "$panel" = 1 ]; then
    cat >"$base/config/tint2rc" <<'EOF'
panel_items = T
panel_size = 100% 30
panel_position = bottom center horizontal
panel_layer = top
panel_dock = 0
strut_policy = follow_size
autohide = 0
wm_menu = 0
taskbar_mode = single_desktop
EOF
    tint2 -c "$base/config/tint2rc" >"$base/logs/tint2.log" 2>&1 &
    pids+=($!)
    if [ "$wm" = 1 ]; then
        # Ready when the window manager has taken the panel's strut off the work area.
        wait_for 10 sh -c "xprop -root _NET_WORKAREA | grep -q '0, 0, $width, $((height - 30))'" ||
            fail "the panel did not take its place"
    else
        wait_for 10 sh -c 'xwininfo -root -children | grep -qi tint2' ||
            fail "the panel did not start"
    fi
fi

if [ "$audio" = 1 ]; then
    export XDESKTOP_PULSE_SINK=xdesktop_null
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR/pulse"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        -L "module-null-sink sink_name=$XDESKTOP_PULSE_SINK rate=22050 channels=1" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native" \
        >"$base/logs/pulseaudio.log" 2>&1 &
    pids+=($!)
    wait_for 10 pactl info || fail "the sound server did not start"
    # A null sink with no low-latency listener renders 2 s ahead, so a sound cut off early would
    # never reach its monitor. Keep a 10 ms listener on it for the whole run (it is the capture
    # when one is asked for), then restart the sink's clock so the 2 s already rendered are gone.
    if [ -n "$capture" ]; then
        parecord --latency-msec=10 --device="$XDESKTOP_PULSE_SINK.monitor" --rate=22050 \
            --channels=1 --format=s16le --file-format=wav "$capture" \
            >"$base/logs/parecord.log" 2>&1 &
    else
        parec --latency-msec=10 --device="$XDESKTOP_PULSE_SINK.monitor" >/dev/null \
            2>"$base/logs/parec.log" &
    fi
    pids+=($!)
    wait_for 10 sh -c '[ -n "$(pactl list short source-outputs)" ]' ||
        fail "the sound server's monitor cannot be listened to"
    pactl suspend-sink "$XDESKTOP_PULSE_SINK" 1 && pactl suspend-sink "$XDESKTOP_PULSE_SINK" 0 ||
        fail "the sound server's null sink cannot be restarted"
else
    export PULSE_SERVER="unix:$base/no-sound-server"
fi

"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
exit "$status"
