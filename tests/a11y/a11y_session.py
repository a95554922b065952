# SPDX-License-Identifier: MIT
"""The program on a real AT-SPI bus, for the accessibility tests.

A test runs itself again inside tools/with-xvfb, which gives it a display and a session bus of
their own (run). A Session starts the accessibility bus, the program and any other process a test
needs; each is ended by its pid when the session closes. The tests read the bus with libatspi, as
a screen reader does, and act with real X input events (xdotool). A tool that is missing skips
the test on a developer's machine and fails it under CI=true."""

import functools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# libatspi through GObject introspection, which run() asks for before a test starts.
MISSING_MODULES = []
Atspi = Gio = GLib = None
try:
    import gi
    gi.require_version("Atspi", "2.0")
    gi.require_version("Gio", "2.0")
    from gi.repository import Atspi, Gio, GLib
except ImportError:
    MISSING_MODULES.append("python3-gi")
except ValueError:
    MISSING_MODULES.append("gir1.2-atspi-2.0")

# Waits are multiplied by this for a slow machine or a program under a tool.
PATIENCE = float(os.environ.get("TESSALU_E2E_PATIENCE", "1"))

# The accessibility bus launcher of at-spi2-core, the same path on Debian 12 and 13.
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

HERE = os.path.dirname(os.path.realpath(__file__))
TESTS = os.path.dirname(HERE)
WITH_XVFB = os.path.join(TESTS, "..", "tools", "with-xvfb")


class Failure(Exception):
    pass


def qt_version():
    """The Qt the program was built with, as a tuple: (6, 4, 2). CTest passes it."""
    return tuple(int(part) for part in os.environ["TESSALU_QT_VERSION"].split("."))


# From Qt 6.8 the program announces; before, it shows a notice (window/accessibility.cpp).
def announces():
    return qt_version() >= (6, 8)


class Session:
    def __init__(self, program):
        self.program = os.path.realpath(program)
        self.work = tempfile.mkdtemp(prefix="tessalu-a11y.")
        self.processes = []
        self.app_pid = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self, argv, env=None, log=None, **kwargs):
        """Starts a process of the test; it is ended by its pid when the session closes."""
        out = open(os.path.join(self.work, log), "wb") if log else subprocess.DEVNULL
        # Settings in memory: nothing reads or writes the user's, nor starts a settings service.
        env = dict(env or os.environ, GSETTINGS_BACKEND="memory")
        process = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.STDOUT,
                                   **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10 * PATIENCE)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        # TESSALU_A11Y_KEEP names a directory to keep the logs in (Orca's debug log, the
        # program's output), for a look after a failure.
        keep = os.environ.get("TESSALU_A11Y_KEEP")
        if keep:
            shutil.copytree(self.work, keep, dirs_exist_ok=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def log(self, name):
        try:
            with open(os.path.join(self.work, name), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    # The accessibility bus and the program.

    def start_bus(self):
        """Starts the accessibility bus and waits for its name on the session bus, so that
        nothing starts a second one by activation."""
        self.start([BUS_LAUNCHER, "--launch-immediately"], log="bus.log")
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def owned():
            reply = session.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
            return reply.unpack()[0]

        wait_for(owned, "the accessibility bus to start", lambda: self.log("bus.log"))

    def start_program(self, extra_env=None):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
        env.update(extra_env or {})
        wrapper = os.environ.get("TESSALU_E2E_WRAPPER", "").split()
        process = self.start(wrapper + [self.program], env=env, log="program.log")
        self.app_pid = process.pid
        self.program_process = process

    def program_log(self):
        return self.log("program.log")

    def application(self):
        """The program's application object on the bus (the one whose process is ours)."""
        def find():
            self.check_program()
            desktop = Atspi.get_desktop(0)
            desktop.clear_cache()
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                try:
                    if app is not None and app.get_process_id() == self.app_pid:
                        return app
                except GLib.Error:
                    continue
            return None

        return wait_for(find, "the program on the accessibility bus", self.program_log)

    def check_program(self):
        if self.program_process.poll() is not None:
            raise Failure("the program ended (status %s):\n%s"
                          % (self.program_process.returncode, self.program_log()))

    def window(self, title):
        """The X window of the program with this title, once it shows."""
        def find():
            self.check_program()
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                  "^%s$" % title], capture_output=True, text=True).stdout
            return out.split()[0] if out.split() else None

        return wait_for(find, "the window %r" % title, self.program_log)


def wait_for(condition, what, details=lambda: "", seconds=30, interval=0.05):
    """Polls `condition` every `interval` seconds, letting the bus's events arrive, until it gives
    a true value, which it returns. Gives up only after a generous while (`seconds`, times the
    patience): slowness is no failure, absence is."""
    deadline = time.monotonic() + seconds * PATIENCE
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited in vain for %s\n%s" % (what, details()))
        time.sleep(interval)


def pump():
    """Delivers the bus events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


# The window's layout, described once for every test that drives it (tests/e2e/layout.sh).
LAYOUT = os.path.join(TESTS, "e2e", "layout.sh")


@functools.cache
def layout(words):
    """Numbers of the layout, given as shell words in its terms: layout("$version_button") or
    layout("$(strip_x 100) $strip_middle_y") gives [x, y]."""
    out = subprocess.run(["sh", "-c", 'set -eu; . "$0"; echo ' + words, LAYOUT], check=True,
                         capture_output=True, text=True).stdout
    return tuple(int(word) for word in out.split())


# The controls at start, one dict a row with the columns' names as keys (the boxes' as numbers),
# in the order the window lists them: the table the window and end-to-end tests read too.
CONTROLS = os.path.join(TESTS, "controls.tsv")


def controls():
    with open(CONTROLS, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
    header, rows = lines[0], lines[1:]
    table = [dict(zip(header, row)) for row in rows if len(row) == len(header)]
    if len(table) != len(rows):
        raise Failure("a row of %s has not %d columns" % (CONTROLS, len(header)))
    for row in table:
        for column in ("x", "y", "width", "height"):
            row[column] = int(row[column])
    return table


def strip_point(column):
    """The middle of a strip column, in the window: column x is one unit wide from strip_left.
    Worked out here, not by sh, so that a drag's moves follow each other as fast as xdotool
    goes."""
    left, middle = layout("$strip_left $strip_middle_y")
    return [left + column, middle]


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def run(main, tools=()):
    """Runs a test's main with the program's path, on a display and a session bus of its own,
    once the tools it needs (besides those every test needs) are there; reports a failure as
    the tests do."""
    if len(sys.argv) != 2:
        sys.exit("usage: %s path/to/tessalu" % sys.argv[0])
    needed = ("Xvfb", "dbus-run-session", "xdotool", BUS_LAUNCHER) + tuple(tools)
    missing = MISSING_MODULES + [tool for tool in needed if not shutil.which(tool)]
    if missing:
        reason = "not installed: %s" % ", ".join(missing)
        if os.environ.get("CI") == "true":
            print("FAIL: %s (a skip fails under CI=true)" % reason, file=sys.stderr)
            sys.exit(1)
        print("SKIP: %s" % reason)
        sys.exit(SKIPPED)
    if not os.environ.get("TESSALU_A11Y_INSIDE"):
        os.environ["TESSALU_A11Y_INSIDE"] = "1"
        os.execv("/bin/sh", ["sh", WITH_XVFB, "640x480", sys.executable,
                             os.path.realpath(sys.argv[0]), sys.argv[1]])
    try:
        main(sys.argv[1])
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        sys.exit(1)


# The exit status of a skipped test, as CTest is told (SKIP_RETURN_CODE).
SKIPPED = 77
