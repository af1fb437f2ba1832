// What a user waits for: the real windows driven offscreen, with every window open, each
// action timed from the click until the program is idle: every posted event, timer, deferred
// fill and repaint of every open window handled (the figure is the time to the last event;
// the program then had nothing to do for 20 ms). Seven runs per action; "median_ms" and
// "max_ms" are per action. Two data sets: the full 3D history, and 重庆 with a 20,000-draw
// analysis span. The last benchmark reports the peak memory of the process.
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
#include "ui/surfaces/qt_grid.h"
#include "ui/update/form19.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

// Counts every event the program handles, so an idle stretch can be recognised.
class EventCounter : public QObject {
public:
    qint64 events = 0;
    // SANMA_BENCH_TRACE: every event of a timed click, with its time since the click.
    bool trace = false;
    QElapsedTimer since;
    bool eventFilter(QObject* o, QEvent* e) override {
        ++events;
        if (trace)
            std::fprintf(stderr, "%7.2f ms %s %s %d\n", double(since.nsecsElapsed()) / 1e6,
                         o->metaObject()->className(), qPrintable(o->objectName()), int(e->type()));
        return false;
    }
};

EventCounter& counter() {
    static EventCounter* c = [] {
        auto* e = new EventCounter;
        QCoreApplication::instance()->installEventFilter(e);
        return e;
    }();
    return *c;
}

constexpr qint64 QuietNs = 20'000'000; // idle: nothing handled for 20 ms

// Runs the event loop until it has had nothing to do for 20 ms; returns the nanoseconds from
// `clock`'s start to the last event handled.
qint64 untilIdle(const QElapsedTimer& clock) {
    EventCounter& c = counter();
    qint64 last = clock.nsecsElapsed();
    qint64 seen = c.events;
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 now = clock.nsecsElapsed();
        if (c.events != seen) {
            seen = c.events;
            last = now;
            continue;
        }
        if (now - last >= QuietNs) return last;
        QThread::usleep(200);
    }
}

void settle() {
    QElapsedTimer t;
    t.start();
    untilIdle(t);
}

// Every window a user keeps open beside the main window.
std::vector<QWidget*> sideWindows(SanmaApp& a) {
    return {&a.form14(), &a.form27(), &a.form6(), &a.form19(), &a.form17(), &a.form45()};
}

struct Running {
    FakePlatform platform;
    std::unique_ptr<SanmaApp> app;
    Data data;
    explicit Running(Data d) : data(d) {
        AppConfig c;
        c.dataDir = dataFolder();
        c.closeChannel = u"sanma-bench-ui"_s;
        // Nothing leaves the machine: every host is the loopback, nobody listens there.
        c.serviceHost = parseHostPort(u"127.0.0.1:9"_s);
        c.historyHost = c.serviceHost;
        c.updateHost = c.serviceHost;
        c.source3D = {};
        c.sourceP3 = {};
        app = std::make_unique<SanmaApp>(c, platform);
        app->start();
        app->form44().timer()->stop();
        if (data == Data::Full3D) {
            click(u"Lottery_3D"_s);
        } else {
            app->session().setAnalysisSpan(MaxHistoryLines);
            click(u"Lottery_CQSSC"_s);
        }
        app->updater().cancel();
        for (QWidget* w : sideWindows(*app))
            w->show();
        // The start-up's own background work (the version check, 300 ms after the first
        // paint) is over before anything is timed.
        QTest::qWait(500);
        settle();
    }
    QString lotteryButton() const {
        return data == Data::Full3D ? u"Lottery_3D"_s : u"Lottery_CQSSC"_s;
    }
    void click(const QString& name) {
        auto* b = app->form29().findChild<QAbstractButton*>(name);
        if (!b) std::abort();
        b->click();
    }
};

// One program per data set, kept from one benchmark to the next (opening every window is not
// what is measured).
std::unique_ptr<Running> current;
Running& running(Data d) {
    std::unique_ptr<Running>& r = current;
    if (!r || r->data != d) {
        r.reset();
        r = std::make_unique<Running>(d);
    }
    return *r;
}

const char* name(Data d) {
    return d == Data::Full3D ? "3D" : "CQSSC20000";
}

// Times `act` until idle, after `prepare` (untimed, also until idle), seven times.
void timed(benchmark::State& st, const std::function<void()>& prepare,
           const std::function<void()>& act) {
    std::vector<double> ms;
    for (auto _ : st) {
        prepare();
        settle();
        QElapsedTimer clock;
        clock.start();
        counter().trace = qEnvironmentVariableIsSet("SANMA_BENCH_TRACE");
        counter().since.start();
        act();
        if (counter().trace)
            std::fprintf(stderr, "-- the click itself: %.2f ms\n",
                         double(clock.nsecsElapsed()) / 1e6);
        const qint64 ns = untilIdle(clock);
        counter().trace = false;
        if (qEnvironmentVariableIsSet("SANMA_BENCH_TRACE"))
            std::fprintf(stderr, "-- until idle: %.2f ms\n", double(ns) / 1e6);
        st.SetIterationTime(double(ns) / 1e9);
        ms.push_back(double(ns) / 1e6);
        if (qEnvironmentVariableIsSet("SANMA_BENCH_RUNS"))
            std::fprintf(stderr, "  run %zu: %.2f ms\n", ms.size(), ms.back());
    }
    std::sort(ms.begin(), ms.end());
    st.counters["median_ms"] = ms[ms.size() / 2];
    st.counters["max_ms"] = ms.back();
}

template <typename Open> void openWindow(benchmark::State& st, Data data, Open open) {
    Running& r = running(data);
    timed(
        st,
        [&] {
            QWidget& w = open(*r.app);
            w.close();
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] { open(*r.app).show(); });
    st.SetLabel(name(data));
}

