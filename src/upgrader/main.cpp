// sanma_up: downloads and opens a newer installer of sanma.

#include "platform/app_setup.h"
#include "platform/close_channel.h"
#include "upgrader/form1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
QString option(const QStringList& args, const QString& name) {
    for (qsizetype i = 1; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return {};
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app);
    const QStringList args = QApplication::arguments();
    // The update site: the command line, else the same INI file as the main program.
    QString host = option(args, u"--update-host"_s);
    if (host.isEmpty()) {
        const QString ini =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                .filePath(u"sanma.ini"_s);
        host = QSettings(ini, QSettings::IniFormat).value(u"hosts/update"_s).toString();
    }
    if (host.isEmpty()) host = u"127.0.0.1:8321"_s;
    Form1::Settings s;
    s.site = QUrl(u"http://"_s + host);
#ifdef Q_OS_WIN
    // The program folder (under Program Files) is not the user's to write: the verified
    // installer is kept in the user's own application folder and opened from there.
    s.folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(s.folder);
#else
    s.folder = QApplication::applicationDirPath();
#endif
    s.channel = option(args, u"--channel"_s);
    if (s.channel.isEmpty()) s.channel = mainProgramChannel();
    s.openFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    };
    s.publicKey = QByteArray::fromHex(SANMA_UPDATE_PUBKEY);
    Form1 w(s);
    w.show();
    return QApplication::exec();
}
