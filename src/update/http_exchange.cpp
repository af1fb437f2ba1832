/*
 * Keeps the client side of one plain HTTP GET. start resets all state, request builds the request
 * text, onData collects response pieces while tracking phase, byte count and progress, and
 * onClosed returns the body after the header. The buffer is capped at limit_; once the cap is
 * exceeded or the response is closed, further pieces are ignored. Content-Length is read when the
 * blank line ending the header arrives, and later pieces update the percentage against it.
 */
#include "update/http_exchange.h"

#include "core/text_number.h"

#include <QList>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

std::optional<RequestTarget> splitAddress(const QString& url) {
    QString rest = url;
    if (rest.startsWith(u"http://"_s)) rest = rest.mid(7);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash <= 0) return std::nullopt;
    return RequestTarget{rest.left(slash), rest.mid(slash)};
}

void HttpExchange::start(const QString& host, const QString& path) {
    host_ = host;
    path_ = path;
    buffer_.clear();
    done_ = headerSeen_ = overLimit_ = false;
    contentLength_ = received_ = 0;
    bytes_.clear();
    // Progress starts at 0.01 and changes only once a positive Content-Length is known.
    progress_ = 0.01;
    phase_ = u"Connecting to the web server"_s;
}

QByteArray HttpExchange::request() const {
    // Connection: close has the server end the stream, and onClosed treats that as the end of the
    // response.
    return "GET " + path_.toUtf8() + " HTTP/1.1\r\nHost: " + host_.toUtf8() +
           "\r\nConnection: close\r\nAccept: */*\r\n\r\n";
}

qint64 roundHalfEven(double v) {
    // Example: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    return static_cast<qint64>(r);
}

bool HttpExchange::onData(QByteArrayView piece) {
    // After an overflow every call returns false. After a close the piece is ignored and the call
    // returns true.
    if (overLimit_ || done_) return !overLimit_;
    phase_ = u"Receiving response"_s;
    // The limit counts header and body together. Crossing it empties the buffer, so onClosed later
    // returns nothing.
    if (buffer_.size() + piece.size() > limit_) {
        overLimit_ = true;
        buffer_.clear();
        phase_ = u"Response too large"_s;
        return false;
    }
    buffer_.append(piece);
    received_ += piece.size();
    if (headerSeen_) {
        if (contentLength_ <= 0) {
            bytes_ = u"Downloaded "_s + QString::number(received_) + u" bytes"_s;
        } else {
            // Example: 500 of 2000 bytes gives 500 / 20 = 25%. Receiving more bytes than announced
            // caps progress_ at 100, but the percentage in the text is not capped.
            const double pct = std::min(100.0, double(received_) / (double(contentLength_) / 100));
            progress_ = pct;
            bytes_ =
                u"Downloaded "_s + QString::number(received_) + u" from "_s +
                QString::number(contentLength_) + u" ("_s +
                QString::number(roundHalfEven(double(received_) / (double(contentLength_) / 100))) +
                u"%)"_s;
        }
        return true;
    }
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) return true;
    headerSeen_ = true;
    // From here on, received_ counts only body bytes, starting with those already in the buffer.
    received_ = buffer_.size() - (end + 4);
    const QList<QByteArray> lines = buffer_.left(end).split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        // The first header line containing Content-Length is used, and its value is the number
        // after the first space, clipped to 2147483647. If no such line exists, the length stays 0
        // and the text shows only the byte count.
        if (line.contains("Content-Length")) {
            const qsizetype blank = line.indexOf(' ');
            const double v = blank < 0 ? 0 : leadingNumber(QByteArrayView(line).sliced(blank + 1));
            contentLength_ = v > 2147483647.0 ? 2147483647 : qint64(v);
            break;
        }
    }
    return true;
}

std::optional<QByteArray> HttpExchange::onClosed() {
    if (done_ || overLimit_) return std::nullopt;
    done_ = true;
    phase_ = u"Response completed"_s;
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    // A buffer with no blank line gives an empty body. Any later call returns nothing.
    return end < 0 ? QByteArray() : buffer_.mid(end + 4);
}

QString socketStateText(int state) {
    // By socket state 0..9.
    static const std::array<QString, 10> texts = {
        u"连接关闭"_s,       u"开始更新"_s,      u"Listening"_s,      u"Connection pending"_s,
        u"Resolving host"_s, u"Host resolved"_s, u"正在连接服务器"_s, u"连接成功"_s,
        u"关闭连接"_s,       u"错误"_s};
    // A state outside 0..9 gives an empty string.
    return state >= 0 && state < int(texts.size()) ? texts[std::size_t(state)] : QString();
}
