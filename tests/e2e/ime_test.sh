#!/bin/sh
# Typing numbers through a Japanese input method, Mozc in full-width (hiragana) mode under fcitx5
# or ibus, with real X key and pointer events: a composition ended by Enter, by the candidate
# list, by a click on another entry, by a press on the strip, by the window losing the focus,
# cancelled by Esc, and one of four characters; then a kanji numeral and keypad digits. Each must
# leave its number in the entry it was typed into and change no other entry. Last, the strip's keys
# pick with the input method on. The entries are read from the X server: both end swatches show
# the six numbers, and an entry's pixels show the composition's underline. A missing tool skips the test, and fails it under CI=true.
# Mozc's server refuses to run as root: as root, the program, the input method and Mozc run as
# nobody, with a home, configuration and runtime folder of the test's own.
# Usage: ime_test.sh fcitx5|ibus path/to/tessalu
set -eu

im=$1
tessalu=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/harness.sh"

case $im in
fcitx5) require fcitx5 /usr/share/fcitx5/addon/mozc.conf ;;
ibus) require ibus-daemon ibus /usr/share/ibus/component/mozc.xml ;;
*) echo "usage: ime_test.sh fcitx5|ibus path/to/tessalu" >&2 && exit 2 ;;
esac
require /usr/lib/mozc/mozc_server Xvfb xdotool import convert xmessage dbus-daemon dbus-send setpriv
on_own_display 640x480 "$@"

app_pid=
other_pid=
im_pid=
strays=
bus_pid=
processes="other_pid app_pid im_pid bus_pid"
# Whatever the input method started on its own (Mozc's server, ibus's portal) carries the mark
# that this run put in the environment of everything it started. The program and the input method
# go first, then those, each waited for: Mozc's server writes into the home folder as it ends.
before_stopping() {
    for pid in $app_pid $im_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    app_pid='' im_pid=''
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" != "$bus_pid" ] || continue
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "TESSALU_IME_RUN=$work" \
            && strays="$strays $pid"
    done
    # shellcheck disable=SC2086 # several pids
    [ -z "$strays" ] || kill $strays 2>/dev/null
    wait_until 5 strays_ended
    strays=
}
# Not the shell's children: ended once gone or a zombie.
strays_ended() {
    for pid in $strays; do
        [ -d "/proc/$pid" ] && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null && return 1
    done
    return 0
}
begin_test
. "$here/layout.sh"

# The user the input method runs as, and its folders.
user=$work/user
mkdir -p "$user/home/.config" "$user/runtime"
chmod 700 "$user/runtime"
cp "$tessalu" "$user/tessalu"
if [ "$(id -u)" -eq 0 ]; then
    chmod 711 "$work"
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
else
    as_user=
fi
# The program and the input method in the Japanese locale, as on a Japanese desktop, made in the
# test's own folder where the machine has none.
in_locale=LC_ALL=ja_JP.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\{0,1\}8'; then
    mkdir -p "$user/locale"
    localedef -i ja_JP -f UTF-8 "$user/locale/ja_JP.UTF-8" 2>"$work/localedef.err" \
        || fail "cannot make the ja_JP.UTF-8 locale: $(cat "$work/localedef.err")"
    in_locale="$in_locale LOCPATH=$user/locale"
fi
config=$user/home/.config

# Mozc starts on, in hiragana: under fcitx5 the group's second method, active at once; under ibus
# Mozc's own setting.
mkdir -p "$config/fcitx5" "$config/mozc"
cat >"$config/fcitx5/profile" <<EOF
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
printf '[Behavior]\nActiveByDefault=True\n' >"$config/fcitx5/config"
cat >"$config/mozc/ibus_config.textproto" <<EOF
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF
[ -z "$as_user" ] || chown -R nobody:nogroup "$user"

