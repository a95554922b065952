#!/bin/sh
# The built program under its own Xvfb and session bus, driven with real X events: typing into an
# entry, pressing and dragging on the strip, opening and closing the version box. Every colour
# is read back from the X server and must be exact.
# Usage: e2e_test.sh path/to/tessalu path/to/xclose
# TESSALU_E2E_WRAPPER runs the program under a tool (valgrind, say); TESSALU_E2E_PATIENCE
# multiplies every wait for a program that the tool slows down.
set -eu

tessalu=$(realpath "$1")
xclose=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
screen_width=640

# Everything below runs on a display and session bus of its own.
. "$here/own_display.sh"

app_pid=
processes=app_pid
. "$here/harness.sh"
. "$here/screen.sh"

export LC_ALL=C.UTF-8
patience=${TESSALU_E2E_PATIENCE:-1}
polls=$((100 * patience))
# shellcheck disable=SC2086 # the wrapper is a command with its arguments
${TESSALU_E2E_WRAPPER:-} "$tessalu" &
app_pid=$!

find_window $((20 * patience))
expect_pixel() { # x y "r g b" what
    actual=$(pixel "$1" "$2")
    [ "$actual" = "$3" ] || fail "$4: at ($1, $2) expected $3, got $actual"
}
# Waits until a point shows a colour (the window paints after it maps).
wait_pixel() {
    for _ in $(seq $polls); do
        snap
        [ "$(pixel "$1" "$2")" = "$3" ] && return 0
        sleep 0.05
    done
    expect_pixel "$@"
}

. "$here/layout.sh"
strip_y=$strip_middle_y

# Start-up: black, white, and the strip between.
wait_pixel $swatch1 "255 255 255" "swatch of end 1 at start"
expect_pixel $swatch0 "0 0 0" "swatch of end 0 at start"
expect_pixel "$(strip_x 0)" $strip_y "0 0 0" "strip column 0"
expect_pixel "$(strip_x 1)" $strip_y "1 1 1" "strip column 1"
expect_pixel "$(strip_x 100)" $strip_y "127 127 127" "strip column 100"
expect_pixel "$(strip_x 199)" $strip_y "253 253 253" "strip column 199"
expect_pixel "$(strip_x 200)" $strip_y "255 255 255" "strip column 200"

# The window manager gets the icon in its three sizes, each as its PNG draws it: the same alpha
# everywhere, the same colour where it is opaque (elsewhere the X property holds the colour
# unpremultiplied again, which may differ by a level).
xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON \
    | sed 's/^_NET_WM_ICON//' | tr ',' '\n' | sed '/^ *$/d' >"$work/icon.words"
for size in 16 32 48; do
    convert "$here/../../data/icons/$size/tessalu.png" -depth 8 rgba:- | od -An -v -tu1 -w4 \
        >"$work/icon$size.rgba"
done
awk -v dir="$work" '
    function fail(message) { print "FAIL: window icon: " message > "/dev/stderr"; bad = 1; exit 1 }
    { word[NR] = $1 + 0 }
    END {
        if (bad) exit 1
        at = 1
        split("16 32 48", sizes, " ")
        for (s = 1; s <= 3; s++) {
            size = sizes[s]
            if (word[at] != size || word[at + 1] != size)
                fail("expected " size " x " size " at word " at ", got " word[at] " x " word[at + 1])
            at += 2
            file = dir "/icon" size ".rgba"
            for (i = 0; i < size * size; i++) {
                if ((getline line < file) <= 0) fail("PNG of size " size " too short")
                split(line, png, " ")
                argb = word[at++]
                a = int(argb / 16777216); r = int(argb / 65536) % 256
                g = int(argb / 256) % 256; b = argb % 256
                if (a != png[4] || (a == 255 && (r != png[1] || g != png[2] || b != png[3])))
                    fail(size " x " size " pixel " i ": X has " a " " r " " g " " b \
                        ", the PNG " png[4] " " png[1] " " png[2] " " png[3])
            }
        }
        if (at != NR + 1) fail((NR + 1 - at) " words after the last size")
    }' "$work/icon.words"

# Type 128 into the green of end 0, key by key, after selecting its text.
xdotool mousemove --window "$window" $entry_end0_x "$(entry_y 1)" click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 128
wait_pixel $swatch0 "0 128 0" "swatch of end 0 after typing 128 into green"
expect_pixel "$(strip_x 0)" $strip_y "0 128 0" "strip column 0 after typing"
expect_pixel "$(strip_x 100)" $strip_y "127 191 127" "strip column 100 after typing"

