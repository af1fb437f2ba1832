// sanma: analysis tool for digit-three lotteries.

#include "app/sanma_app.h"
#include "filters/backtest_command.h"
#include "platform/app_setup.h"
#include "startup/first_paint.h"
#include "ui/main/form29.h"
#include "ui/platform/qt_platform.h"
#include "update/update_command.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {
#ifdef Q_OS_WIN
// sanma.exe is a windowed program, which Windows starts with no console: the command-line
// modes write to the console of the terminal they were started from (or to the file or pipe
// their output is redirected to), in UTF-8 as they write it.
void useStartingConsole() {
    const auto valid = [](DWORD which) {
        const HANDLE h = ::GetStdHandle(which);
        return h != nullptr && h != INVALID_HANDLE_VALUE;
    };
    // What is not redirected goes to the console, once attached; the C library's streams were
    // set up without one, so they are opened on it anew.
    const bool out = valid(STD_OUTPUT_HANDLE), err = valid(STD_ERROR_HANDLE);
    if ((!out || !err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) std::freopen("CONOUT$", "w", stdout);
        if (!err) std::freopen("CONOUT$", "w", stderr);
    }
    // The console's code page is the terminal's too: it is given back at exit.
    static const UINT previous = ::GetConsoleOutputCP();
    if (previous != 0 && previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit([] { ::SetConsoleOutputCP(previous); });
}
#endif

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
} // namespace

int main(int argc, char** argv) {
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
