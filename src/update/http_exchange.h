#pragma once
// The program's own HTTP/1.1 exchange: one GET request, the whole response collected, the
// body handed over once the server closes. Pure state: it takes byte pieces and events and
// says what to show; the socket adapter (socket_exchange.h) only moves bytes.

#include <QByteArray>
#include <QString>
#include <optional>

// An address "http://host/path?query" split for the request; nullopt without a path.
struct RequestTarget {
    QString host;
    QString path;
};
std::optional<RequestTarget> splitAddress(const QString& url);

class HttpExchange {
public:
    explicit HttpExchange(qint64 responseLimit = 16 * 1024 * 1024) : limit_(responseLimit) {}

    // Begins afresh: clears the buffer and every flag.
    void start(const QString& host, const QString& path);
    // The request text sent once connected.
    QByteArray request() const;

    // A received piece. Returns false when the response has grown past the limit: the
    // exchange is then over and nothing will be parsed.
    bool onData(QByteArrayView piece);
    // The server closed: the body, the first time only (and never past the limit).
    std::optional<QByteArray> onClosed();
    // Ends the exchange without a body (error, timeout).
    void cancel() {
        done_ = true;
        phase_.clear();
        bytes_.clear();
    }

    bool done() const { return done_; }
    // The body arrived whole: the header was seen and, when it gave a Content-Length, that
    // many bytes followed it. A response cut short by the peer is not complete.
    bool complete() const {
        return headerSeen_ && !overLimit_ && (contentLength_ <= 0 || received_ >= contentLength_);
    }
    bool headerSeen() const { return headerSeen_; }
    qint64 contentLength() const { return contentLength_; }
    qint64 received() const { return received_; }
    bool overLimit() const { return overLimit_; }
    const QByteArray& buffer() const { return buffer_; }

    // Status texts: the phase (panel 2), the byte count (panel 3), the progress in percent.
    const QString& phaseText() const { return phase_; }
    const QString& bytesText() const { return bytes_; }
    double progress() const { return progress_; }
    void setPhase(const QString& p) { phase_ = p; }

private:
    qint64 limit_;
    QString host_, path_;
    QByteArray buffer_;
    bool done_ = false;
    bool headerSeen_ = false;
    bool overLimit_ = false;
    qint64 contentLength_ = 0;
    qint64 received_ = 0;
    QString phase_, bytes_;
    double progress_ = 0;
};

// The states of the update socket, as the data window's panel 1 numbers them.
enum class SocketState {
    Closed = 0,
    Open = 1,
    Listening = 2,
    ConnectionPending = 3,
    ResolvingHost = 4,
    HostResolved = 5,
    Connecting = 6,
    Connected = 7,
    Closing = 8,
    Error = 9,
};

// The text of panel 1 for a socket state 0..9.
QString socketStateText(int state);
inline QString socketStateText(SocketState state) {
    return socketStateText(int(state));
}
// A whole percentage, halves to the even number.
qint64 roundHalfEven(double v);
