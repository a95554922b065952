# Sourced first by the end-to-end scripts that run on Xvfb: runs the script again, with the same
# arguments, on an X display and a session bus of its own (tools/with-xvfb), $screen in size
# (WIDTHxHEIGHT), or screen_width x 480 where screen is not set.
if [ -z "${TESSALU_E2E_INSIDE:-}" ]; then
    export TESSALU_E2E_INSIDE=1
    exec "$(dirname "$(realpath "$0")")/../../tools/with-xvfb" "${screen:-${screen_width}x480}" \
        sh "$0" "$@"
fi
