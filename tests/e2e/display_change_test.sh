#!/bin/sh
# The built program on an X server with two monitors side by side, of scales 1 and 2 (each its
# own factor, as a desktop sets them), the window moved from the one to the other and back. After
# each move the window must be whole at the new scale, its strip exact and its text sharp, every
# press must pick the colour drawn under the pointer, and the focused entry must still take
# typing. Pixels are read back from the X server; pointer and keys are real X input.
# Usage: display_change_test.sh path/to/tessalu
set -eu

tessalu=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
require xrandr xdotool import python3
on_own_display 2560x800 "$@"

app_pid=
processes=app_pid
begin_test
. "$here/layout.sh"
display_check=$here/display_check.py
. "$here/display_change.sh"

# Two monitors of 1280x800 on the one screen (RandR 1.5 monitors, as a desktop defines them).
xrandr --setmonitor LEFT 1280/338x800/211+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1280/338x800/211+1280+0 none >/dev/null

drawn_in_place() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    shown_whole "$1" && shown_whole "$1" && [ "$origin_x $origin_y" = "$X $Y" ]
}

press() {
    xdotool mousemove "$1" "$2" click 1
}

QT_SCREEN_SCALE_FACTORS="LEFT=1;RIGHT=2" LC_ALL=C.UTF-8 "$tessalu" 2>"$work/app.err" &
app_pid=$!
find_window
after_change 1 "start-up on the monitor of scale 1"
take_reference
for move in "1400 60 2 to the monitor of scale 2" "100 60 1 back to the monitor of scale 1"; do
    set -- $move
    xdotool windowmove "$window" "$1" "$2"
    after_change "$3" "moved $*"
    # Drawn where the X server has the window: for a moment after the move the toolkit's own
    # idea of its place may be a device pixel or two off.
    wait_until 10 drawn_in_place "$3" || fail "moved $*: the window is not drawn where it is"
    picks_at "$3" "moved $*"
done
keeps_focus "after the moves"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "PASS"
