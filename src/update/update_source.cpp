/*
 * Builds the two update sources behind UpdateSource::forTarget and turns a whole answer into an
 * append. VendorSource runs one socket exchange and keeps its body; OfficialSiteSource drives an
 * OfficialFetch that joins pages onto the stored history. Each forwards its fetcher's status and
 * body signals, then says answered() or failed(); write() takes the data folder's lock, rereads
 * the file's newest issue and appends only what lies after it. Both hold the UpdateTarget by
 * reference, so the target must outlive the source, as UpdateJob's member order arranges.
 */
#include "update/update_source.h"

#include "core/data_files.h"
#include "core/loaders.h"
#include "update/official_fetch.h"
#include "update/socket_exchange.h"
#include "update/update_job.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The folder's write lock, or the reason it could not be had.
struct FolderLock {
    // Locks the folder holding the data file, not the file itself; the lock object lives until the
    // enclosing write() returns.
    explicit FolderLock(const QString& dataFile) : lock(QFileInfo(dataFile).absolutePath()) {}
    WriteLock lock;
    bool held() const { return lock.held(); }
    SourceWrite refused() const { return {0, {}, lock.error(), {}}; }
};

// The vendor service: one exchange; the body is a list the lottery's parser reads.
class VendorSource final : public UpdateSource {
public:
    VendorSource(const UpdateTarget& target, const FetchLimits& limits, const QDate& today)
        : target_(target), today_(today), exchange_(limits.timeoutMs, limits.responseLimit) {
        connect(&exchange_, &SocketExchange::statusChanged, this, &UpdateSource::statusChanged);
        // The body is kept for write() and passed on before the completeness check, so the data
        // window sees even a cut response.
        connect(&exchange_, &SocketExchange::bodyReady, this, [this](const QByteArray& body) {
            body_ = body;
            emit bodyReceived(body);
            if (!exchange_.exchange().complete()) {
                // Fewer bytes than the header announced: the peer cut the response. Bar lists
                // are newest first, so a cut list would leave a gap behind the newest draws.
                emit failed(u"数据服务的回应不完整，未写入"_s, true);
                return;
            }
            emit answered();
        });
        connect(&exchange_, &SocketExchange::failed, this,
                [this] { emit failed(u"数据服务没有回应或连接失败，未写入"_s, false); });
    }
    void start() override { exchange_.start(target_.host, target_.path); }
    void cancel() override {
        // Disconnecting first keeps any signal the abort raises from reaching this source, so a
        // cancelled job hears nothing more.
        exchange_.disconnect(this);
        exchange_.abort();
    }
    bool busy() const override { return exchange_.isBusy(); }
    SocketState socketState() const override { return exchange_.state(); }
    const QString& phaseText() const override { return exchange_.exchange().phaseText(); }
    const QString& bytesText() const override { return exchange_.exchange().bytesText(); }
    double progress() const override { return exchange_.exchange().progress(); }
    bool tellsOutcome() const override { return false; }

    SourceWrite write() override {
        const FolderLock lock(target_.dataFile);
        if (!lock.held()) return lock.refused();
        // The list is read against the newest issue stored now, unless that is still the one
        // the request was made from (which may be a starting issue of an empty file).
        const QString storedNow = newestStoredIssue(target_.dataFile);
        // Example: a request made from stored issue 2025215 whose file now ends at 2025217 is read
        // against 2025217, so draws another writer added are not appended twice; an empty or
        // unchanged file falls back to newestIssue.
        const QString against = storedNow.isEmpty() || storedNow == target_.storedIssue
                                    ? target_.newestIssue
                                    : storedNow;
        SourceWrite w;
        w.details = appendParsed(
            target_.kind, parseHistoryLines(target_.kind, target_.line, body_, against, today_),
            target_.dataFile);
        // A parse or append error leaves added at 0 and newest empty.
        if (!w.details.error.isEmpty()) {
            w.error = w.details.error;
            return w;
        }
        w.added = w.details.linesWritten;
        w.newest = newestStoredIssue(target_.dataFile);
        return w;
    }

private:
    const UpdateTarget& target_;
    QDate today_;
    SocketExchange exchange_;
    QByteArray body_;
};

// A lottery's official site: pages newest first, joined onto the stored history.
class OfficialSiteSource final : public UpdateSource {
public:
    OfficialSiteSource(const UpdateTarget& target, FetchLimits limits, const QDate& today)
        : target_(target), fetch_(target.official, target.kind, target.storedIssue.toLatin1(),
                                  startingIssue(target.kind, today).toLatin1(), target.storedDigits,
                                  std::move(limits)) {
        connect(&fetch_, &OfficialFetch::statusChanged, this, &UpdateSource::statusChanged);
        connect(&fetch_, &OfficialFetch::bodyReceived, this, &UpdateSource::bodyReceived);
        connect(&fetch_, &OfficialFetch::finished, this, [this] {
            // An official failure is never flagged as cut; its reason comes from the fetch.
            if (fetch_.ok())
                emit answered();
            else
                emit failed(fetch_.error(), false);
        });
    }
    void start() override { fetch_.start(); }
    void cancel() override {
        fetch_.disconnect(this);
        fetch_.cancel();
    }
    bool busy() const override { return fetch_.busy(); }
    SocketState socketState() const override { return fetch_.socketState(); }
    const QString& phaseText() const override { return fetch_.phaseText(); }
    const QString& bytesText() const override { return fetch_.bytesText(); }
    double progress() const override { return fetch_.progress(); }
    bool tellsOutcome() const override { return true; }

    SourceWrite write() override {
        const OfficialJoin& join = fetch_.join();
        // Nothing fetched beyond the stored history: nothing new, reported without taking the lock
        // or touching the file.
        if (join.count() == 0) return {0, target_.storedIssue, {}, {}};
        const FolderLock lock(target_.dataFile);
        if (!lock.held()) return lock.refused();
        const QString stored = newestStoredIssue(target_.dataFile);
        // The join is cut at the issue stored now; nullopt means that issue is not in the join, so
        // the pages no longer meet the file.
        const std::optional<QByteArray> lines = join.linesAfter(stored.toLatin1());
        if (!lines) return {0, {}, u"更新期间数据文件已被改动"_s, {}};
        if (lines->isEmpty()) return {0, stored, {}, {}};
        SourceWrite w;
        if (QString why; !appendLines(target_.dataFile, *lines, &why)) {
            w.error = writeFailureText(target_.dataFile, why);
            return w;
        }
        // Each appended line ends in a newline, so the newline count is the number of draws.
        w.added = int(lines->count('\n'));
        // Filled in as the vendor parsers would, so readers of details get the same account from
        // either source.
        w.details.linesWritten = w.added;
        w.details.updateAppended = true;
        w.newest = QString::fromLatin1(join.newestIssue());
        return w;
    }

private:
    const UpdateTarget& target_;
    OfficialFetch fetch_;
};

} // namespace

std::unique_ptr<UpdateSource> UpdateSource::forTarget(const UpdateTarget& target,
                                                      FetchLimits limits, const QDate& today) {
    if (target.official.isSet())
        return std::make_unique<OfficialSiteSource>(target, std::move(limits), today);
    return std::make_unique<VendorSource>(target, limits, today);
}
