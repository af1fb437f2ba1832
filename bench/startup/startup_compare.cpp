// Start-up of sanma against a bare Qt window built with the same flags, in one run: each is
// started N times in turn, offscreen, up to its first painted window; the medians of wall
// and CPU time and their ratios are printed. Given the bare window linked with sanma's other
// start-up libraries as well, it is timed in the same turns and printed as a third row.
// usage: sanma_startup_compare SANMA BARE_WINDOW DATA_DIR [N [BARE_WINDOW_LINKED]]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {
double childCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}
struct Run {
    double wallMs, cpuMs, paintedMs;
};
double monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}
Run once(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpu0 = childCpuMs();
    QElapsedTimer t;
    t.start();
    env.insert(QStringLiteral("SANMA_STARTUP_T0"), QString::number(monotonicNs(), 'f', 0));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    const double wall = double(t.nsecsElapsed()) / 1e6;
    // The program reports when its first paint ended; what follows is tear-down.
    double painted = wall;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("painted_ms ")) painted = line.mid(11).toDouble();
    return {wall, childCpuMs() - cpu0, painted};
}
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
// The runs of one program, and their medians.
struct Series {
    std::vector<double> wall, cpu, painted;
    void add(const Run& r) {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        painted.push_back(r.paintedMs);
    }
    void print(const char* name) const {
        std::printf("%-12s %10.1f %10.1f %10.1f\n", name, median(painted), median(wall),
                    median(cpu));
    }
    void printRatio(const char* name, const Series& base) const {
        std::printf("%-12s %10.2f %10.2f %10.2f\n", name, median(painted) / median(base.painted),
                    median(wall) / median(base.wall), median(cpu) / median(base.cpu));
    }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() < 4) {
        std::fputs(
            "usage: sanma_startup_compare SANMA BARE_WINDOW DATA_DIR [N [BARE_WINDOW_LINKED]]\n",
            stderr);
        return 2;
    }
    const int n = a.size() > 4 ? a[4].toInt() : 15;
    const bool withLinked = a.size() > 5;
    Series sanma, bare, linked;
    for (int i = 0; i < n; ++i) {
        bare.add(once(a[2], {}));
        if (withLinked) linked.add(once(a[5], {}));
        sanma.add(
            once(a[1], {QStringLiteral("--data-dir"), a[3], QStringLiteral("--quit-after-start"),
                        // every host and source on this machine: the defaults name public sites
                        QStringLiteral("--source"), QStringLiteral("3D=vendor"),
                        QStringLiteral("--source"), QStringLiteral("P3=vendor"),
                        QStringLiteral("--service-host"), QStringLiteral("127.0.0.1:9"),
                        QStringLiteral("--history-host"), QStringLiteral("127.0.0.1:9"),
                        QStringLiteral("--update-host"), QStringLiteral("127.0.0.1:9")}));
    }
    // "painted": from the start of the process to the end of its first paint, the start-up a
    // user waits for; "wall" and "cpu" take in the whole run, tear-down included.
    std::printf("%-12s %10s %10s %10s\n", "", "painted ms", "wall ms", "cpu ms");
    bare.print("bare window");
    if (withLinked) linked.print("bare + libs");
    sanma.print("sanma");
    if (withLinked) linked.printRatio("libs ratio", bare);
    sanma.printRatio("ratio", bare);
    return 0;
}