// Choosing the data set's lottery again from another one; its update is cancelled at once.
void ChooseLottery(benchmark::State& st, Data data) {
    Running& r = running(data);
    const QString other = data == Data::Full3D ? u"Lottery_P3"_s : u"Lottery_JXSSC"_s;
    timed(
        st,
        [&] {
            r.click(other);
            r.app->updater().cancel();
        },
        [&] {
            r.click(r.lotteryButton());
            r.app->updater().cancel();
        });
}

// 前三, 后三 (each from the other), and choosing the selected lottery again.
void FrontBack(benchmark::State& st, Data data, int which) {
    Running& r = running(data);
    const QString names[] = {u"FrontThree"_s, u"BackThree"_s};
    timed(
        st,
        [&] {
            r.click(names[which == 0 ? 1 : 0]);
            r.app->updater().cancel();
        },
        [&] {
            r.click(which < 2 ? names[which] : r.lotteryButton());
            r.app->updater().cancel();
        });
}

// A tab of a window, chosen from its first tab (untimed); `fresh` reloads the window's
// draws first, so the tab is looked at for the first time since.
template <typename Window>
void SwitchTab(benchmark::State& st, Data data, Window& (SanmaApp::*open)(), int tab,
               std::function<void(Window&)> fresh = {}) {
    Running& r = running(data);
    Window& w = (r.app.get()->*open)();
    timed(
        st,
        [&] {
            w.tabs().setCurrentIndex(0);
            if (fresh) fresh(w);
        },
        [&] { w.tabs().setCurrentIndex(tab); });
}

void TrendMove(benchmark::State& st, Data data, int which) {
    Running& r = running(data);
    Form14& w = r.app->form14();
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
    timed(
        st,
        [&] {
            w.tabs().setCurrentIndex(which < 2 ? 2
                                               : 5); // 上/下 on the tail chart, 左/右 on the sum
            press(which ^ 1);
        },
        [&] { press(which); });
}

// The distribution window's 按位走势 tab, one position (from another one, untimed).
void DistributionPosition(benchmark::State& st, Data data, int position) {
    Running& r = running(data);
    Form27& w = r.app->form27();
    const auto option = [&](int p) {
        return w.findChild<QAbstractButton*>(u"Option1_"_s + QString::number(p + 1));
    };
    timed(
        st,
        [&] {
            w.tabs().setCurrentIndex(2);
            option(position == 1 ? 2 : 1)->click();
        },
        [&] { option(position)->click(); });
}

void MainButton(benchmark::State& st, Data data, const QString& button) {
    Running& r = running(data);
    timed(
        st, [&] { r.click(u"AllNumbersButton"_s); },
        [&] {
            r.click(button);
            r.app->updater().cancel();
        });
}

// One repaint of 技术走势's draw list as it stands (the grid a lottery switch repaints most):
// what painting the cells costs, apart from everything else a click does.
void PaintTrendList(benchmark::State& st, Data data) {
    Running& r = running(data);
    Form14& w = r.app->form14();
    w.tabs().setCurrentIndex(0);
    settle();
    auto* list = w.findChild<GridView*>(u"MSFlexGrid1"_s);
    if (!list) {
        st.SkipWithError("no draw list");
        return;
    }
    timed(
        st, [] {}, [&] { list->viewport()->repaint(); });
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
    Running& r = running(data);
    st.counters["all_windows_MiB"] = double(rssKib()) / 1024.0;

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
                ->UseManualTime()
                ->Iterations(7);
        };
        reg("ChooseLottery", [d](benchmark::State& s) { ChooseLottery(s, d); });
        const char* fb[] = {"FrontThree", "BackThree", "Reselect"};
        for (int i = 0; i < 3; ++i)
            reg(fb[i], [d, i](benchmark::State& s) { FrontBack(s, d, i); });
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
        for (int p = 1; p <= 3; ++p)
            reg("DistributionPosition" + std::to_string(p),
                [d, p](benchmark::State& s) { DistributionPosition(s, d, p); });
        for (int t = 1; t <= 4; ++t)
            reg("SumTailFirstLook" + std::to_string(t), [d, t](benchmark::State& s) {
                SwitchTab<Form6>(s, d, &SanmaApp::form6, t, [](Form6& w) { w.Form_Load(); });
            });
        reg("SumTailAlarm",
            [d](benchmark::State& s) { MainButton(s, d, u"SumTailAlarmButton"_s); });
        reg("OneClick", [d](benchmark::State& s) { MainButton(s, d, u"OneClickButton"_s); });
        reg("ManualUpdate",
            [d](benchmark::State& s) { MainButton(s, d, u"ManualUpdateButton"_s); });
        benchmark::RegisterBenchmark(("PaintTrendList/" + n).c_str(),
                                     [d](benchmark::State& s) { PaintTrendList(s, d); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(41);
    }
    // Last: the peak is the process's.
    benchmark::RegisterBenchmark("EveryWindowOpen/3D",
                                 [](benchmark::State& s) { EveryWindowOpen(s, Data::Full3D); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// With SANMA_BENCH_TRACE set: the events that took longest, outermost first, with the time
// each took, so a slow click can be taken apart.
class TimingApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override {
        if (!counter().trace) return QApplication::notify(o, e);
        const int level = depth++;
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(o, e);
        --depth;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (ms > 0.4 && level < 4)
            std::fprintf(stderr, "%*s%.2f ms in %s %s event %d\n", level * 2, "", ms,
                         o->metaObject()->className(), qPrintable(o->objectName()), int(e->type()));
        return r;
    }

private:
    int depth = 0;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns about window hints on every window; the table stays clean.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtWarningMsg && type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    TimingApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset(); // the windows go before the application object
    return 0;
}
