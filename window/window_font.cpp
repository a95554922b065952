// SPDX-License-Identifier: MIT
#include "window_font.h"

#include <QStringList>

namespace window {

QFont windowFont()
{
    QFont font;
    font.setFamilies({
            QStringLiteral("ＭＳ Ｐゴシック"),
            QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"),
            QStringLiteral("VL PGothic"),
            QStringLiteral("Noto Sans CJK JP"),
    });
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace window
