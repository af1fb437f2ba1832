#pragma once
// Windows on a WindowContext of the test's own, without the application object: the program's
// services (AppServices) over the test's DATA folder and the fake platform, the program's
// window set on that context, and an opener that shows from it each window it is asked for
// (and remembers what it was asked). The accessors
// are named as the application's, so a test reads the same either way.

#include "app/app_services.h"
#include "app/app_windows.h"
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

#include <memory>

class TestWindows : public WindowOpener {
public:
    TestWindows(AppConfig config, FakePlatform& platform)
        : services_(std::move(config), platform, *this) {}
    ~TestWindows() override {
        updater().cancel();
        windows_.reset(); // the windows go while what they were given still stands
    }

    const WindowContext& context() const { return services_.context(); }
    Session& session() { return services_.session(); }
    Updater& updater() { return services_.updater(); }
    const AppConfig& config() const { return services_.config(); }
    const DrawState& draws() const { return services_.context().session.draws(); }
    Form44& form44() { return services_.backgroundCheck(); }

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
        form44().timer()->stop();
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
    AppServices services_;
    std::unique_ptr<AppWindows> windows_ = std::make_unique<AppWindows>(services_.context());
};

// The windows of a configuration, the main window started.
inline std::unique_ptr<TestWindows> startedWindows(const AppConfig& c, FakePlatform& platform) {
    auto w = std::make_unique<TestWindows>(c, platform);
    w->start();
    return w;
}
