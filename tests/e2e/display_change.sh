# The checks after a display change, for the scripts that change the display under the window
# (sourced after harness.sh; the script sets `press X Y`, a press of the left button at a device
# pixel of the screen that snap reads). Ends 0 black and 1 white, as at start.

# shown_whole SCALE [REFERENCE]: reads the screen and checks the window on it at that scale
# (display_check.py: the layout whole, the strip exact, the text sharp, at scale 1 the captions
# as in REFERENCE, a screenshot of a fresh start); sets origin_x and origin_y, where its client
# area starts. For wait_until: the faults are left in $work/faults. It holds only when two reads
# in a row find the window at the same place: the window may pass through other places while the
# toolkit and the compositor settle its new size (seen on X11: two device pixels off for a frame).
shown_whole() {
    snap || return 1
    if ! place=$(python3 "$display_check" "$work/screen.ppm" "$1" \
        ${2:+"$2" $reference_x $reference_y} 2>"$work/faults"); then
        last_place=
        return 1
    fi
    [ "$place" = "${last_place:-}" ] || { last_place=$place; return 1; }
    set -- $place
    origin_x=$1
    origin_y=$2
}

# after_change SCALE WHAT: the window comes to show itself whole, exact and sharp at the scale
# within 20 seconds, or the test fails with what was wrong.
after_change() {
    last_place=
    if ! wait_until 20 shown_whole "$1" ${reference:+"$reference"}; then
        sed "s/^/  /" "$work/faults" >&2
        fail "$2: the window is not whole, exact and sharp at scale $1"
    fi
    echo "ok: $2"
}

# take_reference: the screen as it is now, at scale 1, is the reference for the captions.
take_reference() {
    cp "$work/screen.ppm" "$work/reference.ppm"
    reference=$work/reference.ppm
    reference_x=$origin_x
    reference_y=$origin_y
}

# picks_at SCALE WHAT: a press on every device pixel of strip columns 0, 1, 100, 199 and 200
# picks the colour drawn there; the columns are taken in turn, so that each press changes the
# blend swatch and none can go unseen.
picks_at() {
    scale=$1
    pick_y=$((origin_y + strip_middle_y * scale))
    for pick_pixel in $(seq 0 $((scale - 1))); do
        for pick_column in 0 1 100 199 200; do
            press $((origin_x + (strip_left + pick_column) * scale + pick_pixel)) "$pick_y"
            pick_level=$((255 * pick_column / 200))
            wait_at $blend "$pick_level $pick_level $pick_level" \
                "$2: press on device pixel $pick_pixel of column $pick_column"
        done
    done
    echo "ok: $2: picks"
}

# keeps_focus WHAT: the entry that had the focus (end 0's red) still has it: typing changes end 0.
keeps_focus() {
    type_into_focus 128
    wait_at $swatch0 "128 0 0" "$1: end 0's swatch after typing 128 into the focused entry"
}

# scale_there_and_back: the program just started (app_pid) on an output of scale 1, which the
# script's `set_scale SCALE` sets to 2 and back to 1: after each change the window whole, exact and
# sharp, and every pick right; then the focus kept and the program ended.
scale_there_and_back() {
    after_change 1 "start-up"
    take_reference
    for scale in 2 1; do
        set_scale "$scale"
        after_change "$scale" "scale changed to $scale"
        picks_at "$scale" "scale changed to $scale"
    done
    keeps_focus "after the changes"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    echo "PASS"
}
