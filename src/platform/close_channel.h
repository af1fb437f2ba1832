#pragma once
// The running main program is found by its application title: it listens on a local socket
// named from that title (and the user, so no other account can reach it), and a client
// that sends "close" makes it close as a user closing its window would.

#include <QString>

inline QString mainProgramChannel() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("青岚数阵三码通析-") + user;
}
