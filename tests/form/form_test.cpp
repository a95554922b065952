// SPDX-License-Identifier: MIT
// The form's table against the tests' own description of the window (tests/controls.tsv), and
// the version box.
#include "form.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace form {
namespace {

struct Row
{
    std::string control, role, name, description, value;
    int x, y, width, height;
};

std::vector<Row> controlsTable()
{
    std::ifstream file(TESSALU_CONTROLS);
    std::vector<Row> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("control\t", 0) == 0)
            continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        f.resize(9);
        rows.push_back({ f[0], f[1], f[2], f[3], f[4], std::stoi(f[5]), std::stoi(f[6]),
                std::stoi(f[7]), std::stoi(f[8]) });
    }
    return rows;
}

// Each control in the tests' table, in its order (the tab order), with its box in pixels, its
// name (a swatch's begins the name it has at start) and its description.
TEST(Form, TheTableIsTheWindowTheTestsDescribe)
{
    const auto rows = controlsTable();
    ASSERT_EQ(rows.size(), Controls.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Control &c = Controls[i];
        const Row &row = rows[i];
        SCOPED_TRACE(row.control);
        EXPECT_EQ(utf8(objectName(c)), row.control);
        EXPECT_EQ(c.tabOrder, static_cast<int>(i));
        const Box box = inPixels(c.twips);
        EXPECT_EQ(box.left, row.x);
        EXPECT_EQ(box.top, row.y);
        EXPECT_EQ(box.width, row.width);
        EXPECT_EQ(box.height, row.height);
        EXPECT_EQ(utf8(c.description), row.description);
        if (c.kind == Kind::Swatch) {
            EXPECT_EQ(row.name.rfind(utf8(c.name) + " ", 0), 0u) << row.name;
        } else if (c.name.empty()) {
            EXPECT_EQ(utf8(c.designText), row.name);
        } else {
            EXPECT_EQ(utf8(c.name), row.name);
        }
        if (c.kind == Kind::Entry) {
            EXPECT_EQ(utf8(c.designText), row.value);
        }
    }
}

// At 15 twips to the pixel every box is whole pixels and lies inside the client area.
TEST(Form, EveryBoxIsWholePixelsInsideTheWindow)
{
    const Box client = inPixels(ClientArea);
    EXPECT_EQ(client.width, 388);
    EXPECT_EQ(client.height, 260);
    std::set<std::u16string> names;
    for (const Control &c : Controls) {
        SCOPED_TRACE(utf8(objectName(c)));
        for (int twips : { c.twips.left, c.twips.top, c.twips.width, c.twips.height })
            EXPECT_EQ(twips % TwipsPerPixel, 0);
        const Box box = inPixels(c.twips);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.left + box.width, client.width);
        EXPECT_LE(box.top + box.height, client.height);
        EXPECT_TRUE(names.insert(objectName(c)).second);
    }
}

// The strip's drawing area inside its two-pixel border is one pixel a column.
TEST(Form, TheStripHolds201By29InsideItsBorder)
{
    const Box strip = inPixels(Controls[11].twips);
    ASSERT_EQ(Controls[11].family, u"Picture2");
    EXPECT_EQ(strip.width - 4, 201);
    EXPECT_EQ(strip.height - 4, 29);
}

TEST(Form, TheTitleAndTheVersionBoxCarryTheProjectsVersion)
{
    EXPECT_EQ(utf8(windowTitle()), std::string("Tessalu v") + TESSALU_VERSION);
    EXPECT_EQ(utf8(VersionBoxTitle), "バージョン情報");
    EXPECT_EQ(utf8(versionBoxMessage()),
            std::string("Tessalu v") + TESSALU_VERSION + "\r\n        by ＱＵＶＡ");
    EXPECT_EQ(utf8(shownText(versionBoxMessage())),
            std::string("Tessalu v") + TESSALU_VERSION + "\n        by ＱＵＶＡ");
}

// One to four bytes a character; a pair of surrogates is one character, a lone one kept as is.
TEST(Form, TextsAsUtf8)
{
    EXPECT_EQ(utf8(u"a é 赤 𠮷"), "a é 赤 𠮷");
    EXPECT_EQ(utf8(u"\xD842"), "\xED\xA1\x82");
    EXPECT_EQ(utf8(u""), "");
}

struct ShownCase
{
    const char *name;
    std::u16string_view message;
    std::u16string_view shown;
};

constexpr ShownCase ShownCases[] = {
    { "OneBreak", u"a\r\nb", u"a\nb" },
    { "TwoInARow", u"a\r\n\r\nb", u"a\n\nb" },
    { "LoneReturnAndFeedKept", u"a\rb\nc", u"a\rb\nc" },
    { "ReturnBeforeBreak", u"a\r\r\nb", u"a\r\nb" },
    { "AtTheEnds", u"\r\na\r\n", u"\na\n" },
};

class ShownTextTest : public testing::TestWithParam<ShownCase>
{
};

TEST_P(ShownTextTest, EachReturnAndFeedIsOneBreak)
{
    EXPECT_EQ(shownText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownTextTest, testing::ValuesIn(ShownCases), [](const auto &info) {
    return std::string(info.param.name);
});

} // namespace
} // namespace form
