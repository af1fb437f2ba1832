#pragma once
// The program's title and version, as its captions and messages show them.

#include <QString>

inline const QString AppTitle = QStringLiteral("青岚数阵三码通析");
inline const QString AppVersion = QStringLiteral(SANMA_VERSION_TEXT);
// The main window's caption: the title followed directly by the version.
inline QString titleAndVersion() {
    return AppTitle + AppVersion;
}
