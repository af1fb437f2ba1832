#include "update/form44.h"

#include "app/sanma_app.h"
#include "core/text_number.h"
#include "mainwin/form29.h"
#include "update/form19.h"
#include "update/history_sources.h"
#include "update/socket_exchange.h"

Form44::Form44(SanmaApp& app) : QObject(nullptr), app_(app) {
    setObjectName(QStringLiteral("Form44"));
    exchange_ = std::make_unique<SocketExchange>(app.config().exchangeTimeoutMs, 64 * 1024);
    connect(exchange_.get(), &SocketExchange::bodyReady, this, &Form44::onBody);
    connect(exchange_.get(), &SocketExchange::statusChanged, this, [this] {
        const HttpExchange& x = exchange_->exchange();
        app_.form19().showStatus(x.phaseText(), x.bytesText());
        app_.form29().setProgress(x.progress());
    });
}

Form44::~Form44() = default;

void Form44::check() {
    const QString path = latestIssuePath(app_.form29().selectedLottery());
    if (path.isEmpty() || !app_.config().serviceHost.isValid()) return;
    ++started_;
    app_.form29().setProgress(0.01);
    exchange_->start(app_.config().serviceHost, path);
}

void Form44::onBody(const QByteArray& body) {
    const double serviceIssue = leadingNumber(QByteArrayView(body).trimmed());
    const LotteryKind kind = app_.form29().selectedLottery();
    const double stored =
        leadingNumber(QStringView(newestStoredIssue(app_.folder().dataFile(kind))));
    const bool start = serviceIssue > stored && !app_.form19().updateRunning();
    if (start) {
        app_.form19().startUpdate();
        app_.form29().csh();
    }
    emit checked(serviceIssue, start);
}
