#!/bin/sh
# The built program under weston, which leaves the title bar to the client, so that Qt draws its
# own: a click on the maximise button of the main window and of the version box, and a
# double-click on the title bar, must leave the program running at its fixed size. weston runs on
# a virtual X display of its own; its output is read back and its input driven there.
# Usage: weston_test.sh path/to/tessalu
# Exits 77 (skipped) when weston or its tools are not installed, unless CI=true.
set -eu

tessalu=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
screen_width=640
screen_height=480

# Under the sanitizers, the toolkit's leaks at exit are set aside (lsan.supp); whole allocation
# stacks let them be told from the program's own.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
fi

# A missing tool skips the test (exit 77, shown as skipped); under CI=true, where the package
# list's test section is installed, it fails.
for tool in weston Xvfb xdotool import; do
    command -v "$tool" >/dev/null && continue
    [ "${CI:-}" != true ] || { echo "FAIL: $tool is not installed" >&2; exit 1; }
    echo "SKIP: $tool is not installed"
    exit 77
done

if [ -z "${TESSALU_WESTON_INSIDE:-}" ]; then
    export TESSALU_WESTON_INSIDE=1
    exec "$here/../../../tools/with-xvfb" ${screen_width}x${screen_height} sh "$0" "$tessalu"
fi

. "$here/pixels.sh"

weston_pid=
app_pid=
processes="app_pid weston_pid"
. "$here/../harness.sh"

# A black desktop without a panel: every other pixel belongs to a window.
cat >"$work/weston.ini" <<EOF
[core]
shell=desktop-shell.so
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
startup-animation=none
EOF
weston --backend=x11-backend.so --use-pixman --width=$screen_width --height=$screen_height \
    --socket=tessalu-test --config="$work/weston.ini" --log="$work/weston.log" \
    >"$work/weston.out" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/tessalu-test" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/tessalu-test" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }

export WAYLAND_DISPLAY=tessalu-test XDG_SESSION_TYPE=wayland LC_ALL=C.UTF-8
polls=100
settle=0.3

snap() { import -window root -depth 8 "ppm:$work/screen.ppm"; }
at() { pixel "$work/screen.ppm" "$1" "$2"; }

# A screenshot (the last one unless named) as hexadecimal text, a row of pixels a line, six
# digits a pixel.
hex_rows() {
    od -An -v -tx1 -w$((screen_width * 3)) -j "$(head -n 3 "${1:-$work/screen.ppm}" | wc -c)" \
            "${1:-$work/screen.ppm}" | tr -d ' '
}

# The last screenshot's shapes against a colour: black where it has that colour, white elsewhere.
shapes() { # colour as "#rrggbb"
    convert "ppm:$work/screen.ppm" -fill white +opaque "$1" -fill black -opaque "$1" \
        -depth 8 "ppm:$work/shapes.ppm"
}

# The bounding box "left top right bottom" of everything that is not desktop.
window_box() {
    hex_rows | awk '{ if (match($0, /^(000000)*/) && RLENGTH < length($0)) {
            l = RLENGTH / 6; sub(/(000000)*$/, ""); r = length($0) / 6 - 1
            if (left == "" || l < left) left = l; if (r > right) right = r
            if (top == "") top = NR - 1; bottom = NR - 1 } }
        END { if (top != "") print left, top, right, bottom }'
}

# A block of a screenshot, a row a line: x y width height [screenshot].
block_rows() {
    hex_rows "${5:-}" | awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
        'NR - 1 >= y && NR - 1 < y + h { print substr($0, x * 6 + 1, w * 6) }'
}

# Every place where a block (from block_rows) is shown: "x y" of its top-left corners.
find_block() { # block [screenshot]
    hex_rows "${2:-}" | awk -v blockfile="$1" '
        BEGIN { while ((getline line < blockfile) > 0) block[n++] = line; w = length(block[0]) }
        { screen[NR - 1] = $0 }
        END {
            for (y = 0; y + n <= NR; y++) {
                from = 0
                while ((at = index(substr(screen[y], from + 1), block[0])) > 0) {
                    from += at
                    if ((from - 1) % 6) continue
                    same = 1
                    for (k = 1; k < n && same; k++) same = substr(screen[y + k], from, w) == block[k]
                    if (same) print (from - 1) / 6, y
                }
            }
        }'
}

# Qt's title bar: 30 pixels high, 3-pixel borders; buttons of 18 pixels, 6 from the top,
# the close button 8 from the right edge and the maximise button 23 to its left.
title_height=30
border=3
maximise_from_right=$((8 + 18 + 5 + 18))

