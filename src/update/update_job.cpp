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
    return QFileInfo(dataFile).absoluteDir().filePath(u"update_times.ini"_s);
}

constexpr QByteArrayView TimesSection = "[lastSuccess]";

// The "CODE=value" lines of the section, in file order.
QList<std::pair<QByteArray, QByteArray>> readUpdateTimes(const QString& file) {
    QList<std::pair<QByteArray, QByteArray>> entries;
    const TextLines lines = TextLines::read(file);
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines.line(i).trimmed();
        if (line.startsWith('[')) {
            inSection = line == TimesSection;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inSection || eq <= 0) continue;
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
    if (it != entries.end())
        it->second = value;
    else
        entries.append({code, value});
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
    t.repairNote = repairTornEnd(kind, dataFile).message(kind);
    t.newestIssue = newestStoredIssue(dataFile);
    t.storedIssue = t.newestIssue;
    t.storedDigits = storedDigitCount(kind, dataFile);
    if (const OfficialSource* official = config.officialSource(kind)) {
        t.official = *official;
        if (t.newestIssue.isEmpty()) t.newestIssue = startingIssue(kind, today);
        return t;
    }
    const SourceRequest req =
        buildRequest(kind, line, t.newestIssue, config.accountName, config.machineId, today);
    if (!req.startingIssue.isEmpty()) t.newestIssue = req.startingIssue;
    t.host = req.outsideHost ? config.historyHost : config.serviceHost;
    t.path = req.path;
    return t;
}

UpdateJob::UpdateJob(UpdateTarget target, FetchLimits limits, const QDate& today, QObject* parent)
    : QObject(parent), target_(std::move(target)), today_(today),
      exchange_(limits.timeoutMs, limits.responseLimit) {
    newest_ = target_.storedIssue;
    if (target_.official.isSet()) {
        official_ = std::make_unique<OfficialFetch>(target_.official, target_.kind,
                                                    target_.storedIssue.toLatin1(),
                                                    startingIssue(target_.kind, today_).toLatin1(),
                                                    target_.storedDigits, std::move(limits));
        connect(official_.get(), &OfficialFetch::statusChanged, this, &UpdateJob::statusChanged);
        connect(official_.get(), &OfficialFetch::bodyReceived, this, &UpdateJob::bodyReceived);
        connect(official_.get(), &OfficialFetch::finished, this, &UpdateJob::onOfficialFinished);
        return;
    }
    connect(&exchange_, &SocketExchange::statusChanged, this, &UpdateJob::statusChanged);
    connect(&exchange_, &SocketExchange::bodyReady, this, &UpdateJob::onBody);
    connect(&exchange_, &SocketExchange::failed, this,
            [this] { refuse(u"数据服务没有回应或连接失败，未写入"_s); });
}

UpdateJob::~UpdateJob() {
    cancel();
}

void UpdateJob::start() {
    outcome_ = Outcome::Running;
    if (official_)
        official_->start();
    else
        exchange_.start(target_.host, target_.path);
}

void UpdateJob::cancel() {
    if (outcome_ == Outcome::Running) outcome_ = Outcome::Cancelled;
    exchange_.disconnect(this);
    exchange_.abort();
    if (official_) {
        official_->disconnect(this);
        official_->cancel();
    }
}

SocketState UpdateJob::socketState() const {
    return official_ ? official_->socketState() : exchange_.state();
}

const QString& UpdateJob::phaseText() const {
    if (official_) return official_->phaseText();
    return exchange_.exchange().phaseText();
}

const QString& UpdateJob::bytesText() const {
    if (official_) return official_->bytesText();
    return exchange_.exchange().bytesText();
}

double UpdateJob::progress() const {
    return official_ ? official_->progress() : exchange_.exchange().progress();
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
    recordUpdateSuccess(target_.dataFile, target_.kind, QDateTime::currentDateTime());
    finish(added > 0 ? Outcome::Appended : Outcome::NothingNew);
}

void UpdateJob::onOfficialFinished() {
    if (outcome_ != Outcome::Running) return;
    if (!official_->ok()) {
        refuse(official_->error());
        return;
    }
    const OfficialJoin& join = official_->join();
    if (join.count() == 0) {
        succeed(0, target_.storedIssue);
        return;
    }
    // One writer at a time. Another one (a second window, a timer-run update) may have stored
    // some or all of the same draws while the pages were read: the newest stored issue is read
    // again under the lock and only what follows it is appended.
    WriteLock lock(QFileInfo(target_.dataFile).absolutePath());
    if (!lock.held()) {
        refuse(lock.error() + u"，未写入"_s);
        return;
    }
    const QString stored = newestStoredIssue(target_.dataFile);
    const std::optional<QByteArray> lines = join.linesAfter(stored.toLatin1());
    if (!lines) {
        refuse(u"更新期间数据文件已被改动，未写入"_s);
        return;
    }
    if (lines->isEmpty()) {
        succeed(0, stored);
        return;
    }
    QString why;
    if (!appendLines(target_.dataFile, *lines, &why)) {
        refuse(writeFailureText(target_.dataFile, why) + u"，未写入"_s);
        return;
    }
    result_.linesWritten = int(lines->count('\n'));
    result_.updateAppended = true;
    succeed(result_.linesWritten, QString::fromLatin1(join.newestIssue()));
}

void UpdateJob::onBody(const QByteArray& body) {
    if (outcome_ != Outcome::Running) return;
    emit bodyReceived(body);
    if (!exchange_.exchange().complete()) {
        // Fewer bytes than the header announced: the peer cut the response. Bar lists are
        // newest first, so a cut list would leave a gap behind the newest draws.
        refuse(u"数据服务的回应不完整，未写入"_s, Outcome::Cut);
        return;
    }
    // Under the folder's lock, against the newest issue stored now: another writer may have
    // stored some of the same draws meanwhile.
    WriteLock lock(QFileInfo(target_.dataFile).absolutePath());
    if (!lock.held()) {
        refuse(lock.error() + u"，未写入"_s);
        return;
    }
    const QString storedNow = newestStoredIssue(target_.dataFile);
    const QString against =
        storedNow.isEmpty() || storedNow == target_.storedIssue ? target_.newestIssue : storedNow;
    const ParsedHistory parsed =
        parseHistoryLines(target_.kind, target_.line, body, against, today_);
    result_ = appendParsed(target_.kind, parsed, target_.dataFile);
    if (!result_.error.isEmpty()) {
        refuse(result_.error + u"，未写入"_s);
        return;
    }
    succeed(result_.linesWritten, newestStoredIssue(target_.dataFile));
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

bool Updater::cancelByUser() {
    if (!job_ || job_->outcome() != UpdateJob::Outcome::Running) return false;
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
    UpdateJob* job = job_;
    connect(job, &UpdateJob::statusChanged, this,
            [this, job] { showStatus(job->phaseText(), job->bytesText(), job->progress()); });
    connect(job, &UpdateJob::bodyReceived, this, &Updater::bodyReceived);
    connect(job, &UpdateJob::finished, this, &Updater::onFinished);
    progress_ = 0.01;
    lastStarted_[int(kind)] = QDateTime::currentDateTime();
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
    // The file the job wrote is reloaded only while its lottery is still the selected one.
    if (appended && job->target().kind == session_.lottery()) session_.load();
    // The vendor service's updates keep their failures to the status panels as they always
    // have; an official source says in words what it did, in place of its last phase, so a
    // data window opened later still shows it.
    if (job->target().official.isSet()) {
        showStatus(job->message(), bytes_, progress_);
        emit reported(job->message());
    }
    emit finished(appended);
}
