#pragma once
// Reads an official source page by page over HTTP(S) and joins the pages to the stored
// history (official_sources.h). Certificates are always verified, against the system's
// authorities and the configured extra CA file; a redirect is followed only within the same
// host; every answer is bounded in size and time. The fetch writes nothing: the update job
// appends the joined lines once it is over.

#include "update/http_exchange.h"
#include "update/official_sources.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

struct FetchLimits {
    int timeoutMs = 30000;                   // no byte for this long ends the fetch
    qint64 responseLimit = 16 * 1024 * 1024; // an answer past this is dropped unread
    QString caFile;                          // one more CA certificate file to trust
};

class OfficialFetch : public QObject {
    Q_OBJECT
public:
    // The join's terms: the newest stored issue, the floor of an empty history and the
    // stored draws' digit count (see OfficialJoin).
    OfficialFetch(OfficialSource source, LotteryKind kind, QByteArray newestStored,
                  QByteArray floorIssue, int storedDigits, FetchLimits limits,
                  QObject* parent = nullptr);
    ~OfficialFetch() override;

    void start();
    // Stops at once; nothing is reported afterwards.
    void cancel();

    bool busy() const { return running_; }
    // After finished(): whether the pages joined, the reason if not, and the join.
    bool ok() const { return done_ && error_.isEmpty(); }
    const QString& error() const { return error_; }
    const OfficialJoin& join() const { return join_; }
    int pagesRead() const { return page_; }

    const QString& phaseText() const { return phase_; }
    const QString& bytesText() const { return bytes_; }
    double progress() const { return progress_; }
    SocketState socketState() const;

signals:
    void statusChanged();
    void bodyReceived(const QByteArray& body); // each page's answer, as received
    void finished();                           // joined or failed; not after cancel()

private:
    void get(const QString& url);
    void requestPage();
    void onReadyRead();
    void onReplyFinished();
    QString replyFault(QNetworkReply* reply) const;
    void fail(const QString& why);
    void setStatus(const QString& phase);

    OfficialSource source_;
    LotteryKind kind_;
    OfficialJoin join_;
    FetchLimits limits_;
    QNetworkAccessManager nam_; // its cookie jar carries the cookie page's cookies
    QPointer<QNetworkReply> reply_;
    QByteArray buffer_;
    QTimer idle_, pause_;
    QString lastSslErrors_;
    bool running_ = false, done_ = false, cookieStep_ = false;
    bool timedOut_ = false, overLimit_ = false;
    int page_ = 0;
    int redirects_ = 0;
    QString error_, phase_, bytes_;
    double progress_ = 0;
};
