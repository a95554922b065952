#!/bin/sh
# The built program as a native Wayland client of a headless sway, at scales 1 and 2: the
# start-up picture, typing into an entry, presses (at fractions of a pixel too) and a drag on the
# strip, its keys, and the version box, with real input through the compositor (a virtual
# pointer and a virtual keyboard). Colours are read back from the compositor's output and must be
# exact.
# Usage: sway_test.sh path/to/tessalu path/to/virtual_pointer
# Exits 77 (skipped) when sway or its tools are not installed, unless CI=true.
set -eu

tessalu=$(realpath "$1")
pointer_client=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../harness.sh"
app_id=$(sed -n 's/^TESSALU_APP_ID:STRING=//p' "$(dirname "$tessalu")/CMakeCache.txt" 2>/dev/null)
app_id=${app_id:-io.github.tessalu.Tessalu}

require sway swaymsg grim wtype dbus-run-session

sway_version=$(sway --version | sed -n 's/^sway version \([0-9]*\.[0-9]*\).*/\1/p')

# Everything below runs inside a session bus of its own, as a desktop session would.
if [ -z "${TESSALU_WAYLAND_INSIDE:-}" ]; then
    export TESSALU_WAYLAND_INSIDE=1
    status=0
    dbus-run-session -- sh "$0" "$@" 2>"${TMPDIR:-/tmp}/tessalu-sway-$$.err" || status=$?
    # A bus without privileges cannot raise its file limit; that warning is no finding.
    grep -v 'Failed to set fd limit' "${TMPDIR:-/tmp}/tessalu-sway-$$.err" >&2 || true
    rm -f "${TMPDIR:-/tmp}/tessalu-sway-$$.err"
    exit $status
fi

sway_pid=
app_pid=
pointer_pid=
processes="pointer_pid app_pid sway_pid"
before_stopping() { exec 3>&- 4<&-; }
begin_test
# Logical size of the output; at scale 2 it has twice as many device pixels each way.
width=640
height=480
. "$here/sway.sh"
start_sway
start_pointer "$pointer_client"

. "$here/../layout.sh"
strip_y=$strip_middle_y

# The screen is the output the window is on (screen_output, once there are two), read with grim;
# its points are the window's at the scale (harness.sh: snap, pixel, at, expect_at, wait_at).
# The device pixels of a strip column, "first last": unit u covers [round(u s), round((u+1) s)).
column_pixels() {
    awk "BEGIN { s = $scale; x = $strip_left + $1
        printf \"%d %d\", int(x * s + 0.5), int((x + 1) * s + 0.5) - 1 }"
}
# The logical x of the middle of a strip column's device pixels.
column_middle() {
    set -- $(column_pixels "$1")
    awk "BEGIN { print ($1 + $2 + 1) / 2 / $scale }"
}
window_listed() { swaymsg -t get_tree | grep -q "$1"; }
unlisted() { ! window_listed "$1"; }
# The program's window is listed, or the program has ended.
app_listed() { window_listed "\"app_id\": \"$app_id\"" || gone "$app_pid"; }

start_app() {
    "$tessalu" 2>"$work/app.err" &
    app_pid=$!
    wait_until 10 app_listed || true
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up"
    window_listed "\"app_id\": \"$app_id\"" || fail "no window with the app id $app_id"
    swaymsg -t get_tree | grep -q '"shell": "xdg_shell"' || fail "the window is not a native one"
}

# Closes the window as a user does with sway's kill binding: the compositor asks it to close.
stop_app() {
    swaymsg "[app_id=\"$app_id\"] kill" >/dev/null || fail "sway could not close the window"
    wait_until 10 unlisted "\"app_id\": \"$app_id\"" || echo "sway still lists the window" >&2
    ends_cleanly app_pid 10 "after its window was closed"
    # A native start says nothing: no missing plugin, no fallback, no protocol warning.
    # Sway 1.12 sends wl_keyboard.leave twice for the focused window when the seat's last
    # keyboard goes (each wtype is a virtual keyboard of its own); Qt 6.11 reports the second as
    # a compositor fault, rightly (the protocol log shows the two leaves with no enter between).
    # That line alone is taken from sway 1.12.
    if [ "$sway_version" = 1.12 ]; then
        grep -vxF "qt.qpa.wayland: Ignoring unexpected wl_keyboard.leave event. wl_surface argument does not match the current focus This is most likely a compositor bug" \
            "$work/app.err" >"$work/app.err.left" || true
        mv "$work/app.err.left" "$work/app.err"
    fi
    # Qt 6.8 (Debian 13) may say, on a busy machine, that it found a window's cached device pixel
    # ratio stale when the output's scale changed under it; it takes the new ratio then, and the
    # picture checked after the change is exact. That line alone is taken from Qt 6.8 (seen once
    # in CI, not in 5 runs alone).
    case ${QT_VERSION:-} in
    6.8.*)
        grep -vxF "tessalu: The cached device pixel ratio value was stale on window update.  Please file a QTBUG which explains how to reproduce." \
            "$work/app.err" >"$work/app.err.left" || true
        mv "$work/app.err.left" "$work/app.err"
        ;;
    esac
    [ ! -s "$work/app.err" ] || fail "the program wrote to stderr"
}

