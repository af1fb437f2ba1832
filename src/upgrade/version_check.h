#pragma once
// The version check: the update site's version file against the program's own version, and
// the offer to start the upgrader when the site has a newer one.

#include "core/config.h"
#include "platform/downloader.h"
#include "platform/platform_services.h"

#include <QByteArrayView>
#include <QObject>

struct Version {
    int major = 0, minor = 0, revision = 0;
    friend bool operator==(const Version&, const Version&) = default;
};
// The file's characters 1, 3 and 5; a character that is not a digit (or missing) reads 0.
Version parseVersionFile(QByteArrayView bytes);
// Major first, then minor, then revision.
bool isNewer(const Version& remote, const Version& own);

inline constexpr Version OwnVersion{SANMA_VERSION_MAJOR, SANMA_VERSION_MINOR, SANMA_VERSION_PATCH};

class VersionCheck : public QObject {
    Q_OBJECT
public:
    VersionCheck(const AppConfig& config, PlatformServices& platform, QString programFolder,
                 QObject* parent = nullptr);

    // At start: the old "ver_3.txt" goes, the new one is fetched in the background.
    void startUpCheck();
    // Menu "软件升级": fetch "ver3.txt", and at once offer the upgrader from what is known.
    void menuCheck();
    bool newerKnown() const { return newer_; }
    void clearFlag() { newer_ = false; }
    Downloader& downloader() { return downloader_; }

signals:
    // The user declined the start-up offer: the program ends.
    void quitRequested();
    // The downloaded file has been read (for tests and the status line).
    void checked(bool newer);

private:
    void onFinished(qint64 bytes);
    void startUpgrader();

    const AppConfig& config_;
    PlatformServices& platform_;
    QString programFolder_;
    Downloader downloader_;
    QString fileName_;
    bool newer_ = false;
};
