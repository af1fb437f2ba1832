/*
 * Compares the update site's version file with OwnVersion and offers the upgrader when the site's
 * is newer. Both checks share one Downloader: each sets fileName_ before starting, and onFinished
 * reads that file, sets newer_ and emits checked().
 */
#include "upgrade/version_check.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

Version parseVersionFile(QByteArrayView b) {
    // Each part is one digit at a fixed place: "3.2.7" reads {3, 2, 7}.
    const auto at = [&](qsizetype i) {
        return i < b.size() && b[i] >= '0' && b[i] <= '9' ? b[i] - '0' : 0;
    };
    return {at(0), at(2), at(4)};
}

bool isNewer(const Version& r, const Version& own) {
    if (r.major != own.major) return r.major > own.major;
    if (r.minor != own.minor) return r.minor > own.minor;
    // Equal versions are not newer: 7 > 7 is false.
    return r.revision > own.revision;
}

VersionCheck::VersionCheck(const AppConfig& config, PlatformServices& platform,
                           QString programFolder, QObject* parent)
    : QObject(parent), config_(config), platform_(platform),
      programFolder_(std::move(programFolder)) {
    connect(&downloader_, &Downloader::finished, this, &VersionCheck::onFinished);
}

namespace {
QUrl siteUrl(const HostPort& host, const QString& path) {
    QUrl u;
    u.setScheme(u"http"_s);
    u.setHost(host.host);
    // Port 80 is the http default, so it is left out of the URL.
    if (host.port != 80) u.setPort(host.port);
    u.setPath(path);
    return u;
}
} // namespace

void VersionCheck::startUpCheck() {
    // Removed even when no host is set, so onFinished never reads a file left by an earlier run.
    QFile::remove(QDir(config_.dataDir).filePath(u"ver_3.txt"_s));
    if (!config_.updateHost.isValid()) return;
    fileName_ = u"ver_3.txt"_s;
    downloader_.start(siteUrl(config_.updateHost, u"/SSC_soft/ver_3.txt"_s), config_.dataDir);
}

void VersionCheck::menuCheck() {
    if (config_.updateHost.isValid()) {
        fileName_ = u"ver3.txt"_s;
        downloader_.start(siteUrl(config_.updateHost, u"/3D_soft/ver3.txt"_s), config_.dataDir);
    }
    // The offer does not wait for this download: it uses newer_ as it stands.
    if (!newer_ &&
        platform_.message(u"已是最新版本，是否继续升级!"_s, QStringLiteral("青岚数阵三码通析"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    startUpgrader();
}

void VersionCheck::startUpgrader() {
    // The update site goes along, so the upgrader fetches from the same place.
    platform_.startProgram(QDir(programFolder_).filePath(u"sanma_up"_s),
                           {u"--update-host"_s, config_.updateHost.text()});
}

void VersionCheck::onFinished(qint64 bytes) {
    if (bytes <= 0) return; // a failed or empty download asks nothing and leaves the flag
    QFile f(QDir(config_.dataDir).filePath(fileName_));
    if (!f.open(QIODevice::ReadOnly)) return;
    const Version remote = parseVersionFile(f.read(16));
    f.close();
    if (!isNewer(remote, OwnVersion)) {
        newer_ = false;
        emit checked(false);
        return;
    }
    newer_ = true;
    emit checked(true);
    if (platform_.message(u"发现新版本，是否现在升级。如不升级将无法正常使用！"_s, QString(),
                          MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
        startUpgrader();
    else
        emit quitRequested();
}
