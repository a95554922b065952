#!/bin/sh
# The built program under Xvfb with a colour scheme from the qt6ct platform theme, read back
# from the X server: the window and the empty pick swatch in the button face, the labels' text in
# the button-text colour, and every sunken border darker at the top and left than at the bottom
# and right.
# Usage: colours_test.sh path/to/tessalu dark|high-contrast|light
set -eu
tessalu=$(realpath "$1")
scheme=$2
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
require Xvfb xdotool import convert
on_own_display 640x480 "$@"

app_pid=
processes=app_pid
begin_test

# The colour roles in qt6ct's order: WindowText Button Light Midlight Dark Mid Text BrightText
# ButtonText Base Window Shadow Highlight HighlightedText Link LinkVisited AlternateBase NoRole
# ToolTipBase ToolTipText PlaceholderText. Each scheme sets Window apart from Button, or
# WindowText apart from ButtonText, and a Shadow lighter than the face, as shipped schemes do.
case $scheme in
dark) # qt6ct's "darker"
    colours='#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, #ffffffff, #ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, #ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff'
    face="66 66 69" button_text="255 255 255" base="61 61 61" ;;
high-contrast) # a black face with yellow button text; every 3D role white, to frame everything
    colours='#ffffffff, #ff000000, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffffff, #ffffff00, #ff000000, #ff000000, #ffffffff, #ff00ffff, #ff000000, #ffffff00, #ff00ff00, #ff000000, #ff000000, #ff000000, #ffffffff, #ffc0c0c0'
    face="0 0 0" button_text="255 255 0" base="0 0 0" ;;
light) # qt6ct's "airy", active colours
    colours='#ff000000, #ffdcdcdc, #ffdcdcdc, #ff5e5c5b, #ff646464, #ffe1e1e1, #ff000000, #ff0a0a0a, #ff0a0a0a, #ffc8c8c8, #ffffffff, #ffe7e4e0, #ff0986d3, #ff0a0a0a, #ff0986d3, #ffa70b06, #ff5c5b5a, #ffffffff, #ff646464, #ff050505, #80000000'
    face="220 220 220" button_text="10 10 10" base="200 200 200" ;;
*) fail "unknown scheme $scheme" ;;
esac

# The theme reads its settings from the configuration folder; the scheme's colours are the same
# whether the window is active or not, so focus does not matter.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
cat >"$work/scheme.conf" <<EOF
[ColorScheme]
active_colors=$colours
disabled_colors=$colours
inactive_colors=$colours
EOF
cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=$work/scheme.conf
custom_palette=true
style=Fusion
EOF

export LC_ALL=C.UTF-8
env -u QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME=qt6ct "$tessalu" 2>"$work/app.err" &
app_pid=$!
find_window
# The pixels of a w x h box of the client area at (x, y), one "r g b" a line.
box() { box_pixels $((origin_x + $1)) $((origin_y + $2)) "$3" "$4"; } # x y w h
# Rec. 709 luma of "r g b", for darker and lighter.
luma() { echo "$1" | awk '{ printf "%.2f\n", 0.2126 * $1 + 0.7152 * $2 + 0.0722 * $3 }'; }
lighter() { awk -v a="$(luma "$1")" -v b="$(luma "$2")" 'BEGIN { exit !(a > b) }'; }
not_lighter() { ! lighter "$1" "$3" && ! lighter "$2" "$3"; }

. "$here/layout.sh"
# Paints are done once the strip runs black to white (every scheme shows the same strip).
wait_until 15 shows "$(strip_x 200)" "$strip_middle_y" "255 255 255" || fail "the strip was not drawn"

# The theme is loaded and its scheme taken: an entry shows the scheme's Base, which the program
# leaves to the system.
entry=$(at $((entry_end0_x + 40)) "$(entry_y 0)")
[ "$entry" = "$base" ] \
    || fail "the entry shows $entry, not the scheme's $base: the qt6ct theme or its scheme did not load"

failures=0
# check WHAT command...: counts a failure where the command fails, and goes on.
check() {
    what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what" >&2; failures=$((failures + 1)); fi
}

# The window's background, free of any control, in two corners.
for point in "4 250" "380 4"; do
    # shellcheck disable=SC2086 # a point is two words
    shown=$(at $point)
    check "window background at ($point) is the button face $face (got $shown)" \
        [ "$shown" = "$face" ]
done

# The labels: their background the face, and the strongest of their text pixels (farthest from
# the face) exactly the button text.
for label in "Label1_0 $(heading_box 0)" "Label2_3 $ratio_heading_box" "Label2_0 $(readout_box 0)"; do
    # shellcheck disable=SC2086 # name and box
    set -- $label
    summary=$(box "$2" "$3" "$4" "$5" | awk -v face="$face" '
        { count[$0]++ }
        $0 != face {
            split(face, f, " ")
            d = ($1 - f[1]) ^ 2 + ($2 - f[2]) ^ 2 + ($3 - f[3]) ^ 2
            if (d > far) { far = d; strongest = $0 }
        }
        END {
            for (c in count) if (count[c] > most) { most = count[c]; background = c }
            print background "," strongest
        }')
    background=${summary%,*}
    strongest=${summary#*,}
    check "$1: background is the button face $face (got $background)" \
        [ "$background" = "$face" ]
    check "$1: text is in the button text colour $button_text (strongest pixel $strongest)" \
        [ "$strongest" = "$button_text" ]
done

# The pick swatch, empty: the face inside and all around it (four pixels out from the middle of
# each side), so that no box shows.
set -- $pick_swatch_box
shown=$(box $(($1 + 2)) $(($2 + 2)) $(($3 - 4)) $(($4 - 4)) | sort -u | tr '\n' ';')
middle_x=$(($1 + $3 / 2)) middle_y=$(($2 + $4 / 2))
for point in "$(($1 - 4)) $middle_y" "$middle_x $(($2 - 4))" "$(($1 + $3 + 3)) $middle_y" \
    "$middle_x $(($2 + $4 + 3))"; do
    # shellcheck disable=SC2086 # a point is two words
    shown="$shown $(at $point)"
done
check "empty pick swatch, inside and out, is the button face $face (got $shown)" \
    [ "$shown" = "$face; $face $face $face $face" ]

# Sunken borders, two rings (the entries of the last row, which no other entry overlaps): each ring's top and left darker than its bottom and right, and
# the top and left no lighter than the face.
for control in "entry_0_blue $entry_end0_left $(entry_top 2) $entry_width $entry_height" \
    "entry_1_blue $entry_end1_left $(entry_top 2) $entry_width $entry_height" \
    "swatch_0 $swatch0_box" "swatch_1 $swatch1_box" "pick_swatch $pick_swatch_box" \
    "strip $strip_box"; do
    # shellcheck disable=SC2086
    set -- $control
    name=$1 x=$2 y=$3 w=$4 h=$5
    for ring in 0 1; do
        top=$(at $((x + w / 2)) $((y + ring)))
        bottom=$(at $((x + w / 2)) $((y + h - 1 - ring)))
        left=$(at $((x + ring)) $((y + h / 2)))
        right=$(at $((x + w - 1 - ring)) $((y + h / 2)))
        check "$name ring $ring: bottom ($bottom) lighter than top ($top)" \
            lighter "$bottom" "$top"
        check "$name ring $ring: right ($right) lighter than left ($left)" \
            lighter "$right" "$left"
        check "$name ring $ring: top ($top) and left ($left) no lighter than the face $face" \
            not_lighter "$top" "$left" "$face"
    done
done

[ "$failures" = 0 ] || fail "$failures checks failed under the $scheme scheme"
echo "colours ($scheme): all checks passed"
