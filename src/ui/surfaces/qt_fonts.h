#pragma once
// The window font of the tables and number boxes: 宋体 where it is installed, else the Noto
// CJK faces Debian ships (fonts-noto-cjk), so Chinese and digits render alike everywhere.

#include <QFont>
#include <QStringList>

inline QFont songFont(double pointSize, bool bold = false) {
    QFont f(QStringLiteral("SimSun"));
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans Mono CJK SC")});
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}
