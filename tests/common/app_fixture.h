#pragma once
// A running sanma for window tests: a temporary DATA folder with copies of sample files,
// the platform double, and the application started on it.

#include "app/sanma_app.h"
#include "fake_platform.h"
#include "ui/main/filter_panel.h"
#include "ui/main/form29.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

// sanma started on a configuration as a test wants it: no background checks, and the filter
// pages the main window builds after its first paint built at once, so the tests can read them.
inline std::unique_ptr<SanmaApp> startedApp(const AppConfig& c, FakePlatform& platform) {
    auto app = std::make_unique<SanmaApp>(c, platform);
    app->start();
    app->form44().timer()->stop();
    app->form29().filterPanel().buildAllPages();
    return app;
}

// A configuration that keeps its draws in dataDir and fetches them from a stand-in service
// on 127.0.0.1.
inline AppConfig configWithService(const QString& dataDir, quint16 servicePort) {
    AppConfig c;
    c.dataDir = dataDir;
    c.serviceHost = HostPort{QStringLiteral("127.0.0.1"), servicePort};
    return c;
}

struct AppFixture {
    QTemporaryDir tmp;
    FakePlatform platform;
    std::unique_ptr<SanmaApp> app;

    AppFixture(const QStringList& sampleFiles, const QString& channel,
               const std::function<void(AppConfig&)>& configure = {}) {
        const QString data = tmp.filePath(QStringLiteral("DATA"));
        QDir().mkpath(data);
        const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        for (const QString& f : sampleFiles)
            QFile::copy(sample.filePath(f), QDir(data).filePath(f));
        AppConfig c;
        c.dataDir = data;
        c.closeChannel = channel;
        c.schemeDir = tmp.filePath(QStringLiteral("schemes"));
        if (configure) configure(c);
        app = startedApp(c, platform);
    }
};
