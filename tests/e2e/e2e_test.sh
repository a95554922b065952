#!/bin/sh
# The built program under its own Xvfb and session bus, driven with real X events: typing into an
# entry, pressing and dragging on the strip, the strip by keyboard, opening and closing the
# version box. Every colour
# is read back from the X server and must be exact.
# Usage: e2e_test.sh path/to/tessalu path/to/xclose
# TESSALU_E2E_WRAPPER runs the program under a tool (valgrind, say); TESSALU_E2E_PATIENCE
# multiplies every wait for a program that the tool slows down.
set -eu

tessalu=$(realpath "$1")
xclose=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
require Xvfb xdotool import convert xprop xclip

# Everything below runs on a display and session bus of its own.
on_own_display 640x480 "$@"
app_pid=
clip_pid=
primary_pid=
processes="primary_pid clip_pid app_pid"
begin_test

export LC_ALL=C.UTF-8
# shellcheck disable=SC2086 # the wrapper is a command with its arguments
${TESSALU_E2E_WRAPPER:-} "$tessalu" &
app_pid=$!

find_window

. "$here/layout.sh"
strip_y=$strip_middle_y

# Start-up: black, white, and the strip between, each worked pick of black to white (the table
# the mixer's, window, page and AT-SPI tests read too) in its column.
wait_at $swatch1 "255 255 255" "swatch of end 1 at start"
expect_at $swatch0 "0 0 0" "swatch of end 0 at start"
picks=$here/../picks.tsv
awk -F '\t' '!/^#/ && $1 == "0 0 0" && $2 == "255 255 255" { print $3 "\t" $4 }' "$picks" \
    >"$work/picks" || fail "cannot read $picks"
[ -s "$work/picks" ] || fail "no pick of black to white in $picks"
tab=$(printf '\t')
while IFS=$tab read -r column levels <&3; do
    expect_at "$(strip_x "$column")" $strip_y "$levels" "strip column $column"
done 3<"$work/picks"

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
wait_at $swatch0 "0 128 0" "swatch of end 0 after typing 128 into green"
expect_at "$(strip_x 0)" $strip_y "0 128 0" "strip column 0 after typing"
expect_at "$(strip_x 100)" $strip_y "127 191 127" "strip column 100 after typing"

# Press on column 50, then drag to 150 and back out beyond the left edge, where a pick beyond
# the strip would show (beyond the right edge, a white end, it would be white too).
xdotool mousemove --window "$window" "$(strip_x 50)" $strip_y mousedown 1
wait_at $blend "63 159 63" "blend swatch after a press on column 50"
xdotool mousemove --window "$window" "$(strip_x 150)" $strip_y
wait_at $blend "191 223 191" "blend swatch dragged to column 150"
# Back to column 0, seen before the pointer leaves: the toolkit merges motion events that queue up
# while the program is busy (valgrind, a loaded machine), so a move to 0 followed at once by one
# beyond the edge may reach it only as the latter.
for column in 1 0; do
    xdotool mousemove --window "$window" "$(strip_x $column)" $strip_y
done
wait_at $blend "0 128 0" "blend swatch dragged to column 0"
for column in -1 -30 -60; do
    xdotool mousemove --window "$window" "$(strip_x $column)" $strip_y
done
# Events that must change nothing are followed by a marker: green typed into the entry that still
# has the focus changes swatch 0 (and the strip) but not the pick.
marker 64
expect_at $blend "0 128 0" "blend swatch dragged beyond the left edge"
xdotool mouseup 1
xdotool mousemove --window "$window" "$(strip_x 10)" $strip_y
marker 128
expect_at $blend "0 128 0" "blend swatch after release and a move without a button"

# Emptying an entry draws the mark on its end's swatch, at once and on screen.
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 0)" click 1
xdotool key --clearmodifiers ctrl+a BackSpace
marked() { snap && [ "$(count_not $swatch1_area "255 255 255")" -gt 20 ]; }
wait_until 15 marked \
    || fail "no mark on the swatch of end 1 after emptying its red ($(count_not $swatch1_area "255 255 255") pixels)"

