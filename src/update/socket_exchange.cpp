/*
 * Drives one HttpExchange over a QTcpSocket. start cancels any earlier run, starts the exchange
 * and connects; once connected the request is written, each readyRead feeds the exchange, and a
 * disconnect asks the exchange for its body. A single-shot idle timer runs while connecting and is
 * restarted on connection and on each piece of data, and it calls fail when the socket stays
 * silent for the timeout. abort, fail and the destructor all cancel the exchange before dropping
 * the socket, so a close that arrives afterwards finds the exchange done and hands nothing on.
 */
#include "update/socket_exchange.h"

using namespace Qt::StringLiterals;

SocketExchange::SocketExchange(int timeoutMs, qint64 responseLimit, QObject* parent)
    : QObject(parent), exchange_(responseLimit) {
    // Single-shot and restarted on activity, so timeoutMs bounds each silent stretch, not the
    // whole exchange.
    idle_.setSingleShot(true);
    idle_.setInterval(timeoutMs);
    connect(&idle_, &QTimer::timeout, this, &SocketExchange::fail);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        idle_.start();
        exchange_.setPhase(u"Sending request"_s);
        socket_.write(exchange_.request());
        emit statusChanged();
    });
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this] {
        // The phase moves to "Request completed" only when the request has left and no response
        // has begun, so a late bytesWritten cannot overwrite a reading phase.
        if (socket_.bytesToWrite() == 0 && !exchange_.headerSeen() && exchange_.received() == 0) {
            exchange_.setPhase(u"Request completed"_s);
            emit statusChanged();
        }
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &SocketExchange::onReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &SocketExchange::onDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing after the response is the normal end, not an error.
        if (e == QAbstractSocket::RemoteHostClosedError) return;
        fail();
    });
}

SocketExchange::~SocketExchange() {
    // A connected socket reports its close while it is destroyed: not to us any more.
    socket_.disconnect(this);
    // abort rather than a graceful close: nothing is flushed or waited for.
    socket_.abort();
}

void SocketExchange::start(const HostPort& server, const QString& path) {
    abort();
    exchange_.start(server.host, path);
    emit statusChanged();
    idle_.start();
    socket_.connectToHost(server.host, server.port);
}

void SocketExchange::abort() {
    idle_.stop();
    exchange_.cancel(); // before the socket goes: its close must not hand the partial body on
    socket_.abort();
}

SocketState SocketExchange::state() const {
    switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState:
        return SocketState::Closed;
    case QAbstractSocket::HostLookupState:
        return SocketState::ResolvingHost;
    case QAbstractSocket::ConnectingState:
        return SocketState::Connecting;
    case QAbstractSocket::ConnectedState:
        return SocketState::Connected;
    case QAbstractSocket::BoundState:
        return SocketState::Open;
    case QAbstractSocket::ListeningState:
        return SocketState::Listening;
    case QAbstractSocket::ClosingState:
        return SocketState::Closing;
    }
    // Reached only for a state value outside the listed ones.
    return SocketState::Closed;
}

void SocketExchange::onReadyRead() {
    if (exchange_.done()) return; // cancelled: what still arrives belongs to nobody
    // Arriving data counts as activity and restarts the idle countdown.
    idle_.start();
    const QByteArray piece = socket_.readAll();
    if (!exchange_.onData(piece)) {
        fail();
        return;
    }
    emit statusChanged();
}

void SocketExchange::onDisconnected() {
    idle_.stop();
    if (exchange_.done()) return;
    // Data still buffered when the peer closed is fed first, so the exchange has the whole
    // response before onClosed decides.
    if (socket_.bytesAvailable() > 0) onReadyRead();
    // When onClosed gives no body, neither bodyReady nor failed is emitted here.
    if (auto body = exchange_.onClosed()) {
        emit statusChanged();
        emit bodyReady(*body);
    }
}

// Shared end for the timeout, a socket error and a piece the exchange refuses: statusChanged lets
// the view show the cancelled state, then failed follows.
void SocketExchange::fail() {
    abort(); // a late close event then parses nothing
    emit statusChanged();
    emit failed();
}
