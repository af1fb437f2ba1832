/*
 * Builds the AppConfig in three layers: defaults, then an INI file, then command-line options. It
 * then settles what the layers leave: official sources are clamped and lose a cookie page on
 * another host, timeouts of zero fall back, and the data and scheme folders are chosen.
 * resolveConfig fixes this order. The option readers take the last value given for an option and
 * leave a field untouched when its value is empty. unknownOption and configHelp stand apart: the
 * first only reads the argument list, and the second only returns text.
 */
#include "core/config.h"

#include "core/data_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QUrl>
#include <algorithm>

using namespace Qt::StringLiterals;

// This is empty when url is not a web address, and settleSource compares it with the cookie page's
// host.
QString OfficialSource::host() const {
    return QUrl(url).host();
}

const OfficialSource* AppConfig::officialSource(LotteryKind kind) const {
    const OfficialSource* s = kind == LotteryKind::D3   ? &source3D
                              : kind == LotteryKind::P3 ? &sourceP3
                                                        : nullptr;
    // Kinds other than D3 and P3 have no official source, and a source with an empty url (for
    // example one set to "vendor") also yields nullptr.
    return s && s->isSet() ? s : nullptr;
}

OfficialSource defaultSource3D() {
    OfficialSource s;
    s.format = OfficialFormat::Welfare;
    s.url = u"https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d"
            "&issueCount=&issueStart=&issueEnd=&dayStart=&dayEnd=&pageNo={page}&pageSize={size}"
            "&week=&systemType=PC"_s;
    s.referer = u"https://www.cwl.gov.cn/ygkj/wqkjgg/fc3d/"_s;
    s.cookiePage = s.referer; // the results page sets the cookies the list asks for
    s.userAgent = u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                  "Gecko) Chrome/120.0.0.0 Safari/537.36"_s;
    s.pageDelayMs = 1000;
    return s;
}

OfficialSource defaultSourceP3() {
    OfficialSource s;
    s.format = OfficialFormat::Sports;
    s.url = u"https://webapi.sporttery.cn/gateway/lottery/getHistoryPageListV1.qry?gameNo=350133"
            "&provinceId=0&pageSize={size}&isVerify=1&pageNo={page}"_s;
    // No cookiePage is set, so no cookie fetch precedes the first page.
    s.referer = u"https://m.lottery.gov.cn/"_s;
    // The site's firewall turns desktop browsers away from page 2 on.
    s.userAgent = u"Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) "
                  "Chrome/120.0.0.0 Mobile Safari/537.36"_s;
    s.pageDelayMs = 3000;
    return s;
}

QString HostPort::text() const {
    // Port 80 is left out: {"h", 80} gives "h", and {"h", 8080} gives "h:8080".
    return port == 80 ? host : host + u':' + QString::number(port);
}

HostPort parseHostPort(const QString& text) {
    HostPort hp;
    const QString t = text.trimmed();
    // The last colon splits host from port. Text starting with '[' or with a colon at index 0 is
    // kept whole as the host, so "[::1]:80" keeps that whole text as its host with port 80.
    const qsizetype colon = t.lastIndexOf(u':');
    if (colon > 0 && !t.startsWith(u'[')) {
        bool ok = false;
        const uint port = t.mid(colon + 1).toUInt(&ok);
        hp.host = t.left(colon);
        // A port that fails to parse, is 0, or exceeds 65535 falls back to 80 while the host is
        // still cut, so "h:abc" and "h:" both give host "h" and port 80.
        hp.port = (ok && port > 0 && port <= 65535) ? quint16(port) : 80;
    } else {
        hp.host = t;
    }
    return hp;
}

namespace {

QString optionValue(const QStringList& args, const QString& name) {
    QString value;
    const QString eq = name + u'=';
    // The loop starts at 1 to skip the program's path. It accepts both "--name value" and
    // "--name=value", and a later occurrence overwrites an earlier one. A trailing "--name" with
    // nothing after it is ignored.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size())
            value = args[++i];
        else if (args[i].startsWith(eq))
            value = args[i].mid(eq.size());
    }
    return value;
}

// Every value of an option that may be given more than once.
QStringList optionValues(const QStringList& args, const QString& name) {
    QStringList values;
    const QString eq = name + u'=';
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size())
            values << args[++i];
        else if (args[i].startsWith(eq))
            values << args[i].mid(eq.size());
    }
    return values;
}

