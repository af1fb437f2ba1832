/*
 * Builds each service the windows share and gathers them, with the opener, into one WindowContext.
 */
#include "app/app_services.h"

#include "upgrade/version_check.h"

#include <QCoreApplication>

// Members are built in declaration order, so each uses only earlier ones; context_ comes last,
// after link_ and every other service it refers to.
AppServices::AppServices(AppConfig config, PlatformServices& platform, WindowOpener& opener)
    : config_(std::move(config)), platform_(platform), folder_(config_.dataDir), session_(folder_),
      updater_(session_, config_), backgroundCheck_(session_, updater_, config_),
      versionCheck_(std::make_unique<VersionCheck>(config_, platform_,
                                                   QCoreApplication::applicationDirPath())),
      context_{session_, updater_, platform_,        config_,       folder_,
               opener,   link_,    backgroundCheck_, *versionCheck_} {}

AppServices::~AppServices() = default;
