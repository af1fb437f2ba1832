/*
 * Runs the background check for the selected lottery. A ten-second timer calls tick, which checks
 * only while automatic mode is on. For a lottery read from its official source, the check starts
 * the shared Updater directly, unless it is busy or that lottery's last update began within the
 * interval. Otherwise the check fetches the service's latest-issue path on its own SocketExchange,
 * and onBody compares the answer with the newest stored issue. Updater reports are kept in a log
 * with a time stamp on each line.
 */
#include "update/form44.h"

#include <QTimer>

#include "core/session.h"
#include "core/text_number.h"
#include "update/history_sources.h"
#include "update/socket_exchange.h"
#include "update/update_job.h"

Form44::Form44(Session& session, Updater& updater, const AppConfig& config, QObject* parent)
    : QObject(parent), session_(session), updater_(updater), config_(config),
      timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("BackgroundTimer"));
    timer_->setInterval(10000);
    connect(timer_, &QTimer::timeout, this, &Form44::tick);
    setObjectName(QStringLiteral("Form44"));
    connect(&updater_, &Updater::reported, this, &Form44::addLog);

    // The checker has its own SocketExchange, so its fetch runs apart from the update's exchange.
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

void Form44::startTimer() {
    timer_->start();
}

void Form44::tick() {
    if (automatic_) check();
}

Form44::~Form44() = default;

void Form44::addLog(const QString& line) {
    log_ << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + line;
    // The log grows by one line per call, so dropping the first line once the size passes 200
    // keeps exactly the newest 200.
    if (log_.size() > 200) log_.removeFirst();
}

void Form44::check() {
    const LotteryKind kind = session_.lottery();
    if (config_.officialSource(kind)) {
        // Any update of the lottery (choosing it, 手动更新, this check) counts: the site is
        // not asked again within the interval.
        const QDateTime last = updater_.lastStarted(kind);
        // Example: with the default interval of 1800000 ms, an update started 600000 ms ago blocks
        // this check. An invalid time, meaning no update has started yet, never blocks it.
        if (updater_.busy() ||
            (last.isValid() && last.msecsTo(QDateTime::currentDateTime()) < officialIntervalMs_))
            return;
        ++started_;
        addLog(lotteryInfo(kind).name + QStringLiteral("：自动更新"));
        updater_.start();
        return;
    }
    const QString path = latestIssuePath(kind);
    // With no latest-issue path or an invalid service host, the check ends without being counted.
    if (path.isEmpty() || !config_.serviceHost.isValid()) return;
    ++started_;
    exchange_->start(config_.serviceHost, path);
}

void Form44::onBody(const QByteArray& body) {
    // The update starts only when the service's issue is strictly greater than the stored one and
    // no update is running. The checked signal is emitted either way, carrying the outcome.
    const double serviceIssue = leadingNumber(QByteArrayView(body).trimmed());
    const double stored = leadingNumber(QStringView(newestStoredIssue(session_.dataFile())));
    const bool start = serviceIssue > stored && !updater_.busy();
    if (start) updater_.start();
    emit checked(serviceIssue, start);
}
