#!/bin/sh
# The built program as a native Wayland client of KDE's compositor (KWin, its output shown in a
# window of an X server, as display settings change it): the scale of its one output changed from
# 1 to 2 and back while the window is open. After each change the window must be whole, its strip
# exact and its text sharp at the new scale, every press must pick the colour drawn under the
# pointer, and the focused entry must still take typing. The screen is read back from the X server
# (KWin's own screenshot interface works only where it composites with OpenGL, which needs a GPU),
# and the pointer, the keys and the scale go to KWin through its own protocols (kwin_control).
# Usage: kwin_test.sh path/to/tessalu path/to/kwin_control
set -eu

tessalu=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/e2e/harness.sh
. "$here/../harness.sh"
require kwin_wayland dbus-run-session Xvfb import python3 "$2"
control_client=$(realpath "$2")

# Everything below runs inside a session bus of its own, and on an X display of its own the size
# of KWin's output.
on_own_display 1280x800 "$@"

kwin_pid=
app_pid=
control_pid=
processes="control_pid app_pid kwin_pid"
before_stopping() { exec 3>&- 4<&-; }
begin_test
# shellcheck source=tests/e2e/layout.sh
. "$here/../layout.sh"
display_check=$here/../display_check.py
# shellcheck source=tests/e2e/display_change.sh
. "$here/../display_change.sh"
# Large enough for the window at scale 2 too.
width=1280
height=800

# KWin and its clients in a runtime and a home of their own, the host's settings left alone.
mkdir -m 700 "$work/runtime" "$work/home" "$work/bin"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
# Debian's kwin_wayland carries a file capability (cap_sys_resource on Debian 12, cap_sys_nice on
# 13) that a container without it refuses to run; a copy has none. KWin starts only under its own
# file name (its Qt platform plugin asks for it), which the copy keeps.
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
# Its output a window filling the test's X display; software rendering; the test's input without
# KWin's prompts.
KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 LIBGL_ALWAYS_SOFTWARE=1 \
    "$work/bin/kwin_wayland" --x11-display "$DISPLAY" --width "$width" --height "$height" \
    --socket tessalu-kwin --no-lockscreen --no-global-shortcuts --no-kactivities \
    >"$work/kwin.log" 2>&1 &
kwin_pid=$!
listening() { [ -S "$XDG_RUNTIME_DIR/tessalu-kwin" ] || gone "$kwin_pid"; }
wait_until 20 listening || true
[ -S "$XDG_RUNTIME_DIR/tessalu-kwin" ] || { cat "$work/kwin.log" >&2; fail "KWin did not start"; }
export WAYLAND_DISPLAY=tessalu-kwin

# The client of KWin's fake input and output management: one command a line, each answered.
mkfifo "$work/control.in" "$work/control.out"
"$control_client" <"$work/control.in" >"$work/control.out" &
# shellcheck disable=SC2034 # ended at exit, through processes
control_pid=$!
exec 3>"$work/control.in" 4<"$work/control.out"
if ! read -r answer <&4 || [ "$answer" != ready ]; then
    fail "kwin_control did not start"
fi
control() {
    echo "$*" >&3
    read -r answer <&4 || fail "kwin_control ended"
    [ "$answer" = ok ] || fail "KWin did not take: $*"
}

# The output's scale, as display settings set it.
output_scale=1
set_scale() {
    control scale "$1"
    output_scale=$1
}

# KWin places the pointer in its space of logical pixels: the middle of the device pixel, at the
# output's scale. Then the pointer waits in the far corner, away from the window.
# Workaround, KWin 5.27 (Debian 12): before a press KWin moves the pointer to the nearest whole
# logical pixel (the window is told of 80.75, then of 81 with the press), so a device pixel of the
# right half of a logical one cannot be pressed: the press goes to the logical pixel that holds it.
case $("$work/bin/kwin_wayland" --version 2>/dev/null) in
"kwin 5."*) pointer_in_pixel='int(x / s), int(y / s)' ;;
*) pointer_in_pixel='(x + 0.5) / s, (y + 0.5) / s' ;;
esac
press() {
    control move "$(awk -v x="$1" -v y="$2" -v s="$output_scale" \
        "BEGIN { printf \"%.4f %.4f\", $pointer_in_pixel }")"
    control click
    control move $((width / output_scale - 1)) $((height / output_scale - 1))
}
# The keys on KWin's fake keyboard, which the focused window takes (harness.sh's wtype needs a
# virtual keyboard protocol that KWin does not offer to clients).
type_into_focus() {
    control key ctrl+a
    for key in $(echo "$1" | sed 's/./& /g'); do
        control key "$key"
    done
}
control move $((width - 1)) $((height - 1))

QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland LC_ALL=C.UTF-8 "$tessalu" 2>"$work/app.err" &
app_pid=$!
scale_there_and_back
