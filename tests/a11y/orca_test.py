# SPDX-License-Identifier: MIT
"""What Orca says about the running program, read from its debug log ("SPEECH OUTPUT"): the
start, Tab to each entry, to the strip and its keys, and to the button, a failed entry, a pick,
a drag, and the version box.

Orca runs with no speech server, in English, with a home, settings and runtime directory of its
own under a temporary directory. Its debug log goes to a pseudo-terminal, which Orca writes line
by line (to a file it would write in blocks).

Usage: orca_test.py path/to/tessalu (it runs itself on a display of its own)"""

import codecs
import os
import re
import subprocess
import threading
import time
import tty

from a11y_session import (Failure, Session, announces, layout, run, strip_point, wait_for,

                          xdotool)

# The window's title: the program's name and version, as CMake gives it.
TITLE = "Tessalu v" + os.environ["TESSALU_VERSION"]

MESSAGE = TITLE + " by ＱＵＶＡ"
ENTRIES = ["端 0 の赤", "端 0 の緑", "端 0 の青", "端 1 の赤", "端 1 の緑", "端 1 の青"]


class OrcaLog:
    """Orca's debug log as it is written."""

    def __init__(self, path):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.copy = open(path, "wb")
        self.text = ""
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        decoder = codecs.getincrementaldecoder("utf-8")("replace")
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.copy.write(data)
            self.copy.flush()
            with self.lock:
                self.text += decoder.decode(data)

    def mark(self):
        with self.lock:
            return len(self.text)

    def since(self, mark):
        with self.lock:
            return self.text[mark:]

    def said(self, mark):
        """What Orca said since `mark`, one utterance a string, blanks run together."""
        found = re.findall(r"SPEECH OUTPUT: '(.*?)'(?: ?\{| voice=|\s*$)", self.since(mark),
                           re.M | re.S)
        return [" ".join(utterance.split()).removesuffix(".") for utterance in found]


def orca_environment(work):
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("XDG_CONFIG", "XDG_DATA", "XDG_CACHE", "XDG_STATE",
                                  "LANGUAGE", "SPEECHD"))}
    for name in ("home", "config", "data", "cache", "state"):
        os.makedirs(os.path.join(work, name), exist_ok=True)
    env.update(
        HOME=os.path.join(work, "home"),
        XDG_CONFIG_HOME=os.path.join(work, "config"),
        XDG_DATA_HOME=os.path.join(work, "data"),
        XDG_CACHE_HOME=os.path.join(work, "cache"),
        XDG_STATE_HOME=os.path.join(work, "state"),
        # Settings in memory, never the user's.
        GSETTINGS_BACKEND="memory",
        # No speech server: none is reached, and none is started.
        SPEECHD_ADDRESS="unix_socket:" + os.path.join(work, "no-speech-dispatcher"),
        SPEECHD_CMD="/bin/false",
        LC_ALL="C.UTF-8",
        # Orca's own interface stays out of the bus it reads.
        NO_AT_BRIDGE="1",
    )
    return env


def start_orca(session, log):
    """Starts Orca and waits until it speaks. Orca refuses to start while another Orca of the
    same user runs anywhere on the machine (a test run in another tree, say): then it is started
    again, every second, until that one has ended."""
    def started():
        orca = session.start(["orca", "--debug-file", log.path, "-u",
                              os.path.join(session.work, "orca-settings")],
                             env=orca_environment(session.work), log="orca.log")
        ended = wait_for(lambda: "ended" if orca.poll() is not None else log.said(0),
                         "Orca to start", lambda: session.log("orca.log"))
        if ended != "ended":
            return True
        if "already running" not in session.log("orca.log"):
            raise Failure("Orca ended:\n" + session.log("orca.log"))
        return False

    wait_for(started, "the other Orca on this machine to end", seconds=90, interval=1)


