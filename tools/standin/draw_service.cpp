/*
 * Runs a small HTTP server, plain or TLS, that answers lottery-history requests from text files in
 * a data folder, rereading them on every request. A connection's bytes are buffered until a full
 * request head arrives. answer() then routes either to official(), which builds paged JSON or
 * redirects and injected faults, or to body(), which builds plain-text lists and XML. send()
 * delivers the reply under the public switches that tests set: stall, floodBytes, slowMs, cutHalf,
 * holdPagesFrom and holdSecondHalf. Held replies wait in held_ until release() writes them out,
 * and requests and requestHeads record everything that arrived.
 */
#include "draw_service.h"

#include <QDate>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One line of a history file: its first space-separated token, then the remaining tokens.
struct Draw {
    QByteArray issue;         // as stored
    QList<QByteArray> fields; // the fields after the issue
};

// Looks for the file name case-insensitively, letting the last matching entry win, and falls back
// to the exact name. A missing file gives an empty list. Lines are trimmed and blank ones skipped,
// and file order is kept; callers treat the last line as the newest.
QList<Draw> readDraws(const QString& dir, const QString& name) {
    QList<Draw> draws;
    QDir d(dir);
    QString path = d.filePath(name);
    for (const QString& e : d.entryList(QDir::Files))
        if (e.compare(name, Qt::CaseInsensitive) == 0) path = d.filePath(e);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return draws;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        QList<QByteArray> fields = line.split(' ');
        Draw dr;
        dr.issue = fields.takeFirst();
        dr.fields = fields;
        draws.append(dr);
    }
    return draws;
}

// The day a draw is given as drawn: one draw a day, the last of a year on 31 December (the
// newest year of a history counts from 1 January). The welfare list writes the weekday
// after it, "2025-08-18(一)".
QDate drawDate(const QList<Draw>& draws, qsizetype i) {
    // The year comes from the first four characters, the issue number from the rest. Issue 218 of
    // the newest year lands on day 218. Issue 358 of an earlier year whose last issue is 360 lands
    // two days before 31 December.
    const QByteArray& issue = draws[i].issue;
    const int year = issue.left(4).toInt(), number = issue.mid(4).toInt();
    qsizetype last = i;
    // Finds the last draw sharing this year prefix, relying on each year's draws being contiguous
    // in the file.
    while (last + 1 < draws.size() && draws[last + 1].issue.left(4) == issue.left(4))
        ++last;
    if (last + 1 == draws.size()) return QDate(year, 1, 1).addDays(number - 1);
    return QDate(year, 12, 31).addDays(number - draws[last].issue.mid(4).toInt());
}

// QDate numbers weekdays 1 (Monday) to 7, hence the index dayOfWeek() - 1.
QString welfareDate(const QDate& d) {
    static const char16_t* const week[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
    return d.toString(u"yyyy-MM-dd"_s) + u'(' + QString::fromUtf16(week[d.dayOfWeek() - 1]) + u')';
}

// Puts a comma between single characters: "123" becomes "1,2,3", and empty stays empty.
QByteArray commaDigits(const QByteArray& together) {
    QByteArray out;
    for (qsizetype i = 0; i < together.size(); ++i) {
        if (i) out += ',';
        out += together[i];
    }
    return out;
}

// Every record is followed by '|'. An empty list gives the fixed text "1|".
QByteArray barList(const QList<QByteArray>& newestFirst) {
    if (newestFirst.isEmpty()) return "1|";
    QByteArray out;
    for (const QByteArray& r : newestFirst)
        out += r + '|';
    return out;
}

} // namespace

// The handler drains every pending socket, both plain ones queued by QTcpServer and TLS ones
// queued by incomingConnection.
DrawService::DrawService(QString dataDir, QObject* parent)
    : QTcpServer(parent), dataDir_(std::move(dataDir)) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = nextPendingConnection())
            serve(s);
    });
}

void DrawService::useTls(const QSslCertificate& certificate, const QSslKey& key) {
    certificate_ = certificate;
    key_ = key;
}

