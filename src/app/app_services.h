#pragma once
// What the program gives its windows, built in one place: the configuration and data folder,
// the session, the online update beside its background check, the version check, the link
// between windows, and the WindowContext over them for a given opener. The application owns
// one; the window tests own theirs, with the fake platform and an opener of their own.

#include "core/config.h"
#include "core/data_files.h"
#include "core/session.h"
#include "platform/platform_services.h"
#include "ui/window_context.h"
#include "ui/window_link.h"
#include "update/form44.h"
#include "update/update_job.h"

#include <memory>

class VersionCheck;

class AppServices {
public:
    AppServices(AppConfig config, PlatformServices& platform, WindowOpener& opener);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    const WindowContext& context() const { return context_; }
    const AppConfig& config() const { return config_; }
    const DataFolder& folder() const { return folder_; }
    PlatformServices& platform() { return platform_; }
    Session& session() { return session_; }
    Updater& updater() { return updater_; }
    Form44& backgroundCheck() { return backgroundCheck_; }
    VersionCheck& versionCheck() { return *versionCheck_; }
    WindowLink& link() { return link_; }

private:
    AppConfig config_;
    PlatformServices& platform_;
    DataFolder folder_;
    Session session_;
    Updater updater_;
    Form44 backgroundCheck_;
    std::unique_ptr<VersionCheck> versionCheck_;
    WindowLink link_;
    WindowContext context_;
};
