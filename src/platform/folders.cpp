#include "platform/platform_services.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString lastFolder(PlatformServices& p, const QString& kind) {
    const QString last = p.setting(QStringLiteral("sanma"), QStringLiteral("folders"), kind);
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

void rememberFolder(PlatformServices& p, const QString& kind, const QString& filePath) {
    p.setSetting(QStringLiteral("sanma"), QStringLiteral("folders"), kind,
                 QFileInfo(filePath).absolutePath());
}