// Without a certificate, the base class makes a plain socket. With one, the socket is queued right
// after starting the handshake; QSslSocket emits readyRead only for decrypted data, so serve()
// sees the request after the handshake.
void DrawService::incomingConnection(qintptr descriptor) {
    if (certificate_.isNull()) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* s = new QSslSocket(this);
    // A descriptor that cannot be adopted drops the connection.
    if (!s->setSocketDescriptor(descriptor)) {
        delete s;
        return;
    }
    s->setLocalCertificate(certificate_);
    s->setPrivateKey(key_);
    s->setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    // A client that refuses the certificate ends the handshake: the socket just goes.
    connect(s, &QSslSocket::sslErrors, s, [s] { s->abort(); });
    s->startServerEncryption();
    addPendingConnection(s);
}

// The buffer sits in a shared_ptr so the readyRead lambda keeps it alive for as long as the
// connection lasts. The socket deletes itself once disconnected.
void DrawService::serve(QTcpSocket* s) {
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    auto pending = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::readyRead, s, [this, s, pending] {
        pending->append(s->readAll());
        // A head still incomplete after 64 KiB ends the connection.
        if (pending->size() > 64 * 1024) {
            s->abort();
            return;
        }
        const qsizetype end = pending->indexOf("\r\n\r\n");
        if (end < 0) return;
        // Counted and recorded before the stall check, so tests can see requests that never got an
        // answer.
        ++requests;
        const QByteArray head = pending->left(end);
        pending->clear();
        requestHeads.append(head);
        // The request line "GET /path?x=1 HTTP/1.1" splits on spaces, and the target is its second
        // token; a malformed line gives an empty target.
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        const QString target = first.size() >= 2 ? QString::fromLatin1(first[1]) : QString();
        if (stall) return; // neither answers nor closes
        // A positive floodBytes replaces any answer with that many 'x' bytes under 200 OK.
        Reply r = floodBytes > 0 ? Reply{"200 OK", {}, QByteArray(floodBytes, 'x'), true}
                                 : answer(head, target);
        if (!r.found) {
            r.status = "404 Not Found";
            r.body = "<html><body>not found | </body></html>";
        }
        // pageNo is 0 when absent. It only feeds the page-holding check in send().
        const QUrlQuery query(QUrl(u"http://standin"_s + target));
        const int page = query.queryItemValue(u"pageNo"_s).toInt();
        send(s, r, page);
    });
}

// Clears the holding switches first so later requests go straight out, and swaps held_ into a
// local list before writing. Sockets gone or no longer connected are skipped.
void DrawService::release() {
    holdPagesFrom = 0;
    holdSecondHalf = false;
    std::vector<Held> waiting;
    waiting.swap(held_);
    for (const Held& h : waiting) {
        if (!h.socket || h.socket->state() != QAbstractSocket::ConnectedState) continue;
        h.socket->write(h.rest);
        h.socket->disconnectFromHost();
    }
}

// Content-Length always states the full body, even when only half is sent. The order of checks is:
// whole-reply holding by page, then the direct path, then the first half followed by a cut, a hold
// or a timer.
void DrawService::send(QTcpSocket* s, const Reply& r, int page) {
    const QByteArray head =
        "HTTP/1.1 " + r.status +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(r.body.size()) +
        "\r\n" + r.headers + "Connection: close\r\n\r\n";
    // With holdPagesFrom 3, requests for pageNo 3 or more get nothing until release(), and
    // held(page) tells the test.
    if (holdPagesFrom > 0 && page >= holdPagesFrom) {
        held_.push_back({s, head + r.body});
        emit held(page);
        return;
    }
    s->write(head);
    if (slowMs <= 0 && !cutHalf && !holdSecondHalf) {
        s->write(r.body);
        s->disconnectFromHost();
        return;
    }
    // For a 10-byte body, 5 bytes go now and 5 later.
    const qsizetype half = r.body.size() / 2;
    s->write(r.body.left(half));
    if (cutHalf) {
        s->disconnectFromHost();
        return;
    }
    if (holdSecondHalf) {
        held_.push_back({s, r.body.mid(half)});
        emit held(0);
        return;
    }
    // The timer takes the socket as context, so it is dropped if the socket is destroyed first.
    QTimer::singleShot(slowMs, s, [s, rest = r.body.mid(half)] {
        s->write(rest);
        s->disconnectFromHost();
    });
}

