#!/bin/sh
# Checks of the desktop metadata and the Debian package (debian/, built by tools/build-deb).
# Usage: package_test.sh validate|build|contents|hardening|source|lint|reproducible|install
#        BUILD_DIR APP_ID
set -eu
step=$1
build=$(realpath "$2")
app_id=$3
top=$(realpath "$(dirname "$0")/../..")
out="$build/package"

# fail, and require and skip: a check that cannot run here is skipped (exit 77, which CTest shows
# as skipped); under CI=true, where it must run, that is a failure.
. "$top/tests/e2e/harness.sh"

deb() {
    set -- "$out"/tessalu_*.deb
    [ -f "$1" ] || fail "no package in $out"
    echo "$1"
}

# One package build at a time, on one core: the suite's other tests run beside it.
build_deb() {
    DEB_BUILD_OPTIONS=parallel=1 "$top/tools/build-deb" "$1"
}

case $step in
validate)
    desktop-file-validate "$build/data/$app_id.desktop"
    appstreamcli validate --no-net "$build/data/$app_id.metainfo.xml"
    ;;

build)
    require dpkg-buildpackage dh
    # (umask 022; the reproducible step builds again with another.)
    (umask 022 && build_deb "$out") || fail "the package did not build"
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
        ./usr/share/doc/tessalu/changelog.gz; do
        echo "$files" | grep -qx "$wanted" || fail "the package lacks $wanted"
    done
    # The package's version is the program's (its window title and AppStream data show it).
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    [ "$(dpkg-deb -f "$package" Version)" = "$version" ] \
        || fail "the package is version $(dpkg-deb -f "$package" Version), the program $version (debian/changelog)"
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

hardening)
    # What the program shows of Debian's hardening flags. hardening-check sees PIE, the stack
    # protector, read-only relocations and immediate binding in any program built with them.
    # It sees fortification only where the program has a call the compiler could check (this one
    # has none: its only candidates, memcpy, memmove and memset, copy into buffers whose size is
    # unknown even at run time), and stack-clash protection only in a function with a stack frame
    # larger than a page (none here): both are checked on the compiler's command lines instead,
    # by blhc and below. Control flow protection shows in a program only where the C library's
    # start files carry it too (neither Debian 12's nor 13's do). Branch protection is arm64's.
    require hardening-check blhc objdump readelf
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$(deb)" "$unpacked"
    program=$unpacked/usr/bin/tessalu
    report=$(hardening-check "$program" || true)
    echo "$report"
    wanted='Position Independent Executable|Stack protected|Read-only relocations|Immediate binding'
    [ "$(dpkg --print-architecture)" != arm64 ] || wanted="$wanted|Branch Protection"
    if [ "$(dpkg --print-architecture)" = amd64 ]; then
        echo 'int main(void) { return 0; }' >"$unpacked/probe.c"
        cc -fcf-protection "$unpacked/probe.c" -o "$unpacked/probe"
        if readelf -n "$unpacked/probe" | grep -q 'x86 feature: IBT, SHSTK'; then
            wanted="$wanted|Control flow integrity"
        else
            echo "this C library's start files carry no control flow protection, so no program" \
                "linked here shows it: the program's compiled code is checked for it instead"
            # -fcf-protection starts every function that may be called indirectly with endbr64;
            # without it only the compiler's own start files have one or two.
            markers=$(objdump -d "$program" | grep -c 'endbr64') || true
            [ "$markers" -gt 50 ] || fail "the program has $markers endbr64 markers: built without -fcf-protection"
        fi
    fi
    lacking=$(echo "$report" | grep -E "^ ($wanted):" | grep -v ': yes$' || true)
    [ "$(echo "$report" | grep -cE "^ ($wanted): yes$")" -eq "$(echo "$wanted" | tr '|' '\n' | wc -l)" ] \
        && [ -z "$lacking" ] || fail "hardening-check does not find all of ${wanted}: $lacking"
    status=0
    blhc "$out/build.log" || status=$?
    [ "$status" -eq 0 ] || fail "blhc finds a compiler or linker call without Debian's flags (exit status $status)"
    # The flags blhc leaves unchecked on Debian 12, on every compiler call of the build.
    wanted=-fstack-clash-protection
    [ "$(dpkg --print-architecture)" != amd64 ] || wanted="$wanted -fcf-protection"
    # (Qt's moc asks the compiler for its predefined macros too, with -E: that is no compile.)
    # (Debian 12 and 13 call the compiler c++, unstable's debhelper x86_64-linux-gnu-g++.)
    compiles=$(grep -E '/usr/bin/([a-z0-9_]+-)*[cg]\+\+ .* -o [^ ]+\.o -c ' "$out/build.log") \
        || fail "no compiler call in the build log"
    for flag in $wanted; do
        lacking=$(echo "$compiles" | grep -v -e " $flag " || true)
        [ -z "$lacking" ] || fail "compiled without $flag: $lacking"
    done
    echo "hardened: hardening-check and blhc find nothing missing; every compiler call has $wanted"
    ;;