# run_as_user command...: with the user's environment only, on its own session bus once there.
bus_address=
run_as_user() {
    # shellcheck disable=SC2086 # the prefix is a command with its arguments, the locale settings
    $as_user env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$user/home" XDG_CONFIG_HOME="$config" \
        XDG_CACHE_HOME="$user/home/.cache" XDG_DATA_HOME="$user/home/.local/share" \
        XDG_STATE_HOME="$user/home/.local/state" XDG_RUNTIME_DIR="$user/runtime" \
        DBUS_SESSION_BUS_ADDRESS="$bus_address" GSETTINGS_BACKEND=memory $in_locale \
        TESSALU_IME_RUN="$work" "$@"
}

run_as_user dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
bus_pid=$!
wait_until 10 [ -s "$work/bus" ] || true
bus_address=$(head -n 1 "$work/bus")
[ -n "$bus_address" ] || fail "the session bus did not start"

case $im in
fcitx5)
    run_as_user fcitx5 >"$work/im.log" 2>&1 &
    im_pid=$!
    fcitx_on_bus() {
        run_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 \
            2>/dev/null | grep -q 'boolean true'
    }
    # (Whether it came up is told below, by the composition it shows.)
    wait_until 10 fcitx_on_bus || true
    module=fcitx
    ;;
ibus)
    run_as_user ibus-daemon --panel=disable --emoji-extension=disable --config=disable \
        >"$work/im.log" 2>&1 &
    im_pid=$!
    wait_until 10 run_as_user ibus list-engine >/dev/null 2>&1 || true
    # It takes the engine, though it may say it did not.
    run_as_user ibus engine mozc-jp >/dev/null 2>&1 || true
    mozc_taken() { [ "$(run_as_user ibus engine 2>/dev/null)" = mozc-jp ]; }
    wait_until 10 mozc_taken || fail "ibus did not take Mozc"
    module=ibus
    ;;
esac
kill -0 "$im_pid" 2>/dev/null || { cat "$work/im.log" >&2; fail "$im did not start"; }

run_as_user env QT_IM_MODULE=$module "$user/tessalu" 2>"$work/app.err" &
app_pid=$!
find_window

# The six entries, as the program starts; each row below sets the value of its entry here.
value0=0 value1=0 value2=0 value3=255 value4=255 value5=255
entry_x() { [ "$1" -lt 3 ] && echo $entry_end0_x || echo $entry_end1_x; }
entry_row() { echo $(($1 % 3)); }
swatch_of() { [ "$1" = 0 ] && echo "$swatch0" || echo "$swatch1"; }
end_colour() { [ "$1" = 0 ] && echo "$value0 $value1 $value2" || echo "$value3 $value4 $value5"; }
swatch_box() { [ "$1" = 0 ] && echo "$swatch0_area" || echo "$swatch1_area"; }

# A stray text, which the input method commits after the event that ended a composition, has
# nothing to wait for: each check below looks again after this long, which is more than such a
# text took to come where one came.
settle=0.3

# expect_end END WHAT: the swatch of END shows the numbers its entries hold; once waited for, then
# again after a moment (settle).
expect_end() {
    colour=$(end_colour "$1")
    # shellcheck disable=SC2046 # a point is two numbers
    wait_until 10 shows $(swatch_of "$1") "$colour" || true
    sleep $settle
    snap
    # shellcheck disable=SC2046 # the box is four numbers
    wrong=$(count_not $(swatch_box "$1") "$colour")
    [ "$wrong" = 0 ] || fail "$2: the swatch of end $1 is not $colour all over ($wrong pixels" \
        "differ): entries $(end_colour 0) / $(end_colour 1) expected"
}
# marked END COLOUR: a new snap shows the error mark on the swatch of END, over COLOUR.
marked() {
    snap
    # shellcheck disable=SC2046 # the box is four numbers
    [ "$(count_not $(swatch_box "$1") "$2")" -gt 20 ]
}
expect_mark() { # END COLOUR WHAT: the swatch of END shows the error mark over its last COLOUR
    wait_until 10 marked "$1" "$2" || true
    sleep $settle
    marked "$1" "$2" || fail "$3: no error mark on the swatch of end $1"
}

