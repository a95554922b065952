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
    // only if it lacks a glyph.
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &family : preferredFamilies())
        if (installed.contains(family)) {
            families = QStringList(family);
            break;
        }
    font.setFamilies(families.isEmpty() ? preferredFamilies() : families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace window
