// SPDX-License-Identifier: MIT
#include "window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace window {

namespace {

const QStringList &preferredFamilies()
{
    static const QStringList families = {
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("TakaoPGothic"),
        QStringLiteral("Noto Sans CJK JP"),
    };
    return families;
}

} // namespace

QFont windowFont()
{
    QFont font;
    // The first preferred face the machine has, named alone. Handed the whole list, the toolkit
    // asks fontconfig for a sorted fallback list for every script the window shows (kanji, kana,
    // digits), twice each when the first face is missing; a face named alone gets its fallbacks
    // only if it lacks a glyph. hasFamily() knows a face by any of its names: under a Japanese
    // locale the font database lists "IPA Pゴシック", not "IPAPGothic".
    QStringList families;
    for (const QString &family : preferredFamilies())
        if (QFontDatabase::hasFamily(family)) {
            families = QStringList(family);
            break;
        }
    font.setFamilies(families.isEmpty() ? preferredFamilies() : families);
    font.setStyleHint(QFont::SansSerif);
    // 12 point at the layout's own 96 dots per inch. The boxes are sized in pixels, so the text is
    // too: it keeps its proportion to them whatever dots per inch the desktop's font settings
    // give, and scales with the window (a font DPI of 120 under a rounded scale of 1 would
    // otherwise set 20-pixel text in 17-pixel boxes).
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace window
