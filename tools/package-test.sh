#!/usr/bin/env bash
# Builds the Debian package and treats it as a workstation would: checks it with lintian and its
# desktop entry with desktop-file-validate, installs it on this machine with apt (which resolves
# its dependencies), starts the installed program the way its desktop entry says on a private X
# desktop, checks that its window shows, closes it and expects exit status 0, starts the
# installed examination session on a bare desktop and stops it, and removes the package again. Installing needs root (or sudo without a password); without it, only the build
# and the static checks run.
#
#   bash tools/package-test.sh       build dir build/pkg (VIDERUR_PKG_BUILD overrides it)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=${VIDERUR_PKG_BUILD:-build/pkg}
# The main window's caption, which tells the program's window among the desktop's.
title='DIVE - Тест DOD'

# --- on the private desktop: started by xdesktop.sh with this script's own arguments ----------
if [ "${1:-}" = "--on-desktop" ]; then
    scratch=$2 closer=$3 how=$4
    # Starts the program as its desktop entry says, waits for its window and closes it by $how.
    exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/viderur.desktop)
    # shellcheck disable=SC2086 # the entry's command line, split as a launcher splits it
    $exec_line >"$scratch/program.log" 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 200); do # 20 s at most
        kill -0 "$pid" 2>/dev/null || break
        window=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1; exit}' || true)
        [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && break
        window=""
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "no viewable window \"$title\" appeared; the program said:"
        cat "$scratch/program.log"
        kill -KILL "$pid" 2>/dev/null || true
        exit 1
    fi
    xwininfo -id "$window" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): */  \1: /p'
    case "$how" in
        close) "$closer" "$window" ;;       # what the close box asks of the window
        term) kill -TERM "$pid" ;;          # what a logout or shutdown sends
    esac
    for _ in $(seq 100); do # 10 s at most
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program did not end within 10 s of being closed ($how)"
        kill -KILL "$pid" 2>/dev/null || true
        exit 1
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status after $how; the program said:"; cat "$scratch/program.log"; }
    exit "$status"
fi

