#include "update/socket_exchange.h"

using namespace Qt::StringLiterals;

SocketExchange::SocketExchange(int timeoutMs, qint64 responseLimit, QObject* parent)
    : QObject(parent), exchange_(responseLimit) {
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
    socket_.abort();
}

int SocketExchange::state() const {
    switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState:
        return 0;
    case QAbstractSocket::HostLookupState:
        return 4;
    case QAbstractSocket::ConnectingState:
        return 6;
    case QAbstractSocket::ConnectedState:
        return 7;
    case QAbstractSocket::BoundState:
        return 1;
    case QAbstractSocket::ListeningState:
        return 2;
    case QAbstractSocket::ClosingState:
        return 8;
    }
    return 0;
}

void SocketExchange::onReadyRead() {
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
    if (socket_.bytesAvailable() > 0) onReadyRead();
    if (auto body = exchange_.onClosed()) {
        emit statusChanged();
        emit bodyReady(*body);
    }
}

void SocketExchange::fail() {
    idle_.stop();
    exchange_.cancel(); // a late close event then parses nothing
    socket_.abort();
    emit failed();
}
