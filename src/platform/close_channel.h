#pragma once
// The running main program is found by its application title: it listens on a local socket
// of that name in the user's own runtime folder (which only the user can enter), and a
// client that sends "close" makes it close as a user closing its window would.

#include <QDir>
#include <QStandardPaths>
#include <QString>

inline QString mainProgramChannel() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("青岚数阵三码通析"));
}
