// libFuzzer: the HTTP exchange fed arbitrary pieces and close events.

#include "update/http_exchange.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HttpExchange x(4096);
    x.start(QStringLiteral("h"), QStringLiteral("/"));
    size_t i = 0;
    while (i < size) {
        // The first byte of each chunk says how long the piece is; 0 closes.
        const size_t len = data[i++];
        if (len == 0) {
            (void)x.onClosed();
            continue;
        }
        const size_t n = len < size - i ? len : size - i;
        x.onData(QByteArrayView(reinterpret_cast<const char*>(data + i), qsizetype(n)));
        i += n;
    }
    (void)x.onClosed();
    return 0;
}
