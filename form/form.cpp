// SPDX-License-Identifier: MIT
#include "form.h"

#include "version.h"

namespace form {

namespace {

std::u16string ascii(std::string_view text)
{
    // Widens each char to one UTF-16 unit; for ASCII text, such as the digits std::to_string
    // gives, the result is the same text.
    return std::u16string(text.begin(), text.end());
}

} // namespace

// clang-format off
const std::array<Control, 19> Controls{ {
    { u"Label1", 0, Kind::Label, { 120, 240, 1215, 255 }, u"赤", 0, u"",
        u"右の2つの入力欄は、端 0 と端 1 の赤の値" },
    { u"Label1", 1, Kind::Label, { 120, 600, 1215, 255 }, u"緑", 1, u"",
        u"右の2つの入力欄は、端 0 と端 1 の緑の値" },
    { u"Label1", 2, Kind::Label, { 120, 960, 1215, 255 }, u"青", 2, u"",
        u"右の2つの入力欄は、端 0 と端 1 の青の値" },
    { u"Text1", 0, Kind::Entry, { 1560, 120, 1695, 375 }, u"0", 3, u"端 0 の赤",
        u"0 から 255 までの数。端 0 は左端の色" },
    { u"Text1", 1, Kind::Entry, { 1560, 480, 1695, 375 }, u"0", 4, u"端 0 の緑",
        u"0 から 255 までの数。端 0 は左端の色" },
    { u"Text1", 2, Kind::Entry, { 1560, 840, 1695, 375 }, u"0", 5, u"端 0 の青",
        u"0 から 255 までの数。端 0 は左端の色" },
    { u"Text1", 3, Kind::Entry, { 3840, 120, 1695, 375 }, u"255", 6, u"端 1 の赤",
        u"0 から 255 までの数。端 1 は右端の色" },
    { u"Text1", 4, Kind::Entry, { 3840, 480, 1695, 375 }, u"255", 7, u"端 1 の緑",
        u"0 から 255 までの数。端 1 は右端の色" },
    { u"Text1", 5, Kind::Entry, { 3840, 840, 1695, 375 }, u"255", 8, u"端 1 の青",
        u"0 から 255 までの数。端 1 は右端の色" },
    { u"Picture1", 0, Kind::Swatch, { 120, 1440, 975, 495 }, u"", 9, SwatchNames[0],
        u"グラデーションの左端の色" },
    { u"Picture1", 1, Kind::Swatch, { 4320, 1440, 1215, 495 }, u"", 10, SwatchNames[1],
        u"グラデーションの右端の色" },
    { u"Picture2", -1, Kind::Strip, { 1170, 1440, 3075, 495 }, u"", 11, u"グラデーション",
        u"端 0 から端 1 までを 201 段階で表示。押すかドラッグするか、矢印キーで動かすと、その位置の混色を読み取ります" },
    { u"Label2", 2, Kind::Label, { 1680, 3240, 1815, 255 }, u"青", 12, u"",
        u"選んだ混色の青の値" },
    { u"Label2", 1, Kind::Label, { 1680, 2880, 1815, 255 }, u"緑", 13, u"",
        u"選んだ混色の緑の値" },
    { u"Label2", 0, Kind::Label, { 1680, 2520, 1815, 255 }, u"赤", 14, u"",
        u"選んだ混色の赤の値" },
    { u"Picture1", 2, Kind::Swatch, { 240, 2640, 1215, 615 }, u"", 15, SwatchNames[2],
        u"グラデーションで選んだ位置の混色" },
    { u"Label2", 3, Kind::Label, { 720, 2040, 1935, 255 }, u"2色の比率", 16, u"",
        u"右に、選んだ位置での2色の比率を表示" },
    { u"Command1", -1, Kind::Button, { 3840, 2640, 1695, 495 }, u"バージョン情報", 17, u"",
        u"バージョン情報を表示します" },
    { u"Label2", 4, Kind::Label, { 2520, 2040, 1695, 255 }, u"", 18, u"",
        u"選んだ位置での端 0 と端 1 の比率（パーセント）" },
} };
// clang-format on

std::u16string objectName(const Control &control)
{
    // Starts from the family name, which all controls of one group share, such as the six Text1
    // entries.
    std::u16string name(control.family);
    // An index of -1 marks a control without siblings and adds no suffix: Text1 with index 4
    // becomes Text1_4, while Picture2 with -1 stays Picture2.
    if (control.index >= 0)
        name += u'_' + ascii(std::to_string(control.index));
    return name;
}

std::u16string windowTitle()
{
    // Built from the same Version the application reports as its version, so the title and the
    // version box follow it.
    return u"Tessalu v" + ascii(Version);
}

// The message keeps the \r\n line break of the stored text; shownText turns such breaks into \n.
std::u16string versionBoxMessage()
{
    // The second line is indented by eight spaces.
    return windowTitle() + u"\r\n        by ＱＵＶＡ";
}

std::u16string shownText(std::u16string_view message)
{
    std::u16string text(message);
    // After each replacement, at points at the new \n, so ++at resumes the search just past it:
    // "a\r\n\r\nb" becomes "a\n\nb". A lone \r or \n is left as it is.
    for (std::size_t at = 0; (at = text.find(u"\r\n", at)) != std::u16string::npos; ++at)
        text.replace(at, 2, u"\n");
    return text;
}

} // namespace form
