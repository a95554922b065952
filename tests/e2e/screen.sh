# Reading the X screen back, for the scripts that run on Xvfb (sourced after harness.sh and once
# find_window has run): snap reads the whole screen, screen_width pixels wide, once; pixel X Y
# then prints "r g b" of a point of the window's client area.
snap() {
    import -display "$DISPLAY" -window root -depth 8 "rgb:$work/screen.rgb"
}
pixel() {
    offset=$(( ((origin_y + $2) * screen_width + origin_x + $1) * 3 ))
    od -An -tu1 -j "$offset" -N 3 "$work/screen.rgb" | tr -s ' ' | sed 's/^ //'
}
