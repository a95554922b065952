#!/bin/sh
# Checks of the desktop metadata and the Debian package.
# Usage: package_test.sh validate|build|contents|lint|install BUILD_DIR APP_ID
set -eu
step=$1
build=$(realpath "$2")
app_id=$3
top=$(realpath "$(dirname "$0")/../..")
out="$build/package"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A check that cannot run here is skipped (exit 77, which CTest shows as skipped); under CI=true,
# where it must run, that is a failure.
skip() {
    [ "${CI:-}" != true ] || fail "$* (a skip fails under CI=true)"
    echo "skipped: $*"
    exit 77
}

deb() {
    set -- "$out"/tessalu_*.deb
    [ -f "$1" ] || fail "no package in $out"
    echo "$1"
}

case $step in
validate)
    desktop-file-validate "$build/data/$app_id.desktop"
    appstreamcli validate --no-net "$build/data/$app_id.metainfo.xml"
    ;;

build)
    rm -rf "$out"
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/cpack.log" 2>&1 \
        || { cat "$build/cpack.log"; fail "cpack failed"; }
    echo "built $(deb)"
    ;;

contents)
    package=$(deb)
    files=$(dpkg-deb -c "$package" | awk '{ print $6 }')
    for wanted in \
        ./usr/bin/tessalu \
        "./usr/share/applications/$app_id.desktop" \
        "./usr/share/metainfo/$app_id.metainfo.xml" \
        "./usr/share/icons/hicolor/16x16/apps/$app_id.png" \
        "./usr/share/icons/hicolor/32x32/apps/$app_id.png" \
        "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
        "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
        ./usr/share/man/man1/tessalu.1.gz \
        ./usr/share/man/ja/man1/tessalu.1.gz \
        ./usr/share/doc/tessalu/copyright \
        ./usr/share/doc/tessalu/changelog.Debian.gz; do
        echo "$files" | grep -qx "$wanted" || fail "the package lacks $wanted"
    done
    depends=$(dpkg-deb -f "$package" Depends)
    for wanted in libqt6widgets6 libqt6gui6 libqt6core6 \
        'fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic | fonts-noto-cjk'; do
        echo "$depends" | grep -qF "$wanted" || fail "the package does not depend on $wanted: $depends"
    done
    # The program links only the system's libraries: a search path of its own would only send the
    # loader to look elsewhere first.
    unpacked=$(mktemp -d)
    dpkg-deb -x "$package" "$unpacked"
    search_path=$(readelf -d "$unpacked/usr/bin/tessalu" | grep -E 'RPATH|RUNPATH' || true)
    rm -rf "$unpacked"
    [ -z "$search_path" ] || fail "the program carries a library search path: $search_path"
    echo "package holds the program, desktop entry, metainfo and icons; depends on $depends"
    ;;

lint)
    # Errors fail; warnings and notes are shown. lintian exits 2 when it finds errors and with
    # another status when it could not check the package: that fails too.
    command -v lintian >/dev/null || fail "lintian is not installed"
    status=0
    lintian --allow-root --fail-on error --tag-display-limit 0 "$(deb)" >"$build/lintian.log" 2>&1 \
        || status=$?
    cat "$build/lintian.log"
    [ "$status" -eq 0 ] || [ "$status" -eq 2 ] \
        || fail "lintian could not check the package (exit status $status)"
    ! grep -q '^E: ' "$build/lintian.log" || fail "lintian reports errors"
    echo "lintian: no errors"
    ;;

install)
    [ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
    if dpkg-query -W -f='${Status}' tessalu 2>/dev/null | grep -q installed; then
        skip "a tessalu package is already installed here; not touching it"
    fi
    package=$(deb)
    trap 'dpkg -r tessalu >/dev/null 2>&1 || true' EXIT
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$package" \
        >"$build/package-install.log" 2>&1 || { cat "$build/package-install.log"; fail "apt-get install failed"; }
    [ -x /usr/bin/tessalu ] || fail "/usr/bin/tessalu is not installed"
    desktop-file-validate "/usr/share/applications/$app_id.desktop"
    # Its window closed as a window manager's close button does, it must end with status 0.
    "$top/tools/with-xvfb" 640x480 sh -c '
        /usr/bin/tessalu & app=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Tessalu v1\.0$") || { kill $app; exit 1; }
        "$1" "$(echo "$window" | head -n 1)" || { kill $app; exit 1; }
        wait $app' sh "$build/tests/e2e/xclose" \
        || fail "the installed program did not open its window, or did not end cleanly when closed"
    echo "installed, started and removed $(basename "$package")"
    ;;

*)
    fail "unknown step $step"
    ;;
esac
