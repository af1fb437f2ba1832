#include "platform/platform_services.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString lastFolder(PlatformServices& p, const QString& kind) {
    const QString last = p.setting(QStringLiteral("sanma"), QStringLiteral("folders"), kind);
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    // The documents folder; a new account may not have one yet, and a dialog given a folder
    // that does not exist opens wherever the program was started from.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QDir().mkpath(docs)) return docs;
    return QDir::homePath();
}

void rememberFolder(PlatformServices& p, const QString& kind, const QString& filePath) {
    p.setSetting(QStringLiteral("sanma"), QStringLiteral("folders"), kind,
                 QFileInfo(filePath).absolutePath());
}
