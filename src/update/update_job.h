#pragma once
// The online update of one lottery: request, exchange, parser and append, bound to the
// lottery and the data file it was started for. Only a complete response appends, and only
// to its own file, in one write of whole validated lines; a response that is cut, cancelled
// or superseded appends nothing. A lottery with an official source reads its pages instead
// of the vendor service, under the same rules.

#include "core/config.h"
#include "core/lottery.h"
#include "update/history_sources.h"
#include "update/official_fetch.h"
#include "update/update_source.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <memory>

class Session;
struct DrawState;

struct UpdateTarget {
    LotteryKind kind = LotteryKind::CQSSC;
    SourceLine line = SourceLine::One;
    QString dataFile;
    QString newestIssue;  // the newest stored issue, or the starting issue
    QString storedIssue;  // the newest stored issue ("" when the file holds no draw)
    int storedDigits = 0; // its digit count, for a lottery whose files come in two forms
    HostPort host;
    QString path;
    OfficialSource official; // set: the lottery is read from its official source
    QString repairNote;      // a torn last line moved aside before the update (see loaders.h)
    bool isValid() const { return official.isSet() || host.isValid(); }
};

// Where an update of a lottery goes: the request built from its data file's newest issue.
UpdateTarget updateTarget(LotteryKind kind, SourceLine line, const QString& dataFile,
                          const AppConfig& config, const QDate& today);

// The limits every fetch of the configuration runs under.
inline FetchLimits fetchLimits(const AppConfig& c) {
    return {c.exchangeTimeoutMs, c.responseLimit, c.caFile};
}

// The time of the last update of a lottery that ended well (new draws or nothing new),
// kept beside its data file; invalid when there was none.
void recordUpdateSuccess(const QString& dataFile, LotteryKind kind, const QDateTime& when);
QDateTime lastUpdateSuccess(const QString& dataFile, LotteryKind kind);
// The data window's line on a lottery's source and its last successful update:
// "数据来源：www.cwl.gov.cn（官方开奖数据）    上次成功更新：2026-12-13 21:31".
QString updateSourceText(const AppConfig& config, LotteryKind kind, const QString& dataFile);
// The main window's line on how far the loaded history reaches: "数据截至 第2025217期
// （2026-12-13 21:31 更新）". The histories keep no dates: the date given is that of the last
// good update, left out when there was none.
QString dataReachText(const DrawState& draws, const QDateTime& lastUpdate);

class UpdateJob : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Appended, NothingNew, Cut, Failed, Cancelled };

    UpdateJob(UpdateTarget target, FetchLimits limits, const QDate& today,
              QObject* parent = nullptr);
    ~UpdateJob() override;

    void start();
    // Ends the job without touching its file; nothing is reported afterwards.
    void cancel();

    const UpdateTarget& target() const { return target_; }
    Outcome outcome() const { return outcome_; }
    bool busy() const { return source_->busy(); }
    SocketState socketState() const { return source_->socketState(); }
    // The status panels' texts and the progress in percent.
    const QString& phaseText() const;
    const QString& bytesText() const;
    double progress() const;
    const ParseResult& result() const { return result_; }
    // What the job did, in words: the draws it added, nothing new, or why it wrote nothing
    // ("" while running).
    const QString& message() const { return message_; }
    // The newest issue in the file once the job is over.
    const QString& newestIssue() const { return newest_; }
    // Whether its source tells the outcome in words (see UpdateSource::tellsOutcome).
    bool tellsOutcome() const { return source_->tellsOutcome(); }

signals:
    void statusChanged();
    void bodyReceived(const QByteArray& body);
    // The job is over (appended, nothing new, cut or failed); not after cancel().
    void finished();

private:
    void onAnswered();
    // Ends the job: draws added (0: nothing new) with the file's newest issue now, recorded
    // as a successful update; or nothing written, for the reason given.
    void succeed(int added, const QString& newest);
    void refuse(const QString& why, Outcome outcome = Outcome::Failed);
    void finish(Outcome o);

    UpdateTarget target_;
    std::unique_ptr<UpdateSource> source_; // reads target_
    QString message_, newest_;
    Outcome outcome_ = Outcome::Running;
    ParseResult result_;
};

// The one online update of the program: starting a new one cancels the running one. When a
// job appended draws to the selected lottery's file, the session loads it again.
class Updater : public QObject {
    Q_OBJECT
public:
    Updater(Session& session, const AppConfig& config, QObject* parent = nullptr);
    ~Updater() override;

    // Starts the update of the selected lottery and line. False when no host is configured.
    bool start();
    void cancel();
    // 取消更新: the running update stopped as a lottery switch stops it, nothing appended, and
    // the user told so ("福彩3D：已取消，未写入"). False when no update was running.
    bool cancelByUser();
    // A job is connecting or receiving.
    bool busy() const { return job_ && job_->busy(); }
    const UpdateJob* job() const { return job_; }
    SocketState socketState() const { return job_ ? job_->socketState() : SocketState::Closed; }

    // Panels 2 and 3 and the progress bar, shared with the background check.
    const QString& phaseText() const { return phase_; }
    const QString& bytesText() const { return bytes_; }
    double progress() const { return progress_; }
    void showStatus(const QString& phase, const QString& bytes, double progress);
    // When an update of the lottery was last started (invalid: never in this run).
    QDateTime lastStarted(LotteryKind kind) const { return lastStarted_.value(int(kind)); }
    // The day the starting issues are counted from (today; tests set their own).
    void setToday(const QDate& d) { today_ = d; }

signals:
    void started();
    void statusChanged();
    void bodyReceived(const QByteArray& body);
    // A job ended; `appended` says whether it wrote draws.
    void finished(bool appended);
    // No host is configured for the selected lottery's source.
    void noHost();
    // An official source's job ended: what it did, in words.
    void reported(const QString& message);

private:
    void onFinished();

    Session& session_;
    const AppConfig& config_;
    UpdateJob* job_ = nullptr; // a child; a replaced job is deleted later, never inside its
                               // own signal
    QString phase_, bytes_;
    double progress_ = 0;
    QDate today_;
    QHash<int, QDateTime> lastStarted_;
};
