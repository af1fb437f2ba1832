#include "update/update_job.h"

#include "core/session.h"

UpdateTarget updateTarget(LotteryKind kind, SourceLine line, const QString& dataFile,
                          const AppConfig& config, const QDate& today) {
    UpdateTarget t;
    t.kind = kind;
    t.line = line;
    t.dataFile = dataFile;
    t.newestIssue = newestStoredIssue(dataFile);
    const SourceRequest req =
        buildRequest(kind, line, t.newestIssue, config.accountName, config.machineId, today);
    if (!req.startingIssue.isEmpty()) t.newestIssue = req.startingIssue;
    t.host = req.outsideHost ? config.historyHost : config.serviceHost;
    t.path = req.path;
    return t;
}

UpdateJob::UpdateJob(UpdateTarget target, int timeoutMs, qint64 responseLimit, const QDate& today,
                     QObject* parent)
    : QObject(parent), target_(std::move(target)), today_(today),
      exchange_(timeoutMs, responseLimit) {
    connect(&exchange_, &SocketExchange::statusChanged, this, &UpdateJob::statusChanged);
    connect(&exchange_, &SocketExchange::bodyReady, this, &UpdateJob::onBody);
    connect(&exchange_, &SocketExchange::failed, this, [this] { finish(Outcome::Failed); });
}

UpdateJob::~UpdateJob() {
    exchange_.disconnect(this);
    exchange_.abort();
}

void UpdateJob::start() {
    outcome_ = Outcome::Running;
    exchange_.start(target_.host, target_.path);
}

void UpdateJob::cancel() {
    if (outcome_ == Outcome::Running) outcome_ = Outcome::Cancelled;
    exchange_.disconnect(this);
    exchange_.abort();
}

void UpdateJob::onBody(const QByteArray& body) {
    if (outcome_ != Outcome::Running) return;
    emit bodyReceived(body);
    if (!exchange_.exchange().complete()) {
        // Fewer bytes than the header announced: the peer cut the response. Bar lists are
        // newest first, so a cut list would leave a gap behind the newest draws.
        finish(Outcome::Cut);
        return;
    }
    const ParsedHistory parsed =
        parseHistoryLines(target_.kind, target_.line, body, target_.newestIssue, today_);
    result_ = appendParsed(target_.kind, parsed, target_.dataFile);
    finish(result_.linesWritten > 0 ? Outcome::Appended : Outcome::NothingNew);
}

void UpdateJob::finish(Outcome o) {
    if (outcome_ != Outcome::Running) return;
    outcome_ = o;
    emit finished();
}

Updater::Updater(Session& session, const AppConfig& config, QObject* parent)
    : QObject(parent), session_(session), config_(config) {
    connect(&session_, &Session::updateRequested, this, [this] { start(); });
}

Updater::~Updater() {
    if (job_) job_->cancel();
}

void Updater::cancel() {
    if (!job_) return;
    job_->cancel();
    job_->deleteLater();
    job_ = nullptr;
    showStatus({}, {}, 0);
}

bool Updater::start() {
    cancel(); // a new update discards the old response
    const QDate today = today_.isValid() ? today_ : QDate::currentDate();
    const LotteryKind kind = session_.lottery();
    UpdateTarget target =
        updateTarget(kind, session_.sourceLine(), session_.folder().dataFile(kind), config_, today);
    if (!target.host.isValid()) {
        emit noHost();
        return false;
    }
    job_ = new UpdateJob(std::move(target), config_.exchangeTimeoutMs, config_.responseLimit, today,
                         this);
    UpdateJob* job = job_;
    connect(job, &UpdateJob::statusChanged, this, [this, job] {
        const HttpExchange& x = job->exchange();
        showStatus(x.phaseText(), x.bytesText(), x.progress());
    });
    connect(job, &UpdateJob::bodyReceived, this, &Updater::bodyReceived);
    connect(job, &UpdateJob::finished, this, &Updater::onFinished);
    progress_ = 0.01;
    emit started();
    job->start();
    return true;
}

void Updater::showStatus(const QString& phase, const QString& bytes, double progress) {
    phase_ = phase;
    bytes_ = bytes;
    progress_ = progress;
    emit statusChanged();
}

void Updater::onFinished() {
    const UpdateJob* job = job_;
    if (!job) return;
    const bool appended = job->outcome() == UpdateJob::Outcome::Appended;
    if (job->outcome() == UpdateJob::Outcome::Appended ||
        job->outcome() == UpdateJob::Outcome::NothingNew)
        session_.state().UpdateAppended = job->result().updateAppended;
    // The file the job wrote is reloaded only while its lottery is still the selected one.
    if (appended && job->target().kind == session_.lottery()) session_.load();
    emit finished(appended);
}
