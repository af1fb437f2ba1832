#include "app/sanma_app.h"

#include "invest/form17.h"
#include "mainwin/form29.h"
#include "update/form19.h"

SanmaApp::SanmaApp(AppConfig config, PlatformServices& platform)
    : config_(std::move(config)), platform_(platform), folder_(config_.dataDir) {
    state_.AccountName = config_.accountName;
    state_.MachineId = config_.machineId;
}

SanmaApp::~SanmaApp() {
    closing_ = true;
    delete form17_.data();
    delete form19_.data();
    delete form29_.data();
}

Form29& SanmaApp::form29() {
    if (!form29_)
        form29_ = new Form29(*this);
    return *form29_;
}

Form17& SanmaApp::form17() {
    if (!form17_)
        form17_ = new Form17(*this);
    return *form17_;
}

Form19& SanmaApp::form19() {
    if (!form19_)
        form19_ = new Form19(*this);
    return *form19_;
}

void SanmaApp::start() {
    Form29& w = form29();
    w.show();
    w.startUp();
}

void SanmaApp::closeAll() {
    if (closing_)
        return;
    closing_ = true;
    // Every other window closes with the main window.
    delete form17_.data();
    delete form19_.data();
}

void SanmaApp::startOnlineUpdate(LotteryKind kind) {
    // The update always concerns the selected lottery, which the data window reads.
    Q_UNUSED(kind);
    form19().startUpdate();
}
