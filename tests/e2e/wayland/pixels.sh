# Pixels of a binary PPM screenshot (P6, 8 bits, no comments), for the end-to-end tests.

# pixel FILE X Y prints "r g b" of a device pixel.
pixel() {
    header=$(head -n 3 "$1")
    columns=$(echo "$header" | sed -n '2s/ .*//p')
    offset=$(( $(echo "$header" | wc -c) + ($3 * columns + $2) * 3 ))
    od -An -tu1 -j "$offset" -N 3 "$1" | tr -s ' ' | sed 's/^ //'
}