// Sets a source's address: "vendor" gives the lottery back to the vendor service.
void setSourceUrl(OfficialSource& s, const QString& value) {
    const QString v = value.trimmed();
    if (v.isEmpty()) return;
    // An empty value keeps the current url, while "vendor" in any case clears it, so isSet()
    // becomes false and officialSource() returns nullptr.
    s.url = v.compare(u"vendor"_s, Qt::CaseInsensitive) == 0 ? QString() : v;
}

void readSource(const QSettings& ini, const QString& code, OfficialSource& s) {
    // The url is read from sources/<code> and the rest from keys such as sources/<code>.referer.
    // Each absent key keeps the source's current value as its default.
    const QString k = u"sources/"_s + code;
    setSourceUrl(s, ini.value(k).toString());
    s.referer = ini.value(k + u".referer"_s, s.referer).toString();
    s.userAgent = ini.value(k + u".userAgent"_s, s.userAgent).toString();
    s.cookiePage = ini.value(k + u".cookiePage"_s, s.cookiePage).toString();
    s.pageSize = ini.value(k + u".pageSize"_s, s.pageSize).toInt();
    s.pageDelayMs = ini.value(k + u".pageDelayMs"_s, s.pageDelayMs).toInt();
}

// Cookies are only of use from the host the list is read from: a source moved to another
// host (a mirror, a local stand-in) never makes its first request to the old one.
void settleSource(OfficialSource& s) {
    // This runs after both the INI file and the command line, so a url moved by either also drops
    // a cookie page left on the old host.
    if (!s.cookiePage.isEmpty() &&
        QUrl(s.cookiePage).host().compare(s.host(), Qt::CaseInsensitive) != 0)
        s.cookiePage.clear();
    // A pageSize of 0 becomes 1 and one of 500 becomes 100; a delay above 60000 ms becomes 60000.
    s.pageSize = std::clamp(s.pageSize, 1, 100);
    s.pageDelayMs = std::clamp(s.pageDelayMs, 0, 60000);
}

// Copies the sample files into a new DATA folder; files already there are kept.
void seedDataFolder(const QString& dataDir, const QStringList& sampleDirs) {
    QDir().mkpath(dataDir);
    for (const QString& sample : sampleDirs) {
        const QDir src(sample);
        if (!src.exists()) continue;
        const QStringList files = src.entryList(QDir::Files);
        for (const QString& f : files) {
            const QString target = QDir(dataDir).filePath(f);
            // Existing files are not overwritten, but every listed file has its permissions set to
            // owner read-write plus read for group and others.
            if (!QFileInfo::exists(target)) QFile::copy(src.filePath(f), target);
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther);
        }
        // Only the first sample folder that exists is copied, and later ones are never read.
        return;
    }
}

} // namespace

namespace {
const QString SchemesName = QStringLiteral("schemes");
}

