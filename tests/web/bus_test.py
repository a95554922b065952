# SPDX-License-Identifier: MIT
"""The page as a screen reader meets it in a browser on Linux: what the engine exports to the
AT-SPI bus. Every control's name and description (a label's text) as in tests/controls.tsv, a
press on the strip with real X input heard through the live region, the version box, opened
by a real click, as a dialog with its title and message, closed by Esc, and the strip as a slider
that real keys move.

Usage: bus_test.py chromium|firefox|webkit path/to/tessalu.html (on a display of its own)"""

import glob
import os
import pathlib
import sys

from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "a11y"))
from a11y_session import (SKIPPED, Atspi, Failure, Session, controls, run,  # noqa: E402

                          wait_for, xdotool)

# The window's title: the program's name and version, as CMake gives it.
TITLE = "Tessalu v" + os.environ["TESSALU_VERSION"]

PICK = "赤 127、緑 127、青 127、2色の比率 50 対 50"
# What the strip says after Right from that pick: column 101.
KEY_PICK = "赤 128、緑 128、青 128、2色の比率 49.5 対 50.5"
MESSAGE = TITLE + " by ＱＵＶＡ"

# Each engine's browser, started on the page with a profile of its own, and what makes it export
# to the bus: Chromium and Firefox do so only when told a screen reader is about; WebKitGTK's
# MiniBrowser (found under the machine's multiarch directory) always does.
MINIBROWSER = next(iter(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")), "MiniBrowser")
BROWSERS = {
    "chromium": lambda profile, url: (
        ["/usr/lib/chromium/chromium", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--ozone-platform=x11", "--force-renderer-accessibility", "--window-size=600,500",
         "--user-data-dir=" + profile, url],
        {"ACCESSIBILITY_ENABLED": "1"}),
    "firefox": lambda profile, url: (
        ["/usr/lib/firefox-esr/firefox-esr", "--no-remote", "--new-instance", "--profile",
         profile, url],
        {"GNOME_ACCESSIBILITY": "1"}),
    "webkit": lambda profile, url: ([MINIBROWSER, "--geometry=600x500", url], {}),
}
# Firefox's first-run pages, which would take the focus from the page.
FIREFOX_PREFERENCES = """user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
"""


def fresh(accessible):
    accessible.clear_cache()
    return accessible


def descendants(accessible, depth=0):
    for i in range(fresh(accessible).get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield child
            if depth < 40:
                yield from descendants(child, depth + 1)


def element_id(accessible):
    try:
        return (accessible.get_attributes() or {}).get("id")
    except Exception:  # an object going away while it is read
        return None


def text_of(accessible):
    """What the object shows, as its text interface gives it (blanks run together)."""
    if "Text" not in fresh(accessible).get_interfaces():
        return ""
    return " ".join(Atspi.Text.get_text(accessible, 0,
                                        Atspi.Text.get_character_count(accessible)).split())


def expect(condition, message):
    if not condition:
        raise Failure(message)


def box_of(accessible):
    """The object's box on the screen. Firefox gives none (-1) for a moment after the page is on
    the bus."""
    def box():
        found = fresh(accessible).get_extents(Atspi.CoordType.SCREEN)
        return found if found.width > 0 else None
    return wait_for(box, "the box of %s on the screen" % element_id(accessible))


def main(engine, page):
    with Session("/bin/true") as session:
        session.start_bus()
        profile = os.path.join(session.work, "profile")
        os.mkdir(profile)
        if engine == "firefox":
            pathlib.Path(profile, "user.js").write_text(FIREFOX_PREFERENCES)
        argv, extra = BROWSERS[engine](profile, pathlib.Path(page).resolve().as_uri())
        browser = session.start(argv, env=dict(os.environ, **extra), log="browser.log")

        def page_document():
            if browser.poll() is not None:
                raise Failure("the browser ended:\n" + session.log("browser.log")[-3000:])
            desktop = fresh(Atspi.get_desktop(0))
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is None or app.get_process_id() != browser.pid:
                    continue
                for found in descendants(app):
                    if (found.get_role() == Atspi.Role.DOCUMENT_WEB
                            and found.get_name() == TITLE
                            and any(element_id(e) == "Picture2" for e in descendants(found))):
                        return found
            return None
        document = wait_for(page_document, "the page on the accessibility bus",
                            lambda: session.log("browser.log")[-3000:], seconds=60, interval=0.5)

        def elements():
            return {element_id(e): e for e in descendants(document) if element_id(e)}
        found = elements()

        # Every control, named and described as on the desktop; a label by the text it shows.
        for row in controls():
            control = found.get(row["control"])
            expect(control is not None, "%s is not on the bus" % row["control"])
            name = text_of(control) if row["role"] == "label" else fresh(control).get_name()
            expect(name == row["name"], "%s: name %r, not %r" % (row["control"], name, row["name"]))
            expect(control.get_description() == row["description"],
                   "%s: description %r, not %r" % (row["control"], control.get_description(),
                                                   row["description"]))

        # A press on the middle of the strip, as a user makes it: the live region says the pick,
        # and the blend swatch is named by it.
        region = found["Announcement"]
        expect("polite" == (region.get_attributes() or {}).get("container-live"),
               "the live region is not polite: %r" % region.get_attributes())
        strip = box_of(found["Picture2"])
        border = (strip.width - 201) // 2
        xdotool("mousemove", strip.x + border + 100, strip.y + strip.height // 2, "click", 1)
        wait_for(lambda: text_of(region) == PICK, "the live region to say %r" % PICK,
                 lambda: "it says %r" % text_of(region))
        swatch = found["Picture1_2"]
        wait_for(lambda: fresh(swatch).get_name() == "選んだ混色 赤 127、緑 127、青 127",
                 "the blend swatch's name", lambda: repr(swatch.get_name()))

        # The version box: a dialog named by its title and described by its message, Esc closes.
        button = box_of(found["Command1"])
        xdotool("mousemove", button.x + button.width // 2, button.y + button.height // 2,
                "click", 1)

        def dialog():
            return next((e for e in descendants(document) if e.get_role() == Atspi.Role.DIALOG
                         and e.get_state_set().contains(Atspi.StateType.SHOWING)), None)
        box = wait_for(dialog, "the version box on the bus")
        said = (box.get_name(), " ".join((box.get_description() or "").split()))
        expect(said == ("バージョン情報", MESSAGE), "the version box: %r" % (said,))
        xdotool("key", "Escape")
        wait_for(lambda: dialog() is None, "the version box to close")

        # The strip as a slider: named, 0 to 200, at the pressed column; from the last entry Tab
        # takes it, and Right picks the next column, which the slider then stands at.
        # (Chromium and Firefox make the page's objects anew after the box is closed, and the
        # strip's as its value changes: they are looked up again each time.)
        def slider():
            return elements()["Picture2"]
        strip_object = slider()
        expect(strip_object.get_role() == Atspi.Role.SLIDER,
               "the strip's role is %s, not a slider" % strip_object.get_role_name())
        expect("Value" in strip_object.get_interfaces(), "the strip has no value on the bus")

        def value():
            found = slider()
            try:
                return (Atspi.Value.get_minimum_value(found), Atspi.Value.get_maximum_value(found),
                        Atspi.Value.get_current_value(found))
            except GLib.Error as error:  # the object made anew while it is read
                return str(error)
        wait_for(lambda: value() == (0, 200, 100), "the slider at 0..200, value 100",
                 lambda: repr(value()))
        entry = box_of(elements()["Text1_5"])
        xdotool("mousemove", entry.x + entry.width // 2, entry.y + entry.height // 2, "click", 1)
        xdotool("key", "Tab")
        wait_for(lambda: slider().get_state_set().contains(Atspi.StateType.FOCUSED),
                 "the strip to take the focus")
        xdotool("key", "Right")
        wait_for(lambda: text_of(elements()["Announcement"]) == KEY_PICK,
                 "the live region to say %r" % KEY_PICK,
                 lambda: "it says %r" % text_of(elements()["Announcement"]))
        wait_for(lambda: value() == (0, 200, 101), "the slider at 101", lambda: repr(value()))
        # The value text, where the engine exports aria-valuetext as the Value's text.
        text = Atspi.Value.get_text(slider())
        expect(text in ("", None, KEY_PICK), "the slider's value text is %r" % text)
        print("%s: page on the bus, pick heard, version box as a dialog, the strip a slider "
              "(value text %r)" % (engine, text))


if __name__ == "__main__":
    # The engine is passed on in the environment to the run on the test's own display.
    if len(sys.argv) == 3:
        os.environ["TESSALU_WEB_ENGINE"] = sys.argv.pop(1)
    engine_name = os.environ.get("TESSALU_WEB_ENGINE", "")
    if engine_name not in BROWSERS:
        sys.exit("usage: bus_test.py chromium|firefox|webkit path/to/tessalu.html")
    if not os.path.exists(sys.argv[1]):
        print("%s: %s is missing (make web)" % ("FAIL" if os.environ.get("CI") == "true"
                                                else "SKIP", sys.argv[1]))
        sys.exit(1 if os.environ.get("CI") == "true" else SKIPPED)
    run(lambda page: main(engine_name, page), tools=(BROWSERS[engine_name]("", "")[0][0],))
