// sanma: analysis tool for digit-three lotteries.

#include "app/sanma_app.h"
#include "mainwin/form29.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"sanma"_s);
    QApplication::setApplicationName(u"sanma"_s);
    QApplication::setApplicationDisplayName(SanmaApp::titleAndVersion());
    const QStringList args = QApplication::arguments();
    if (args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        std::fputs(configHelp().toLocal8Bit().constData(), stdout);
        return 0;
    }

    ConfigSources src;
    src.arguments = args;
    src.applicationDir = QApplication::applicationDirPath();
    src.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    src.defaultConfigFile =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(u"sanma.ini"_s);
    src.sampleDataDirs = {QDir(src.applicationDir).filePath(u"../share/sanma/DATA"_s),
                          QStringLiteral(SANMA_SAMPLE_DATA_DIR)};

    QtPlatform platform;
    SanmaApp sanma(resolveConfig(src), platform);
    sanma.start();
    return QApplication::exec();
}
