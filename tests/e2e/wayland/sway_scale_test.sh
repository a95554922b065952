#!/bin/sh
# The built program as a native Wayland client of a headless sway whose output changes its scale
# alone, its resolution left as it is (as display settings do it; sway then sends the window no new
# enter): started at 1, 1 -> 2 -> 1; started at 2, 2 -> 1 with the version box open across the
# change, and 1 -> 2. After each change the window must be whole, its strip exact and its text
# sharp at the new scale, every press must pick the colour drawn under the pointer; the focused
# entry must still take typing, and the box must stay open until closed. Real input through sway's virtual pointer and
# keyboard; the screen read back with grim.
# Usage: sway_scale_test.sh path/to/tessalu path/to/virtual_pointer
set -eu

tessalu=$(realpath "$1")
pointer_client=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../harness.sh"
require sway swaymsg grim wtype python3 dbus-run-session
app_id=$(sed -n 's/^TESSALU_APP_ID:STRING=//p' "$(dirname "$tessalu")/CMakeCache.txt" 2>/dev/null)
app_id=${app_id:-io.github.tessalu.Tessalu}

# Everything below runs inside a session bus of its own, as a desktop session would.
if [ -z "${TESSALU_WAYLAND_INSIDE:-}" ]; then
    export TESSALU_WAYLAND_INSIDE=1
    exec dbus-run-session -- sh "$0" "$@"
fi

sway_pid=
app_pid=
pointer_pid=
processes="pointer_pid app_pid sway_pid"
before_stopping() { exec 3>&- 4<&-; }
begin_test
. "$here/../layout.sh"
display_check=$here/../display_check.py
. "$here/../display_change.sh"
# Large enough for the window at scale 2 too.
width=1024
height=768
. "$here/sway.sh"
start_sway
# The pointer's extent is the output's device pixels: the layout shrinks at scale 2, and a point
# of it is then given as its fraction of the extent, so device pixels serve at either scale.
start_pointer "$pointer_client"
# At the middle of the device pixel.
press() {
    pointer move "$1.5" "$2.5"
    pointer click
    pointer move $((width - 1)) $((height - 1))
}

# The pointer's cursor is drawn into the output: it waits in the far corner, away from the window.
pointer move $((width - 1)) $((height - 1))

# The version box, which has the same app_id as the window and comes to the same place.
box_open() { swaymsg -t get_tree | grep -q '"name": "バージョン情報"'; }
box_closed() { ! box_open; }

# change SCALE [box]: the output's scale changed alone, with the version box open across the
# change where asked (closed with Enter after it); then the window whole, exact and sharp at the
# new scale, and every pick right.
change() {
    what="scale changed to $1 alone${2:+ with the version box open}"
    if [ -n "${2:-}" ]; then
        set -- "$1" "$2" $version_button
        press $((origin_x + $3 * scale)) $((origin_y + $4 * scale))
        wait_until 10 box_open || fail "$what: the version box did not open"
    fi
    swaymsg output HEADLESS-1 scale "$1" >/dev/null || fail "sway did not take scale $1"
    if [ -n "${2:-}" ]; then
        # The fault is the box closing with the window's old surface, within milliseconds of the
        # change; its staying open has no event to wait on, so it is watched for two seconds.
        ! wait_until 2 box_closed || fail "$what: the box closed by itself"
        # (wtype waits for the program to take its keymap, as in type_into_focus.)
        wtype -s 300 -k Return
        wait_until 10 box_closed || fail "$what: Enter did not close the box"
    fi
    after_change "$1" "$what"
    picks_at "$1" "$what"
}

# Started at scale 1 (the captions there are the reference), then 1 -> 2 -> 1.
"$tessalu" 2>"$work/app.err" &
app_pid=$!
after_change 1 "start-up at scale 1"
take_reference
change 2
change 1
keeps_focus "after the changes"
swaymsg "[app_id=\"$app_id\"] kill" >/dev/null || fail "sway could not close the window"
ends_cleanly app_pid 10 "after its window was closed"

# Started at scale 2, then 2 -> 1 with the version box open across the change, and 1 -> 2.
swaymsg output HEADLESS-1 scale 2 >/dev/null || fail "sway did not take scale 2"
"$tessalu" 2>"$work/app.err" &
app_pid=$!
after_change 2 "start-up at scale 2"
scale=2
# Qt 6.8 and later draw the captions at 1, after a start at 2, otherwise than a fresh start at 1
# does (about a tenth of their pixels differ; nothing blurred, the strip exact): the toolkit
# settles its font rendering at start. Compared where it holds, Qt 6.4.
case ${QT_VERSION:-6.4} in
6.[0-4] | 6.[0-4].*) ;;
*)
    reference=
    echo "known: Qt $QT_VERSION: captions at 1 after a start at 2 not compared with a fresh start"
    ;;
esac
change 1 box
change 2
swaymsg "[app_id=\"$app_id\"] kill" >/dev/null || fail "sway could not close the window"
ends_cleanly app_pid 10 "after its window was closed"
echo "PASS"
