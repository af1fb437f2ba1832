#include "app/sanma_app.h"

#include "platform/close_channel.h"
#include "ui/filters/backtest_window.h"
#include "ui/main/form29.h"
#include "upgrade/version_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

SanmaApp::SanmaApp(AppConfig config, PlatformServices& platform)
    : services_(std::move(config), platform, *this),
      windows_(std::make_unique<AppWindows>(services_.context())) {
    connect(&services_.versionCheck(), &VersionCheck::quitRequested, this,
            [this] { form29().close(); });
    listenForClose();
}

void SanmaApp::listenForClose() {
    const QString name =
        config().closeChannel.isEmpty() ? mainProgramChannel() : config().closeChannel;
    closeServer_ = new QLocalServer(this);
    closeServer_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!closeServer_->listen(name)) {
        // A socket left behind by a program that is gone is taken over; a live one is not.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) return;
        QLocalServer::removeServer(name);
        if (!closeServer_->listen(name)) return;
    }
    connect(closeServer_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = closeServer_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (!s->readAll().startsWith("close")) return;
                s->write("ok\n");
                s->flush();
                // Closes as the user closing the main window would, after this event.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (windows_->form29Loaded()) windows_->form29().close();
                    },
                    Qt::QueuedConnection);
            });
        }
    });
}

SanmaApp::~SanmaApp() {
    closing_ = true;
    updater().cancel();
    // The windows go (the main one last) while what they were given still stands.
    windows_.reset();
}

void SanmaApp::openBacktest(const QString& scheme) {
    BacktestWindow& w = backtestWindow();
    if (!scheme.isEmpty()) w.chooseScheme(scheme);
    w.show();
    w.raise();
    w.activateWindow();
}

void SanmaApp::show(WindowId id) {
    QWidget& w = windows_->window(id);
    // A window that is already open comes to the front.
    w.show();
    w.raise();
    w.activateWindow();
}

void SanmaApp::start() {
    Form29& w = form29();
    w.show();
    w.startUp();
}

void SanmaApp::closeAll() {
    if (closing_) return;
    closing_ = true;
    // Every other window closes with the main window.
    updater().cancel();
    windows_->deleteOthers();
}