# The pixels inside an entry's border, as the last snap read them, one "r g b" a line.
entry_pixels() { # ENTRY
    left=$(( $([ "$1" -lt 3 ] && echo $entry_end0_left || echo $entry_end1_left) + 2 ))
    top=$(( $(entry_top "$(entry_row "$1")") + 2 ))
    box_pixels $((origin_x + left)) $((origin_y + top)) $((entry_width - 4)) $((entry_height - 4))
}
# Dark pixels in each pixel row inside an entry's border, top row first.
entry_ink() { # ENTRY
    entry_pixels "$1" | awk -v w=$((entry_width - 4)) '
        { if ($1 + $2 + $3 < 384) dark[int((NR - 1) / w)]++; rows = int((NR - 1) / w) + 1 }
        END { for (r = 0; r < rows; r++) print dark[r] + 0 }'
}
# The lowest row of digits: that of an entry's resting "255", found as the window opened. A row
# below it with a line of dark pixels is the composition's underline.
snap
baseline=$(entry_ink 5 | awk '$1 >= 2 { last = NR } END { print last + 0 }')
[ "$baseline" -gt 0 ] || fail "no digits in the entry of end 1's blue at start"
underlined() { # ENTRY: true while a new snap shows a line under the digits in the entry
    snap
    entry_ink "$1" | awk -v base="$baseline" 'NR > base && $1 >= 8 { found = 1 } END { exit !found }'
}

click_entry() { xdotool mousemove --window "$window" "$(entry_x "$1")" "$(entry_y "$(entry_row "$1")")" click 1; }
# compose ENTRY KEYS: selects the entry's text, types, and waits for the underlined composition.
compose() {
    click_entry "$1"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 40 "$2"
    wait_until 10 underlined "$1" \
        || fail "typing $2 into entry $1 showed no underlined composition ($im with Mozc not working?)"
}

# The program makes its input context once the window is up; keys typed before it is ready go
# straight into the entry. A composition of 11, cancelled with Esc, shows that it is.
ready=
for _ in 1 2 3 4 5; do
    click_entry 5
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 40 11
    if wait_until 2 underlined 5; then ready=1 && break; fi
done
[ -n "$ready" ] || fail "typing showed no underlined composition ($im with Mozc not working?)"
xdotool key Escape
value5=

