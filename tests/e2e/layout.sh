# The window's fixed layout, for the scripts that drive it with real input: points of its client
# area in logical pixels, at the middle of each control or drawing area.
# The strip's drawing area starts inside its two-pixel border; column x is one unit wide.
strip_left=80
strip_top=98
strip_middle_y=112
strip_x() { echo $((strip_left + $1)); }
swatch0="40 112"
swatch1="330 112"
blend="58 196"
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
