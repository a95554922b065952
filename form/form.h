// SPDX-License-Identifier: MIT
// The form: the window's title and size, its nineteen controls with their boxes, design texts,
// tab order, names and descriptions, and the version box. Both front ends build their controls
// from this table: the window at run time, the page's markup and style at build time.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace form {

enum class Kind { Label, Entry, Swatch, Strip, Button };

// A box in twips (1/1440 inch) from the client area's top-left corner.
struct Box
{
    int left;
    int top;
    int width;
    int height;
};

// Every box is a whole number of pixels at 15 twips to the pixel (96 dots per inch).
inline constexpr int TwipsPerPixel = 15;

constexpr Box inPixels(Box twips)
{
    return { twips.left / TwipsPerPixel, twips.top / TwipsPerPixel, twips.width / TwipsPerPixel,
        twips.height / TwipsPerPixel };
}

struct Control
{
    // Controls of one kind form a family and are numbered in it; Picture2 and Command1 stand
    // alone (index -1).
    std::u16string_view family;
    int index;
    Kind kind;
    Box twips;
    std::u16string_view designText;
    int tabOrder;
    // What screen readers call it; empty where its caption names it (labels, the button). A
    // swatch's name is followed by what it shows (words.h).
    std::u16string_view name;
    std::u16string_view description;
};

// The swatches' names, Picture1(0..2); what each shows follows them (words.h).
inline constexpr std::u16string_view SwatchNames[] = { u"端 0 の色", u"端 1 の色", u"選んだ混色" };

inline constexpr Box ClientArea{ 0, 0, 5820, 3900 };
// An entry holds at most this many characters.
inline constexpr int EntryCharacters = 3;

// The nineteen controls in tab order, which is also the order they are made in and the order
// screen readers list them in.
extern const std::array<Control, 19> Controls;

// The name the front ends know a control by: "Text1_3", "Picture2".
std::u16string objectName(const Control &control);

// "Tessalu v1.0", the window's title.
std::u16string windowTitle();

// The version box: its title and its message. A CR LF pair in the message is a line break.
inline constexpr std::u16string_view VersionBoxTitle = u"バージョン情報";
std::u16string versionBoxMessage();
// A message as shown: each CR LF pair one line break.
std::u16string shownText(std::u16string_view message);

} // namespace form
