/*
 * Prepares and runs online updates of one lottery's history. updateTarget gathers the stored state
 * (repairing a torn end, reading the newest issue and digit count) and chooses either the
 * configured official source or a request to a service host. UpdateJob hands that target to an
 * UpdateSource, turns its answered or failed signal into a single final Outcome and message, and
 * records each success time in update_times.ini beside the data file. Updater keeps at most one
 * job for the session's selected lottery, relays its status and reloads the session after an
 * append. The text helpers build the source and data-reach lines the user sees.
 */
#include "update/update_job.h"

#include "core/data_files.h"
#include "core/loaders.h"
#include "core/session.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// The times of the last successful updates, beside the histories they belong to: an INI
// file with one section, "[lastSuccess]", and a line "CODE=yyyy-MM-ddTHH:mm:ss" a lottery.
// It is read and written here rather than through QSettings, whose own lock file, left by
// a crash in the middle of a write, made the next update wait half a minute for it.
QString updateTimesFile(const QString& dataFile) {
    // The file sits in the data file's folder, so every lottery in that folder shares it.
    return QFileInfo(dataFile).absoluteDir().filePath(u"update_times.ini"_s);
}

// Lines before this header or under any other header are ignored when reading.
constexpr QByteArrayView TimesSection = "[lastSuccess]";

// The "CODE=value" lines of the section, in file order.
QList<std::pair<QByteArray, QByteArray>> readUpdateTimes(const QString& file) {
    QList<std::pair<QByteArray, QByteArray>> entries;
    const TextLines lines = TextLines::read(file);
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimmed so that indented lines and CR LF endings still match.
        const QByteArrayView line = lines.line(i).trimmed();
        if (line.startsWith('[')) {
            inSection = line == TimesSection;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Skips lines outside the section and lines whose '=' is missing or first, which would
        // give an empty key.
        if (!inSection || eq <= 0) continue;
        // Key and value are trimmed on their own, e.g. "  P3 = v " gives ("P3", "v").
        entries.append(
            {line.first(eq).trimmed().toByteArray(), line.sliced(eq + 1).trimmed().toByteArray()});
    }
    return entries;
}
} // namespace

void recordUpdateSuccess(const QString& dataFile, LotteryKind kind, const QDateTime& when) {
    const QString file = updateTimesFile(dataFile);
    // Under the folder's lock (held already by an update that has just appended), so two
    // programs recording at once keep both times. The record is a convenience: a folder that
    // cannot be locked or written keeps the old one.
    WriteLock lock(QFileInfo(file).absolutePath());
    if (!lock.held()) return;
    auto entries = readUpdateTimes(file);
    const QByteArray code = lotteryInfo(kind).code.toLatin1();
    const QByteArray value = when.toString(Qt::ISODate).toLatin1();
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& e) { return e.first == code; });
    // Only the first entry with this code is replaced; lastUpdateSuccess also reads the first, so
    // the two agree.
    if (it != entries.end())
        it->second = value;
    else
        entries.append({code, value});
    // The file is rewritten as this section alone: lines outside it, and any other sections, are
    // not kept.
    QByteArray out = TimesSection.toByteArray() + "\n";
    for (const auto& [k, v] : entries)
        out += k + '=' + v + '\n';
    writeFileAtomically(file, out);
}

QDateTime lastUpdateSuccess(const QString& dataFile, LotteryKind kind) {
    const QByteArray code = lotteryInfo(kind).code.toLatin1();
    for (const auto& [k, v] : readUpdateTimes(updateTimesFile(dataFile)))
        if (k == code) return QDateTime::fromString(QString::fromLatin1(v), Qt::ISODate);
    return {};
}

QString updateSourceText(const AppConfig& c, LotteryKind kind, const QString& dataFile) {
    QString text = u"数据来源："_s;
    // 上海时时乐's history comes from the outside history host, the others' from the service.
    const HostPort& vendor = kind == LotteryKind::SSL ? c.historyHost : c.serviceHost;
    if (const OfficialSource* official = c.officialSource(kind))
        text += official->host() + u"（官方开奖数据）"_s;
    else if (vendor.isValid())
        text += u"数据服务 "_s + vendor.text();
    else
        text += u"未配置"_s;
    const QDateTime last = lastUpdateSuccess(dataFile, kind);
    return text + u"    上次成功更新："_s +
           (last.isValid() ? last.toString(u"yyyy-MM-dd HH:mm"_s) : u"无"_s);
}

