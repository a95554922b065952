#!/bin/sh
# The built program as a native Wayland client of GNOME's compositor (mutter, nested in an X
# server, as display settings change it): the scale of its one monitor changed from 1 to 2 and
# back while the window is open. After each change the window must be whole, its strip exact and
# its text sharp at the new scale, every press must pick the colour drawn under the pointer, and
# the focused entry must still take typing. The screen is read from the X server mutter draws
# into, and the pointer and keys go to mutter through it.
# Usage: mutter_test.sh path/to/tessalu
set -eu

tessalu=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/../harness.sh"
require mutter gdbus xdotool import python3 dbus-run-session Xvfb
on_own_display 2000x1200 "$@"

mutter_pid=
app_pid=
processes="app_pid mutter_pid"
begin_test
. "$here/../layout.sh"
display_check=$here/../display_check.py
. "$here/../display_change.sh"

# Software rendering; one monitor of 1920x1080 in the X window mutter opens at the screen's corner.
MUTTER_DEBUG_DUMMY_MODE_SPECS=1920x1080 LIBGL_ALWAYS_SOFTWARE=1 \
    mutter --nested --wayland --no-x11 --wayland-display=tessalu-mutter >"$work/mutter.log" 2>&1 &
mutter_pid=$!
listening() { [ -S "$XDG_RUNTIME_DIR/tessalu-mutter" ] || gone "$mutter_pid"; }
display_config() {
    gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
        --object-path /org/gnome/Mutter/DisplayConfig --method "org.gnome.Mutter.DisplayConfig.$@"
}
configurable() { display_config GetCurrentState >"$work/state" 2>/dev/null || gone "$mutter_pid"; }
wait_until 20 listening || true
wait_until 20 configurable || true
[ -S "$XDG_RUNTIME_DIR/tessalu-mutter" ] && [ -s "$work/state" ] \
    || { cat "$work/mutter.log" >&2; fail "mutter did not start"; }

# The monitor's scale, as display settings set it: the current configuration's serial, the one
# monitor and its mode, the new scale, applied for this session (method 1).
set_scale() {
    display_config GetCurrentState >"$work/state"
    serial=$(sed -n 's/^(uint32 \([0-9]*\),.*/\1/p' "$work/state")
    connector=$(sed -n "s/^(uint32 [0-9]*, \[(('\([^']*\)'.*/\1/p" "$work/state")
    mode=$(sed -n "s/^[^[]*\[[^[]*\[('\([^']*\)'.*/\1/p" "$work/state")
    display_config ApplyMonitorsConfig "$serial" 1 \
        "[(0, 0, $1.0, 0, true, [('$connector', '$mode', {})])]" "{}" >/dev/null \
        || fail "mutter did not take scale $1"
}

press() {
    xdotool mousemove "$1" "$2" click 1
}

WAYLAND_DISPLAY=tessalu-mutter QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland LC_ALL=C.UTF-8 \
    "$tessalu" 2>"$work/app.err" &
app_pid=$!
scale_there_and_back
