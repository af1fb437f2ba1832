#pragma once
// A local stand-in for the draw-data service: serves the histories of a DATA folder (the
// program's own file layouts) on a loopback port, in the formats the program reads: the
// bar lists answering last_num with the newer draws newest first, the CQSSC line-two XML,
// the Shanghai XML and the latest-issue files of the background check. It also answers as
// the two official result services do (福彩3D's JSON notice list with its cookie page, 排列5/
// 排列3's JSON history list), paged, newest first, over plain HTTP or, with a certificate,
// over HTTPS.

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

class DrawService : public QTcpServer {
    Q_OBJECT
public:
    explicit DrawService(QString dataDir, QObject* parent = nullptr);
    // Listens on 127.0.0.1 (port 0: any free port).
    bool listenLocal(quint16 port = 0) { return listen(QHostAddress::LocalHost, port); }
    // The response body for a request path ("" and found=false when unknown).
    QByteArray body(const QString& pathAndQuery, bool* found) const;
    // Serves every connection over TLS with this certificate and key.
    void useTls(const QSslCertificate& certificate, const QSslKey& key);

    // How the official lists answer from page `faultPage` on (tests garble and refuse them).
    enum class OfficialFault {
        None,
        Html,         // a 200 answer that is an HTML page (a firewall's)
        Refuse,       // state 1 / success false
        Forbidden,    // HTTP 403
        RedirectAway, // 302 to another host
        Garble,       // a JSON text cut in the middle, with a matching length
    };
    OfficialFault officialFault = OfficialFault::None;
    // The paging fields of the welfare list: today's answers carry total, pageNum (the
    // number of pages), pageNo and pageSize; an older path answered with pageCount and
    // countNum; some answers carry none.
    enum class WelfareEnvelope { Current, PageCount, Bare };
    WelfareEnvelope welfareEnvelope = WelfareEnvelope::Current;
    int faultPage = 1;
    // The welfare list answers {"status":0,"message":null} to a request without the cookie
    // its results page sets (through a redirect on the same host).
    bool requireCookie = false;
    QString redirectHost = QStringLiteral("127.0.0.2"); // where RedirectAway points

    // Test knobs: hold the connection open without answering, or send this many bytes of
    // filler instead of a body.
    bool stall = false;
    qint64 floodBytes = 0;
    // Slow answers: the header and the first half of the body at once, the rest this many
    // milliseconds later; or, with cutHalf, the connection closed after the first half.
    int slowMs = 0;
    bool cutHalf = false;
    int requests = 0;
    QList<QByteArray> requestHeads; // each request's line and headers, as received
    // Gated answers, for tests that act while the program waits, instead of timed ones: the
    // official lists' pages from this page number on (0: none) are held whole; with
    // holdSecondHalf every answer sends its header and the first half of its body and holds
    // the rest. What is held goes out when the test calls release(), which also ends both
    // holds. held() says an answer is being held (the page number, 0 for other answers).
    int holdPagesFrom = 0;
    bool holdSecondHalf = false;
    void release();
    int heldCount() const { return int(held_.size()); }

signals:
    void held(int page);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Reply {
        QByteArray status = "200 OK";
        QByteArray headers; // extra header lines, each ended by CR LF
        QByteArray body;
        bool found = true;
    };
    Reply answer(const QByteArray& head, const QString& target) const;
    void send(QTcpSocket* s, const Reply& r, int page);
    Reply official(const QByteArray& head, const QUrl& url) const;
    void serve(QTcpSocket* s);
    QString dataDir_;
    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray rest; // what is still to be written before the close
    };
    std::vector<Held> held_;
    QSslCertificate certificate_;
    QSslKey key_;
};