# Pasted text loses its line break: "42\n" from the clipboard with Ctrl+V into the blue of end 1,
# and "9\r\n" from the selection with the middle button into its emptied red.
# Each selection is pasted once xclip holds it.
holds() { # selection text
    [ "$(xclip -o -selection "$1" 2>/dev/null)" = "$2" ]
}
printf '42\n' | xclip -quiet -selection clipboard 2>/dev/null &
clip_pid=$!
wait_until 10 holds clipboard 42 || fail "xclip did not take the clipboard"
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 2)" click 1
xdotool key --clearmodifiers ctrl+a ctrl+v
printf '9\r\n' | xclip -quiet -selection primary 2>/dev/null &
primary_pid=$!
wait_until 10 holds primary "$(printf '9\r')" || fail "xclip did not take the primary selection"
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 0)" click 2
wait_at $swatch1 "9 255 42" "swatch of end 1 after pasting 42 and 9 with line breaks"
[ "$(count_not $swatch1_area "9 255 42")" = 0 ] || fail "the mark stayed after a good entry"
kill "$clip_pid" "$primary_pid" 2>/dev/null || true
wait "$clip_pid" "$primary_pid" 2>/dev/null || true
clip_pid='' primary_pid=''

# A press on the strip leaves the focus in the entry: a digit typed next goes on the blue of end 1
# ("42" and "7" make 427, held to 255).
xdotool mousemove --window "$window" $entry_end1_x "$(entry_y 2)" click 1
xdotool mousemove --window "$window" "$(strip_x 50)" $strip_y click 1
xdotool type 7
wait_at $swatch1 "9 255 255" "swatch of end 1 after a press on the strip and a 7"

# The strip by keyboard (M6): Tab from that entry reaches it. Its focus ring shows round its frame, in
# a colour that parts from the face by 3:1, and leaves every column as drawn; End, Left and Home
# pick as presses on their columns do, and Tab leaves it for the button.
contrast() { # "r g b" "r g b"
    awk -v a="$1" -v b="$2" '
        function lum(c,  v, i, sum, w) {
            split(c, v, " "); split("0.2126 0.7152 0.0722", w, " ")
            for (i = 1; i <= 3; i++) {
                v[i] /= 255
                v[i] = v[i] <= 0.04045 ? v[i] / 12.92 : ((v[i] + 0.055) / 1.055) ^ 2.4
                sum += w[i] * v[i]
            }
            return sum
        }
        BEGIN { x = lum(a) + 0.05; y = lum(b) + 0.05; printf "%.2f", (x > y ? x / y : y / x) }'
}
ring_left=$((layout_x_Picture2 - 2)) ring_top=$((layout_y_Picture2 - 2))
snap
face=$(at $empty_corner)
expect_at $ring_left $strip_y "$face" "left of the strip, before it has the focus"
columns_before=$(box_pixels $((origin_x + strip_left)) $((origin_y + strip_top)) 201 29 | md5sum)
xdotool key Tab
ringed() { snap && [ "$(at $ring_left $strip_y)" != "$face" ]; }
wait_until 10 ringed || fail "no focus ring left of the strip after Tab"
for point in "$ring_left $strip_y" "$(strip_x 100) $ring_top"; do
    ring=$(at $point)
    [ "$(contrast "$ring" "$face" | awk '{ print ($1 >= 3) }')" = 1 ] \
        || fail "the focus ring at ($point) is $ring on the face $face"
done
[ "$(box_pixels $((origin_x + strip_left)) $((origin_y + strip_top)) 201 29 | md5sum)" \
    = "$columns_before" ] || fail "the strip's columns changed with the focus ring"
xdotool key End
wait_at $blend "9 255 255" "blend swatch after End on the strip"
xdotool key Left
wait_at $blend "$(at "$(strip_x 199)" $strip_y)" "blend swatch after Left from column 200"
xdotool key Home
wait_at $blend "0 128 0" "blend swatch after Home on the strip"
xdotool key Tab
unringed() { snap && [ "$(at $ring_left $strip_y)" = "$face" ]; }
wait_until 10 unringed || fail "the focus ring stayed after Tab to the button"

# The version box opens on a click and closes with Enter.
xdotool mousemove --window "$window" $version_button click 1
box_open() { xdotool search --onlyvisible --name '^バージョン情報$' >/dev/null; }
wait_until 10 box_open || fail "the version box did not open"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^バージョン情報$' | head -n 1)"
xdotool key Return
box_closed() { ! box_open; }
wait_until 10 box_closed || fail "the version box did not close"
kill -0 "$app_pid" || fail "the program ended"

# Its window closed, as a window manager's close button does, the program exits cleanly (under
# valgrind, with everything it made freed).
"$xclose" "$window" || fail "could not close the window"
ends_cleanly app_pid 10 "after its window was closed"

echo "e2e: all checks passed"
