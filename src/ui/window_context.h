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
class Form44;
class WindowLink;

// The windows one window may open for the user.
enum class WindowId {
    Data,         // 数据管理
    Invest,       // 投资工具
    SumTail,      // 合尾分布
    BrokenGroup,  // 断组工具
    Trend,        // 技术走势
    Distribution, // 技术分布
    Backtest,     // 方案回测
};

// Opens the windows by name, each created on first use; the caller never sees their classes.
// Implemented by the application (and by the window tests' own opener).
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    // Shows the window, created if need be, in front.
    virtual void show(WindowId id) = 0;
    // Shows the backtest window with a scheme chosen ("" keeps its choice).
    virtual void openBacktest(const QString& scheme) = 0;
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
    WindowLink& link;
    Form44& backgroundCheck;    // the official sources' and the vendor's background check
    VersionCheck& versionCheck; // the update site's version check

    // The saved filter schemes.
    SchemeStore schemeStore() const { return SchemeStore(schemeFolder(config)); }
};
