# The one harness of the end-to-end scripts (tools/with-xvfb and the package checks take theirs
# from it too): sourced first, it only defines functions. A script that drives the window starts so:
#     here=$(dirname "$(realpath "$0")")
#     . "$here/harness.sh"                 (or "$here/../harness.sh")
#     require TOOL...                      skip (exit 77), or fail under CI=true, without one
#     on_own_display WIDTHxHEIGHT "$@"     runs the script again on an Xvfb and bus of its own
#     processes="…"                        pids to end, last started first
#     begin_test                           the work folder and the end of the processes
# and then waits for what it checks with wait_until, never with a bare sleep: where a sleep must
# stay (a tool gives nothing to wait on), its comment says why.
#
# The display backend is X where DISPLAY is set (Xvfb, and weston's X11 backend, which draws into
# the X screen and takes X input), else the Wayland compositor of WAYLAND_DISPLAY (sway): the
# screen is read back with import or with grim, keys are typed with xdotool or with wtype.

# --- Before the test ------------------------------------------------------------------------

# fail REASON: says why on stderr, with whatever the program wrote to work/app.err, and ends. A
# function `before_failing`, if the script defines one, runs first (to write app.err, say).
fail() {
    echo "FAIL: $*" >&2
    if command -v before_failing >/dev/null; then before_failing; fi
    if [ -n "${work:-}" ] && [ -s "$work/app.err" ]; then sed 's/^/tessalu: /' "$work/app.err" >&2; fi
    exit 1
}

# skip REASON: a check that cannot run here is skipped (exit 77, which CTest shows as skipped,
# SKIP_RETURN_CODE); under CI=true, where everything it needs is installed, that is a failure.
skip() {
    [ "${CI:-}" != true ] || fail "$* (a skip fails under CI=true)"
    echo "SKIP: $*"
    exit 77
}

# require TOOL...: each a command on the PATH, or a file where it starts with /.
require() {
    for required in "$@"; do
        case $required in
        /*) [ -e "$required" ] || skip "$required is not installed" ;;
        *) command -v "$required" >/dev/null || skip "$required is not installed" ;;
        esac
    done
}

# on_own_display WIDTHxHEIGHT "$@": runs the script again, with the same arguments, on an X display
# and a session bus of its own (tools/with-xvfb); returns at once when it already runs there.
on_own_display() {
    [ -z "${TESSALU_E2E_INSIDE:-}" ] || return 0
    export TESSALU_E2E_INSIDE=1
    display_size=$1
    shift
    # The project's top folder, above the script's.
    display_top=$(dirname "$(realpath "$0")")
    until [ -x "$display_top/tools/with-xvfb" ] || [ "$display_top" = / ]; do
        display_top=$(dirname "$display_top")
    done
    exec "$display_top/tools/with-xvfb" "$display_size" sh "$0" "$@"
}

# begin_test gives the script:
# - work: a folder of its own, removed at the end;
# - the end, whatever way the script ends, of every process whose pid is held in the variables
#   named in `processes` (set by the script, the last started first; a variable may hold several
#   pids, and one emptied is skipped), each by its pid, with `stop_signal` (TERM unless set);
#   a function `before_stopping`, if the script defines one, runs first.
begin_test() {
    work=$(mktemp -d)
    processes=${processes:-}
    trap harness_cleanup EXIT
    trap 'exit 1' INT TERM
}
harness_cleanup() {
    status=$?
    set +e
    command -v before_stopping >/dev/null && before_stopping
    for variable in $processes; do
        eval "pids=\${$variable:-}"
        [ -n "$pids" ] || continue
        # shellcheck disable=SC2086 # a variable may hold several pids
        kill "-${stop_signal:-TERM}" $pids 2>/dev/null
        # shellcheck disable=SC2086
        wait $pids 2>/dev/null
    done
    rm -rf "$work"
    exit $status
}

# --- Waiting --------------------------------------------------------------------------------

# wait_until SECONDS COMMAND...: runs the command every 0.05 s until it succeeds (status 0), for
# at most SECONDS (a fraction too) of the clock, times TESSALU_E2E_PATIENCE (1 unless set: a tool
# such as valgrind that slows the program sets more); fails (status 1) if it never did. The command
# runs at least once. (set -e does not act inside it: a function given as the command says its
# result by its status.)
wait_until() {
    wait_ms=$(awk -v s="$1" -v p="${TESSALU_E2E_PATIENCE:-1}" 'BEGIN { printf "%d", s * p * 1000 }')
    shift
    wait_end=$(($(date +%s%3N) + wait_ms))
    until "$@"; do
        [ "$(date +%s%3N)" -lt "$wait_end" ] || return 1
        sleep 0.05
    done
}
# gone PID: the process has ended (for wait_until).
gone() { ! kill -0 "$1" 2>/dev/null; }

# still_running PID: what a program that should have ended is doing, on stderr: each thread's
# name, state and kernel wait, and its stacks where gdb is installed. (For a rare failure in CI,
# where nothing else is left to look at once the test has ended it.)
still_running() {
    for task in /proc/"$1"/task/*; do
        echo "thread $(cat "$task/comm" 2>/dev/null): $(sed -n 's/^State:[[:space:]]*//p' \
            "$task/status" 2>/dev/null), waiting in $(cat "$task/wchan" 2>/dev/null)" >&2
    done
    if command -v gdb >/dev/null; then
        timeout 60 gdb -batch -p "$1" -ex 'thread apply all bt' 2>/dev/null | grep '^#\|^Thread' >&2 || true
    fi
}