# Press on column 50, then drag to 150 and back out beyond the left edge, where a pick beyond
# the strip would show (beyond the right edge, a white end, it would be white too).
xdotool mousemove --window "$window" "$(strip_x 50)" $strip_y mousedown 1
wait_pixel $blend "63 159 63" "blend swatch after a press on column 50"
xdotool mousemove --window "$window" "$(strip_x 150)" $strip_y
wait_pixel $blend "191 223 191" "blend swatch dragged to column 150"
# Back to column 0, seen before the pointer leaves: the toolkit merges motion events that queue up
# while the program is busy (valgrind, a loaded machine), so a move to 0 followed at once by one
# beyond the edge may reach it only as the latter.
for column in 1 0; do
    xdotool mousemove --window "$window" "$(strip_x $column)" $strip_y
done
wait_pixel $blend "0 128 0" "blend swatch dragged to column 0"
for column in -1 -30 -60; do
    xdotool mousemove --window "$window" "$(strip_x $column)" $strip_y
done
# Events that must change nothing are followed by a marker: green typed into the entry that still
# has the focus changes swatch 0 (and the strip) but not the pick. Once swatch 0 shows it, the
# events before it have been handled.
marker() { # green level
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    wait_pixel $swatch0 "0 $1 0" "swatch of end 0 after typing the marker $1 into green"
}
marker 64
expect_pixel $blend "0 128 0" "blend swatch dragged beyond the left edge"
xdotool mouseup 1
xdotool mousemove --window "$window" "$(strip_x 10)" $strip_y
marker 128
expect_pixel $blend "0 128 0" "blend swatch after release and a move without a button"

# Counts the pixels of a w x h box of the client area at (x, y) that are not "r g b".
count_not() { # x y w h "r g b"
    import -display "$DISPLAY" -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" \
        -depth 8 rgb:- | od -An -v -tu1 -w3 | awk -v want="$5" '
        { $1 = $1; if ($0 != want) n++ } END { print n + 0 }'
}

# Emptying an entry draws the mark on its end's swatch, at once and on screen.
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 0)" click 1
xdotool key --clearmodifiers ctrl+a BackSpace
for _ in $(seq $polls); do
    marked=$(count_not $swatch1_area "255 255 255")
    [ "$marked" -gt 20 ] && break
    sleep 0.05
done
[ "$marked" -gt 20 ] || fail "no mark on the swatch of end 1 after emptying its red ($marked pixels)"

# Pasted text loses its line break: "42\n" from the clipboard with Ctrl+V into the blue of end 1,
# and "9\r\n" from the selection with the middle button into its emptied red.
printf '42\n' | xclip -quiet -selection clipboard 2>/dev/null &
clip_pid=$!
sleep 0.2
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 2)" click 1
xdotool key --clearmodifiers ctrl+a ctrl+v
printf '9\r\n' | xclip -quiet -selection primary 2>/dev/null &
primary_pid=$!
sleep 0.2
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 0)" click 2
wait_pixel $swatch1 "9 255 42" "swatch of end 1 after pasting 42 and 9 with line breaks"
[ "$(count_not $swatch1_area "9 255 42")" = 0 ] || fail "the mark stayed after a good entry"
kill "$clip_pid" "$primary_pid" 2>/dev/null || true
wait "$clip_pid" "$primary_pid" 2>/dev/null || true

# The version box opens on a click and closes with Enter.
xdotool mousemove --window "$window" $version_button click 1
box=$(timeout $((10 * patience)) xdotool search --sync --onlyvisible --name '^バージョン情報$') \
    || fail "the version box did not open"
box=$(echo "$box" | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq $polls); do
    xdotool search --onlyvisible --name '^バージョン情報$' >/dev/null || break
    sleep 0.05
done
! xdotool search --onlyvisible --name '^バージョン情報$' >/dev/null || fail "the version box did not close"
kill -0 "$app_pid" || fail "the program ended"

# Its window closed, as a window manager's close button does, the program exits cleanly (under
# valgrind, with everything it made freed).
"$xclose" "$window" || fail "could not close the window"
for _ in $(seq $polls); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" = 0 ] || fail "the program exited with status $status after its window was closed"

echo "e2e: all checks passed"
