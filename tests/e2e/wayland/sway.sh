# Shared by the scripts that drive the program under a headless sway; sourced after harness.sh
# and begin_test, with app_id, width and height (the output's logical size) set:
# - start_sway: sway on one headless output of width x height at scale 1 (run as nobody where the
#   script runs as root: sway refuses root), the program's window floating at the output's
#   top-left corner; sets sway_pid, and gives the clients a Wayland session's environment;
# - start_pointer CLIENT: the virtual pointer client, its extent the output's device pixels;
#   sets pointer_pid (the script's before_stopping closes descriptors 3 and 4);
# - pointer COMMAND...: one command to the pointer client, which must take it.

# Under the sanitizers, the toolkit's leaks at exit are set aside (lsan.supp, beside this file);
# whole allocation stacks let them be told from the program's own.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
fi
start_sway() {
    # sway, as nobody, must reach its runtime directory.
    chmod 711 "$work"
    cat >"$work/sway.config" <<SWAY
xwayland disable
output HEADLESS-1 resolution ${width}x${height} scale 1
for_window [app_id="$app_id"] floating enable, border none, move position 0 0
SWAY
    chmod 644 "$work/sway.config"
    mkdir -m 700 "$work/sway-runtime"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$work/sway-runtime"
        as_compositor="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    else
        as_compositor=
    fi
    # shellcheck disable=SC2086 # the prefix is a command with its arguments
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$work/sway-runtime" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman $as_compositor \
        sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    wait_until 10 sway_sockets || true
    [ -n "$socket" ] && [ -n "$ipc" ] || { cat "$work/sway.log" >&2; fail "sway did not start"; }

    # The clients: the program as a Wayland session starts it, the pointer, the keyboard, grim.
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc"
    export XDG_SESSION_TYPE=wayland LC_ALL=C.UTF-8
    unset DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
}
# Its sockets, once both are there; not while sway has ended.
sway_sockets() {
    socket=$(find "$work/sway-runtime" -name 'wayland-*' ! -name '*.lock' 2>/dev/null | head -n 1)
    ipc=$(find "$work/sway-runtime" -name 'sway-ipc.*' 2>/dev/null | head -n 1)
    { [ -n "$socket" ] && [ -n "$ipc" ]; } || gone "$sway_pid"
}

start_pointer() {
    mkfifo "$work/pointer.in" "$work/pointer.out"
    "$1" $width $height <"$work/pointer.in" >"$work/pointer.out" &
    pointer_pid=$!
    exec 3>"$work/pointer.in" 4<"$work/pointer.out"
    read -r answer <&4 && [ "$answer" = ready ] || fail "the pointer client did not start"
}
pointer() {
    echo "$*" >&3
    read -r answer <&4 || fail "the pointer client ended"
    [ "$answer" = ok ] || fail "the pointer client did not take: $*"
}