namespace {
// The INI file's settings over the defaults; the data folder it names, if any, in `dataDir`.
void readConfigFile(AppConfig& c, const QString& ini, QString& dataDir) {
    c.configFile = ini;
    QSettings s(ini, QSettings::IniFormat);
    // A host key that is absent or blank leaves the current host, so the INI only overrides the
    // hosts it names.
    const auto host = [&](const QString& key, HostPort& out) {
        const QString v = s.value(key).toString();
        if (!v.trimmed().isEmpty()) out = parseHostPort(v);
    };
    host(u"hosts/service"_s, c.serviceHost);
    host(u"hosts/history"_s, c.historyHost);
    host(u"hosts/update"_s, c.updateHost);
    c.webSite = s.value(u"hosts/web"_s, c.webSite).toString();
    c.vendorPhone = s.value(u"vendor/phone"_s, c.vendorPhone).toString();
    c.accountName = s.value(u"account/AccountName"_s, c.accountName).toString();
    c.machineId = s.value(u"account/MachineId"_s, c.machineId).toString();
    c.exchangeTimeoutMs = s.value(u"network/timeoutMs"_s, c.exchangeTimeoutMs).toInt();
    c.responseLimit = s.value(u"network/responseLimit"_s, c.responseLimit).toLongLong();
    // This is empty when the INI names no folder, leaving the choice to applyCommandLine and
    // chooseDataFolder.
    dataDir = s.value(u"paths/dataDir"_s).toString();
    readSource(s, u"3D"_s, c.source3D);
    readSource(s, u"P3"_s, c.sourceP3);
    c.caFile = s.value(u"network/caFile"_s).toString();
}

// The command line's options, which win over the INI file; --data-dir in `dataDir`.
void applyCommandLine(AppConfig& c, const QStringList& args, QString& dataDir) {
    const auto opt = [&](const QString& name) { return optionValue(args, name); };
    if (const QString v = opt(u"--service-host"_s); !v.isEmpty()) c.serviceHost = parseHostPort(v);
    if (const QString v = opt(u"--history-host"_s); !v.isEmpty()) c.historyHost = parseHostPort(v);
    if (const QString v = opt(u"--update-host"_s); !v.isEmpty()) c.updateHost = parseHostPort(v);
    if (const QString v = opt(u"--web-site"_s); !v.isEmpty()) c.webSite = v;
    if (const QString v = opt(u"--account"_s); !v.isEmpty()) c.accountName = v;
    if (const QString v = opt(u"--machine-id"_s); !v.isEmpty()) c.machineId = v;
    if (const QString v = opt(u"--data-dir"_s); !v.isEmpty()) dataDir = v;
    // --source may repeat, each time as CODE=URL. The code is matched without case, so "p3=vendor"
    // sends the P3 source back to the vendor service.
    for (const QString& v : optionValues(args, u"--source"_s)) {
        const qsizetype eq = v.indexOf(u'=');
        const QString code = v.left(eq).trimmed();
        // With no '=' indexOf gives -1, and a leading '=' gives 0; either way there is no code and
        // the value is skipped.
        if (eq <= 0) continue;
        if (code.compare(u"3D"_s, Qt::CaseInsensitive) == 0)
            setSourceUrl(c.source3D, v.mid(eq + 1));
        if (code.compare(u"P3"_s, Qt::CaseInsensitive) == 0)
            setSourceUrl(c.sourceP3, v.mid(eq + 1));
    }
    if (const QString v = opt(u"--ca-file"_s); !v.isEmpty()) c.caFile = v;
}

// The data folder: the one named, else a DATA folder beside the program (a portable
// install), else the per-user one, which a first start fills from the sample histories.
QString chooseDataFolder(const QString& named, const ConfigSources& src) {
    // A named folder is made absolute against the current directory and returned without being
    // created here.
    if (!named.isEmpty()) return QDir(named).absolutePath();
    const QDir app(src.applicationDir);
    const QStringList entries = app.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The folder beside the program matches "DATA" in any case, such as "data", and its own
    // spelling is kept in the returned path.
    for (const QString& e : entries)
        if (e.compare(u"DATA"_s, Qt::CaseInsensitive) == 0) return app.filePath(e);
    const QString user = QDir(src.userDataDir).filePath(u"DATA"_s);
    // Seeding happens only when the per-user folder does not exist yet, so a folder that exists
    // but is empty stays empty.
    if (!QFileInfo::exists(user)) seedDataFolder(user, src.sampleDataDirs);
    return user;
}
} // namespace

AppConfig resolveConfig(const ConfigSources& src) {
    AppConfig c;
    // All three hosts start on the same local address and port 8321 until the INI or the command
    // line changes them.
    c.serviceHost = parseHostPort(u"127.0.0.1:8321"_s);
    c.historyHost = c.serviceHost;
    c.updateHost = c.serviceHost;
    // No vendor web site out of the box: the local stand-in is no site to show users.
    c.accountName = u"sanma"_s;
    c.machineId = u"000000000000"_s;
    c.source3D = defaultSource3D();
    c.sourceP3 = defaultSourceP3();

    // --config wins; otherwise the per-user INI is used only if it exists. A named file that does
    // not exist is skipped without an error.
    QString ini = optionValue(src.arguments, u"--config"_s);
    if (ini.isEmpty() && QFileInfo::exists(src.defaultConfigFile)) ini = src.defaultConfigFile;
    QString dataDir;
    if (!ini.isEmpty() && QFileInfo::exists(ini)) readConfigFile(c, ini, dataDir);
    // This runs even without an INI file, so options always override it. dataDir carries the INI's
    // folder into this step, where --data-dir can replace it.
    applyCommandLine(c, src.arguments, dataDir);
    settleSource(c.source3D);
    settleSource(c.sourceP3);
    // A timeout or limit of 0 or below, as an INI value may give, falls back to 30 s and 16 MiB.
    if (c.exchangeTimeoutMs <= 0) c.exchangeTimeoutMs = 30000;
    if (c.responseLimit <= 0) c.responseLimit = 16 * 1024 * 1024;

    c.dataDir = chooseDataFolder(dataDir, src);
    // --scheme-dir is read here rather than in applyCommandLine. When neither it nor a per-user
    // folder is given, schemeDir stays empty for schemeFolder to fill.
    if (const QString v = optionValue(src.arguments, u"--scheme-dir"_s); !v.isEmpty())
        c.schemeDir = QDir(v).absolutePath();
    else if (!src.userDataDir.isEmpty())
        c.schemeDir = QDir(src.userDataDir).filePath(SchemesName);
    return c;
}