source)
    # The binary package was built from the source package alone (tools/build-deb), so what the
    # build needs is in it; here: it is the project's tree, less the build trees.
    dsc=$out/tessalu_$(dpkg-deb -f "$(deb)" Version).dsc
    [ -f "$dsc" ] || fail "no source package $dsc"
    grep -qx 'Format: 3.0 (native)' "$dsc" || fail "the source package is not native: $(grep Format "$dsc")"
    tarball=$out/$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \(tessalu_.*\.tar\.xz\)$/\1/p' "$dsc" | head -n 1)
    [ -f "$tarball" ] || fail "the source package's tarball is missing"
    listing=$(tar -tJf "$tarball" | sed 's,^[^/]*/,,')
    for wanted in debian/control debian/rules debian/changelog debian/copyright debian/tests/control \
        CMakeLists.txt app/main.cpp; do
        echo "$listing" | grep -qx "$wanted" || fail "the source package lacks $wanted"
    done
    stray=$(echo "$listing" | grep -E '^(build[^/]*|obj-[^/]*|\.git)(/|$)' || true)
    [ -z "$stray" ] || fail "the source package carries build trees or version control: $(echo "$stray" | head)"
    echo "source package $(basename "$dsc"): $(echo "$listing" | wc -l) entries"
    ;;

lint)
    # Every tag at --pedantic fails, overrides (with their reasons in debian/) aside. lintian
    # exits 2 when a tag fails it and with another status when it could not check the package.
    require lintian
    # debian/control follows the newest policy (unstable's lintian knows it); Debian 12's and 13's
    # lintian call it newer than they know. Unstable's lintian calls three things old or redundant
    # that Debian 12 needs: compat 13 (the highest stable level of 12's debhelper), and Priority
    # and Rules-Requires-Root given as their defaults (12's lintian asks for both). Those tags
    # are taken from the report, not suppressed: a lintian that does not know a tag refuses to
    # suppress it.
    taken='newer-standards-version|package-uses-old-debhelper-compat-version'
    taken="$taken|redundant-priority-optional-field|redundant-rules-requires-root-no-field"
    status=0
    lintian --allow-root --pedantic --display-info --fail-on error,warning,info,pedantic \
        --tag-display-limit 0 "$out"/tessalu_*.changes "$out"/tessalu_*.dsc \
        >"$build/lintian.log" 2>&1 || status=$?
    cat "$build/lintian.log"
    [ "$status" -eq 0 ] || [ "$status" -eq 2 ] \
        || fail "lintian could not check the package (exit status $status)"
    left=$(grep -E '^[EWIPX]: ' "$build/lintian.log" \
        | grep -vE "^[A-Z]: [^ ]+( [a-z]+)?: ($taken)( |$)" || true)
    [ -z "$left" ] || fail "lintian reports the tags above: $left"
    echo "lintian --pedantic: nothing to report"
    ;;

reproducible)
    # A second build of the same tree in another folder, with another umask, locale and time
    # zone, some minutes later, must give the same bytes. (SOURCE_DATE_EPOCH, from
    # debian/changelog, stands for the time.)
    require dpkg-buildpackage dh
    deb >/dev/null
    again=$build/package-again
    (umask 077 && LC_ALL=C LANG=C TZ=Pacific/Kiritimati build_deb "$again") \
        || fail "the second build failed"
    names() { (cd "$1" && ls -- *.deb); }
    [ "$(names "$out")" = "$(names "$again")" ] \
        || fail "the two builds made different packages: $(names "$out") / $(names "$again")"
    differ=
    for name in $(names "$out"); do
        cmp "$out/$name" "$again/$name" && continue
        differ="$differ $name"
        if command -v diffoscope >/dev/null; then
            diffoscope "$out/$name" "$again/$name" || true
        else
            for part in c I; do
                dpkg-deb -$part "$out/$name" >"$again/first.txt"
                dpkg-deb -$part "$again/$name" >"$again/second.txt"
                diff -u "$again/first.txt" "$again/second.txt" || true
            done
        fi
    done
    [ -z "$differ" ] || fail "the two builds differ:$differ"
    rm -rf "$again"
    echo "reproducible: $(names "$out" | tr '\n' ' ')identical in both builds"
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
    # The package's own test (debian/tests), as the DEP-8 runner runs it against the installed
    # package; it reports a test whose dependencies are missing as skipped, which is no pass here.
    require sadt
    (cd "$top" && sadt --verbose) >"$build/sadt.log" 2>&1 || { cat "$build/sadt.log"; fail "debian/tests failed"; }
    cat "$build/sadt.log"
    grep -qE '^OK \(tests=[1-9][0-9]*\)$' "$build/sadt.log" \
        || fail "debian/tests ran no test, or skipped one: $(tail -n 1 "$build/sadt.log")"
    echo "installed, started and removed $(basename "$package")"
    ;;

*)
    fail "unknown step $step"
    ;;
esac
