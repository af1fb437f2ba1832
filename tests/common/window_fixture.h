#pragma once
// Windows on a WindowContext of the test's own, without the application object: a session and
// an updater over the test's DATA folder, the fake platform, the background and version
// checks, the link between windows, the program's window set on that context, and an opener
// that shows from it each window it is asked for (and remembers what it was asked). The accessors
// are named as the application's, so a test reads the same either way.

#include "app/app_windows.h"
#include "core/session.h"
#include "fake_platform.h"
#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/filters/backtest_window.h"
#include "ui/invest/form17.h"
#include "ui/main/filter_panel.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/update/form19.h"
#include "ui/window_context.h"
#include "ui/window_link.h"
#include "update/form44.h"
#include "update/update_job.h"
#include "upgrade/version_check.h"

#include <QCoreApplication>
#include <memory>

class TestWindows : public WindowOpener {
public:
    TestWindows(AppConfig config, FakePlatform& platform)
        : config_(std::move(config)), platform_(platform), folder_(config_.dataDir),
          session_(folder_), updater_(session_, config_),
          backgroundCheck_(session_, updater_, config_),
          versionCheck_(config_, platform_, QCoreApplication::applicationDirPath()),
          context_{session_, updater_, platform_,        config_,      folder_,
                   *this,    link_,    backgroundCheck_, versionCheck_} {}
    ~TestWindows() override {
        updater_.cancel();
        windows_.reset(); // the windows go while what they were given still stands
    }

    const WindowContext& context() const { return context_; }
    Session& session() { return session_; }
    Updater& updater() { return updater_; }
    const AppConfig& config() const { return config_; }
    const DrawState& draws() const { return session_.draws(); }
    Form44& form44() { return backgroundCheck_; }

    Form29& form29() { return windows_->form29(); }
    Form19& form19() { return windows_->form19(); }
    Form17& form17() { return windows_->form17(); }
    Form6& form6() { return windows_->form6(); }
    Form45& form45() { return windows_->form45(); }
    Form14& form14() { return windows_->form14(); }
    Form27& form27() { return windows_->form27(); }
    BacktestWindow& backtestWindow() { return windows_->backtestWindow(); }

    // The main window shown and started, its timed checks stopped and its filter pages
    // built, as the tests want it.
    void start() {
        form29().show();
        form29().startUp();
        backgroundCheck_.timer()->stop();
        form29().filterPanel().buildAllPages();
    }

    // What the windows asked the opener for.
    QList<WindowId> shown;
    QStringList backtestsOpened;
    int closeAllCalls = 0;

    void show(WindowId id) override {
        shown.append(id);
        windows_->window(id).show();
    }
    void openBacktest(const QString& scheme) override {
        backtestsOpened.append(scheme);
        if (!scheme.isEmpty()) backtestWindow().chooseScheme(scheme);
        backtestWindow().show();
    }
    void closeAll() override { ++closeAllCalls; }

private:
    AppConfig config_;
    FakePlatform& platform_;
    DataFolder folder_;
    Session session_;
    Updater updater_;
    Form44 backgroundCheck_;
    VersionCheck versionCheck_;
    WindowLink link_;
    WindowContext context_;
    std::unique_ptr<AppWindows> windows_ = std::make_unique<AppWindows>(context_);
};

// The windows of a configuration, the main window started.
inline std::unique_ptr<TestWindows> startedWindows(const AppConfig& c, FakePlatform& platform) {
    auto w = std::make_unique<TestWindows>(c, platform);
    w->start();
    return w;
}
