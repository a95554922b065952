# The window's fixed layout, the one description of it for every test that drives the window with
# real input: the shell scripts source this file, the accessibility tests read it through sh, and
# xpick gets its numbers as arguments. Points of the client area in logical pixels, at the middle
# of each control or drawing area unless said otherwise.
# The strip's drawing area starts inside its two-pixel border; column x is one unit wide.
strip_left=80
strip_top=98
strip_middle_y=112
strip_x() { echo $((strip_left + $1)); }
swatch0="40 112"
swatch1="330 112"
blend="58 196"
# The end swatches' areas inside their borders, where the error mark is drawn: x y width height.
swatch0_area="10 98 61 29"
swatch1_area="290 98 77 29"
# Entries: red, green and blue rows of end 0 (left) and end 1 (right).
entry_end0_x=160
entry_end1_x=312
entry_y() { echo $((20 + 24 * $1)); }
# Their boxes, border included: the left edges, the top of row r, the size.
entry_end0_left=104
entry_end1_left=256
entry_top() { echo $((8 + 24 * $1)); }
entry_width=113
entry_height=25
version_button="300 190"
# Boxes of the other controls, border included: x y width height.
swatch0_box="8 96 65 33"
swatch1_box="288 96 81 33"
pick_swatch_box="16 176 81 41"
strip_box="78 96 205 33"
button_box="256 176 113 33"
heading_box() { echo "8 $((16 + 24 * $1)) 81 17"; }   # Label1(r): 赤 緑 青
readout_box() { echo "112 $((168 + 24 * $1)) 121 17"; }   # Label2(r): the pick's levels
ratio_heading_box="48 136 129 17"   # Label2(3): 2色の比率
shares_box="168 136 113 17"   # Label2(4)
# A point on no control, in the window's empty lower left corner.
empty_corner="20 225"
