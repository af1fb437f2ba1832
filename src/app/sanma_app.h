#pragma once
// The application object: owns the session (selection, loads and the draws they publish),
// the online update, the configuration, the platform services and every window, each
// created on first use. A window gets a WindowContext, never this object: it reaches other
// windows only through the WindowOpener this object implements.

#include "core/app_title.h"
#include "core/config.h"
#include "core/data_files.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "filters/scheme.h"
#include "platform/platform_services.h"
#include "ui/window_context.h"
#include "update/update_job.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Form29;
class QLocalServer;
class VersionCheck;
class Form19;
class Form17;
class Form6;
class Form45;
class Form14;
class Form27;
class Form44;
class BacktestWindow;

class SanmaApp : public QObject, public WindowOpener {
    Q_OBJECT
public:
    SanmaApp(AppConfig config, PlatformServices& platform);
    ~SanmaApp() override;

    const DrawState& draws() const { return session_.draws(); }
    Session& session() { return session_; }
    Updater& updater() { return updater_; }
    const AppConfig& config() const { return config_; }
    const DataFolder& folder() const { return folder_; }
    PlatformServices& platform() { return platform_; }
    static QString titleAndVersion() { return ::titleAndVersion(); }
    // What every window is given.
    const WindowContext& context() const { return context_; }

    // The windows; each is created hidden the first time it is asked for.
    Form29& form29();
    Form19& form19() override;
    Form17& form17() override;
    Form6& form6() override;
    Form45& form45() override;
    Form14& form14() override;
    Form27& form27() override;
    bool form6Loaded() const override { return !form6_.isNull(); }
    bool form19Loaded() const { return !form19_.isNull(); }
    // The background checker (never shown).
    Form44& form44() override;
    // The saved filter schemes (the per-user scheme folder).
    SchemeStore schemeStore() const { return context_.schemeStore(); }
    // The scheme backtest window.
    BacktestWindow& backtestWindow();
    void openBacktest(const QString& scheme) override;

    // Shows the main window and runs its start-up.
    void start();
    void closeAll() override;

    VersionCheck& versionCheck() override { return *versionCheck_; }

private:
    AppConfig config_;
    PlatformServices& platform_;
    DataFolder folder_;
    Session session_;
    Updater updater_;
    WindowContext context_;
    QPointer<Form29> form29_;
    QPointer<Form19> form19_;
    QPointer<Form17> form17_;
    QPointer<Form6> form6_;
    QPointer<Form45> form45_;
    QPointer<Form14> form14_;
    QPointer<Form27> form27_;
    Form44* form44_ = nullptr;
    QPointer<BacktestWindow> backtest_;
    bool closing_ = false;
    VersionCheck* versionCheck_;
    QLocalServer* closeServer_ = nullptr;
    void listenForClose();
    void deleteOtherWindows();
};