// The three official prefixes go to official(); every other path goes to body().
DrawService::Reply DrawService::answer(const QByteArray& head, const QString& target) const {
    const QUrl url(u"http://standin"_s + target);
    const QString path = url.path();
    if (path.startsWith(u"/cwl_admin/"_s) || path.startsWith(u"/gateway/"_s) ||
        path.startsWith(u"/ygkj/"_s))
        return official(head, url);
    Reply r;
    r.body = body(target, &r.found);
    return r;
}

namespace {
// The value of a request header ("" when absent).
QByteArray headerValue(const QByteArray& head, const QByteArray& name) {
    // Splitting on '\n' leaves the '\r' for trimmed() to remove. Names match case-insensitively,
    // and the first matching line wins.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray jsonText(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

// The fc3d page needs one cookie round trip. The two JSON endpoints page through data_3D.txt or
// data_P3.txt, and any other official path is not found.
DrawService::Reply DrawService::official(const QByteArray& head, const QUrl& url) const {
    Reply r;
    const QString path = url.path();
    const bool hasCookie = headerValue(head, "Cookie").contains("standin=1");
    if (path == u"/ygkj/wqkjgg/fc3d/"_s) {
        // The results page: a first visit is sent round again with the cookie set.
        if (!hasCookie) {
            r.status = "302 Found";
            r.headers = "Location: /ygkj/wqkjgg/fc3d/\r\nSet-Cookie: standin=1; Path=/\r\n";
            return r;
        }
        r.body = "<html><body>3D</body></html>";
        return r;
    }
    const QUrlQuery q(url);
    const bool welfare = path == u"/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice"_s;
    const bool sports = path == u"/gateway/lottery/getHistoryPageListV1.qry"_s;
    if (!welfare && !sports) {
        r.found = false;
        return r;
    }
    // A missing or non-positive pageNo becomes 1, and pageSize is clamped to 1..100, so 0 gives 1
    // and 500 gives 100.
    const int page = std::max(1, q.queryItemValue(u"pageNo"_s).toInt());
    const int size = std::clamp(q.queryItemValue(u"pageSize"_s).toInt(), 1, 100);
    // Faults apply only from faultPage on, so earlier pages can load normally first.
    if (page >= faultPage) {
        switch (officialFault) {
        case OfficialFault::None:
            break;
        case OfficialFault::Html:
            r.body = "<!DOCTYPE html><html><body>访问受限</body></html>";
            return r;
        case OfficialFault::Refuse:
            r.body = welfare ? jsonText({{u"state"_s, 1}, {u"message"_s, u"查询失败"_s}})
                             : jsonText({{u"success"_s, false},
                                         {u"errorCode"_s, u"1"_s},
                                         {u"errorMessage"_s, u"系统繁忙"_s}});
            return r;
        case OfficialFault::Forbidden:
            r.status = "403 Forbidden";
            r.body = "<html><body>403 Forbidden</body></html>";
            return r;
        case OfficialFault::RedirectAway:
            r.status = "302 Found";
            // Sends the client to redirectHost on the same port, keeping path and query.
            r.headers = "Location: http://" + redirectHost.toLatin1() + ":" +
                        QByteArray::number(serverPort()) +
                        url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toLatin1() +
                        "\r\n";
            return r;
        case OfficialFault::Garble:
            break; // below, once the page is made
        }
    }
    // The cookie requirement applies only to the welfare endpoint, and only after the fault
    // checks.
    if (welfare && requireCookie && !hasCookie) {
        r.body = R"({"status":0,"message":null})";
        return r;
    }
    const QList<Draw> draws = readDraws(dataDir_, welfare ? u"data_3D.txt"_s : u"data_P3.txt"_s);
    const int total = int(draws.size());
    // Rounds up: 25 draws at size 10 make 3 pages.
    const int pages = (total + size - 1) / size;
    QJsonArray list;
    const bool threeOnly = q.queryItemValue(u"gameNo"_s) == u"35"_s;
    // Page 2 at size 10 over 25 draws takes i 10..19, which is draws[14] down to draws[5]. A page
    // past the end gives an empty list.
    for (int i = (page - 1) * size; i < std::min(total, page * size); ++i) {
        const Draw& d = draws[total - 1 - i]; // newest first
        const QDate date = drawDate(draws, total - 1 - i);
        if (welfare) {
            list.append(QJsonObject{{u"code"_s, QString::fromLatin1(d.issue)},
                                    {u"red"_s, QString::fromLatin1(d.fields.mid(0, 3).join(','))},
                                    {u"date"_s, welfareDate(date)}});
        } else {
            // The sports issue drops its first two characters. With gameNo 35 it carries three
            // numbers, otherwise five.
            list.append(
                QJsonObject{{u"lotteryDrawNum"_s, QString::fromLatin1(d.issue.mid(2))},
                            {u"lotteryDrawResult"_s,
                             QString::fromLatin1(d.fields.mid(0, threeOnly ? 3 : 5).join(' '))},
                            {u"lotteryDrawTime"_s, date.toString(u"yyyy-MM-dd"_s)}});
        }
    }
    QJsonObject welfareAnswer{{u"state"_s, 0}, {u"message"_s, u"查询成功"_s}, {u"Tflag"_s, 0}};
    // Chooses which paging fields the welfare answer carries; Bare carries none. The sports answer
    // always has pageNo, pages and total.
    switch (welfareEnvelope) {
    case WelfareEnvelope::Current:
        welfareAnswer.insert(u"total"_s, total);
        welfareAnswer.insert(u"pageNum"_s, pages);
        welfareAnswer.insert(u"pageNo"_s, page);
        welfareAnswer.insert(u"pageSize"_s, size);
        break;
    case WelfareEnvelope::PageCount:
        welfareAnswer.insert(u"pageCount"_s, pages);
        welfareAnswer.insert(u"countNum"_s, total);
        break;
    case WelfareEnvelope::Bare:
        break;
    }
    welfareAnswer.insert(u"result"_s, list);
    r.body = welfare ? jsonText(welfareAnswer)
                     : jsonText({{u"success"_s, true},
                                 {u"errorCode"_s, u"0"_s},
                                 {u"value"_s, QJsonObject{{u"list"_s, list},
                                                          {u"pageNo"_s, page},
                                                          {u"pages"_s, pages},
                                                          {u"total"_s, total}}}});
    // Garble cuts the last third of the finished body: 300 bytes become 200.
    if (officialFault == OfficialFault::Garble && page >= faultPage) r.body.chop(r.body.size() / 3);
    return r;
}

// found stays true for every listed path, so an empty history still answers 200.
QByteArray DrawService::body(const QString& pathAndQuery, bool* found) const {
    *found = true;
    const QUrl url(u"http://standin"_s + pathAndQuery);
    const QString path = url.path();
    const QString lastNum = QUrlQuery(url).queryItemValue(u"last_num"_s, QUrl::FullyDecoded);
    const QByteArray last = lastNum.toLatin1();

    // Five-digit kinds whose records carry the last 9 characters of the issue; last_num is
    // compared on its last 9 characters too.
    const auto nineDigitList = [&](const QString& file) {
        QList<QByteArray> out;
        const QList<Draw> draws = readDraws(dataDir_, file);
        for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
            const QByteArray nine = it->issue.right(9);
            if (!last.isEmpty() && nine <= last.right(9)) break;
            if (!it->fields.isEmpty()) out.append(nine + ' ' + commaDigits(it->fields[0]));
        }
        return barList(out);
    };
    const auto newerByNumber = [&](const QString& file, auto format) {
        QList<QByteArray> out;
        const QList<Draw> draws = readDraws(dataDir_, file);
        // Issues compare as numbers here. An absent last_num reads as 0, so every draw with a
        // positive issue is listed.
        const double after = last.toDouble();
        for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
            if (it->issue.toDouble() <= after) break;
            out.append(format(*it));
        }
        return barList(out);
    };
    const auto latest = [&](const QString& file) {
        const QList<Draw> draws = readDraws(dataDir_, file);
        // Gives the newest issue followed by CRLF, or "0" when the file has no draws.
        return draws.isEmpty() ? QByteArray("0") : draws.last().issue + "\r\n";
    };