wait_for_window() { # expected "left top right bottom", or any
    for _ in $(seq $polls); do
        snap
        box=$(window_box)
        [ -n "$box" ] && { [ "$1" = any ] || [ "$box" = "$1" ]; } && return 0
        sleep 0.05
    done
    fail "$2: the window is at ($box), expected ($1)"
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended $1"; }

"$tessalu" 2>"$work/app.err" &
app_pid=$!
# A slow start (under the sanitizers, say) shows part of the window first: wait for all of it.
size=$((388 + 2 * border))x$((260 + title_height + border))
for _ in $(seq $polls); do
    wait_for_window any "at start"
    set -- $box
    [ $(($3 - $1 + 1))x$(($4 - $2 + 1)) = "$size" ] && break
    sleep 0.05
done
sleep $settle
wait_for_window any "at start"
main=$box
set -- $main
left=$1 top=$2 right=$3
[ $(($3 - $1 + 1))x$(($4 - $2 + 1)) = "$size" ] \
    || fail "the window with its title bar is $(($3 - $1 + 1))x$(($4 - $2 + 1))"

# The start-up picture, so that the window found is the program's.
client_x=$((left + border))
client_y=$((top + title_height))
. "$here/../layout.sh"
# A point of the client area on the screen: client X Y.
client() { echo $((client_x + $1)) $((client_y + $2)); }
[ "$(at $(client "$(strip_x 0)" $strip_middle_y))" = "0 0 0" ] || fail "strip column 0 at start"
[ "$(at $(client "$(strip_x 100)" $strip_middle_y))" = "127 127 127" ] \
    || fail "strip column 100 at start"

# The maximise button of the active window, as drawn.
maximise_x=$((right + 1 - maximise_from_right))
maximise_y=$((top + 6))
# Its shape on the title bar's colour, which is the same whether the window is active or not:
# weston 14 does not always activate a new window (seen in about a third of the runs on Debian 13
# under load: the version box drawn inactive, the main window active; never with weston 10).
title_colour=$(printf '#%02x%02x%02x' $(at $maximise_x $maximise_y))
shapes "$title_colour"
block_rows $maximise_x $maximise_y 18 18 "$work/shapes.ppm" >"$work/maximise.block"
# Where a maximise button is shown, other than the main window's.
other_maximise() {
    shapes "$title_colour"
    find_block "$work/maximise.block" "$work/shapes.ppm" | grep -v "^$maximise_x $maximise_y\$" \
        | head -n 1
}

# A click on it: the compositor maximises, the window takes the size and is restored at once.
xdotool mousemove $((maximise_x + 9)) $((maximise_y + 9)) click 1
sleep $settle
alive "after a click on the maximise button"
wait_for_window "$main" "after a click on the maximise button"
# Twice more, and a double-click on the title bar.
xdotool click 1
sleep $settle
xdotool click 1
sleep $settle
xdotool mousemove $((left + 120)) $((top + 15)) click --repeat 2 --delay 80 1
sleep $settle
alive "after clicks on the title bar"
wait_for_window "$main" "after clicks on the title bar"

# The window still works: a press on column 50 picks its colour.
xdotool mousemove $(client "$(strip_x 50)" $strip_middle_y) click 1
for _ in $(seq $polls); do
    snap
    [ "$(at $(client $blend))" = "63 63 63" ] && break
    sleep 0.05
done
[ "$(at $(client $blend))" = "63 63 63" ] \
    || fail "a press on column 50 after the maximise clicks did not pick"

# The version box: found by its maximise button.
xdotool mousemove $(client $version_button) click 1
found=
for _ in $(seq $polls); do
    snap
    found=$(other_maximise)
    [ -n "$found" ] && break
    sleep 0.05
done
[ -n "$found" ] || fail "the version box did not open"
# Its title whole (the box is kept wide enough for it, as weston leaves the title bar to Qt): the
# ink of the title bar's text, from the minimise button leftwards to the
# first gap wider than a glyph's, spans the whole of "バージョン情報".
title_ink=$(hex_rows "$work/shapes.ppm" | awk -v x="${found% *}" -v y="${found#* }" '
    NR - 1 >= y - 3 && NR - 1 < y + 18 {
        for (c = 0; c < x - 25; c++) if (substr($0, c * 6 + 1, 6) != "000000") ink[c] = 1 }
    END {
        for (right = x - 26; right >= 0 && !ink[right]; right--) ;
        for (left = right; left > 0 && (ink[left - 1] || ink[left - 2] || ink[left - 3] \
            || ink[left - 4] || ink[left - 5] || ink[left - 6]); left--) ;
        print right - left + 1 }')
# Measured: 89 pixels whole; 60 when the box shrinks to its lines and cuts it to "バージョン".
[ "$title_ink" -ge 80 ] || fail "the version box's title is cut: its text is $title_ink pixels wide"
set -- $found
xdotool mousemove $(($1 + 9)) $(($2 + 9)) click 1
sleep $settle
alive "after a click on the version box's maximise button"
# The pointer out of the way, over the main window's empty lower left corner, high enough that
# the cursor weston draws into its output stays inside the window.
xdotool mousemove $(client $empty_corner)
for _ in $(seq 20); do
    snap
    [ "$(other_maximise)" = "$found" ] && break
    sleep 0.05
done
[ "$(other_maximise)" = "$found" ] || fail "the version box did not come back to its place and size"
# Closed by the close button of its title bar, which works whether or not it is active.
set -- $found
xdotool mousemove $(($1 + 23 + 9)) $(($2 + 9)) click 1
wait_for_window "$main" "after the version box closed"
alive "after the version box closed"

# A click on the close button of Qt's title bar ends the program.
xdotool mousemove $((right + 1 - 8 - 9)) $((top + 6 + 9)) click 1
# Ending takes seconds under the sanitizers (their leak check unwinds every allocation).
for _ in $(seq 400); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after a click on the close button"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" = 0 ] || fail "the program exited with status $status"
! grep -q 'Protocol error\|does not match' "$work/app.err" || fail "the compositor reported an error"

echo "weston: all checks passed"
