#pragma once
// One HttpExchange on a real TCP socket: connects, sends the request, feeds the pieces in
// and reports the body when the server closes. A server that neither answers nor closes is
// dropped after the timeout; a response past the size limit is dropped unparsed.

#include "core/config.h"
#include "update/http_exchange.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

class SocketExchange : public QObject {
    Q_OBJECT
public:
    SocketExchange(int timeoutMs, qint64 responseLimit, QObject* parent = nullptr);
    ~SocketExchange() override;

    // Cancels any running exchange and starts a new one to host:port.
    void start(const HostPort& server, const QString& path);
    // Cancels the exchange, then drops the socket: the close that follows hands nothing over.
    void abort();
    // Socket state as the status bar shows it.
    SocketState state() const;
    bool isBusy() const {
        return state() != SocketState::Closed && state() != SocketState::Closing;
    }
    const HttpExchange& exchange() const { return exchange_; }

signals:
    void statusChanged(); // phase, byte count or progress changed
    void bodyReady(const QByteArray& body);
    void failed(); // error, timeout or a response over the limit: nothing is parsed

private:
    void onReadyRead();
    void onDisconnected();
    void fail();

    HttpExchange exchange_;
    QTcpSocket socket_;
    QTimer idle_;
};
