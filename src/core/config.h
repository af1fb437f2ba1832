#pragma once
// Where the data lives and which hosts the program talks to. Defaults, then an optional INI
// file, then the command line: the later source wins.

#include "core/lottery.h"

#include <QString>
#include <QStringList>

struct HostPort {
    QString host;
    quint16 port = 80;
    bool isValid() const { return !host.isEmpty(); }
    QString text() const; // "host" or "host:port"
};
// "example.org", "127.0.0.1:8080"; a missing or bad port gives 80.
HostPort parseHostPort(const QString& text);

// A lottery's official result service, read instead of the vendor service.
enum class OfficialFormat {
    Welfare, // state / result[] of code, red "d,d,d"
    Sports,  // success / value.list[] of lotteryDrawNum, lotteryDrawResult "d d d d d"
};

struct OfficialSource {
    OfficialFormat format = OfficialFormat::Welfare;
    QString url;        // with {page} and {size}; "" means the vendor service
    QString referer;    // sent as Referer
    QString userAgent;  // sent as User-Agent
    QString cookiePage; // fetched once before the first page for the site's cookies ("" none)
    int pageSize = 100;
    int pageDelayMs = 0; // pause between two pages
    bool isSet() const { return !url.isEmpty(); }
    // The host the source is read from, for the data window ("" when not a web address).
    QString host() const;
};

struct AppConfig {
    QString dataDir;      // the DATA folder
    HostPort serviceHost; // the draw-data service (history, latest-issue files)
    HostPort historyHost; // the outside host of the Shanghai XML history
    HostPort updateHost;  // the update site (version files, installer)
    QString webSite;      // the vendor's web site opened by the two web menus ("" none)
    QString vendorPhone;  // customer-service telephone in the exported plan
    QString accountName;  // AccountName sent with every data request
    QString machineId;    // MachineId sent with every data request
    int exchangeTimeoutMs = 30000;
    qint64 responseLimit = 16 * 1024 * 1024;
    QString configFile;      // the INI file that was read, if any
    QString closeChannel;    // local socket on which the running program takes "close"
    QString schemeDir;       // the filter schemes (per-user: <user data>/schemes)
    OfficialSource source3D; // 福彩3D's official source; unset: the vendor service
    OfficialSource sourceP3; // 排列3's official source; unset: the vendor service
    QString caFile;          // one more CA certificate file trusted beside the system's

    // The official source of a lottery, or nullptr when it uses the vendor service.
    const OfficialSource* officialSource(LotteryKind kind) const;
};

// The public sources the program reads 福彩3D and 排列3 from out of the box.
OfficialSource defaultSource3D();
OfficialSource defaultSourceP3();

struct ConfigSources {
    QStringList arguments;      // the program's command line (arguments[0] is the program)
    QString applicationDir;     // folder of the executable
    QString userDataDir;        // per-user data folder (its DATA folder is dataDir)
    QString defaultConfigFile;  // per-user INI file
    QStringList sampleDataDirs; // installed sample DATA folders, first existing one seeds
};

// Resolves the configuration and makes sure the DATA folder exists: `--data-dir` wins;
// otherwise DATA beside the executable (a portable install); otherwise the per-user folder,
// seeded from the sample data on first start. Unknown options are ignored.
AppConfig resolveConfig(const ConfigSources& sources);

// Where the saved filter schemes are: the configured folder (the per-user one, as
// resolveConfig sets it), else "schemes" beside the program's DATA folder.
QString schemeFolder(const AppConfig& config);

// The command-line help text.
QString configHelp();
// The first argument that is no option of sanma's (nor one of Qt's own window options such as
// -platform or -style), or the empty string: the program says so with the usage and exits 2,
// before any window system is touched.
QString unknownOption(const QStringList& arguments);