def orca43_stale_press(version, opening, since):
    """Orca 43's fault, when a box opened with the mouse is heard as its OK button only: the
    lines of Orca's log that show it, or None.

    Orca 43 takes a mouse press from its event queue and looks then, not when it came, for the
    active window (default.Script.onMouseButton, input_event.MouseButtonEvent). On a busy
    machine Orca reaches the press only after the click has opened the box; it finds the box
    active, makes it the active window and the locus of focus without a word ("Changing
    locusOfFocus from [text | 端 0 の赤] to [dialog | バージョン情報]. Notify: False"), and then
    drops the box's own window:activate ("DEFAULT: Event is for active window."), which is
    where it would have said the box and its message. The focus on OK is then said alone
    ("OK push button"). The program sends the box's window:activate and state before the focus
    on OK, in that order. Seen in 5 of 28 runs on Debian 12 (Orca 43.1, Qt 6.4) with two busy
    loops beside the test, never from the keyboard.
    Orca 48 (as read in Debian 13's) takes a mouse press only as the last input event
    (on_mouse_button), so it cannot do this; there, as from the keyboard, the message must be
    heard. Not run on Orca 48 or 51."""
    if opening != "mouse" or not version.startswith("43."):
        return None
    press = re.search(r"OBJECT EVENT: mouse:button:1p.*?(ORCA: Changing locusOfFocus from "
                      r"[^\n]* to \[dialog \| バージョン情報\]\. Notify: False)", since, re.S)
    activate = re.search(r"OBJECT EVENT: window:activate \(0, 0, バージョン情報\)\n"
                         r"(?:(?!OBJECT EVENT)[^\n]*\n)*?[^\n]*(DEFAULT: Event is for active "
                         r"window\.)", since)
    if not (press and activate and press.end() < activate.start()):
        return None
    return "  %s\n  %s" % (press.group(1), activate.group(1))


def expect(condition, message):
    if not condition:
        raise Failure(message)