QString dataReachText(const DrawState& s, const QDateTime& lastUpdate) {
    // A count of zero or less has no newest issue to show.
    if (s.DrawCount <= 0) return s.LotteryName + u"：没有数据"_s;
    QString text = u"数据截至 第"_s + s.DrawHistory.text(0, s.DrawCount) + u"期"_s;
    if (lastUpdate.isValid())
        text += u"（"_s + lastUpdate.toString(u"yyyy-MM-dd HH:mm"_s) + u" 更新）"_s;
    return text;
}

UpdateTarget updateTarget(LotteryKind kind, SourceLine line, const QString& dataFile,
                          const AppConfig& config, const QDate& today) {
    UpdateTarget t;
    t.kind = kind;
    t.line = line;
    t.dataFile = dataFile;
    // The torn end is repaired before the newest issue and digit count are read, so both come from
    // the repaired file.
    t.repairNote = repairTornEnd(kind, dataFile).message(kind);
    t.newestIssue = newestStoredIssue(dataFile);
    // storedIssue keeps the file's own newest issue; newestIssue may be replaced below by a
    // starting issue.
    t.storedIssue = t.newestIssue;
    t.storedDigits = storedDigitCount(kind, dataFile);
    if (const OfficialSource* official = config.officialSource(kind)) {
        t.official = *official;
        // For an empty history only newestIssue falls back to startingIssue(kind, today);
        // storedIssue stays empty.
        if (t.newestIssue.isEmpty()) t.newestIssue = startingIssue(kind, today);
        return t;
    }
    const SourceRequest req =
        buildRequest(kind, line, t.newestIssue, config.accountName, config.machineId, today);
    if (!req.startingIssue.isEmpty()) t.newestIssue = req.startingIssue;
    // outsideHost picks the history host, otherwise the service host.
    t.host = req.outsideHost ? config.historyHost : config.serviceHost;
    t.path = req.path;
    return t;
}

UpdateJob::UpdateJob(UpdateTarget target, FetchLimits limits, const QDate& today, QObject* parent)
    : QObject(parent), target_(std::move(target)),
      source_(UpdateSource::forTarget(target_, std::move(limits), today)) {
    // newest_ starts as the stored issue and changes only in succeed.
    newest_ = target_.storedIssue;
    connect(source_.get(), &UpdateSource::statusChanged, this, &UpdateJob::statusChanged);
    connect(source_.get(), &UpdateSource::bodyReceived, this, &UpdateJob::bodyReceived);
    connect(source_.get(), &UpdateSource::answered, this, &UpdateJob::onAnswered);
    // The cut flag separates a cut answer (Outcome::Cut) from any other failure.
    connect(source_.get(), &UpdateSource::failed, this, [this](const QString& why, bool cut) {
        refuse(why, cut ? Outcome::Cut : Outcome::Failed);
    });
}

UpdateJob::~UpdateJob() {
    // Cancelling first means a job destroyed mid-run emits no finished and its source reaches none
    // of its slots.
    cancel();
}

void UpdateJob::start() {
    outcome_ = Outcome::Running;
    source_->start();
}

void UpdateJob::cancel() {
    // Only a running job becomes Cancelled; a finished outcome is kept. Disconnecting before
    // source_->cancel keeps anything the source emits while cancelling away from refuse and
    // onAnswered.
    if (outcome_ == Outcome::Running) outcome_ = Outcome::Cancelled;
    source_->disconnect(this);
    source_->cancel();
}

const QString& UpdateJob::phaseText() const {
    return source_->phaseText();
}

const QString& UpdateJob::bytesText() const {
    return source_->bytesText();
}

double UpdateJob::progress() const {
    return source_->progress();
}

