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

screen=1024x768
. "$here/own_display.sh"

app_pid=
processes=app_pid
. "$here/harness.sh"

export LC_ALL=C.UTF-8 QT_SCALE_FACTOR="$scale"
"$tessalu" &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessalu v1\.0$' | head -n 1)
[ -n "$window" ] || { echo "FAIL: the window did not appear" >&2; exit 1; }

# Types a value into the entry whose middle is at logical (x, y).
enter() {
    xdotool mousemove --window "$window" \
        "$(awk "BEGIN { print int($1 * $scale) }")" "$(awk "BEGIN { print int($2 * $scale) }")" \
        click 1 key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}
. "$here/layout.sh"
enter $entry_end0_x "$(entry_y 2)" 50
enter $entry_end1_x "$(entry_y 0)" 200
enter $entry_end1_x "$(entry_y 1)" 0
enter $entry_end1_x "$(entry_y 2)" 50
# Wait until the strip's right end shows (200, 0, 50).
for _ in $(seq 100); do
    sleep 0.05
    rgb=$(import -window root -crop "1x1+$(awk "BEGIN { print int(($(strip_x 200) + 0.5) * $scale) }")+$(awk "BEGIN { print int($strip_middle_y * $scale) }")" -depth 8 rgb:- | od -An -tu1 | tr -s ' ' | sed 's/^ //')
    [ "$rgb" = "200 0 50" ] && break
done
[ "$rgb" = "200 0 50" ] || { echo "FAIL: the strip did not run to (200, 0, 50): $rgb" >&2; exit 1; }

# Every device row of the strip shows the new picture, none a row of the one before: at a
# fractional scale the picture's first and last device rows lie partly outside its logical area,
# where a redraw can leave them out. Read back a band from the border above the strip to the
# border below it, across columns well inside the strip: each of its rows is either the border's,
# one colour across, or the strip's middle row.
at() { awk "BEGIN { print int($1 * $scale) }"; }
left=$(at $((strip_left + 2)))
width=$(($(at $((strip_left + 199))) - left + 1))
top=$(at $((strip_top - 1)))
height=$(($(at $((strip_top + 30))) - top + 1))
import -window root -crop "${width}x$height+$left+$top" \
    -depth 8 rgb:- | od -An -v -tu1 -w$((width * 3)) | awk '
    { row[NR] = $0 }
    END {
        middle = int((NR + 1) / 2)
        if (split(row[middle], level, " ") < 6 || level[1] == level[length(level) - 2]) {
            print "FAIL: the band read across the strip has no gradient in its middle row" > "/dev/stderr"
            exit 1
        }
        strip = 0
        for (i = 1; i <= NR; i++) {
            if (row[i] == row[middle]) {
                strip++
                continue
            }
            n = split(row[i], level, " ")
            for (j = 4; j <= n; j++)
                if (level[j] != level[j - 3]) {
                    print "FAIL: device row " i - 1 " of " NR " read across the strip is neither its middle row nor border" > "/dev/stderr"
                    exit 1
                }
        }
        print strip " device rows of the strip alike, " NR - strip " of its border"
    }'
# The blue of end 1, typed last, keeps the focus: xpick empties it and types 50 again after each
# press on the border, as proof that the press was handled.
# shellcheck disable=SC2086 # points and areas are words of numbers
"$xpick" "$window" "$scale" $strip_left $strip_middle_y $blend $swatch1_area
