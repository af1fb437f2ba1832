// sanma_standin: serves draw histories on a loopback port as the draw-data service does.
// usage: sanma_standin DATA_DIR [PORT]   (default port 8321)

#include "draw_service.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: sanma_standin DATA_DIR [PORT]\n", stderr);
        return 2;
    }
    DrawService service(args[1]);
    const quint16 port = args.size() > 2 ? quint16(args[2].toUInt()) : 8321;
    if (!service.listenLocal(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("serving %s on http://127.0.0.1:%u\n", qPrintable(args[1]),
                unsigned(service.serverPort()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