def main(program):
    with Session(program) as session:
        session.start_bus()
        log = OrcaLog(os.path.join(session.work, "orca-debug.log"))
        start_orca(session, log)

        def heard(mark, what, check):
            """Waits until Orca has said something that passes `check`; returns it."""
            def found():
                return next((u for u in log.said(mark) if check(u)), None)
            return wait_for(found, "Orca to say %s" % what,
                            lambda: "Orca said: %r\n%s" % (log.said(mark),
                                                           session.log("orca.log")))


        # The start: the window's title, then the focused entry.
        mark = log.mark()
        session.start_program()
        window = session.window(TITLE)
        xdotool("windowfocus", "--sync", window)
        heard(mark, "the window's title", lambda u: u.startswith(TITLE))
        heard(mark, "the first entry", lambda u: u.startswith(ENTRIES[0]))

        # Tab to each entry, then to the strip (M6), where the keys pick and the slider is heard
        # moving, then to the button, and round to the first entry.
        for target in ENTRIES[1:] + ["グラデーション", "バージョン情報", ENTRIES[0]]:
            mark = log.mark()
            xdotool("key", "Tab")
            said = heard(mark, target, lambda u: u.startswith(target))
            if target != "グラデーション":
                continue
            print("Orca on the strip: %r" % said)
            for key, column, words in (("End", 200, "赤 255、緑 255、青 255、2色の比率 0 対 100"),
                                       ("Left", 199, "赤 253、緑 253、青 253、2色の比率 0.5 対 99.5")):
                time.sleep(0.3)
                mark = log.mark()
                xdotool("key", key)
                heard(mark, "the slider at %d" % column, lambda u: u == str(column))
                heard(mark, "the pick at %d" % column, lambda u: u.endswith(words))
                print("Orca on %s: %r" % (key, log.said(mark)))

        # A failed entry: emptying the first entry is heard as the mark on end 0's swatch.
        mark = log.mark()
        xdotool("key", "--clearmodifiers", "ctrl+a", "BackSpace")
        heard(mark, "the failure", lambda u: u.endswith("端 0 の色 エラー"))
        mark = log.mark()
        xdotool("type", "0")
        heard(mark, "the 0 typed", lambda u: u == "0")

        # A pick: black to white at column 100, from the worked values. Orca 48 drops an
        # announcement that reaches it within a tenth of a second of the one before (here the
        # failure's, already spoken); a person's next act comes later than that.
        time.sleep(0.3)
        mark = log.mark()
        xdotool("mousemove", "--window", window, *strip_point(100), "click", 1)
        heard(mark, "the pick",
              lambda u: u.endswith("赤 127、緑 127、青 127、2色の比率 50 対 50"))

        # A drag, as fast as the events go. Orca speaks each announcement it takes over what it
        # was saying, and (48 and later) drops one that follows another within a tenth of a
        # second; the program says picks no closer together than that, so Orca says them in
        # order, and the last one it says is where the pointer came to rest.
        if announces():
            mark = log.mark()
            xdotool("mousemove", "--window", window, *strip_point(0), "mousedown", 1)
            for column in range(10, 201, 10):
                xdotool("mousemove", "--window", window, *strip_point(column))
            xdotool("mouseup", 1)
            last = "赤 255、緑 255、青 255、2色の比率 0 対 100"
            heard(mark, "the drag's last pick", lambda u: u == last)
            # Each announcement as Orca takes it: detail1 1 is polite.
            received = re.findall(r"EVENT MANAGER: object:announcement for .*\(1, 0, (.*)\)$",
                                  log.since(mark), re.M)
            spoken = [u for u in log.said(mark) if "2色の比率" in u]
            dropped = log.since(mark).count(
                "Ignoring object:announcement due to multiple instances in short time")
            shares = [float(u.split("2色の比率 ")[1].split(" 対")[0]) for u in spoken]
            expect(received and all("2色の比率" in r for r in received),
                   "drag: Orca received %r" % received)
            expect(shares == sorted(shares, reverse=True) and set(spoken) <= set(received)
                   and spoken[-1] == last,
                   "drag: spoken out of order, unsent or not ending where the pointer rests: "
                   "%r of %r" % (spoken, received))
            print("drag: %d polite announcements, %d spoken, %d dropped by Orca"
                  % (len(received), len(spoken), dropped))

        # The version box: a dialog, not an alert, with its message; Enter closes it. Opened
        # from the keyboard (Shift+Tab from the first entry to the button, and Space), then with
        # the mouse. A box heard without its message fails, except Orca
        # 43's own fault with a mouse press, which is said as such (orca43_stale_press). Each
        # opening waits until Orca's log has been quiet for a moment: Orca prunes events that
        # queue up behind others.
        def quiet_for(seconds):
            state = {"since": time.monotonic(), "mark": log.mark()}

            def quiet():
                if log.mark() != state["mark"]:
                    state.update(since=time.monotonic(), mark=log.mark())
                return time.monotonic() - state["since"] >= seconds
            wait_for(quiet, "Orca's log to be quiet for %g s" % seconds, seconds=15,
                     interval=0.1)

        orca_version = subprocess.run(["orca", "--version"], capture_output=True,
                                      text=True).stdout.strip()
        for opening, how in (("keyboard", ("key", "space")),
                             ("mouse", ("mousemove", "--window", window,
                                        *layout("$version_button"), "click", 1))):
            if opening == "keyboard":
                mark = log.mark()
                xdotool("key", "shift+Tab")
                # Orca 43 says "push button", 48 and later "button".
                heard(mark, "the button",
                      lambda u: re.match(r"バージョン情報 (push )?button", u) is not None)
            quiet_for(1.0)
            mark = log.mark()
            xdotool(*how)
            heard(mark, "the OK button", lambda u: u.startswith("OK"))
            # The box's message. Orca 51 says the box's title and message without the word
            # "dialog" when it knew no focus before the box (as just after the last box closed);
            # the role itself is checked on the bus (bus_test.py).
            said = log.said(mark)
            known = orca43_stale_press(orca_version, opening, log.since(mark))
            if known and not any(MESSAGE in u for u in said):
                print("KNOWN FAILURE, Orca %s: the box opened with the mouse was heard as %r "
                      "only; Orca took the press late, after the box was active:\n%s"
                      % (orca_version, said, known))
            else:
                heard(mark, "the box's message", lambda u: MESSAGE in u)
            alerts = [u for u in log.said(mark) if "alert" in u.lower()]
            expect(not alerts, "the version box was said as an alert: %r" % alerts)
            xdotool("windowfocus", "--sync", session.window("バージョン情報"))
            xdotool("key", "Return")
            wait_for(lambda: not subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^バージョン情報$"],
                capture_output=True, text=True).stdout.split(), "the version box to close")

    print("a11y orca: all checks passed")


if __name__ == "__main__":
    run(main, tools=("orca",))
