// What a user waits for: the real windows driven offscreen, each action measured up to the
// end of its repaint (the events it posted are processed). Two data sets: the full 3D
// history, and 重庆 with a 20,000-draw analysis span. The last benchmark opens every window
// and reports the peak memory of the process.
//
// Run: cmake --preset bench-ui && cmake --build --preset bench-ui &&
//      QT_QPA_PLATFORM=offscreen build/bench-ui/bench/sanma_bench_ui

#include "app/sanma_app.h"
#include "fake_platform.h"
#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/invest/form17.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/update/form19.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

enum class Data { Full3D, Cqssc20000 };

// A DATA folder with the sample histories and a 20,000-line 重庆 file.
QString dataFolder() {
    static QTemporaryDir tmp;
    static bool made = false;
    const QString dir = tmp.filePath(u"DATA"_s);
    if (made) return dir;
    QDir().mkpath(dir);
    const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
    for (const QString& f : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(f), QDir(dir).filePath(f));
    QFile cq(QDir(dir).filePath(u"data.txt"_s));
    cq.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray all;
    for (int day = 0, n = 0; n < MaxHistoryLines; ++day)
        for (int i = 1; i <= 120 && n < MaxHistoryLines; ++i, ++n) {
            const QDate d = QDate(2010, 1, 1).addDays(day);
            all += d.toString(u"yyyyMMdd"_s).toLatin1() +
                   QByteArray::number(i).rightJustified(3, '0') + ' ' +
                   QByteArray::number((n * 7919 + 12345) % 100000).rightJustified(5, '0') + "\r\n";
        }
    cq.write(all);
    made = true;
    return dir;
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct Running {
    FakePlatform platform;
    std::unique_ptr<SanmaApp> app;
    explicit Running(Data data) {
        AppConfig c;
        c.dataDir = dataFolder();
        c.closeChannel = u"sanma-bench-ui"_s;
        app = std::make_unique<SanmaApp>(c, platform);
        app->start();
        app->form29().backgroundTimer()->stop();
        if (data == Data::Full3D) {
            click(u"Lottery_3D"_s);
        } else {
            app->session().setAnalysisSpan(MaxHistoryLines);
            click(u"Lottery_CQSSC"_s);
        }
        app->updater().cancel();
        settle();
    }
    void click(const QString& name) {
        auto* b = app->form29().findChild<QAbstractButton*>(name);
        if (!b) std::abort();
        b->click();
    }
};

const char* name(Data d) {
    return d == Data::Full3D ? "3D" : "CQSSC20000";
}

template <typename Open> void openWindow(benchmark::State& st, Data data, Open open) {
    Running r(data);
    for (auto _ : st) {
        QWidget& w = open(*r.app);
        w.show();
        settle();
        st.PauseTiming();
        w.close();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    st.SetLabel(name(data));
}

void ChooseLottery(benchmark::State& st, Data data) {
    Running r(data);
    const QString button = data == Data::Full3D ? u"Lottery_3D"_s : u"Lottery_CQSSC"_s;
    for (auto _ : st) {
        r.click(button);
        st.PauseTiming();
        r.app->updater().cancel();
        st.ResumeTiming();
        settle();
    }
}

void FrontBack(benchmark::State& st, Data data) {
    Running r(data);
    bool front = false;
    for (auto _ : st) {
        front = !front;
        r.click(front ? u"FrontThree"_s : u"BackThree"_s);
        settle();
    }
}

// A tab of a window, chosen from its first tab (untimed).
template <typename Window>
void SwitchTab(benchmark::State& st, Data data, Window& (SanmaApp::*open)(), int tab) {
    Running r(data);
    Window& w = (r.app.get()->*open)();
    w.show();
    settle();
    for (auto _ : st) {
        st.PauseTiming();
        w.tabs().setCurrentIndex(0);
        settle();
        st.ResumeTiming();
        w.tabs().setCurrentIndex(tab);
        settle();
    }
}

void TrendMove(benchmark::State& st, Data data, int which) {
    Running r(data);
    Form14& w = r.app->form14();
    w.show();
    w.tabs().setCurrentIndex(which < 2 ? 2 : 5); // 上/下 on the tail chart, 左/右 on the sum
    settle();
    // Each press is timed from a position where it has something to do: the opposite press
    // comes first, untimed (上 at the smallest depth, or 左 at the first draw, does nothing).
    const auto press = [&](int m) {
        switch (m) {
        case 0:
            w.up();
            break;
        case 1:
            w.down();
            break;
        case 2:
            w.left();
            break;
        default:
            w.right();
            break;
        }
    };
    for (auto _ : st) {
        st.PauseTiming();
        press(which ^ 1);
        settle();
        st.ResumeTiming();
        press(which);
        settle();
    }
}

void SumTailAlarm(benchmark::State& st, Data data) {
    Running r(data);
    for (auto _ : st) {
        r.click(u"SumTailAlarmButton"_s);
        settle();
    }
}

void ManualUpdate(benchmark::State& st, Data data) {
    Running r(data);
    r.app->form6().show(); // an open sum-tail window refills every table
    settle();
    for (auto _ : st) {
        r.click(u"ManualUpdateButton"_s);
        settle();
        st.PauseTiming();
        r.app->updater().cancel();
        st.ResumeTiming();
    }
}

long peakKib() {
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

long rssKib() {
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void EveryWindowOpen(benchmark::State& st, Data data) {
    Running r(data);
    st.counters["main_window_MiB"] = double(rssKib()) / 1024.0;

    for (auto _ : st) {
        SanmaApp& a = *r.app;
        int n = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{&a.form17(), &a.form19(), &a.form14(),
                                                          &a.form27(), &a.form6(), &a.form45()}) {
            w->show();
            settle();
            if (qEnvironmentVariableIsSet("SANMA_BENCH_MEMORY_STEPS"))
                std::fprintf(stderr, "window %d: %ld KiB\n", n++, rssKib());
        }
        for (int t = 1; t < 7; ++t) {
            a.form14().tabs().setCurrentIndex(t);
            settle();
            if (qEnvironmentVariableIsSet("SANMA_BENCH_MEMORY_STEPS"))
                std::fprintf(stderr, "trend tab %d: %ld KiB\n", t, rssKib());
        }
        for (int t = 1; t < 3; ++t) {
            a.form27().tabs().setCurrentIndex(t);
            settle();
        }
    }
    st.counters["peak_MiB"] = double(peakKib()) / 1024.0;
}

void registerAll() {
    for (Data d : {Data::Full3D, Data::Cqssc20000}) {
        const std::string n = name(d);
        const auto reg = [&](const std::string& what, auto fn) {
            benchmark::RegisterBenchmark((what + "/" + n).c_str(), fn)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.3);
        };
        reg("ChooseLottery", [d](benchmark::State& s) { ChooseLottery(s, d); });
        reg("FrontBack", [d](benchmark::State& s) { FrontBack(s, d); });
        using Opener = QWidget& (*)(SanmaApp&);
        const std::pair<const char*, Opener> windows[] = {
            {"Form14", [](SanmaApp& a) -> QWidget& { return a.form14(); }},
            {"Form27", [](SanmaApp& a) -> QWidget& { return a.form27(); }},
            {"Form6", [](SanmaApp& a) -> QWidget& { return a.form6(); }},
            {"Form19", [](SanmaApp& a) -> QWidget& { return a.form19(); }},
            {"Form45", [](SanmaApp& a) -> QWidget& { return a.form45(); }},
            {"Form17", [](SanmaApp& a) -> QWidget& { return a.form17(); }},
        };
        for (const auto& [window, open] : windows)
            reg(std::string("Open/") + window,
                [d, open](benchmark::State& s) { openWindow(s, d, open); });
        for (int t = 1; t <= 6; ++t)
            reg("TrendTab" + std::to_string(t),
                [d, t](benchmark::State& s) { SwitchTab(s, d, &SanmaApp::form14, t); });
        const char* moves[] = {"Up", "Down", "Left", "Right"};
        for (int m = 0; m < 4; ++m)
            reg(std::string("TrendMove") + moves[m],
                [d, m](benchmark::State& s) { TrendMove(s, d, m); });
        for (int t = 1; t <= 2; ++t)
            reg("DistributionTab" + std::to_string(t),
                [d, t](benchmark::State& s) { SwitchTab(s, d, &SanmaApp::form27, t); });
        reg("SumTailAlarm", [d](benchmark::State& s) { SumTailAlarm(s, d); });
        reg("ManualUpdate", [d](benchmark::State& s) { ManualUpdate(s, d); });
    }
    // Last: it leaves every window open, and the peak is the process's.
    benchmark::RegisterBenchmark("EveryWindowOpen/3D",
                                 [](benchmark::State& s) { EveryWindowOpen(s, Data::Full3D); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns about window hints on every window; the table stays clean.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtWarningMsg && type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
