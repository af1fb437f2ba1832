#include "draw_service.h"

#include <QTimer>

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Draw {
    QByteArray issue;         // as stored
    QList<QByteArray> fields; // the fields after the issue
};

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

QByteArray commaDigits(const QByteArray& together) {
    QByteArray out;
    for (qsizetype i = 0; i < together.size(); ++i) {
        if (i) out += ',';
        out += together[i];
    }
    return out;
}

QByteArray barList(const QList<QByteArray>& newestFirst) {
    if (newestFirst.isEmpty()) return "1|";
    QByteArray out;
    for (const QByteArray& r : newestFirst)
        out += r + '|';
    return out;
}

} // namespace

DrawService::DrawService(QString dataDir, QObject* parent)
    : QTcpServer(parent), dataDir_(std::move(dataDir)) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = nextPendingConnection())
            serve(s);
    });
}

void DrawService::serve(QTcpSocket* s) {
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    auto pending = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::readyRead, s, [this, s, pending] {
        pending->append(s->readAll());
        if (pending->size() > 64 * 1024) {
            s->abort();
            return;
        }
        const qsizetype end = pending->indexOf("\r\n\r\n");
        if (end < 0) return;
        ++requests;
        const QList<QByteArray> first = pending->left(pending->indexOf("\r\n")).split(' ');
        const QString target = first.size() >= 2 ? QString::fromLatin1(first[1]) : QString();
        if (stall) return; // neither answers nor closes
        bool found = false;
        QByteArray payload = floodBytes > 0 ? QByteArray(floodBytes, 'x') : body(target, &found);
        if (floodBytes > 0) found = true;
        const QByteArray status = found ? "200 OK" : "404 Not Found";
        if (!found) payload = "<html><body>not found | </body></html>";
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(payload.size()) + "\r\nConnection: close\r\n\r\n");
        if (slowMs <= 0 && !cutHalf) {
            s->write(payload);
            s->disconnectFromHost();
            return;
        }
        const qsizetype half = payload.size() / 2;
        s->write(payload.left(half));
        if (cutHalf) {
            s->disconnectFromHost();
            return;
        }
        QTimer::singleShot(slowMs, s, [s, rest = payload.mid(half)] {
            s->write(rest);
            s->disconnectFromHost();
        });
    });
}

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
        const double after = last.toDouble();
        for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
            if (it->issue.toDouble() <= after) break;
            out.append(format(*it));
        }
        return barList(out);
    };
    const auto latest = [&](const QString& file) {
        const QList<Draw> draws = readDraws(dataDir_, file);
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
