#!/bin/sh
# Starts that go wrong end cleanly: a display that is not there, a session bus that never
# answers, a machine without a Japanese font.
# Usage: start_test.sh path/to/tessalu
set -eu
tessalu=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

if [ -z "${TESSALU_E2E_INSIDE:-}" ]; then
    export TESSALU_E2E_INSIDE=1
    exec "$here/../../tools/with-xvfb" 640x480 sh "$0" "$tessalu"
fi

# The programs started here may be stuck where TERM cannot end them.
started=
processes=started
stop_signal=KILL
. "$here/harness.sh"
# Once waited for, a pid is the system's again: it leaves the list.
ended() { started=$(echo " $started " | sed "s/ $1 / /; s/^ *//; s/ *\$//"); }
export LC_ALL=C.UTF-8
good_display=$DISPLAY

# A display number that no server holds.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# expect_one_line_exit WHAT NEEDLE command...: exit status 1, one line on stderr naming NEEDLE.
expect_one_line_exit() {
    what=$1 needle=$2
    shift 2
    status=0
    "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "$what: exit status $status, not 1: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: not one line on stderr: $(cat "$work/err")"
    grep -qF -- "$needle" "$work/err" || fail "$what: stderr does not name $needle: $(cat "$work/err")"
    echo "$what: $(cat "$work/err")"
}

expect_one_line_exit "dead X display" "\":$dead\"" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$dead" "$tessalu"
mkdir -m 700 "$work/runtime"
expect_one_line_exit "stale Wayland display, no X display" '"wayland-stale"' \
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$work/runtime" \
    WAYLAND_DISPLAY=wayland-stale "$tessalu"
ls "$work"/core* >/dev/null 2>&1 && fail "a core dump was left"

# A session bus that takes connections and never answers: the toolkit waits on it while the
# window is built, before the event loop runs. SIGTERM and SIGINT must still end the program.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(16)
held = []
while True:
    c, _ = s.accept(); held.append(c)
' "$work/silent-bus" &
bus_pid=$!
started="$bus_pid $started"
for _ in $(seq 100); do [ -S "$work/silent-bus" ] && break; sleep 0.05; done
for signal in TERM INT; do
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent-bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$tessalu" 2>"$work/err" &
    app=$!
    started="$app $started"
    sleep 1
    kill -0 "$app" 2>/dev/null || fail "the program ended by itself on a silent bus: $(cat "$work/err")"
    if xdotool search --onlyvisible --name '^Tessalu v1\.0$' >/dev/null; then
        when="with its window open (the toolkit did not wait on the bus)"
    else
        when="while it waited on the bus, before its window opened"
    fi
    kill -"$signal" "$app"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app" 2>/dev/null && fail "SIG$signal did not end the program waiting on a silent bus"
    wait "$app" 2>/dev/null || true
    ended "$app"
    echo "silent session bus: SIG$signal ended the program $when"
done
kill "$bus_pid"
wait "$bus_pid" 2>/dev/null || true
ended "$bus_pid"

# Only western fonts: the window still opens, and one line says what is missing.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/fontcache</cachedir>
</fontconfig>
CONF
DISPLAY=$good_display FONTCONFIG_FILE="$work/fonts.conf" "$tessalu" 2>"$work/err" &
app=$!
started="$app $started"
timeout 20 xdotool search --sync --onlyvisible --name '^Tessalu v1\.0$' >/dev/null \
    || fail "no window without a Japanese font"
grep -q 'fonts-ipafont-gothic' "$work/err" || fail "nothing said about the missing font: $(cat "$work/err")"
echo "no Japanese font: $(grep fonts-ipafont-gothic "$work/err")"
kill -TERM "$app"
status=0
wait "$app" || status=$?
ended "$app"
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
echo "start: all checks passed"