    if (path == u"/ssc/ht/readdata/readcqssc_history846.asp"_s) return nineDigitList(u"data.txt"_s);
    if (path == u"/ssc/ht/readdata/readjxssc_history.asp"_s) return nineDigitList(u"data_jx.txt"_s);
    if (path == u"/ssc/ht/readdata/readxjssc_history.asp"_s)
        return newerByNumber(u"data_xj.txt"_s, [](const Draw& d) {
            return d.issue.mid(2) + ' ' + d.fields.value(0);
        });
    if (path == u"/ssc/ht/readdata/readfsd_history.asp"_s)
        return newerByNumber(u"data_3D.txt"_s, [](const Draw& d) {
            QByteArray r = d.issue + ' ' + d.fields.value(0) + ',' + d.fields.value(1) + ',' +
                           d.fields.value(2);
            // The extra fields when the file has them; placeholders otherwise.
            if (d.fields.size() >= 8)
                r += ' ' + d.fields[3] + d.fields[4] + ' ' + d.fields[5] + ',' + d.fields[6] + ',' +
                     d.fields[7];
            else
                r += " 00 0,0,0";
            return r;
        });
    if (path == u"/ssc/ht/readdata/readplw_history.asp"_s)
        return newerByNumber(u"data_P3.txt"_s, [](const Draw& d) {
            return d.issue + ' ' + d.fields.mid(0, 5).join(',');
        });
    if (path == u"/ssc/ht/lottery/history_cqssc2012.xml"_s) {
        QByteArray out = "<xml>\r\n";
        const QList<Draw> draws = readDraws(dataDir_, u"data.txt"_s);
        // At most the 120 newest draws, newest first.
        for (qsizetype i = draws.size() - 1; i >= 0 && i >= draws.size() - 120; --i)
            out += "<row expect=\"" + draws[i].issue.right(9) + "\" opencode=\"" +
                   commaDigits(draws[i].fields.value(0)) + "\" />\r\n";
        return out + "</xml>";
    }
    if (path == u"/static/public/ssl/xml/historyopen.xml"_s) {
        QByteArray out = "<xml>\r\n";
        const QList<Draw> draws = readDraws(dataDir_, u"data_ssl.txt"_s);
        for (qsizetype i = draws.size() - 1; i >= 0 && i >= draws.size() - 100; --i) {
            const QByteArray& is = draws[i].issue;
            // The issue is split after its eighth character with '-'.
            out += "<row expect=\"" + is.left(8) + '-' + is.mid(8) + "\" opencode=\"" +
                   draws[i].fields.value(0) + "\" />\r\n";
        }
        return out + "</xml>";
    }
    if (path == u"/ssc/ht/lottery/cqssc_qs2012.txt"_s) return latest(u"data.txt"_s);
    if (path == u"/ssc/ht/lottery/jx_qs.txt"_s) return latest(u"data_jx.txt"_s);
    if (path == u"/ssc/ht/lottery/xsc_qs.txt"_s) return latest(u"data_xj.txt"_s);
    if (path == u"/ssc/ht/lottery/ssl_qs.txt"_s) return latest(u"data_ssl.txt"_s);
    *found = false;
    return {};
}