# The strip of the start-up picture, every device pixel of a column in its colour, in a new snap;
# the first pixel that is not says so in `wrong`.
strip_columns_exact() {
    snap
    y=$(awk "BEGIN { printf \"%d\", $strip_y * $scale }")
    for column_level in 0:0 1:1 100:127 199:253 200:255; do
        column=${column_level%:*} level=${column_level#*:}
        set -- $(column_pixels $column)
        for x in $(seq "$1" "$2"); do
            shown=$(pixel "$x" "$y")
            [ "$shown" = "$level $level $level" ] || {
                wrong="strip column $column (scale $scale): device pixel $x is $shown, expected"
                wrong="$wrong $level $level $level"
                return 1
            }
        done
    done
}
# Waited for: after a scale change the compositor may show the old picture, enlarged or shrunk,
# until the window's new one comes (sometimes only its first frames under load).
check_strip_columns() {
    wait_until 10 strip_columns_exact || fail "$wrong"
}

# The start-up picture: black, white, and the strip between.
check_start_up() {
    wait_at $swatch1 "255 255 255" "swatch of end 1 at start"
    expect_at $swatch0 "0 0 0" "swatch of end 0 at start"
    check_strip_columns
}

# A press at a logical x of the window (fractions kept) must pick the colour drawn under it.
# A press on an end column of another colour first makes sure that the press below is seen.
press_picks_drawn_colour() { # x what
    # The compositor draws the pointer into its output: park it off the window to read the strip.
    pointer move 600 400
    snap
    drawn=$(at "$1" $strip_y)
    for other in $strip_left $((strip_left + 200)); do
        [ "$(at $other $strip_y)" != "$drawn" ] && break
    done
    pointer move $other $strip_y
    pointer click
    wait_at $blend "$(at $other $strip_y)" "blend swatch after a press on an end column"
    pointer move "$1" $strip_y
    pointer press
    wait_at $blend "$drawn" "blend swatch after a press $2"
    pointer release
}

# The start-up strip, and presses on it: a press at the middle of each device pixel of a column
# picks the colour drawn there, and a drag from one column to another follows.
check_picks() { # when
    when=$1
    wait_at "$(column_middle 1)" $strip_y "1 1 1" "strip column 1 $when"
    check_strip_columns
    for column in 0 1 50 99 100 199 200; do
        set -- $(column_pixels $column)
        for x in $(seq "$1" "$2"); do
            press_picks_drawn_colour "$(awk "BEGIN { print ($x + 0.5) / $scale }")" \
                "on device pixel $x of column $column $when"
        done
    done
    pointer move "$(column_middle 50)" $strip_y
    pointer press
    wait_at $blend "63 63 63" "blend swatch after a press on column 50 $when"
    pointer move "$(column_middle 150)" $strip_y
    wait_at $blend "191 191 191" "blend swatch dragged to column 150 $when"
    pointer release
}

# The scale of the first output, its logical size kept.
set_scale() {
    scale=$1
    swaymsg output HEADLESS-1 resolution \
        "$(awk "BEGIN { printf \"%dx%d\", $width * $scale, $height * $scale }")" scale $scale \
        >/dev/null
}
# The output's scale changed under the running window: the strip is drawn for the new scale at
# once, and the presses pick as they did.
change_scale() { # scale
    set_scale "$1"
    check_picks "after the scale changed to $1"
}

# --- Scale 1 ---------------------------------------------------------------------------------
scale=1
start_app
check_start_up

# Type 128 into the green of end 0, key by key, after selecting its text.
pointer move $entry_end0_x "$(entry_y 1)"
pointer click
type_into_focus 128
wait_at $swatch0 "0 128 0" "swatch of end 0 after typing 128 into green"
expect_at $((strip_left + 0)) $strip_y "0 128 0" "strip column 0 after typing"
expect_at $((strip_left + 100)) $strip_y "127 191 127" "strip column 100 after typing"

# Press on column 50, then drag to 150 and back beyond the left edge, where the pick stops (beyond
# the right edge, a white end, a pick would be white too).
pointer move $((strip_left + 50)) $strip_y
pointer press
wait_at $blend "63 159 63" "blend swatch after a press on column 50"
pointer move $((strip_left + 150)) $strip_y
wait_at $blend "191 223 191" "blend swatch dragged to column 150"
# Back to column 0, seen before the pointer leaves: the toolkit may merge moves that queue up
# while the program is busy (Qt 6.11 does), so a move to 0 followed at once by one beyond the edge
# may reach it only as the latter.
for column in 1 0; do
    pointer move $((strip_left + column)) $strip_y
done
wait_at $blend "0 128 0" "blend swatch dragged to column 0"
for column in -1 -30 -60; do
    pointer move $((strip_left + column)) $strip_y
done
# Events that must change nothing are followed by a marker (harness.sh): end 0's green still has
# the focus.
marker 64
expect_at $blend "0 128 0" "blend swatch dragged beyond the left edge"
pointer release
marker 128

# Half a pixel into a column is still that column; a press on the border picks nothing.
press_picks_drawn_colour "$strip_left.5" "at 0.5"
expect_at $blend "0 128 0" "blend swatch after a press at 0.5 (column 0)"
press_picks_drawn_colour "$((strip_left + 100)).5" "at 100.5"
expect_at $blend "127 191 127" "blend swatch after a press at 100.5 (column 100)"
pointer move "$((strip_left - 1)).6" $strip_y
pointer press
marker 64
expect_at $blend "127 191 127" "blend swatch after a press on the border at -0.4"
pointer release

# The version box opens on a click and closes with Enter.
pointer move $version_button
pointer click
wait_until 10 window_listed '"name": "バージョン情報"' || fail "the version box did not open"
# (wtype's moment before its first key: see type_into_focus in harness.sh.)
wtype -s 300 -k Return
wait_until 10 unlisted '"name": "バージョン情報"' || fail "the version box did not close"
kill -0 "$app_pid" || fail "the program ended"
# End 0 black again, then the output's scale goes from 1 to 2 and back under the window.
pointer move $entry_end0_x "$(entry_y 1)"
pointer click
marker 0
# The strip by keyboard (M6), through the compositor's virtual keyboard: Tab from end 1's blue reaches
# it, and End, Left and Home pick as presses on their columns do.
pointer move $entry_end1_x "$(entry_y 2)"
pointer click
wtype -s 300 -k Tab -k End
wait_at $blend "255 255 255" "blend swatch after Tab and End on the strip"
wtype -s 300 -k Left
wait_at $blend "253 253 253" "blend swatch after Left from column 200"
wtype -s 300 -k Home
wait_at $blend "0 0 0" "blend swatch after Home on the strip"
change_scale 2
change_scale 1
# Fractional scales are drawn crisp only where the toolkit speaks the fractional-scale protocol
# (Qt 6.5 and later); before, the compositor shrinks a buffer drawn at 2.
case ${QT_VERSION:-6.4} in
6.[0-4].*) ;;
*) for fraction in 1.25 1.5 1.75; do change_scale $fraction; done ;;
esac
stop_app

# --- Scale 2 ---------------------------------------------------------------------------------
set_scale 2
start_app
check_start_up
# Each column is two device pixels wide; a press on either picks the colour drawn there.
check_picks "at start"
# From 2 to 1 and back under the window.
change_scale 1
change_scale 2

# A second output, of scale 1, beside this one: the window moves there and back. The pointer is
# mapped to the output the window is on, and the screenshots are of that output.
move_to_output() { # output scale
    swaymsg "[app_id=\"$app_id\"] move to output $1, move position 0 0" >/dev/null \
        || fail "sway could not move the window to $1"
    swaymsg input type:pointer map_to_output "$1" >/dev/null
    screen_output=$1 scale=$2
    check_picks "on $1"
}
swaymsg create_output >/dev/null
swaymsg output HEADLESS-2 resolution ${width}x${height} position $width 0 scale 1 >/dev/null \
    || fail "sway made no second output"
move_to_output HEADLESS-2 1
move_to_output HEADLESS-1 2
stop_app

echo "sway: all checks passed"
