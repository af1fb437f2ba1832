#include "app/sanma_app.h"

#include "platform/close_channel.h"
#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/filters/backtest_window.h"
#include "ui/invest/form17.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/update/form19.h"
#include "upgrade/version_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

SanmaApp::SanmaApp(AppConfig config, PlatformServices& platform)
    : config_(std::move(config)), platform_(platform), folder_(config_.dataDir), session_(folder_),
      updater_(session_, config_), backgroundCheck_(session_, updater_, config_),
      versionCheck_(std::make_unique<VersionCheck>(config_, platform_,
                                                   QCoreApplication::applicationDirPath())),
      context_{session_, updater_, platform_,        config_,       folder_,
               *this,    link_,    backgroundCheck_, *versionCheck_} {
    connect(versionCheck_.get(), &VersionCheck::quitRequested, this, [this] { form29().close(); });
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
    deleteOtherWindows();
    delete form29_.data();
}

namespace {
// Creates a window on first use; it is built hidden and shown by its menu or button.
template <typename W> W& created(QPointer<W>& slot, const WindowContext& context) {
    if (!slot) slot = new W(context);
    return *slot;
}
} // namespace

Form29& SanmaApp::form29() {
    return created(form29_, context_);
}
Form6& SanmaApp::form6() {
    return created(form6_, context_);
}
Form27& SanmaApp::form27() {
    return created(form27_, context_);
}
Form14& SanmaApp::form14() {
    return created(form14_, context_);
}
Form45& SanmaApp::form45() {
    return created(form45_, context_);
}
Form17& SanmaApp::form17() {
    return created(form17_, context_);
}
BacktestWindow& SanmaApp::backtestWindow() {
    return created(backtest_, context_);
}
void SanmaApp::openBacktest(const QString& scheme) {
    BacktestWindow& w = backtestWindow();
    if (!scheme.isEmpty()) w.chooseScheme(scheme);
    w.show();
    w.raise();
    w.activateWindow();
}

Form19& SanmaApp::form19() {
    return created(form19_, context_);
}

void SanmaApp::show(WindowId id) {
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
    // A window that is already open comes to the front.
    w->show();
    w->raise();
    w->activateWindow();
}

void SanmaApp::deleteOtherWindows() {
    updater_.cancel();
    delete form6_.data();
    delete form45_.data();
    delete form14_.data();
    delete form27_.data();
    delete form17_.data();
    delete form19_.data();
    delete backtest_.data();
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
    deleteOtherWindows();
}
