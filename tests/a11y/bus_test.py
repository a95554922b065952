# SPDX-License-Identifier: MIT
"""What crosses the AT-SPI bus from the running program, read as a screen reader reads it: every
control's role, name, description and box (tests/controls.tsv), the swatches' colours after
entries and picks, a failed entry exposed and cleared, the events of a pick, and the version box.

Usage: bus_test.py path/to/tessalu (it runs itself on a display of its own)"""

import os
import re
import time

from a11y_session import (Atspi, Failure, Session, announces, controls, layout, pump, run,

                          strip_point, wait_for, xdotool)

# The window's title: the program's name and version, as CMake gives it.
TITLE = "Tessalu v" + os.environ["TESSALU_VERSION"]

# The worked picks on the ends at start, black to white (the table the mixer's, window, page and
# end-to-end tests read too): column, what is announced.
PICKS_TABLE = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "picks.tsv")


def worked_picks():
    with open(PICKS_TABLE, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    rows = [line.split("\t") for line in lines if line and not line.startswith("#")][1:]
    if not rows or any(len(row) != 6 for row in rows):
        raise Failure("%s: not six columns a row" % PICKS_TABLE)
    picks = [(int(column), words) for end0, end1, column, _, _, words in rows
             if (end0, end1) == ("0 0 0", "255 255 255")]
    if not picks:
        raise Failure("no pick of black to white in %s" % PICKS_TABLE)
    return picks


EVENTS = ["object:property-change:accessible-name", "object:state-changed:showing",
          "object:announcement", "object:property-change:accessible-value"]


class Recorder:
    """Every event of the listened types, in the order it arrives."""

    def __init__(self):
        self.events = []
        self.listener = Atspi.EventListener.new(self.record)
        for kind in EVENTS:
            self.listener.register(kind)

    def record(self, event):
        data = event.any_data if isinstance(event.any_data, str) else None
        # A notice's text is read as it shows: read when a check runs, every showing of a slow
        # drag would give the last pick's text (picks are said 200 ms apart at the closest).
        if (event.type == "object:state-changed:showing" and event.detail1
                and event.source.get_role() == Atspi.Role.NOTIFICATION):
            data = name(event.source)
        self.events.append((event.type, event.source, event.detail1, data))

    def mark(self):
        return len(self.events)

    def since(self, mark):
        return self.events[mark:]


def fresh(accessible):
    accessible.clear_cache()
    return accessible


def name(accessible):
    return fresh(accessible).get_name()


def describe(accessible):
    """Role, name and description. A push button's role is named as before at-spi2-core 2.56,
    which calls it "button" (in role_get_name and in the enumeration's names alike; its value is
    the same)."""
    fresh(accessible)
    role = accessible.get_role()
    role = "push button" if role == Atspi.Role.PUSH_BUTTON else Atspi.role_get_name(role)
    return (role, accessible.get_name(), accessible.get_description())


def where(accessible, frame):
    """Where the accessible lies in the window's client area: x, y, width, height."""
    mine = fresh(accessible).get_extents(Atspi.CoordType.SCREEN)
    origin = fresh(frame).get_extents(Atspi.CoordType.SCREEN)
    return (mine.x - origin.x, mine.y - origin.y, mine.width, mine.height)


def placed(found, row):
    """Whether a control lies at its box in the table. A label grows around its centre line to a face's
    taller line (Noto Sans CJK JP): half the growth above, the rest below."""
    x, y, width, height = row["x"], row["y"], row["width"], row["height"]
    grow = found[3] - height if row["role"] == "label" else 0
    return grow >= 0 and found == (x, y - grow // 2, width, height + grow)


def children(accessible):
    """The children there are; one that goes away while they are read (a closing box) is left
    out rather than given as None."""
    fresh(accessible)
    found = (accessible.get_child_at_index(i) for i in range(accessible.get_child_count()))
    return [child for child in found if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def settle(app):
    """Waits until every event the program sent so far has arrived: the program answers a call
    only after it has sent what it sent before it."""
    fresh(app).get_child_count()
    pump()


def announcements(events):
    """The texts said to screen readers among `events`: announcements (Qt 6.8), or the showings
    of the window's notice (before)."""
    if announces():
        return [(data, politeness) for kind, _, politeness, data in events
                if kind == "object:announcement"]
    return [(data, None) for kind, source, shown, data in events
            if kind == "object:state-changed:showing" and shown
            and source.get_role() == Atspi.Role.NOTIFICATION]


def renamed(events, accessible):
    return any(kind == "object:property-change:accessible-name" and source == accessible
               for kind, source, _, _ in events)


def expect(condition, message):
    if not condition:
        raise Failure(message)


ATSPI_LIVE_POLITE = 1


def check_announced(texts, expected, what):
    expect([text for text, _ in texts] == [expected],
           "%s: expected one announcement %r, got %r" % (what, expected, texts))
    if announces():
        expect(all(politeness == ATSPI_LIVE_POLITE for _, politeness in texts),
               "%s: announcements not polite: %r" % (what, texts))


def main(program):
    with Session(program) as session:
        session.start_bus()
        recorder = Recorder()
        session.start_program()
        window = session.window(TITLE)
        app = session.application()
        frame = wait_for(lambda: next((c for c in children(app)
                                       if name(c) == TITLE), None),
                         "the window on the bus")

        # Every control, in the order a screen reader lists them: role, name (a swatch's tells
        # its colour), description and box.
        table = controls()
        shown = children(frame)
        found = [describe(c) for c in shown]
        expected = [(row["role"], row["name"], row["description"]) for row in table]
        expect(found == expected,
               "controls on the bus differ:\n  missing %r\n  unexpected %r\n  in order %r"
               % ([c for c in expected if c not in found], [c for c in found if c not in expected],
                  found))
        misplaced = [(row["control"], where(c, frame)) for c, row in zip(shown, table)
                     if not placed(where(c, frame), row)]
        expect(not misplaced, "controls not at their boxes: %r" % misplaced)
        by_control = {row["control"]: c for c, row in zip(shown, table)}
        swatch0 = by_control["Picture1_0"]
        blend = by_control["Picture1_2"]
        readouts = [by_control[c] for c in ("Label2_0", "Label2_1", "Label2_2", "Label2_4")]

        # A press on the strip: the readouts and the blend swatch change name, and the pick is
        # announced once, politely.
        for column, said in worked_picks():
            mark = recorder.mark()
            xdotool("mousemove", "--window", window, *strip_point(column), "click", 1)
            wait_for(lambda: announcements(recorder.since(mark)), "the pick's announcement")
            settle(app)
            events = recorder.since(mark)
            check_announced(announcements(events), said, "press on column %d" % column)
            levels = said.split("、2色の比率")[0]
            expect(name(blend) == "選んだ混色 " + levels,
                   "blend swatch after column %d: %r" % (column, name(blend)))
            for control in readouts + [blend]:
                expect(renamed(events, control),
                       "no name change from %r for column %d" % (name(control), column))
            if not announces():
                notice = children(frame)[-1]
                expect(describe(notice)[:2] == ("notification", said),
                       "the notice in the tree: %r" % (describe(notice),))

        # A drag: polite announcements of accepted picks, in order, at most one in 0.2 s, the
        # last the pick where the pointer rests; none for the moves that leave the strip.
        mark = recorder.mark()
        xdotool("mousemove", "--window", window, *strip_point(50), "mousedown", 1)
        for column in (80, 120, 200, 230, 260):
            xdotool("mousemove", "--window", window, *strip_point(column))
        xdotool("mouseup", 1)
        last = "赤 255、緑 255、青 255、2色の比率 0 対 100"
        wait_for(lambda: [text for text, _ in announcements(recorder.since(mark))][-1:] == [last],
                 "the drag's last pick to be announced",
                 lambda: repr(announcements(recorder.since(mark))))
        # Then longer than the gap between announcements: nothing is said after the last pick.
        time.sleep(0.3)
        settle(app)
        events = recorder.since(mark)
        picks = sum(renamed([e], readouts[3]) for e in events)
        said = [text for text, _ in announcements(events)]
        columns = [int(re.search(r"対 (\d+)", text).group(1)) for text in said]
        # A notice's text (Qt < 6.8) is not in its events and is asked of the program when the
        # test takes the event: where the test lags behind a loaded machine by more than the
        # 0.2 s between two, both read the later text. Only an announcement carries its own.
        in_order = columns == sorted(set(columns)) if announces() else columns == sorted(columns)
        expect(1 <= len(said) <= picks <= 4 and in_order and said[-1] == last,
               "drag: %d picks, announcements %r" % (picks, said))

        # The strip is a slider (M6) whose value is the column of the last pick: the drag's, not the
        # moves beyond the strip. From the keyboard (Tab from end 1's blue) a key picks as a
        # press does, and the value follows, with an event a screen reader speaks it on.
        strip = by_control["Picture2"]

        def slider():
            value = fresh(strip).get_value_iface()
            return (value.get_minimum_value(), value.get_maximum_value(),
                    value.get_current_value())
        expect(slider() == (0, 200, 200), "the strip as a slider after the drag: %r" % (slider(),))
        xdotool("mousemove", "--window", window, *layout('$entry_end1_x "$(entry_y 2)"'),
                "click", 1)
        mark = recorder.mark()
        xdotool("key", "Tab", "Left")
        said = "赤 253、緑 253、青 253、2色の比率 0.5 対 99.5"
        wait_for(lambda: announcements(recorder.since(mark)), "the key's pick announced")
        settle(app)
        check_announced(announcements(recorder.since(mark)), said, "Left on the strip")
        expect(slider()[2] == 199, "the slider after Left: %r" % (slider(),))
        expect(any(kind == "object:property-change:accessible-value" and source == strip
                   for kind, source, _, _ in recorder.since(mark)),
               "no value change from the strip")
        # The value text crosses the bus where the toolkit's bridge sends it (AT-SPI's
        # Value.Text; Qt 6.4's sends none): printed, not checked. The pick's words are announced.
        if "get_text" in vars(Atspi.Value):
            print("the strip's value text on the bus: %r"
                  % Atspi.Value.get_text(fresh(strip).get_value_iface()))
        # A value set by an assistive technology (a switch user's tool, say) picks there.
        mark = recorder.mark()
        fresh(strip).get_value_iface().set_current_value(100)
        wait_for(lambda: announcements(recorder.since(mark)), "the set value's pick announced")
        settle(app)
        check_announced(announcements(recorder.since(mark)),
                        "赤 127、緑 127、青 127、2色の比率 50 対 50", "the value set to 100")
        expect(slider()[2] == 100, "the slider after its value was set: %r" % (slider(),))

        # An entry: the swatch's name follows every keystroke, and nothing is announced.
        mark = recorder.mark()
        xdotool("mousemove", "--window", window, *layout('$entry_end0_x "$(entry_y 1)"'),
                "click", 1)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", 30, "128")
        wait_for(lambda: name(swatch0) == "端 0 の色 赤 0、緑 128、青 0",
                 "swatch 0 to tell green 128", lambda: name(swatch0))
        settle(app)
        expect(renamed(recorder.since(mark), swatch0), "no name change from swatch 0")
        expect(not announcements(recorder.since(mark)),
               "an entry announced %r" % announcements(recorder.since(mark)))

        # A failed entry: the swatch's name says エラー, and it is announced.
        mark = recorder.mark()
        xdotool("key", "--clearmodifiers", "ctrl+a", "BackSpace")
        wait_for(lambda: announcements(recorder.since(mark)), "the failure's announcement")
        settle(app)
        check_announced(announcements(recorder.since(mark)), "端 0 の色 エラー", "emptied entry")
        expect(name(swatch0) == "端 0 の色 エラー。赤 0、緑 128、青 0",
               "swatch 0 after the failure: %r" % name(swatch0))
        expect(renamed(recorder.since(mark), swatch0), "no name change for the failure")
        # Failing again and again, key by key: the mark is named and said once, not once more
        # a key. (Nothing to wait for: the keys are followed by the time between two
        # announcements, and then nothing may have come.)
        mark = recorder.mark()
        xdotool("type", "x")
        xdotool("key", "BackSpace")
        xdotool("type", "y")
        xdotool("key", "BackSpace")
        time.sleep(0.3)
        settle(app)
        expect(not announcements(recorder.since(mark)),
               "the failure said again: %r" % announcements(recorder.since(mark)))
        expect(name(swatch0) == "端 0 の色 エラー。赤 0、緑 128、青 0",
               "swatch 0 after failing again: %r" % name(swatch0))

        # The next successful entry of that end clears it.
        mark = recorder.mark()
        xdotool("type", "7")
        wait_for(lambda: name(swatch0) == "端 0 の色 赤 0、緑 7、青 0",
                 "swatch 0 cleared", lambda: name(swatch0))
        expect(renamed(recorder.since(mark), swatch0), "no name change for the clearing")

        # The version box: a modal dialog, not an alert, holding the message and OK.
        xdotool("mousemove", "--window", window, *layout("$version_button"), "click", 1)
        box = wait_for(lambda: next((c for c in children(app) if name(c) == "バージョン情報"),
                                    None), "the version box on the bus")
        expect(describe(box)[0] == "dialog", "version box role: %r" % describe(box)[0])
        expect(fresh(box).get_state_set().contains(Atspi.StateType.MODAL),
               "the version box is not modal on the bus")
        inside = [describe(c)[:2] for c in descendants(box)]
        expect(("label", TITLE + "\n        by ＱＵＶＡ") in inside
               and ("push button", "OK") in inside, "in the version box: %r" % inside)
        # A static text: a screen reader reads a dialog's labels that take no focus (Orca 51
        # skips a focusable one as a control of its own).
        message = next(c for c in descendants(box) if describe(c)[0] == "label")
        expect(not fresh(message).get_state_set().contains(Atspi.StateType.FOCUSABLE),
               "the version box's message takes the focus")
        box_window = session.window("バージョン情報")
        xdotool("windowfocus", "--sync", box_window)
        xdotool("key", "Return")
        wait_for(lambda: all(name(c) != "バージョン情報" for c in children(app)),
                 "the version box to close")

    print("a11y bus: all checks passed")


if __name__ == "__main__":
    run(main)
