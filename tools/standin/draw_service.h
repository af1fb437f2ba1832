#pragma once
// A local stand-in for the draw-data service: serves the histories of a DATA folder (the
// program's own file layouts) on a loopback port, in the formats the program reads: the
// bar lists answering last_num with the newer draws newest first, the CQSSC line-two XML,
// the Shanghai XML and the latest-issue files of the background check.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>

class DrawService : public QTcpServer {
    Q_OBJECT
public:
    explicit DrawService(QString dataDir, QObject* parent = nullptr);
    // Listens on 127.0.0.1 (port 0: any free port).
    bool listenLocal(quint16 port = 0) { return listen(QHostAddress::LocalHost, port); }
    // The response body for a request path ("" and found=false when unknown).
    QByteArray body(const QString& pathAndQuery, bool* found) const;

    // Test knobs: hold the connection open without answering, or send this many bytes of
    // filler instead of a body.
    bool stall = false;
    qint64 floodBytes = 0;
    // Slow answers: the header and the first half of the body at once, the rest this many
    // milliseconds later; or, with cutHalf, the connection closed after the first half.
    int slowMs = 0;
    bool cutHalf = false;
    int requests = 0;

private:
    void serve(QTcpSocket* s);
    QString dataDir_;
};