# The ways a composition ends.
press_enter() { xdotool key Return; }
# entry_changed ENTRY FILE: a new snap shows the entry otherwise than the file holds, in more than
# the column of the text cursor, which blinks (the choice of a candidate changes about 30 columns).
entry_changed() {
    snap
    entry_pixels "$1" | paste -d '|' - "$2" | awk -F '|' -v w=$((entry_width - 4)) '
        $1 != $2 { column[(NR - 1) % w] = 1 }
        END { for (c in column) n++; exit !(n > 3) }'
}
# list_shown BEFORE: the screen differs from the snap BEFORE in more bytes than the entry holds,
# so something beyond the entry has changed: Mozc's candidate list is drawn.
list_shown() {
    snap
    [ "$(cmp -l "$1" "$work/screen.ppm" | wc -l)" -gt $((entry_width * entry_height * 3)) ]
}
# The second Space opens Mozc's candidate list on its second candidate; Up goes back to the first.
# Each Space is seen in the entry before the next key. Where the list is drawn (Mozc 2.29's own
# renderer under ibus 1.5.32, Debian 13), keys that come before it shows are lost, as a user who
# waits for the list never meets: the keys wait for it. Where nothing draws it (ibus without its
# panel on Debian 12, as here), nothing comes: they go on after 2 s, and the check of the number
# entered is the same either way.
from_candidate_list() {
    snap
    entry_pixels "$1" >"$work/entry.before"
    xdotool key space
    wait_until 10 entry_changed "$1" "$work/entry.before" \
        || fail "Space did not convert the composition in entry $1"
    cp "$work/screen.ppm" "$work/screen.before"
    entry_pixels "$1" >"$work/entry.before"
    xdotool key space
    wait_until 10 entry_changed "$1" "$work/entry.before" \
        || fail "a second Space did not open the candidate list in entry $1"
    wait_until 2 list_shown "$work/screen.before" || true
    xdotool key --delay 80 Up Return
}
click_next_entry() { click_entry $(($1 + 1)); }
press_strip() { xdotool mousemove --window "$window" "$(strip_x 50)" $strip_middle_y click 1; }
leave_window() {
    LC_ALL=C xmessage -geometry +420+300 "another window" &
    other_pid=$!
    other=$(timeout 10 xdotool search --sync --onlyvisible --class '^Xmessage$') \
        || fail "the other window did not appear"
    xdotool windowfocus --sync "$(echo "$other" | head -n 1)"
    expect_end "$(($1 / 3))" "the window left with a composition in entry $1"
    kill "$other_pid"
    wait "$other_pid" 2>/dev/null || true
    other_pid=
    xdotool windowfocus --sync "$window"
}
press_escape() { xdotool key Escape; }
convert_and_enter() { xdotool key --delay 80 space Return; }

# row ENTRY KEYS ENDING VALUE: the composition of KEYS in ENTRY, ended so, leaves VALUE there
# (empty: nothing, the error mark) and every other entry as it was.
row() {
    entry=$1 keys=$2 ending=$3 expected=$4
    compose "$entry" "$keys"
    # The other end, once a new composition shows: a stray text of the previous row is in by now.
    other_end=$((1 - entry / 3))
    expect_end $other_end "composing $keys in entry $entry"
    colour_before=$(end_colour $((entry / 3)))
    eval "value$entry=\$expected"
    $ending "$entry"
    if [ -n "$expected" ]; then
        expect_end $((entry / 3)) "$keys in entry $entry, then $ending"
    else
        expect_mark $((entry / 3)) "$colour_before" "$keys in entry $entry, then $ending"
    fi
    expect_end $other_end "$keys in entry $entry, then $ending"
    echo "$im: $keys in entry $entry, then $ending: ok"
}

# Entries 0-2 are end 0's red, green and blue, 3-5 end 1's. A click lands on an entry holding one
# character, where a stray text would fit.
#   entry keys   ending               value
row 5   128      press_enter          128
# The underline seen while composing is the composition's: the same digits, committed, have none.
! underlined 5 || fail "a line under the committed 128 in entry 5: the underline check is blind"
row 0   128      click_next_entry     128
row 4   128      from_candidate_list  128
row 2   64       press_strip          64
row 3   128      leave_window         128
row 1   128      press_escape         ""
row 1   1284     press_enter          128
# A kanji numeral converted from its reading is no number: the mark, and the program goes on.
row 4   hyaku    convert_and_enter    ""

# Keypad digits, which Mozc takes straight, half-width.
click_entry 4
xdotool key --clearmodifiers ctrl+a KP_6 KP_4 Return
value4=64
expect_end 1 "64 on the keypad in entry 4"
expect_end 0 "64 on the keypad in entry 4"

# The strip by keyboard (M6) with the input method on, in its full-width mode: Tab from end 1's
# blue reaches the strip, where End and Home pick the ends; no key goes to Mozc.
click_entry 5
xdotool key Tab End
wait_at $blend "$(end_colour 1)" "blend swatch after Tab and End on the strip with $im on"
xdotool key Home
wait_at $blend "$(end_colour 0)" "blend swatch after Home on the strip with $im on"

kill -0 "$app_pid" || fail "the program ended"
echo "$im: all checks passed"
