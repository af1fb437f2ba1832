#pragma once
// What a window receives from the program that opens it: the session whose draws it shows, the
// online update, the desktop services, the configuration and the data folder, and an opener for the
// windows it opens in turn. A window never sees the application object.

#include "core/config.h"
#include "core/data_files.h"
#include "filters/scheme.h"

#include <QDir>
#include <QString>

class Session;
class Updater;
class PlatformServices;
class VersionCheck;
class Form6;
class Form14;
class Form17;
class Form19;
class Form27;
class Form44;
class Form45;

// The windows a window may open or look at, each created on first use. Implemented by the
// application.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    virtual Form19& form19() = 0;
    virtual Form17& form17() = 0;
    virtual Form6& form6() = 0;
    virtual Form45& form45() = 0;
    virtual Form14& form14() = 0;
    virtual Form27& form27() = 0;
    virtual bool form6Loaded() const = 0;
    virtual Form44& form44() = 0;
    // Shows the backtest window with a scheme chosen ("" keeps its choice).
    virtual void openBacktest(const QString& scheme) = 0;
    virtual VersionCheck& versionCheck() = 0;
    // Closes every window and ends the program.
    virtual void closeAll() = 0;
};

struct WindowContext {
    Session& session;
    Updater& updater;
    PlatformServices& platform;
    const AppConfig& config;
    const DataFolder& folder;
    WindowOpener& opener;

    // The saved filter schemes: the configured folder, else "schemes" beside DATA.
    SchemeStore schemeStore() const {
        QString dir = config.schemeDir;
        if (dir.isEmpty()) dir = QDir(folder.programFolder()).filePath(QStringLiteral("schemes"));
        return SchemeStore(dir);
    }
};
