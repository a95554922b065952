# The window's fixed layout, the one description of it for every test that drives the window with
# real input: the shell scripts source this file, the accessibility tests read it through sh, and
# xpick gets its numbers as arguments. Points of the client area in logical pixels, at the middle
# of each control or drawing area unless said otherwise, worked out from the boxes.
#
# The controls' boxes come from the table of the controls (tests/controls.tsv), which the window
# and accessibility tests read too. It is found from the folder of the script that sources this
# file (tests/e2e, tests/e2e/wayland, tools), or of this file when sh runs it.
# shellcheck disable=SC2034,SC2154 # definitions for the scripts that source this; eval sets the boxes
layout_from=${here:-$(dirname "$0")}
layout_table=
for layout_tests in "$layout_from/.." "$layout_from/../.." "$layout_from/../tests"; do
    if [ -f "$layout_tests/controls.tsv" ]; then
        layout_table=$layout_tests/controls.tsv
        break
    fi
done
if [ -z "$layout_table" ]; then
    echo "layout.sh: no tests/controls.tsv found from $layout_from" >&2
    exit 1
fi
# Each control's box, border included, as layout_box_CONTROL="x y width height", and its parts as
# layout_x_CONTROL, layout_y_, layout_width_ and layout_height_.
eval "$(awk -F '\t' '!/^#/ && $1 != "control" && NF == 9 {
    printf "layout_box_%s=\"%s %s %s %s\"\n", $1, $6, $7, $8, $9
    printf "layout_x_%s=%s layout_y_%s=%s layout_width_%s=%s layout_height_%s=%s\n",
        $1, $6, $1, $7, $1, $8, $1, $9 }' "$layout_table")"
for layout_control in Label1_0 Label1_1 Label1_2 Text1_0 Text1_1 Text1_2 Text1_3 Picture1_0 \
    Picture1_1 Picture1_2 Picture2 Label2_0 Label2_1 Label2_2 Label2_3 Label2_4 Command1; do
    if eval "[ -z \"\${layout_box_$layout_control:-}\" ]"; then
        echo "layout.sh: no control $layout_control in $layout_table" >&2
        exit 1
    fi
done

# Boxes of the controls, border included: x y width height.
swatch0_box=$layout_box_Picture1_0
swatch1_box=$layout_box_Picture1_1
pick_swatch_box=$layout_box_Picture1_2
strip_box=$layout_box_Picture2
button_box=$layout_box_Command1
heading_box() { eval "echo \"\$layout_box_Label1_$1\""; }    # Label1(r): 赤 緑 青
readout_box() { eval "echo \"\$layout_box_Label2_$1\""; }    # Label2(r): the pick's levels
ratio_heading_box=$layout_box_Label2_3     # 2色の比率
shares_box=$layout_box_Label2_4            # Label2(4)
# The entries' boxes: the left edges of end 0's and end 1's, the top of row r, the size.
entry_end0_left=$layout_x_Text1_0
entry_end1_left=$layout_x_Text1_3
entry_top() { eval "echo \"\$layout_y_Text1_$1\""; }
entry_width=$layout_width_Text1_0
entry_height=$layout_height_Text1_0

# The middle of a box "x y width height", as "x y" in whole pixels.
middle() {
    # shellcheck disable=SC2086 # the box's four numbers
    set -- $1
    echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"
}

# The strip's drawing area starts inside its two-pixel border; column x is one unit wide.
strip_left=$((layout_x_Picture2 + 2))
strip_top=$((layout_y_Picture2 + 2))
strip_middle_y=$((layout_y_Picture2 + layout_height_Picture2 / 2))
strip_x() { echo $((strip_left + $1)); }
swatch0=$(middle "$swatch0_box")
swatch1=$(middle "$swatch1_box")
blend=$(middle "$pick_swatch_box")
# The end swatches' areas inside their borders, where the error mark is drawn: x y width height.
swatch0_area="$((layout_x_Picture1_0 + 2)) $((layout_y_Picture1_0 + 2)) \
$((layout_width_Picture1_0 - 4)) $((layout_height_Picture1_0 - 4))"
swatch1_area="$((layout_x_Picture1_1 + 2)) $((layout_y_Picture1_1 + 2)) \
$((layout_width_Picture1_1 - 4)) $((layout_height_Picture1_1 - 4))"
# Entries: the middles of the red, green and blue rows of end 0 (left) and end 1 (right).
entry_end0_x=$((entry_end0_left + entry_width / 2))
entry_end1_x=$((entry_end1_left + entry_width / 2))
entry_y() { echo $(($(entry_top "$1") + entry_height / 2)); }
version_button=$(middle "$button_box")
# A point on no control, in the window's empty lower left corner.
empty_corner="20 225"
