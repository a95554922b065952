// SPDX-License-Identifier: MIT
// Writes the page's markup and style from the form, as a build step: the shell's placeholders
// become the title, the controls with their names and descriptions, their boxes, and the version
// box. The page thus builds no control at run time, before or after its first frame.
// Usage: markup SHELL_TEMPLATE OUTPUT (run under node, with the real file system).
#include "colour.h"
#include "form.h"
#include "swatch_face.h"
#include "utf8.h"
#include "words.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using form::utf8;

// A text as markup, in an element or an attribute's quotes.
std::string escaped(std::u16string_view text)
{
    std::string out;
    for (char c : utf8(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A length of `value` pixels of the window, which shrinks with the window where the viewport is
// narrower than it (--u, in the shell).
std::string px(int value)
{
    return "calc(" + std::to_string(value) + " * var(--u))";
}

std::string controlMarkup(const form::Control &c)
{
    const std::string id = utf8(form::objectName(c));
    const std::string described = " aria-describedby=\"" + id + "-d\"";
    switch (c.kind) {
    case form::Kind::Label:
        return "<div id=\"" + id + "\" class=\"label\"" + described + ">" + escaped(c.designText)
                + "</div>";
    case form::Kind::Entry:
        return "<input id=\"" + id + "\" class=\"sunken\" type=\"text\" maxlength=\""
                + std::to_string(form::EntryCharacters) + "\" value=\"" + escaped(c.designText)
                + "\" autocomplete=\"off\" spellcheck=\"false\" aria-label=\"" + escaped(c.name)
                + "\"" + described + ">";
    case form::Kind::Swatch:
        return "<div id=\"" + id + "\" class=\"sunken swatch\" role=\"img\" aria-label=\""
                + escaped(form::swatchName(c.index, form::SwatchFace())) + "\"" + described
                + "></div>";
    case form::Kind::Strip:
        // A slider for the keyboard and screen readers: its value the column of the last pick,
        // its value text that pick's words once there is one (events.js, page.cpp).
        return "<div id=\"" + id + "\" class=\"sunken\" role=\"slider\" tabindex=\"0\""
                + " aria-label=\"" + escaped(c.name) + "\"" + described
                + " aria-valuemin=\"0\" aria-valuemax=\"" + std::to_string(mixer::LastColumn)
                + "\" aria-valuenow=\"0\" aria-orientation=\"horizontal\">"
                + "<canvas id=\"Strip\" width=\"" + std::to_string(mixer::StripColumns)
                + "\" height=\"" + std::to_string(mixer::StripRows) + "\"></canvas></div>";
    case form::Kind::Button:
        // The text in a box of its own, whose size tells the page when the text outgrows the
        // button (events.js).
        return "<button id=\"" + id + "\" type=\"button\"" + described + "><span>"
                + escaped(c.designText) + "</span></button>";
    }
    return {};
}

void replace(std::string &page, const std::string &placeholder, const std::string &text)
{
    const auto at = page.find(placeholder);
    if (at == std::string::npos) {
        std::fprintf(stderr, "markup: no %s in the shell\n", placeholder.c_str());
        std::exit(1);
    }
    page.replace(at, placeholder.size(), text);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: markup SHELL_TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream read;
    read << in.rdbuf();
    std::string page = read.str();

    const form::Box client = form::inPixels(form::ClientArea);
    std::string boxes =
            "#Form1 { width: " + px(client.width) + "; height: " + px(client.height) + "; }\n";
    // The strip's canvas, one CSS pixel a column.
    boxes += "#Strip { width: " + px(mixer::StripColumns) + "; height: " + px(mixer::StripRows)
            + "; }\n";
    std::string controls;
    std::string descriptions;
    for (const form::Control &c : form::Controls) {
        const std::string id = utf8(form::objectName(c));
        const form::Box box = form::inPixels(c.twips);
        boxes += "#" + id + " { left: " + px(box.left) + "; top: " + px(box.top)
                + "; width: " + px(box.width) + "; height: " + px(box.height) + "; }\n";
        controls += controlMarkup(c) + "\n";
        descriptions += "<span id=\"" + id + "-d\" hidden>" + escaped(c.description) + "</span>\n";
    }
    replace(page, "@WIDTH@", std::to_string(client.width));
    replace(page, "@TITLE@", escaped(form::windowTitle()));
    replace(page, "@HEADING@", escaped(form::windowTitle()));
    replace(page, "@FORM_LABEL@", escaped(form::windowTitle()));
    replace(page, "@BOXES@\n", boxes);
    replace(page, "@CONTROLS@\n", controls);
    replace(page, "@DESCRIPTIONS@\n", descriptions);
    replace(page, "@BOX_TITLE@", escaped(form::VersionBoxTitle));
    replace(page, "@BOX_MESSAGE@", escaped(form::shownText(form::versionBoxMessage())));

    std::ofstream out(argv[2]);
    out << page;
    return out ? 0 : 1;
}
