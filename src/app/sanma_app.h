#pragma once
// The application object: owns the session (selection, loads and the draws they publish),
// the online update, the configuration, the platform services and every window, each
// created on first use. A window gets a WindowContext, never this object: it reaches other
// windows only through the WindowOpener this object implements.

#include "app/app_services.h"
#include "app/app_windows.h"
#include "core/app_title.h"
#include "core/draw_state.h"
#include "filters/scheme.h"

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

class Form29;
class QLocalServer;
class Form19;
class Form17;
class Form6;
class Form45;
class Form14;
class Form27;
class BacktestWindow;

class SanmaApp : public QObject, public WindowOpener {
    Q_OBJECT
public:
    SanmaApp(AppConfig config, PlatformServices& platform);
    ~SanmaApp() override;

    const DrawState& draws() const { return services_.context().session.draws(); }
    Session& session() { return services_.session(); }
    Updater& updater() { return services_.updater(); }
    const AppConfig& config() const { return services_.config(); }
    const DataFolder& folder() const { return services_.folder(); }
    PlatformServices& platform() { return services_.platform(); }
    static QString titleAndVersion() { return ::titleAndVersion(); }
    // What every window is given.
    const WindowContext& context() const { return services_.context(); }

    // The windows; each is created hidden the first time it is asked for.
    Form29& form29() { return windows_->form29(); }
    Form19& form19() { return windows_->form19(); }
    Form17& form17() { return windows_->form17(); }
    Form6& form6() { return windows_->form6(); }
    Form45& form45() { return windows_->form45(); }
    Form14& form14() { return windows_->form14(); }
    Form27& form27() { return windows_->form27(); }
    bool form6Loaded() const { return windows_->form6Loaded(); }
    bool form19Loaded() const { return windows_->form19Loaded(); }
    void show(WindowId id) override;
    // The background checker (never shown), beside the updater it starts.
    Form44& form44() { return services_.backgroundCheck(); }
    WindowLink& link() { return services_.link(); }
    // The saved filter schemes (the per-user scheme folder).
    SchemeStore schemeStore() const { return services_.context().schemeStore(); }
    // The scheme backtest window.
    BacktestWindow& backtestWindow() { return windows_->backtestWindow(); }
    void openBacktest(const QString& scheme) override;

    // Shows the main window and runs its start-up.
    void start();
    void closeAll() override;

    VersionCheck& versionCheck() { return services_.versionCheck(); }

private:
    AppServices services_;
    std::unique_ptr<AppWindows> windows_;
    bool closing_ = false;
    QLocalServer* closeServer_ = nullptr;
    void listenForClose();
};
