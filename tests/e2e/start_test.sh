#!/bin/sh
# Starts that go wrong end cleanly: no platform plugin, a display that is not there, a session
# bus that never answers, a machine without a Japanese font.
# Usage: start_test.sh path/to/tessalu path/to/xclose
set -eu
tessalu=$(realpath "$1")
xclose=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
require Xvfb xdotool python3
on_own_display 640x480 "$@"

# The programs started here may be stuck where TERM cannot end them.
started=
processes=started
stop_signal=KILL
begin_test
# Once waited for, a pid is the system's again: it leaves the list.
forget() { started=$(echo " $started " | sed "s/ $1 / /; s/^ *//; s/ *\$//"); }
export LC_ALL=C.UTF-8
good_display=$DISPLAY

# A display number that no server holds.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# How a process ended, from its exit status in the shell: "status N" or "killed by SIGNAME"
# (a core dump, if the system keeps one, goes wherever core_pattern says; the signal is what counts).
ending() {
    if [ "$1" -gt 128 ]; then echo "killed by SIG$(kill -l "$(($1 - 128))")"; else echo "status $1"; fi
}

# expect_failed_start WHAT REASON command...: exit status 1, not a signal, with the toolkit's own
# REASON on stderr and at most one line of the program's advice after it.
expect_failed_start() {
    what=$1 reason=$2
    shift 2
    status=0
    "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "$what: $(ending "$status"), not status 1: $(cat "$work/err")"
    grep -qF -- "$reason" "$work/err" || fail "$what: stderr does not give the toolkit's reason \
'$reason': $(cat "$work/err")"
    [ "$(grep -c '^tessalu:' "$work/err")" -le 1 ] || fail "$what: more than one line of advice: \
$(cat "$work/err")"
    echo "$what:"
    sed 's/^/    /' "$work/err"
}

expect_failed_start "no such platform plugin" \
    'Could not find the Qt platform plugin "nosuchplatform"' \
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=nosuchplatform "$tessalu"
expect_failed_start "dead X display" "could not connect to display :$dead" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$dead" "$tessalu"
mkdir -m 700 "$work/runtime"
expect_failed_start "stale Wayland display, no X display" "Failed to create wl_display" \
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$work/runtime" \
    WAYLAND_DISPLAY=wayland-stale "$tessalu"

# A session bus that takes connections and never answers. The toolkit's accessibility bridge asks
# for it while the window is built, before the event loop runs, and waits for an answer without
# end (Qt 6.4: QDBusConnection::sessionBus() from QSpiAccessibleBridge). SIGTERM and SIGINT must
# still end the program there, by their default action. The bus notes each connection it takes.
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(16)
held = []
while True:
    c, _ = s.accept(); held.append(c)
    with open(sys.argv[2], "a") as log: print("connected", file=log)
' "$work/silent-bus" "$work/bus.log" &
bus_pid=$!
started="$bus_pid $started"
wait_until 10 [ -S "$work/silent-bus" ] || fail "the silent bus did not start"
connected() { [ "$(cat "$work/bus.log" 2>/dev/null | wc -l)" -ge "$1" ]; }
connections=0
for signal in TERM INT; do
    # With SIGINT's default action, as in a terminal's foreground (a shell starts its background
    # jobs with SIGINT ignored).
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent-bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        env --default-signal=INT "$tessalu" 2>"$work/err" &
    app=$!
    started="$app $started"
    connections=$((connections + 1))
    wait_until 10 connected $connections \
        || fail "the program did not connect to the session bus: $(cat "$work/err")"
    kill -0 "$app" 2>/dev/null || fail "the program ended by itself on a silent bus: $(cat "$work/err")"
    ! xdotool search --onlyvisible --name '^Tessalu v1\.0$' >/dev/null \
        || fail "the window opened: the program did not wait on the silent bus"
    kill -"$signal" "$app"
    wait_until 10 gone "$app" || fail "SIG$signal did not end the program waiting on a silent bus"
    status=0
    wait "$app" 2>/dev/null || status=$?
    forget "$app"
    [ "$(ending "$status")" = "killed by SIG$signal" ] \
        || fail "on a silent bus, after SIG$signal: $(ending "$status")"
    echo "silent session bus: SIG$signal ended the program while it waited, before its window opened"
done
kill "$bus_pid"
wait "$bus_pid" 2>/dev/null || true
forget "$bus_pid"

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
find_window
grep -q 'fonts-ipafont-gothic' "$work/err" || fail "nothing said about the missing font: $(cat "$work/err")"
echo "no Japanese font: $(grep fonts-ipafont-gothic "$work/err")"
# Closed as a user closes it, the program ends normally.
"$xclose" "$window" || fail "could not close the window"
wait_until 10 gone "$app" || fail "the program still runs after its window was closed"
status=0
wait "$app" || status=$?
forget "$app"
[ "$status" = 0 ] || fail "$(ending "$status") after its window was closed, not status 0"
echo "start: all checks passed"
