// libFuzzer: the HTTP exchange fed arbitrary pieces and close events. Beside not crashing:
// the collected response never grows past its limit; the body handed over at the first close
// is the one the same bytes give when they arrive in one piece; a second close gives nothing.

#include "update/http_exchange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr qint64 Limit = 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HttpExchange x(Limit);
    x.start(QStringLiteral("h"), QStringLiteral("/"));
    QByteArray before;              // every byte fed before the first close
    std::optional<QByteArray> body; // what the first close gave
    bool closed = false;
    size_t i = 0;
    while (i < size) {
        // The first byte of each chunk says how long the piece is; 0 closes.
        const size_t len = data[i++];
        if (len == 0) {
            const std::optional<QByteArray> b = x.onClosed();
            if (closed && b) std::abort(); // a body handed over twice
            if (!closed) body = b;
            closed = true;
            continue;
        }
        const size_t n = len < size - i ? len : size - i;
        const QByteArrayView piece(reinterpret_cast<const char*>(data + i), qsizetype(n));
        const bool kept = x.onData(piece);
        if (!closed) before += piece;
        if (x.buffer().size() > Limit) std::abort(); // grew past its limit
        if (!kept && !x.overLimit() && !x.done()) std::abort();
        i += n;
    }
    const std::optional<QByteArray> last = x.onClosed();
    if (!closed)
        body = last;
    else if (last)
        std::abort();
    // The same bytes in one piece.
    HttpExchange whole(Limit);
    whole.start(QStringLiteral("h"), QStringLiteral("/"));
    whole.onData(before);
    const std::optional<QByteArray> wholeBody = whole.onClosed();
    if (wholeBody != body) std::abort();
    if (body && body->size() > Limit) std::abort();
    return 0;
}
