// sanma_standin: serves draw histories on a loopback port as the draw-data service and the
// two official result services do.
// usage: sanma_standin DATA_DIR [PORT] [--tls-port PORT --cert FILE --key FILE]
//                      [--welfare-paging current|pagecount|none]
//        (default port 8321; with --tls-port the same answers also come over HTTPS;
//        --welfare-paging: the paging fields of the 福彩3D list, today's by default)

#include "draw_service.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
// Returns the argument after the first occurrence of name, or an empty string when the option is
// absent or comes last. For example, "--cert" given as the final argument yields "", which later
// reads as a null certificate.
QString optionAfter(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}
// A missing or unreadable file yields empty bytes, so a certificate or key built from it comes out
// null and is rejected below.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A first argument starting with '-' is an option, not DATA_DIR, so the usage is printed and
    // the exit code is 2.
    if (args.size() < 2 || args[1].startsWith(u'-')) {
        std::fputs("usage: sanma_standin DATA_DIR [PORT] [--tls-port PORT --cert FILE --key FILE]\n"
                   "                     [--welfare-paging current|pagecount|none]\n",
                   stderr);
        return 2;
    }
    auto envelope = DrawService::WelfareEnvelope::Current;
    // An absent option and "current" both keep today's paging fields.
    if (const QString paging = optionAfter(args, QStringLiteral("--welfare-paging"));
        paging == QStringLiteral("pagecount")) {
        envelope = DrawService::WelfareEnvelope::PageCount;
    } else if (paging == QStringLiteral("none")) {
        envelope = DrawService::WelfareEnvelope::Bare;
    } else if (!paging.isEmpty() && paging != QStringLiteral("current")) {
        std::fputs("--welfare-paging takes current, pagecount or none\n", stderr);
        return 2;
    }
    DrawService service(args[1]);
    service.welfareEnvelope = envelope;
    // The port is taken only when the second argument is not an option. A non-numeric value
    // converts to 0, which listens on any free port, so the port actually bound is printed below.
    const quint16 port =
        args.size() > 2 && !args[2].startsWith(u'-') ? quint16(args[2].toUInt()) : 8321;
    if (!service.listenLocal(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("serving %s on http://127.0.0.1:%u\n", qPrintable(args[1]),
                unsigned(service.serverPort()));

    // A second, separate service on its own port answers from the same folder over TLS; it stays
    // idle without --tls-port.
    DrawService tls(args[1]);
    tls.welfareEnvelope = envelope;
    if (const QString tlsPort = optionAfter(args, QStringLiteral("--tls-port"));
        !tlsPort.isEmpty()) {
        const QSslCertificate cert(fileBytes(optionAfter(args, QStringLiteral("--cert"))));
        // The key is read as an RSA key in PEM form, the default encoding, so other key types come
        // out null.
        const QSslKey key(fileBytes(optionAfter(args, QStringLiteral("--key"))), QSsl::Rsa);
        if (cert.isNull() || key.isNull()) {
            std::fputs("--tls-port needs --cert and --key (PEM, RSA key)\n", stderr);
            return 2;
        }
        tls.useTls(cert, key);
        if (!tls.listenLocal(quint16(tlsPort.toUInt()))) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", qPrintable(tlsPort));
            return 1;
        }
        std::printf("serving %s on https://127.0.0.1:%u\n", qPrintable(args[1]),
                    unsigned(tls.serverPort()));
    }
    // Pushes the serving lines out before the event loop, so a process reading stdout through a
    // pipe learns the ports at once.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