# --- the installed examination session on a bare private desktop ---------------------------
if [ "${1:-}" = "--in-session" ]; then
    scratch=$2
    # Everything the session starts inherits this mark, so what is left afterwards can be found.
    mark="VIDERUR_PACKAGE_TEST_MARK=$$"
    env "$mark" /usr/bin/viderur-session >"$scratch/session.log" 2>&1 &
    session=$!
    window=""
    for _ in $(seq 200); do # 20 s at most
        kill -0 "$session" 2>/dev/null || break
        window=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1; exit}' || true)
        [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && break
        window=""
        sleep 0.1
    done
    status=0
    if [ -z "$window" ]; then
        echo "the session showed no viewable window \"$title\""
        status=1
    elif ! xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; then
        echo "the session runs no window manager"
        status=1
    else
        echo "  the session shows \"$title\" under its own window manager"
    fi
    kill -TERM "$session" 2>/dev/null || true
    for _ in $(seq 150); do # 15 s at most
        kill -0 "$session" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$session" 2>/dev/null; then
        echo "the session did not end within 15 s of SIGTERM"
        kill -KILL "$session" 2>/dev/null || true
        status=1
    fi
    wait "$session" 2>/dev/null || true
    left=$(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null || true)
    if [ -n "$left" ]; then
        echo "left running after the session ended: $left"
        status=1
    fi
    [ "$status" -eq 0 ] || { echo "the session said:"; cat "$scratch/session.log"; }
    exit "$status"
fi

# --- the test ------------------------------------------------------------------------------
passed=0 failed=0
pass() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
started=$(date +%s)
step() { echo "== [$(($(date +%s) - started)) s] $*"; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then sudo="sudo -n"; else sudo="none"; fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
installed_here=0
# Leaves the machine as it was found: the package and its configuration go again.
remove_package() {
    [ "$installed_here" = 1 ] || return 0
    installed_here=0
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q \
        -o DPkg::Lock::Timeout=120 viderur >"$work/remove.log" 2>&1 && [ ! -e /usr/bin/viderur ]; then
        pass "apt-get remove --purge viderur"
    else
        fail "apt-get remove --purge viderur"
        tail -n 20 "$work/remove.log"
    fi
}
trap 'remove_package; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step "building the package in $build"
rm -f "$build"/viderur_*.deb
if ! cmake --preset release -B "$build" -DBUILD_TESTING=OFF -DVIDERUR_BENCH=OFF \
    >"$work/configure.log" 2>&1; then
    tail -n 40 "$work/configure.log"
    echo "package: 0 passed, 1 failed"
    exit 1
fi
if ! timeout 1800 cmake --build "$build" -j "$(nproc)" --target package >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "package: 0 passed, 1 failed"
    exit 1
fi
debs=("$build"/viderur_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}"; exit 1; }
deb=$(realpath "${debs[0]}")
pass "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Depends | sed 's/^/  Depends: /'

step "lintian"
# Errors and warnings fail; informational notes are shown and tolerated.
if lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
    pass "lintian: no errors or warnings"
else
    fail "lintian"
fi
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/  /' || true

step "the desktop entry and the files in the package"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
for entry in applications/viderur.desktop xsessions/viderur.desktop; do
    if desktop-file-validate "$work/root/usr/share/$entry"; then
        pass "desktop-file-validate $entry"
    else
        fail "desktop-file-validate $entry"
    fi
done
missing=""
for f in usr/bin/viderur usr/bin/viderur-operator usr/bin/viderur-session \
    usr/share/man/man1/viderur.1.gz usr/share/man/man1/viderur-operator.1.gz \
    usr/share/man/man1/viderur-session.1.gz usr/share/doc/viderur/copyright \
    usr/share/xsessions/viderur.desktop usr/share/viderur/session/openbox-rc.xml \
    usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/viderur.png; do
    [ -e "$work/root/$f" ] || missing="$missing $f"
done
[ -z "$missing" ] && pass "the package holds the program, the tool, the session, man pages, copyright and icons" ||
    fail "missing from the package:$missing"
if [ -x "$work/root/usr/bin/viderur-session" ] &&
    grep -qx 'Exec=viderur-session' "$work/root/usr/share/xsessions/viderur.desktop"; then
    pass "the session's entry starts the executable viderur-session"
else
    fail "the session's entry or its script"
fi
depends=$(dpkg-deb -f "$deb" Depends)
if [[ ", $depends," == *", openbox"[,\ ]* && ", $depends," == *", x11-utils"[,\ ]* &&
    ", $depends," == *", x11-xserver-utils"[,\ ]* ]]; then
    pass "the package depends on what the session runs (openbox, x11-utils, x11-xserver-utils)"
else
    fail "the package does not depend on openbox, x11-utils and x11-xserver-utils"
fi

if [ "$sudo" = "none" ]; then
    echo "== skipped installing and starting: this needs root or sudo without a password"
    echo "package: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

step "installing with apt"
if dpkg-query -W -f='${Status}' viderur 2>/dev/null | grep -q 'install ok installed'; then
    echo "  viderur was installed before this test; it is replaced and removed afterwards"
fi
# apt reads the file as the unprivileged _apt user where it can, and says so where it cannot.
if $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=120 \
    "$deb" >"$work/install.log" 2>&1; then
    installed_here=1
    pass "apt-get install $(basename "$deb")"
else
    tail -n 30 "$work/install.log"
    fail "apt-get install"
fi

if [ "$installed_here" = 1 ]; then
    step "the installed tool and man pages"
    if HOME="$work" XDG_CONFIG_HOME="$work/config" /usr/bin/viderur-operator --show >"$work/tool.log" 2>&1; then
        pass "viderur-operator --show: $(head -n 1 "$work/tool.log")"
    else
        fail "viderur-operator --show"
        cat "$work/tool.log"
    fi
    if man -w viderur >/dev/null 2>&1 && man -w viderur-operator >/dev/null 2>&1; then
        pass "man finds viderur(1) and viderur-operator(1)"
    else
        echo "  (man or its database is not installed here; the pages were checked by lintian)"
    fi

    step "starting the installed program on a private X desktop"
    # Sends the client message a window manager sends when the close box is clicked.
    cat >"$work/xclose.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    Display* d = argc == 2 ? XOpenDisplay(NULL) : NULL;
    if (!d) return 2;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
EOF
    if ! cc -o "$work/xclose" "$work/xclose.c" -lX11 2>"$work/cc.log"; then
        cat "$work/cc.log"
        fail "could not build the window closer"
    else
        for how in close term; do
            mkdir -p "$work/$how"
            if timeout 60 bash "$source_dir/tools/xdesktop.sh" --wm -- \
                bash "$source_dir/tools/package-test.sh" --on-desktop "$work/$how" "$work/xclose" "$how" \
                >"$work/$how/run.log" 2>&1; then
                pass "installed viderur showed \"$title\" and exited 0 when closed ($how)"
                sed 's/^/  /' "$work/$how/run.log"
            else
                fail "installed viderur, closed by $how"
                sed 's/^/  /' "$work/$how/run.log"
            fi
        done
    fi

    step "starting the installed examination session on a bare X desktop"
    mkdir -p "$work/session"
    if timeout 60 bash "$source_dir/tools/xdesktop.sh" -- \
        bash "$source_dir/tools/package-test.sh" --in-session "$work/session" \
        >"$work/session/run.log" 2>&1; then
        pass "installed viderur-session showed the program under its window manager and ended on SIGTERM with nothing left"
    else
        fail "installed viderur-session"
    fi
    sed 's/^/  /' "$work/session/run.log"
fi

step "removing the package"
remove_package
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