void UpdateJob::refuse(const QString& why, Outcome outcome) {
    message_ = lotteryInfo(target_.kind).name + u"："_s + why;
    finish(outcome);
}

void UpdateJob::succeed(int added, const QString& newest) {
    newest_ = newest;
    const QString name = lotteryInfo(target_.kind).name;
    const QString latest = newest_.isEmpty() ? QString() : u"，最新 "_s + newest_;
    message_ = added > 0 ? name + u"：新增 "_s + QString::number(added) + u" 期"_s + latest
                         : name + u"：没有新的开奖数据"_s + latest;
    // The time is recorded whether or not anything was added, so an update that finds nothing new
    // also counts as a success.
    recordUpdateSuccess(target_.dataFile, target_.kind, QDateTime::currentDateTime());
    finish(added > 0 ? Outcome::Appended : Outcome::NothingNew);
}

// The whole answer is in: the source writes what it adds, and the job says what happened.
void UpdateJob::onAnswered() {
    // Answers after a finish or a cancel are ignored, and nothing is written.
    if (outcome_ != Outcome::Running) return;
    const SourceWrite w = source_->write();
    result_ = w.details;
    if (!w.error.isEmpty()) {
        refuse(w.error + u"，未写入"_s);
        return;
    }
    succeed(w.added, w.newest);
}

void UpdateJob::finish(Outcome o) {
    // The first outcome wins, so finished is emitted at most once per run.
    if (outcome_ != Outcome::Running) return;
    outcome_ = o;
    emit finished();
}

Updater::Updater(Session& session, const AppConfig& config, QObject* parent)
    : QObject(parent), session_(session), config_(config) {
    // Each update request from the session discards any running job and starts a new one.
    connect(&session_, &Session::updateRequested, this, [this] { start(); });
}

Updater::~Updater() {
    // No deleteLater here: the job is a child of this object and is destroyed with it.
    if (job_) job_->cancel();
}

void Updater::cancel() {
    if (!job_) return;
    job_->cancel();
    // deleteLater lets the job be dropped even when this runs from inside one of its own signals.
    job_->deleteLater();
    job_ = nullptr;
    // Clears the status line and the progress.
    showStatus({}, {}, 0);
}

bool Updater::cancelByUser() {
    // Returns false when there is no job or it has already finished, so the caller can tell
    // whether anything was cancelled.
    if (!job_ || job_->outcome() != UpdateJob::Outcome::Running) return false;
    // The name is read before cancel, which sets job_ to null.
    const QString message = lotteryInfo(job_->target().kind).name + u"：已取消，未写入"_s;
    cancel();
    showStatus(message, {}, 0);
    emit reported(message);
    return true;
}

bool Updater::start() {
    cancel(); // a new update discards the old response
    const QDate today = today_.isValid() ? today_ : QDate::currentDate();
    const LotteryKind kind = session_.lottery();
    UpdateTarget target =
        updateTarget(kind, session_.sourceLine(), session_.folder().dataFile(kind), config_, today);
    if (!target.isValid()) {
        emit noHost();
        return false;
    }
    job_ = new UpdateJob(std::move(target), fetchLimits(config_), today, this);
    // The lambda captures this job, so its status is read from the job that emitted it.
    UpdateJob* job = job_;
    connect(job, &UpdateJob::statusChanged, this,
            [this, job] { showStatus(job->phaseText(), job->bytesText(), job->progress()); });
    connect(job, &UpdateJob::bodyReceived, this, &Updater::bodyReceived);
    connect(job, &UpdateJob::finished, this, &Updater::onFinished);
    progress_ = 0.01;
    lastStarted_[int(kind)] = QDateTime::currentDateTime();
    emit started();
    // The job starts only after its signals are connected, so a finish that happens at once still
    // reaches onFinished.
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
    // The file the job wrote is reloaded only while its lottery is still the selected one.
    if (appended && job->target().kind == session_.lottery()) session_.load();
    if (job->tellsOutcome()) {
        showStatus(job->message(), bytes_, progress_);
        emit reported(job->message());
    }
    // Emitted for every finished run; job_ stays set until the next cancel or start.
    emit finished(appended);
}
