# Shared by the end-to-end scripts, sourced once they run where they test (their display, their
# session bus). Gives them:
# - work: a folder of their own, removed at the end;
# - the end, whatever way the script ends, of every process whose pid is held in the variables
#   named in `processes` (set by the script, the last started first; a variable may hold several
#   pids, and one emptied is skipped), each by its pid, with `stop_signal` (TERM unless set);
#   a function `before_stopping`, if the script defines one, runs first;
# - fail REASON: says why on stderr, with whatever the program wrote to work/app.err, and ends;
# - find_window [SECONDS]: waits for the program's window and sets window, and origin_x and
#   origin_y, where its client area lies on the screen.
work=$(mktemp -d)
processes=${processes:-}
cleanup() {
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
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/app.err" ] && sed 's/^/tessalu: /' "$work/app.err" >&2
    exit 1
}

find_window() {
    window=$(timeout "${1:-20}" xdotool search --sync --onlyvisible --name '^Tessalu v1\.0$' \
        | head -n 1)
    [ -n "$window" ] || fail "the window did not appear"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    origin_x=$X
    origin_y=$Y
}
