#include "app/sanma_app.h"

#include "brokengroup/form45.h"
#include "charts/distribution/form27.h"
#include "charts/trend/form14.h"
#include "invest/form17.h"
#include "mainwin/form29.h"
#include "platform/close_channel.h"
#include "sumtail/form6.h"
#include "update/form19.h"
#include "update/form44.h"
#include "upgrade/version_check.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

SanmaApp::SanmaApp(AppConfig config, PlatformServices& platform)
    : config_(std::move(config)), platform_(platform), folder_(config_.dataDir) {
    state_.AccountName = config_.accountName;
    state_.MachineId = config_.machineId;
    versionCheck_ =
        new VersionCheck(config_, platform_, QCoreApplication::applicationDirPath(), this);
    connect(versionCheck_, &VersionCheck::quitRequested, this, [this] { form29().close(); });
    listenForClose();
}

void SanmaApp::listenForClose() {
    const QString name =
        config_.closeChannel.isEmpty() ? mainProgramChannel() : config_.closeChannel;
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
                        if (form29_) form29_->close();
                    },
                    Qt::QueuedConnection);
            });
        }
    });
}

SanmaApp::~SanmaApp() {
    closing_ = true;
    delete form44_.data();
    delete form6_.data();
    delete form45_.data();
    delete form14_.data();
    delete form27_.data();
    delete form17_.data();
    delete form19_.data();
    delete form29_.data();
}

Form29& SanmaApp::form29() {
    if (!form29_) form29_ = new Form29(*this);
    return *form29_;
}

Form6& SanmaApp::form6() {
    if (!form6_) form6_ = new Form6(*this);
    return *form6_;
}

Form27& SanmaApp::form27() {
    if (!form27_) form27_ = new Form27(*this);
    return *form27_;
}

Form14& SanmaApp::form14() {
    if (!form14_) form14_ = new Form14(*this);
    return *form14_;
}

Form45& SanmaApp::form45() {
    if (!form45_) form45_ = new Form45(*this);
    return *form45_;
}

Form44& SanmaApp::form44() {
    if (!form44_) form44_ = new Form44(*this);
    return *form44_;
}

Form17& SanmaApp::form17() {
    if (!form17_) form17_ = new Form17(*this);
    return *form17_;
}

Form19& SanmaApp::form19() {
    if (!form19_) form19_ = new Form19(*this);
    return *form19_;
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
    delete form44_.data();
    delete form6_.data();
    delete form45_.data();
    delete form14_.data();
    delete form27_.data();
    delete form17_.data();
    delete form19_.data();
}

void SanmaApp::startOnlineUpdate(LotteryKind kind) {
    // The update always concerns the selected lottery, which the data window reads.
    Q_UNUSED(kind);
    form19().startUpdate();
}
