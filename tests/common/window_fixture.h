#pragma once
// Windows on a WindowContext of the test's own, without the application object: a session and
// an updater over the test's DATA folder, the fake platform, the background and version
// checks, the link between windows, and an opener that builds each window it is asked for on
// that same context (and remembers what it was asked). The accessors are named as the
// application's, so a test reads the same either way.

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
#include <QPointer>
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
        for (QWidget* w : std::initializer_list<QWidget*>{form6_, form45_, form14_, form27_,
                                                          form17_, form19_, backtest_, form29_})
            delete w;
    }

    const WindowContext& context() const { return context_; }
    Session& session() { return session_; }
    Updater& updater() { return updater_; }
    const AppConfig& config() const { return config_; }
    const DrawState& draws() const { return session_.draws(); }
    Form44& form44() { return backgroundCheck_; }

    Form29& form29() { return made(form29_); }
    Form19& form19() { return made(form19_); }
    Form17& form17() { return made(form17_); }
    Form6& form6() { return made(form6_); }
    Form45& form45() { return made(form45_); }
    Form14& form14() { return made(form14_); }
    Form27& form27() { return made(form27_); }
    BacktestWindow& backtestWindow() { return made(backtest_); }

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
        QWidget* w = nullptr;
        switch (id) {
        case WindowId::Data:
            w = &form19();
            break;
        case WindowId::Invest:
            w = &form17();
            break;
        case WindowId::SumTail:
            w = &form6();
            break;
        case WindowId::BrokenGroup:
            w = &form45();
            break;
        case WindowId::Trend:
            w = &form14();
            break;
        case WindowId::Distribution:
            w = &form27();
            break;
        case WindowId::Backtest:
            w = &backtestWindow();
            break;
        }
        w->show();
    }
    void openBacktest(const QString& scheme) override {
        backtestsOpened.append(scheme);
        if (!scheme.isEmpty()) backtestWindow().chooseScheme(scheme);
        backtestWindow().show();
    }
    void closeAll() override { ++closeAllCalls; }

private:
    template <typename W> W& made(QPointer<W>& slot) {
        if (!slot) slot = new W(context_);
        return *slot;
    }

    AppConfig config_;
    FakePlatform& platform_;
    DataFolder folder_;
    Session session_;
    Updater updater_;
    Form44 backgroundCheck_;
    VersionCheck versionCheck_;
    WindowLink link_;
    WindowContext context_;
    QPointer<Form29> form29_;
    QPointer<Form19> form19_;
    QPointer<Form17> form17_;
    QPointer<Form6> form6_;
    QPointer<Form45> form45_;
    QPointer<Form14> form14_;
    QPointer<Form27> form27_;
    QPointer<BacktestWindow> backtest_;
};

// The windows of a configuration, the main window started.
inline std::unique_ptr<TestWindows> startedWindows(const AppConfig& c, FakePlatform& platform) {
    auto w = std::make_unique<TestWindows>(c, platform);
    w->start();
    return w;
}
