#!/bin/sh
# Every text of the window whole, with one Japanese Gothic package as the only Japanese font of
# the machine, in the C and ja_JP.UTF-8 locales, at 96, 120 and 144 dots per inch (Xft.dpi) under
# the default and the Round scale rounding. The program runs under Xvfb; after a press on the
# strip and a non-number typed into an entry, the screen is read back from the X server and each
# text compared with the same text drawn unclipped in the face the program must have chosen,
# which must also be the font file the program has open.
# Usage: fonts_test.sh path/to/tessalu path/to/textink FACES
# FACES: ipa, vl, takao or noto (that package's fonts alone), or all (all four installed).
set -eu
tessalu=$(realpath "$1")
textink=$(realpath "$2")
faces=$3
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"
require Xvfb xdotool xrdb import convert localedef
on_own_display 1024x768 "$@"

app_pid=
processes=app_pid
begin_test
. "$here/layout.sh"

# The font files of each package, and the face among them the window must choose.
package_files() {
    case $1 in
    ipa) echo /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
        /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf ;;
    vl) echo /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf \
        /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf ;;
    takao) echo /usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf \
        /usr/share/fonts/truetype/takao-gothic/TakaoPGothic.ttf ;;
    noto) echo /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
        /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc \
        /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc \
        /usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc ;;
    esac
}
case $faces in
ipa | all) family=IPAPGothic chosen=ipagp.ttf ;;
vl) family="VL PGothic" chosen=VL-PGothic-Regular.ttf ;;
takao) family=TakaoPGothic chosen=TakaoPGothic.ttf ;;
noto) family="Noto Sans CJK JP" chosen=NotoSansCJK-Regular.ttc ;;
*) fail "unknown faces: $faces" ;;
esac
if [ "$faces" = all ]; then packages="ipa vl takao noto"; else packages=$faces; fi

# The machine's own font configuration, with every face that covers Japanese refused but the
# files of the row's packages.
mkdir -p "$work/fontconfig" "$work/home"
{
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig><include>/etc/fonts/fonts.conf</include><selectfont><rejectfont>'
    echo '<pattern><patelt name="lang"><string>ja</string></patelt></pattern></rejectfont>'
    echo '<acceptfont>'
    for package in $packages; do
        for file in $(package_files $package); do
            [ -f "$file" ] || fail "$file is missing: install the package list (tools/install-deps test)"
            echo "<pattern><patelt name=\"file\"><string>$file</string></patelt></pattern>"
        done
    done
    echo '</acceptfont></selectfont></fontconfig>'
} >"$work/fontconfig/fonts.conf"
export FONTCONFIG_FILE="$work/fontconfig/fonts.conf" HOME="$work/home"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"

# The Japanese locale, made in the test's own folder where the machine has none.
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\{0,1\}8'; then
    ja_locpath=
else
    mkdir -p "$work/locale"
    localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" 2>"$work/localedef.err" \
        || fail "cannot make the ja_JP.UTF-8 locale: $(cat "$work/localedef.err")"
    ja_locpath=$work/locale
fi

device() { awk "BEGIN { print int($1 * $scale + 0.5) }"; }
# A box in logical pixels of the client area, as device pixels of the screen.
box() { # x y width height
    left=$(($(device $(($1))) + origin_x))
    top=$(($(device $(($2))) + origin_y))
    echo "$left $top $(($(device $(($1 + $3))) + origin_x - left)) $(($(device $(($2 + $4))) + origin_y - top))"
}
# A box of the layout (x y width height), as a label's line may grow, and inside a border.
line() { set -- $1; box $1 $(($2 - 4)) $3 $(($4 + 8)); }
# Inside a border of 2 pixels, or of $2: Qt 6.11's Fusion draws the button's frame up to a
# device pixel further in at a scale of 1.25, and its antialiased edge is no text.
inside() { in=${2:-2}; set -- $1; box $(($1 + in)) $(($2 + in)) $(($3 - 2 * in)) $(($4 - 2 * in)); }
# The pick in the blend swatch, and the mark drawn in white on the black swatch 0.
picked_and_marked() {
    snap && [ "$(at $blend)" = "127 127 127" ] \
        && box_pixels $(inside "$swatch0_area") | grep -qx '255 255 255'
}

rows=0
failed=0
for locale in C ja_JP.UTF-8; do
    for dpi in 96 120 144; do
        for rounding in default Round; do
            row="$faces, $locale, $dpi dpi, $rounding rounding"
            rows=$((rows + 1))
            printf 'Xft.dpi: %s\n' "$dpi" | xrdb -nocpp -merge -
            if [ "$locale" = C ]; then
                export LANG=C.UTF-8 LC_ALL=C.UTF-8
                unset LOCPATH
            else
                export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
                [ -z "$ja_locpath" ] || export LOCPATH="$ja_locpath"
            fi
            unset QT_SCALE_FACTOR_ROUNDING_POLICY
            [ "$rounding" = default ] || export QT_SCALE_FACTOR_ROUNDING_POLICY=$rounding
            "$tessalu" 2>"$work/app.err" &
            app_pid=$!
            find_window
            scale=$(awk "BEGIN { print $WIDTH / 388 }")

            # A pick in the middle of the strip, then a letter after end 0's red 0.
            xdotool mousemove "$((origin_x + $(device $(strip_x 100))))" \
                "$((origin_y + $(device $strip_middle_y)))" click 1
            xdotool mousemove "$((origin_x + $(device $entry_end0_x)))" \
                "$((origin_y + $(device "$(entry_y 0)")))" click 1 key End type x
            # Done when the blend swatch shows the pick and swatch 0 its mark; the screen is read
            # either way, and textink names what is missing.
            wait_until 15 picked_and_marked || true

            # Where each text's ink must lie: a label's line, four pixels more above and below
            # for a line that grows around it (line); inside an entry's, the button's and the
            # swatch's borders (inside).
            {
                for i in 0 1 2; do
                    name=$(echo "赤 緑 青" | cut -d' ' -f$((i + 1)))
                    echo "$(line "$(heading_box $i)") $name"
                    echo "$(line "$(readout_box $i)") $name － 127"
                done
                echo "$(line "$ratio_heading_box") 2色の比率"
                echo "$(line "$shares_box")  50 ： 50"
                echo "$(inside "$entry_end0_left $(entry_top 1) $entry_width $entry_height") 0"
                echo "$(inside "$entry_end1_left $(entry_top 0) $entry_width $entry_height") 255"
                echo "$(inside "$button_box" 3) バージョン情報"
                echo "$(box $swatch0_area) エラー"
            } >"$work/boxes"
            echo "== $row (scale $scale)"
            if ! "$textink" "$work/screen.ppm" "$family" "$scale" <"$work/boxes"; then
                failed=$((failed + 1))
                cp "$work/screen.ppm" "${TESSALU_FONTS_KEEP:-$work}/$faces-$locale-$dpi-$rounding.ppm" 2>/dev/null || true
            fi
            # The chosen face is the one the program has open.
            if ! grep -q "/$chosen\$" "/proc/$app_pid/maps"; then
                echo "FONT: $row: $chosen is not open; open: $(grep -oE '[^/]+\.(ttf|ttc|otf)$' "/proc/$app_pid/maps" | sort -u | tr '\n' ' ')"
                failed=$((failed + 1))
            fi
            kill "$app_pid"
            wait "$app_pid" 2>/dev/null || true
            app_pid=
        done
    done
done
[ "$failed" -eq 0 ] || fail "$failed of $rows rows with a text cut or the wrong face"
echo "$rows rows, every text whole in $family"
