#include "update/form44.h"

#include "core/session.h"
#include "core/text_number.h"
#include "update/history_sources.h"
#include "update/socket_exchange.h"
#include "update/update_job.h"

Form44::Form44(Session& session, Updater& updater, const AppConfig& config, QObject* parent)
    : QObject(parent), session_(session), updater_(updater), config_(config) {
    setObjectName(QStringLiteral("Form44"));
    exchange_ = std::make_unique<SocketExchange>(config.exchangeTimeoutMs, 64 * 1024);
    connect(exchange_.get(), &SocketExchange::bodyReady, this, &Form44::onBody);
    connect(exchange_.get(), &SocketExchange::statusChanged, this, [this] {
        // The phase and byte count go to the same panels as the update's; an update that
        // is running keeps them.
        if (updater_.busy()) return;
        const HttpExchange& x = exchange_->exchange();
        updater_.showStatus(x.phaseText(), x.bytesText(), x.progress());
    });
}

Form44::~Form44() = default;

void Form44::check() {
    const QString path = latestIssuePath(session_.lottery());
    if (path.isEmpty() || !config_.serviceHost.isValid()) return;
    ++started_;
    exchange_->start(config_.serviceHost, path);
}

void Form44::onBody(const QByteArray& body) {
    const double serviceIssue = leadingNumber(QByteArrayView(body).trimmed());
    const double stored = leadingNumber(QStringView(newestStoredIssue(session_.dataFile())));
    const bool start = serviceIssue > stored && !updater_.busy();
    if (start) updater_.start();
    emit checked(serviceIssue, start);
}
