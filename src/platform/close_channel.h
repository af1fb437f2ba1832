#pragma once
// The running main program is found by its application title: it listens on a local socket
// of that name in the user's own runtime folder (which only the user can enter), and a
// client that sends "close" makes it close as a user closing its window would. On Windows a
// local socket is a named pipe, whose names are one namespace for the whole machine: the
// name carries the user's, and the pipe admits that user only (UserAccessOption).

#include <QDir>
#include <QStandardPaths>
#include <QString>

inline QString mainProgramChannel() {
#ifdef Q_OS_WIN
    return QStringLiteral("青岚数阵三码通析-") + qEnvironmentVariable("USERNAME");
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("青岚数阵三码通析"));
#endif
}
