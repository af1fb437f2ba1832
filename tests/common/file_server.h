/*
 * Serves fixed bodies over HTTP on the loopback address, at a port the system picks, and records
 * each requested path. Each connection gathers bytes until the blank line that ends the request
 * headers. It takes the path as the second space-separated field, then answers 404, or 200 with a
 * Content-Length and Connection: close. With pieceDelayMs above zero, a timer owned by the socket
 * writes the body in 4096-byte slices so a client can cancel half way. Otherwise the body goes out
 * at once. `files` and `pieceDelayMs` are read when a request completes, so they may be set after
 * construction.
 */
#pragma once
// A small HTTP server for tests, on 127.0.0.1: serves fixed bodies by path (404 otherwise),
// optionally in slow pieces so a download can be cancelled half way.

#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

class FileServer : public QTcpServer {
public:
    QMap<QString, QByteArray> files;
    int pieceDelayMs = 0; // > 0: the body goes out in 4 KiB pieces this far apart
    QStringList requested;

    FileServer() {
        // Port 0 lets the system choose a free port; hostPort() reads it back through
        // serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection())
                serve(s);
        });
    }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

private:
    void serve(QTcpSocket* s) {
        // Shared with the readyRead lambda so that headers arriving in several reads accumulate
        // until the blank line shows up.
        auto buf = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
            buf->append(s->readAll());
            if (!buf->contains("\r\n\r\n")) return;
            const QString path = QString::fromLatin1(buf->split(' ').value(1));
            requested << path;
            if (!files.contains(path)) {
                s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: "
                         "close\r\n\r\nnot found");
                s->disconnectFromHost();
                return;
            }
            const QByteArray body = files.value(path);
            s->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
            if (pieceDelayMs <= 0) {
                s->write(body);
                s->disconnectFromHost();
                return;
            }
            // The offset lives outside the timer lambda so each tick continues where the last
            // slice ended.
            auto sent = std::make_shared<qsizetype>(0);
            // Parented to the socket, the timer is deleted with it when deleteLater runs after
            // disconnect.
            auto* t = new QTimer(s);
            connect(t, &QTimer::timeout, s, [s, t, body, sent] {
                s->write(body.mid(*sent, 4096));
                *sent += 4096;
                if (*sent >= body.size()) {
                    t->stop();
                    s->disconnectFromHost();
                }
            });
            t->start(pieceDelayMs);
        });
    }
};
