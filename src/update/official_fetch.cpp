/*
 * Runs one update from an official source through Qt's network manager. start may first fetch a
 * cookie page; requestPage and get then ask for page after page, and onReadyRead collects each
 * answer in buffer_ under a size limit. onReplyFinished follows same-origin redirects, turns
 * failures into user texts through replyFault, and hands each finished page to the OfficialJoin,
 * whose answer decides whether to stop, fail or wait on pause_ before the next page. A second
 * single-shot timer, idle_, aborts a reply that goes quiet.
 */
#include "update/official_fetch.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>

using namespace Qt::StringLiterals;

namespace {
// Redirects on the same host while the site sets its cookies; more than this is a loop.
constexpr int MaxRedirects = 5;

// A certificate fault in the user's words (the TLS library's own texts are English).
QString certificateFault(const QSslError& e) {
    // All trust-chain failures map to one text, so several such errors in one handshake collapse
    // to a single entry once the caller removes duplicates.
    switch (e.error()) {
    case QSslError::CertificateExpired:
        return u"证书已过期"_s;
    case QSslError::CertificateNotYetValid:
        return u"证书尚未生效"_s;
    case QSslError::HostNameMismatch:
        return u"证书与网站名称不符"_s;
    case QSslError::CertificateRevoked:
        return u"证书已被吊销"_s;
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return u"签发证书的机构不受信任"_s;
    default:
        return u"证书无效"_s;
    }
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https"_s ? 443 : 80) ==
               b.port(b.scheme() == u"https"_s ? 443 : 80);
}
} // namespace

OfficialFetch::OfficialFetch(OfficialSource source, LotteryKind kind, QByteArray newestStored,
                             QByteArray floorIssue, int storedDigits, FetchLimits limits,
                             QObject* parent)
    : QObject(parent), source_(std::move(source)), kind_(kind),
      join_(std::move(newestStored), std::move(floorIssue), storedDigits),
      limits_(std::move(limits)) {
    // Manual redirects let onReplyFinished check the origin and count the hops. Auto-delete is off
    // because replies are released here with deleteLater.
    nam_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy); // followed below, same host
    nam_.setAutoDeleteReplies(false);
    idle_.setSingleShot(true);
    idle_.setInterval(limits_.timeoutMs);
    // Marks the timeout before aborting, so replyFault reports a timeout instead of the abort's
    // own error.
    connect(&idle_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (reply_) reply_->abort();
    });
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &OfficialFetch::requestPage);
}

OfficialFetch::~OfficialFetch() {
    // Disconnects and aborts any reply first, so none of its signals reach an object being
    // destroyed.
    cancel();
}

void OfficialFetch::start() {
    running_ = true;
    progress_ = 0.01;
    // With a cookie page, the first request only fills nam_'s cookie jar; page 1 is requested from
    // onReplyFinished.
    if (!source_.cookiePage.isEmpty()) {
        cookieStep_ = true;
        setStatus(u"正在连接 "_s + source_.host());
        get(source_.cookiePage);
        return;
    }
    requestPage();
}

void OfficialFetch::cancel() {
    running_ = false;
    idle_.stop();
    pause_.stop();
    // reply_ is cleared and the reply disconnected before the abort, so the finished signal the
    // abort raises never reaches onReplyFinished and no finished() is emitted.
    if (QNetworkReply* r = reply_) {
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

SocketState OfficialFetch::socketState() const {
    if (!running_) return SocketState::Closed;
    // Open covers the pause between pages; Connecting means no byte of the current answer has
    // arrived yet.
    if (!reply_) return SocketState::Open; // between two pages
    return buffer_.isEmpty() ? SocketState::Connecting : SocketState::Connected;
}

void OfficialFetch::setStatus(const QString& phase) {
    phase_ = phase;
    emit statusChanged();
}

void OfficialFetch::requestPage() {
    // page_ is counted up before the request, so the first page is 1 and pagesRead includes a page
    // still in flight.
    ++page_;
    setStatus(u"正在读取第 "_s + QString::number(page_) + u" 页"_s);
    get(officialPageUrl(source_, page_));
}

void OfficialFetch::get(const QString& url) {
    QNetworkRequest req{QUrl(url)};
    req.setRawHeader("User-Agent", source_.userAgent.toUtf8());
    req.setRawHeader("Accept", "application/json, text/plain, */*");
    if (!source_.referer.isEmpty()) req.setRawHeader("Referer", source_.referer.toUtf8());
    // Peer verification is required. An extra CA file is added to the default authorities rather
    // than replacing them.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!limits_.caFile.isEmpty()) tls.addCaCertificates(limits_.caFile);
    req.setSslConfiguration(tls);
    // Every request, redirects included, starts with an empty buffer and cleared fault flags.
    buffer_.clear();
    timedOut_ = overLimit_ = false;
    lastSslErrors_.clear();
    QNetworkReply* r = nam_.get(req);
    reply_ = r;
    connect(r, &QNetworkReply::readyRead, this, &OfficialFetch::onReadyRead);
    connect(r, &QNetworkReply::finished, this, &OfficialFetch::onReplyFinished);
    connect(r, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Recorded for the message only: the handshake fails, nothing is ignored.
        QStringList texts;
        // Errors that map to the same text appear only once.
        for (const QSslError& e : errors)
            if (const QString t = certificateFault(e); !texts.contains(t)) texts << t;
        lastSslErrors_ = texts.join(u"，"_s);
    });
    idle_.start();
}

void OfficialFetch::onReadyRead() {
    QNetworkReply* r = reply_;
    if (!r) return;
    // Each piece restarts the idle timer, so timeoutMs bounds silence, not the whole download.
    idle_.start();
    const QByteArray piece = r->readAll();
    // With a 16 MiB limit, a buffer 10 bytes short of it and a 20-byte piece, the answer is
    // dropped. The abort then finishes the reply, and replyFault reports the size.
    if (buffer_.size() + piece.size() > limits_.responseLimit) {
        overLimit_ = true;
        buffer_.clear();
        r->abort();
        return;
    }
    buffer_ += piece;
    bytes_ = u"已收到 "_s + QString::number(buffer_.size()) + u" 字节"_s;
    emit statusChanged();
}

QString OfficialFetch::replyFault(QNetworkReply* r) const {
    // The size and time faults are checked first because their aborts also leave a network error
    // that would otherwise read as a failed connection.
    if (overLimit_) return u"数据源的回应超过大小限制，未写入"_s;
    if (timedOut_) return u"数据源没有回应（超时），未写入"_s;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r->error() == QNetworkReply::SslHandshakeFailedError)
        return u"数据源的证书无法验证（"_s +
               (lastSslErrors_.isEmpty() ? u"连接未能加密"_s : lastSslErrors_) + u"），未写入"_s;
    if (status == 401 || status == 403 || status == 429)
        return u"数据源拒绝了请求（HTTP "_s + QString::number(status) + u"），未写入"_s;
    // Status 0 means no HTTP status arrived; the network error then tells a failed connection
    // apart from an answer cut short.
    if (status != 0 && status != 200)
        return u"数据源出错（HTTP "_s + QString::number(status) + u"），未写入"_s;
    if (r->error() != QNetworkReply::NoError)
        return (status == 0 ? u"无法连接数据源（"_s : u"数据源的回应不完整（"_s) +
               r->errorString() + u"），未写入"_s;
    return {};
}

