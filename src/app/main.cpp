// sanma: analysis tool for digit-three lotteries.

#include "app/first_paint.h"
#include "app/sanma_app.h"
#include "filters/backtest_command.h"
#include "platform/app_setup.h"
#include "ui/main/form29.h"
#include "ui/platform/qt_platform.h"
#include "update/update_command.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include "app/windows_console.h"
#endif

using namespace Qt::StringLiterals;

namespace {

ConfigSources configSources(const QStringList& args) {
    ConfigSources src;
    src.arguments = args;
    src.applicationDir = QCoreApplication::applicationDirPath();
    src.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    src.defaultConfigFile =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(u"sanma.ini"_s);
    // The sample histories beside the program: <prefix>/share/sanma/DATA when installed, and
    // the same place in a build tree (the build copies them there).
    src.sampleDataDirs = {QDir(src.applicationDir).filePath(u"../share/sanma/DATA"_s)};
    return src;
}

enum class Headless { None, Help, Version, Backtest, Update };

Headless headlessCommand(int argc, char** argv) {
    Headless h = Headless::None;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) return Headless::Help;
        if (qstrcmp(argv[i], "--version") == 0) h = Headless::Version;
        if (qstrcmp(argv[i], "--backtest") == 0) h = Headless::Backtest;
        if (qstrcmp(argv[i], "--update") == 0) h = Headless::Update;
    }
    return h;
}

// The help, the version and the commands run without a display: no window system is
// touched, so they work on a server, over ssh and from a timer.
int runWithoutWindows(Headless what, int argc, char** argv) {
#ifdef Q_OS_WIN
    useStartingConsole();
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(u"sanma"_s);
    QCoreApplication::setApplicationName(u"sanma"_s);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout), err(stderr);
    switch (what) {
    case Headless::Help:
        out << configHelp();
        return 0;
    case Headless::Version:
        out << u"sanma "_s << QStringLiteral(SANMA_VERSION_TEXT) << Qt::endl;
        return 0;
    case Headless::Backtest:
        return runBacktestCommand(args, resolveConfig(configSources(args)), out, err);
    case Headless::Update:
        return runUpdateCommand(args, resolveConfig(configSources(args)), out, err);
    case Headless::None:
        break;
    }
    return 2;
}
// An option nobody knows: said with the usage, exit 2, and no window system touched (without
// a display it would abort there).
int refuseUnknownOption(int argc, char** argv) {
    QStringList args; // options are ASCII: the bytes as given serve on every system
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString unknown = unknownOption(args);
    if (unknown.isEmpty()) return 0;
#ifdef Q_OS_WIN
    useStartingConsole();
#endif
    QTextStream err(stderr);
    err << u"未知选项 “%1”"_s.arg(unknown) << Qt::endl << configHelp();
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (const Headless h = headlessCommand(argc, argv); h == Headless::Help)
        return runWithoutWindows(h, argc, argv);
    if (const int rc = refuseUnknownOption(argc, argv); rc != 0) return rc;
    if (const Headless h = headlessCommand(argc, argv); h != Headless::None)
        return runWithoutWindows(h, argc, argv);

    QApplication app(argc, argv);
    // Qt's own buttons and dialogs (OK, Cancel, the file dialog) in Chinese.
    setUpApplication(app);
    const QStringList args = QApplication::arguments();

    QtPlatform platform;
    SanmaApp sanma(resolveConfig(configSources(args)), platform);
    // For the start-up benchmark: end once the main window is painted.
    QuitAfterFirstPaint quitAfterStart;
    if (args.contains(u"--quit-after-start"_s)) sanma.form29().installEventFilter(&quitAfterStart);
    sanma.start();
    if (args.contains(u"--print-loaded"_s)) {
        // For install checks: what the start-up loaded, then exit.
        const DrawState& s = sanma.draws();
        std::fputs(QStringLiteral("%1 %2 draws, newest %3, data folder %4\n")
                       .arg(s.LotteryName)
                       .arg(s.DrawCount)
                       .arg(s.DrawHistory.text(0, s.DrawCount), sanma.folder().path())
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        return s.DrawCount > 0 ? 0 : 1;
    }
    return QApplication::exec();
}
