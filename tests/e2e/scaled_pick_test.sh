#!/bin/sh
# The built program under Xvfb at a scale factor: its strip runs from (0, 0, 50) to (200, 0, 50),
# and xpick presses, with real X input, on every device pixel column across the strip and checks
# each pick against the colour the screen shows under the pointer.
# Usage: scaled_pick_test.sh path/to/tessalu path/to/xpick SCALE
set -eu
tessalu=$(realpath "$1")
xpick=$(realpath "$2")
scale=$3
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
require Xvfb xdotool import convert
on_own_display 1024x768 "$@"

app_pid=
processes=app_pid
begin_test

export LC_ALL=C.UTF-8 QT_SCALE_FACTOR="$scale"
"$tessalu" &
app_pid=$!
find_window

# A logical coordinate as device pixels.
device() { awk "BEGIN { print int($1 * $scale) }"; }
# Types a value into the entry whose middle is at logical (x, y).
enter() {
    xdotool mousemove --window "$window" "$(device "$1")" "$(device "$2")" \
        click 1 key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}
. "$here/layout.sh"
enter $entry_end0_x "$(entry_y 2)" 50
enter $entry_end1_x "$(entry_y 0)" 200
enter $entry_end1_x "$(entry_y 1)" 0
enter $entry_end1_x "$(entry_y 2)" 50
# The strip's right end shows (200, 0, 50).
wait_at "$(strip_x 200).5" $strip_middle_y "200 0 50" "the strip's right end"

# Every device row of the strip shows the new picture, none a row of the one before: at a
# fractional scale the picture's first and last device rows lie partly outside its logical area,
# where a redraw can leave them out. Read back a band from the border above the strip to the
# border below it, across columns well inside the strip: each of its rows is either the border's,
# one colour across, or the strip's middle row.
band_left=$(device $((strip_left + 2)))
band_width=$(($(device $((strip_left + 199))) - band_left + 1))
band_top=$(device $((strip_top - 1)))
band_height=$(($(device $((strip_top + 30))) - band_top + 1))
snap
box_pixels $((origin_x + band_left)) $((origin_y + band_top)) "$band_width" "$band_height" \
    | awk -v width="$band_width" '
    { i = int((NR - 1) / width) + 1; row[i] = row[i] (row[i] == "" ? "" : " ") $0; rows = i }
    END {
        middle = int((rows + 1) / 2)
        if (split(row[middle], level, " ") < 6 || level[1] == level[length(level) - 2]) {
            print "FAIL: the band read across the strip has no gradient in its middle row" > "/dev/stderr"
            exit 1
        }
        strip = 0
        for (i = 1; i <= rows; i++) {
            if (row[i] == row[middle]) {
                strip++
                continue
            }
            n = split(row[i], level, " ")
            for (j = 4; j <= n; j++)
                if (level[j] != level[j - 3]) {
                    print "FAIL: device row " i - 1 " of " rows " read across the strip is neither its middle row nor border" > "/dev/stderr"
                    exit 1
                }
        }
        print strip " device rows of the strip alike, " rows - strip " of its border"
    }'
# The blue of end 1, typed last, keeps the focus: xpick empties it and types 50 again after each
# press on the border, as proof that the press was handled.
# shellcheck disable=SC2086 # points and areas are words of numbers
"$xpick" "$window" "$scale" $strip_left $strip_middle_y $blend $swatch1_area
