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
. "$here/../harness.sh"
screen_width=640
screen_height=480

# Under the sanitizers, the toolkit's leaks at exit are set aside (lsan.supp); whole allocation
# stacks let them be told from the program's own.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
fi

require weston Xvfb xdotool import convert xsetroot
# Workaround for weston 10's X11 backend, which takes no pointer event until the X pointer has
# entered its window: where the pointer is already inside when the window maps, no click reaches
# a client (about half the runs here). The X screen is taller than weston's window, with a black
# strip below it where the pointer waits; once weston is up, the pointer enters its window and
# rests in the far corner, where the window found leaves it out (window_box).
on_own_display ${screen_width}x$((screen_height + 20)) "$@"

weston_pid=
app_pid=
processes="app_pid weston_pid"
begin_test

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
xsetroot -solid black
xdotool mousemove $((screen_width / 2)) $((screen_height + 10))
weston --backend=x11-backend.so --use-pixman --width=$screen_width --height=$screen_height \
    --socket=tessalu-test --config="$work/weston.ini" --log="$work/weston.log" \
    >"$work/weston.out" 2>&1 &
weston_pid=$!
weston_up() { [ -S "$XDG_RUNTIME_DIR/tessalu-test" ] || gone "$weston_pid"; }
wait_until 10 weston_up || true
[ -S "$XDG_RUNTIME_DIR/tessalu-test" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
xdotool mousemove $((screen_width / 2)) $((screen_height - 10)) \
    mousemove $((screen_width - 1)) $((screen_height - 1))

export WAYLAND_DISPLAY=tessalu-test XDG_SESSION_TYPE=wayland LC_ALL=C.UTF-8

# weston draws into the X screen (harness.sh: snap reads it, pixel X Y is a point of the screen,
# at X Y one of the window's client area once origin_x and origin_y are set).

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
            # Rows of a window, not of the pointer, which is a few pixels wide.
            if (r - l < 50) next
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

# window_at BOX: a new snap shows the window there ("left top right bottom"), or anywhere (any).
window_at() {
    snap
    box=$(window_box)
    [ -n "$box" ] && { [ "$1" = any ] || [ "$box" = "$1" ]; }
}
wait_for_window() { # expected "left top right bottom", or any
    wait_until 10 window_at "$1" || fail "$2: the window is at ($box), expected ($1)"
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended $1"; }

# The program's requests to the compositor are logged (WAYLAND_DEBUG) beside what it writes to
# stderr (app.err, every line that is not a request or an event): a click on the title bar
# shows there as the request it makes, whether or not the window changes.
WAYLAND_DEBUG=client "$tessalu" 2>"$work/app.log" &
app_pid=$!
# The program's own words in app.err, its protocol log left out.
app_errors() { grep -v '^\[ *[0-9]*\.[0-9]*\] ' "$work/app.log" >"$work/app.err" || true; }
before_failing() { app_errors; }
# The protocol log's length so far, a mark to read it on from.
log_mark() { wc -l <"$work/app.log"; }
# maximise_steps MARK: how far, since the mark, a maximise has gone on one of the program's windows
# (xdg_toplevel): 1 the program asked for it, 2 the compositor maximised the window, 3 the
# program, its size being fixed, asked to be restored (the maximise guard), 4 the compositor
# restored it.
maximise_steps() {
    awk -v from="$1" '
        NR <= from { next }
        step == 0 && /-> *xdg_toplevel[@#][0-9]+\.set_maximized\(/ { step = 1; next }
        step == 1 && !/->/ && /xdg_toplevel[@#][0-9]+\.configure\(/ { step = 2; next }
        step == 2 && /-> *xdg_toplevel[@#][0-9]+\.unset_maximized\(/ { step = 3; next }
        step == 3 && !/->/ && /xdg_toplevel[@#][0-9]+\.configure\(/ { step = 4 }
        END { print step + 0 }' "$work/app.log"
}
maximised_and_restored() { [ "$(maximise_steps "$1")" = 4 ]; }
# moved MARK: the program has asked the compositor to move one of its windows since the mark.
moved() { awk -v from="$1" 'NR > from && /-> *xdg_toplevel[@#][0-9]+\.move\(/ { found = 1 }
    END { exit !found }' "$work/app.log"; }

. "$here/../layout.sh"
# A slow start (under the sanitizers, say) shows part of the window first: wait for all of it,
# drawn, and then for the start-up picture, so that the window found is the program's.
size=$((388 + 2 * border))x$((260 + title_height + border))
# whole_window: a new snap shows the window at its whole size, with the strip's column 100 drawn;
# sets left, top and right, and the client area's origin.
whole_window() {
    window_at any || return 1
    set -- $box
    [ $(($3 - $1 + 1))x$(($4 - $2 + 1)) = "$size" ] || return 1
    left=$1 top=$2 right=$3
    origin_x=$((left + border)) origin_y=$((top + title_height))
    [ "$(at "$(strip_x 100)" $strip_middle_y)" = "127 127 127" ]
}
wait_until 20 whole_window || fail "the window with its title bar is not $size" \
    "with its strip drawn: ($box)"
main=$box
[ "$(at "$(strip_x 0)" $strip_middle_y)" = "0 0 0" ] || fail "strip column 0 at start"

# The maximise button of the active window, as drawn.
maximise_x=$((right + 1 - maximise_from_right))
maximise_y=$((top + 6))
# Its shape on the title bar's colour, which is the same whether the window is active or not:
# weston 14 does not always activate a new window (seen in about a third of the runs on Debian 13
# under load: the version box drawn inactive, the main window active; never with weston 10).
title_colour=$(printf '#%02x%02x%02x' $(pixel $maximise_x $maximise_y))
shapes "$title_colour"
block_rows $maximise_x $maximise_y 18 18 "$work/shapes.ppm" >"$work/maximise.block"
# Where a maximise button is shown, other than the main window's.
other_maximise() {
    shapes "$title_colour"
    find_block "$work/maximise.block" "$work/shapes.ppm" | grep -v "^$maximise_x $maximise_y\$" \
        | head -n 1
}

# click_maximise X Y WHAT: a click at a maximise button reaches it, and the window is maximised
# and restored (maximise_steps). Only then does a window at its place and size say that the click
# changed nothing.
click_maximise() {
    mark=$(log_mark)
    xdotool mousemove "$1" "$2" click 1
    wait_until 10 maximised_and_restored "$mark" || case $(maximise_steps "$mark") in
    0) fail "$3: the click did not reach the maximise button (no maximise asked for)" ;;
    1) fail "$3: the compositor did not maximise the window" ;;
    2) fail "$3: the program did not ask to be restored from the maximised state" ;;
    *) fail "$3: the compositor did not restore the window" ;;
    esac
    alive "$3"
}
# A click on it: the compositor maximises, the window takes the size and is restored at once.
click_maximise $((maximise_x + 9)) $((maximise_y + 9)) "a click on the maximise button"
wait_for_window "$main" "after a click on the maximise button"
# Twice more.
for click in second third; do
    click_maximise $((maximise_x + 9)) $((maximise_y + 9)) "a $click click on the maximise button"
    wait_for_window "$main" "after a $click click on the maximise button"
done
# A double-click on the title bar, which reaches it as a move the program asks for (a maximise on
# a toolkit that takes a double-click for one, which the guard then restores).
mark=$(log_mark)
xdotool mousemove $((left + 120)) $((top + 15)) click --repeat 2 --delay 80 1
title_bar_reached() { moved "$mark" || maximised_and_restored "$mark"; }
wait_until 10 title_bar_reached || fail "the double-click did not reach the title bar (no move" \
    "or maximise and restore asked for)"
alive "after a double-click on the title bar"
wait_for_window "$main" "after a double-click on the title bar"

# The window still works: a press on column 50 picks its colour.
xdotool mousemove $((origin_x + $(strip_x 50))) $((origin_y + strip_middle_y)) click 1
wait_until 10 shows $blend "63 63 63" \
    || fail "a press on column 50 after the maximise clicks did not pick"

# The version box: found by its maximise button.
set -- $version_button
xdotool mousemove $((origin_x + $1)) $((origin_y + $2)) click 1
box_found() { snap && found=$(other_maximise) && [ -n "$found" ]; }
wait_until 10 box_found || fail "the version box did not open"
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
click_maximise $(($1 + 9)) $(($2 + 9)) "a click on the version box's maximise button"
# The pointer out of the way, over the main window's empty lower left corner, high enough that
# the cursor weston draws into its output stays inside the window.
set -- $empty_corner
xdotool mousemove $((origin_x + $1)) $((origin_y + $2))
box_back() { snap && [ "$(other_maximise)" = "$found" ]; }
wait_until 5 box_back || fail "the version box did not come back to its place and size"
# Closed by the close button of its title bar, which works whether or not it is active.
set -- $found
xdotool mousemove $(($1 + 23 + 9)) $(($2 + 9)) click 1
wait_for_window "$main" "after the version box closed"
alive "after the version box closed"

# A click on the close button of Qt's title bar ends the program.
xdotool mousemove $((right + 1 - 8 - 9)) $((top + 6 + 9)) click 1
# Ending takes seconds under the sanitizers (their leak check unwinds every allocation).
ends_cleanly app_pid 20 "after a click on the close button"
app_errors
! grep -q 'Protocol error\|does not match' "$work/app.err" || fail "the compositor reported an error"

echo "weston: all checks passed"