# ends_cleanly VARIABLE SECONDS WHEN: the program whose pid the variable holds ends within SECONDS,
# WHEN (after its window was closed, say), with status 0; the variable is emptied.
ends_cleanly() {
    eval "end_pid=\$$1"
    wait_until "$2" gone "$end_pid" || {
        still_running "$end_pid"
        fail "the program still runs $3"
    }
    end_status=0
    wait "$end_pid" || end_status=$?
    eval "$1="
    [ "$end_status" = 0 ] || fail "the program exited with status $end_status $3"
}

# --- The window on X ------------------------------------------------------------------------

# find_window [SECONDS]: waits for the program's window and sets window, and origin_x and
# origin_y, where its client area lies on the screen.
find_window() {
    window=$(timeout "$(awk -v s="${1:-20}" -v p="${TESSALU_E2E_PATIENCE:-1}" \
        'BEGIN { print s * p }')" xdotool search --sync --onlyvisible --name '^Tessalu v1\.0$' \
        | head -n 1)
    [ -n "$window" ] || fail "the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    origin_x=$X
    origin_y=$Y
}

# --- Reading the screen ---------------------------------------------------------------------

# snap: reads the whole screen once, into $work/screen.ppm (binary PPM, 8 bits): the X screen
# where there is one, else the compositor's output through grim (the output named in
# screen_output, where set).
snap() {
    if [ -n "${DISPLAY:-}" ]; then
        import -display "$DISPLAY" -window root -depth 8 "ppm:$work/screen.ppm"
    else
        grim -t ppm ${screen_output:+-o "$screen_output"} "$work/screen.ppm"
    fi
    # The header, "P6", "WIDTH HEIGHT", "255", a line each, no comments.
    screen_columns=$(sed -n '2{s/ .*//p;q}' "$work/screen.ppm")
    screen_header=$(head -n 3 "$work/screen.ppm" | wc -c)
}

# pixel X Y: "r g b" of a device pixel of the screen, as the last snap read it.
pixel() {
    od -An -tu1 -j $((screen_header + ($2 * screen_columns + $1) * 3)) -N 3 "$work/screen.ppm" \
        | tr -s ' ' | sed 's/^ //'
}

# at X Y: "r g b" of a point of the window's client area, in logical pixels (fractions too), as
# the last snap read it: the device pixel at origin + point x scale, rounded down. origin_x and
# origin_y (find_window sets them) are 0 unless set, scale is 1 unless set.
at() {
    # shellcheck disable=SC2046 # the point is two numbers
    case "${scale:-1} $1 $2" in
    *.*) set -- $(awk -v x="$1" -v y="$2" -v s="${scale:-1}" -v ox="${origin_x:-0}" \
        -v oy="${origin_y:-0}" 'BEGIN { printf "%d %d", ox + x * s, oy + y * s }') ;;
    *) set -- $((${origin_x:-0} + $1 * ${scale:-1})) $((${origin_y:-0} + $2 * ${scale:-1})) ;;
    esac
    pixel "$1" "$2"
}

# box_pixels X Y WIDTH HEIGHT: the device pixels of a box of the screen, as the last snap read them,
# one "r g b" a line, row by row.
box_pixels() {
    convert "ppm:$work/screen.ppm" -crop "$3x$4+$1+$2" +repage -depth 8 rgb:- \
        | od -An -v -tu1 -w3 | awk '{ $1 = $1; print }'
}

# count_not X Y WIDTH HEIGHT "r g b": how many pixels of a box of the client area (at scale 1),
# as the last snap read them, are not of that colour.
count_not() {
    box_pixels $((${origin_x:-0} + $1)) $((${origin_y:-0} + $2)) "$3" "$4" \
        | awk -v want="$5" '$0 != want { n++ } END { print n + 0 }'
}

# shows X Y "r g b": a new snap shows that colour at a point of the client area (for wait_until).
shows() { snap && [ "$(at "$1" "$2")" = "$3" ]; }

# expect_at X Y "r g b" WHAT: the last snap shows that colour there, or the test fails.
expect_at() {
    shown=$(at "$1" "$2")
    [ "$shown" = "$3" ] || fail "$4${scale:+ (scale $scale)}: at ($1, $2) expected $3, got $shown"
}

# wait_at X Y "r g b" WHAT: the point comes to show that colour within 10 seconds, or the test
# fails.
wait_at() {
    wait_until 10 shows "$1" "$2" "$3" || true
    expect_at "$@"
}

# --- Driving the window ---------------------------------------------------------------------

# type_into_focus TEXT: selects the text of the entry that has the focus (Ctrl+A) and types TEXT,
# key by key.
type_into_focus() {
    if [ -n "${DISPLAY:-}" ]; then
        xdotool key ctrl+a
        xdotool type --delay 30 "$1"
    else
        # One virtual keyboard for all keys; wtype has no way to tell when the program has taken
        # its keymap, so it waits 300 ms before the first key, which is long enough.
        wtype -s 300 -M ctrl a -m ctrl -d 30 "$1"
    fi
}

# marker LEVEL: events that must change nothing are followed by a marker, the green LEVEL typed
# into end 0's green entry, which must have the focus: it changes swatch 0 (and the strip) but not
# the pick. Once swatch 0 shows it, the events before it have been handled. (layout.sh gives
# swatch0.)
marker() {
    type_into_focus "$1"
    # shellcheck disable=SC2086 # a point is two numbers
    wait_at $swatch0 "0 $1 0" "swatch of end 0 after typing the marker $1 into green"
}