void OfficialFetch::onReplyFinished() {
    QNetworkReply* r = reply_;
    // A null reply_ means the reply was cancelled or already handled.
    if (!r) return;
    idle_.stop();
    reply_ = nullptr;
    // deleteLater keeps r usable until control returns to the event loop, so it can still be read
    // below.
    r->deleteLater();
    // Bytes still unread at the finish go through onReadyRead with reply_ briefly restored, so
    // they count against the same limit.
    if (!overLimit_ && r->bytesAvailable() > 0) {
        reply_ = r; // the rest of the body, under the same limit
        onReadyRead();
        reply_ = nullptr;
    }

    // A redirect is followed only on the same host (the site sets its cookies that way).
    const QVariant target = r->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // A redirect is not followed after a size or time fault, so that fault is reported instead.
    if (target.isValid() && !overLimit_ && !timedOut_) {
        const QUrl next = r->url().resolved(target.toUrl());
        if (!sameOrigin(r->url(), next)) {
            fail(u"数据源转向了别的网站（"_s + next.host() + u"），未写入"_s);
            return;
        }
        // The counter rises before the test, so five redirects are followed and the sixth fails.
        // It resets on the first non-redirect answer.
        if (++redirects_ > MaxRedirects) {
            fail(u"数据源转向次数过多，未写入"_s);
            return;
        }
        get(next.toString());
        return;
    }
    redirects_ = 0;

    const QString fault = replyFault(r);
    if (cookieStep_) {
        // The cookie page only sets cookies; its body is not read. A site that cannot even
        // give it stops the update here rather than asking the list without cookies.
        cookieStep_ = false;
        if (!fault.isEmpty()) {
            fail(fault);
            return;
        }
        requestPage();
        return;
    }
    if (!fault.isEmpty()) {
        fail(fault);
        return;
    }
    // bodyReceived gets the raw answer before it is parsed. The page size given to the parser is
    // kept between 1 and OfficialMaxPageSize.
    emit bodyReceived(buffer_);
    const OfficialPage page = readOfficialPage(
        source_.format, kind_, buffer_, std::clamp(source_.pageSize, 1, OfficialMaxPageSize));
    buffer_.clear();
    switch (join_.add(page, page_)) {
    case OfficialJoin::Next::Failed:
        fail(join_.error());
        return;
    case OfficialJoin::Next::Done:
        running_ = false;
        done_ = true;
        progress_ = 100;
        setStatus(u"读取完成"_s);
        emit finished();
        return;
    case OfficialJoin::Next::MorePages:
        // Page 3 of 10 gives 30 percent. Progress stays at 99 or below until Done, and an unknown
        // page count leaves it unchanged.
        if (page.pageCount > 0) progress_ = std::min(99.0, 100.0 * page_ / page.pageCount);
        setStatus(u"等待读取下一页"_s);
        // A negative delay counts as zero; when pause_ fires it calls requestPage.
        pause_.start(std::max(0, source_.pageDelayMs));
        return;
    }
}

// Stops both timers and records the reason, so ok() turns false, then emits finished().
void OfficialFetch::fail(const QString& why) {
    running_ = false;
    done_ = true;
    error_ = why;
    idle_.stop();
    pause_.stop();
    setStatus(why);
    emit finished();
}