QString schemeFolder(const AppConfig& config) {
    if (!config.schemeDir.isEmpty()) return config.schemeDir;
    // programFolder is the DATA folder's parent, so a dataDir of /x/DATA gives /x/schemes.
    return QDir(DataFolder(config.dataDir).programFolder()).filePath(SchemesName);
}

QString unknownOption(const QStringList& arguments) {
    // sanma's own options, each with whether a value follows it.
    static const QHash<QString, bool> own = {
        {u"--data-dir"_s, true},
        {u"--scheme-dir"_s, true},
        {u"--backtest"_s, true},
        {u"--lottery"_s, true},
        {u"--draws"_s, true},
        {u"--csv"_s, true},
        {u"--xlsx"_s, true},
        {u"--update"_s, true},
        {u"--config"_s, true},
        {u"--source"_s, true},
        {u"--ca-file"_s, true},
        {u"--service-host"_s, true},
        {u"--history-host"_s, true},
        {u"--update-host"_s, true},
        {u"--web-site"_s, true},
        {u"--account"_s, true},
        {u"--machine-id"_s, true},
        {u"--back"_s, false},
        {u"--front"_s, false},
        {u"--help"_s, false},
        {u"-h"_s, false},
        {u"--version"_s, false},
        {u"--quit-after-start"_s, false},
        {u"--print-loaded"_s, false},
    };
    // Qt's window options (QGuiApplication and QApplication read them), with their values.
    static const QHash<QString, bool> qt = {
        {u"-platform"_s, true},        {u"-platformpluginpath"_s, true},
        {u"-platformtheme"_s, true},   {u"-plugin"_s, true},
        {u"-qwindowgeometry"_s, true}, {u"-qwindowicon"_s, true},
        {u"-qwindowtitle"_s, true},    {u"-style"_s, true},
        {u"-stylesheet"_s, true},      {u"-session"_s, true},
        {u"-display"_s, true},         {u"-geometry"_s, true},
        {u"-reverse"_s, false},        {u"-widgetcount"_s, false},
        {u"-nograb"_s, false},         {u"-dograb"_s, false},
        {u"-sync"_s, false},
    };
    // The loop skips the program path, plain arguments, and a lone "-". An option that takes a
    // value also skips the argument after it, so "--data-dir -x" reports nothing while "-x" alone
    // would be returned.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(u'-') || a.size() == 1) continue;
        // This option is matched by prefix because its value follows '=' in the same argument.
        if (a.startsWith(u"-qmljsdebugger="_s)) continue;
        const auto o = own.constFind(a);
        const auto q = qt.constFind(a);
        if (o == own.cend() && q == qt.cend()) return a;
        if ((o != own.cend() && *o) || (q != qt.cend() && *q)) ++i; // its value
    }
    return {};
}

QString configHelp() {
    return u"用法: sanma [选项]\n"
           "  --data-dir DIR        DATA 数据文件夹\n"
           "  --scheme-dir DIR      过滤方案文件夹\n"
           "  --backtest SCHEME --lottery 3D|P3|SSL|CQSSC|XJSSC|JXSSC [--back|--front]\n"
           "             --draws N [--csv FILE] [--xlsx FILE]\n"
           "                        不开窗口回测一个方案，打印汇总后退出\n"
           "  --update 3D|P3|SSL|CQSSC|XJSSC|JXSSC [--back|--front]\n"
           "                        不开窗口更新一个彩种的开奖数据，打印结果后退出\n"
           "                        （成功或没有新数据退出码 0，失败 2）\n"
           "  --config FILE         INI 配置文件\n"
           "  --source 3D=URL|vendor, --source P3=URL|vendor\n"
           "                        福彩3D / 排列3 的开奖数据源（vendor：数据服务）\n"
           "  --ca-file FILE        另外信任的 CA 证书文件\n"
           "  --service-host H[:P]  数据服务主机\n"
           "  --history-host H[:P]  上海时时乐历史主机\n"
           "  --update-host H[:P]   升级站点主机\n"
           "  --web-site URL        青岚数阵网地址\n"
           "  --account NAME        AccountName\n"
           "  --machine-id ID       MachineId\n"_s;
}
