// Filter schemes as files, their replay, the backtest scored by hand on a small history, and
// the backtest command line.

#include "../common/draws.h"
#include "filters/backtest.h"
#include "filters/backtest_command.h"
#include "filters/scheme.h"
#include "filters/step_tables.h"
#include "filters/workspace.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
FilterStep digitStep(FilterRow row, std::vector<int> values) {
    FilterStep s;
    s.kind = StepKind::Digit;
    s.row = row;
    s.values = std::move(values);
    return s;
}
Scheme named(const QString& name, std::vector<FilterStep> steps) {
    Scheme s;
    s.name = name;
    s.steps = std::move(steps);
    return s;
}
void writeAll(const QString& path, const QByteArray& b) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}
// Twelve 3D draws, 2025001..2025012, all different.
const QStringList Draws = {u"123"_s, u"456"_s, u"789"_s, u"012"_s, u"345"_s, u"678"_s,
                           u"901"_s, u"234"_s, u"567"_s, u"890"_s, u"111"_s, u"135"_s};
QByteArray historyFile() {
    QByteArray b;
    for (int i = 0; i < Draws.size(); ++i) {
        const QByteArray d = Draws[i].toLatin1();
        b += QByteArray::number(2025001 + i) + ' ' + d[0] + ' ' + d[1] + ' ' + d[2] + "\r\n";
    }
    return b;
}
// A DATA folder holding one history and the scheme 百位1 (百位 1 kept), as the backtest
// command sees them; nullopt when the scheme could not be saved.
std::optional<AppConfig> commandConfig(const QTemporaryDir& dir, const QString& file,
                                       const QByteArray& history) {
    const QString data = dir.filePath(u"DATA"_s);
    QDir().mkpath(data);
    QFile f(QDir(data).filePath(file));
    if (!f.open(QIODevice::WriteOnly) || f.write(history) != history.size()) return std::nullopt;
    f.close();
    AppConfig c;
    c.dataDir = data;
    c.schemeDir = dir.filePath(u"schemes"_s);
    if (!SchemeStore(c.schemeDir)
             .save(named(u"百位1"_s, {digitStep(FilterRow::Hundreds, {1})}), nullptr))
        return std::nullopt;
    return c;
}
} // namespace

Q_DECLARE_METATYPE(FilterStep)
Q_DECLARE_METATYPE(Scheme)

class TestSchemes : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;

private slots:
    // A file as earlier versions wrote it: its sources read as typed values and are written
    // back in the same words.
    void sourcesOfEarlierFiles() {
        const QByteArray file =
            QByteArray(R"({"format":"sanma-scheme","version":1,"name":"旧","start":"all","steps":[)"
                       R"({"filter":"digit","row":"Check4","from":"推荐:数阵毒胆"},)"
                       R"({"filter":"digit","row":"Check5","from":"latest"},)"
                       R"({"filter":"sum","from":"latest"},)"
                       R"({"filter":"digit","row":"Check6","values":[1,3]}]})");
        QString why;
        const auto s = schemeFromJson(file, &why);
        QVERIFY2(s, qPrintable(why));
        QCOMPARE(s->steps.size(), std::size_t(4));
        QCOMPARE(s->steps[0].source, StepSource::Recommended);
        QCOMPARE(s->steps[0].dan, DanRule::Poison);
        QCOMPARE(s->steps[1].source, StepSource::Latest);
        QCOMPARE(s->steps[2].source, StepSource::Latest);
        QCOMPARE(s->steps[3].source, StepSource::Stored);
        const QByteArray again = schemeToJson(*s);
        QVERIFY(again.contains(R"("from": "推荐:数阵毒胆")") ||
                again.contains(R"("from":"推荐:数阵毒胆")"));
        QCOMPARE(again.count("\"from\""), 3);
    }

    // Every kind of step survives the file, values and history rules alike.
    void roundTrip() {
        FilterStep sum;
        sum.kind = StepKind::Sum;
        sum.low = 10;
        sum.high = 17;
        FilterStep preset = digitStep(FilterRow::Dan, {});
        preset.source = StepSource::Recommended;
        preset.dan = DanRule::LaoZhou;
        FilterStep residue;
        residue.kind = StepKind::Residue;
        residue.keep = false;
        residue.values = {0, 12, 222};
        FilterStep broken;
        broken.kind = StepKind::BrokenGroup;
        broken.source = StepSource::Latest;
        broken.values = {1, 2};
        FilterStep form;
        form.kind = StepKind::Form;
        form.forms = {u"奇"_s, u"大"_s, u"质"_s};
        FilterStep last;
        last.kind = StepKind::RemoveLast;
        last.n = 30;
        Scheme s = named(u"我的方案"_s, {digitStep(FilterRow::Hundreds, {1, 2}), sum, preset,
                                         residue, broken, form, last});
        s.startAll = false;
        s.startBox = u"123 456 "_s;
        QString why;
        const auto back = schemeFromJson(schemeToJson(s), &why);
        QVERIFY2(back, qPrintable(why));
        QCOMPARE(back->name, s.name);
        QCOMPARE(back->startAll, false);
        QCOMPARE(back->startBox, s.startBox);
        QCOMPARE(back->steps.size(), s.steps.size());
        for (std::size_t i = 0; i < s.steps.size(); ++i)
            QVERIFY2(back->steps[i] == s.steps[i], qPrintable(stepText(s.steps[i])));
        // A file written by hand, with the same content, reads the same.
        const QByteArray hand = R"({"format":"sanma-scheme","version":1,"name":"手写","start":"all",
            "steps":[{"filter":"digit","row":"Check6","values":[1,2]}]})";
        QVERIFY(schemeFromJson(hand, &why));
    }

    void malformedFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        const QByteArray head = R"({"format":"sanma-scheme","version":1,"name":"x","start":"all",)";
        QTest::newRow("not JSON") << QByteArray("{not json") << u"JSON"_s;
        QTest::newRow("foreign") << QByteArray(R"({"format":"other","version":1})")
                                 << u"不是本软件的方案文件"_s;
        QTest::newRow("wrong version")
            << QByteArray(
                   R"({"format":"sanma-scheme","version":2,"name":"x","start":"all","steps":[]})")
            << u"版本"_s;
        QTest::newRow("unknown filter")
            << head + R"("steps":[{"filter":"magic"}]})" << u"未知的过滤条件"_s;
        QTest::newRow("unknown row")
            << head + R"("steps":[{"filter":"digit","row":"Check99","values":[1]}]})"
            << u"未知的条件行"_s;
        QTest::newRow("digit out of range")
            << head + R"("steps":[{"filter":"digit","row":"Check6","values":[10]}]})"
            << u"超出范围"_s;
        QTest::newRow("sum out of range")
            << head + R"("steps":[{"filter":"sum","low":3,"high":99}]})" << u"high"_s;
        QTest::newRow("not a residue pattern")
            << head + R"("steps":[{"filter":"residue","keep":true,"values":[3]}]})"
            << u"超出范围"_s;
        QTest::newRow("pyramid 4") << head + R"("steps":[{"filter":"pyramid","n":4}]})" << u"n"_s;
        QTest::newRow("unknown rule")
            << head + R"("steps":[{"filter":"digit","row":"Check6","from":"latest"}]})"
            << u"未知的来源"_s;
        QTest::newRow("unknown dan rule")
            << head + R"("steps":[{"filter":"digit","row":"Check4","from":"推荐:别的"}]})"
            << u"未知的来源“推荐:别的”"_s;
        QTest::newRow("a dan rule on another row")
            << head + R"("steps":[{"filter":"digit","row":"Check6","from":"推荐:老周三胆"}]})"
            << u"未知的来源"_s;
        QTest::newRow("bad second step")
            << head +
                   R"("steps":[{"filter":"digit","row":"Check6","values":[1]},{"filter":"sum"}]})"
            << u"第2步"_s;
    }
    void malformedFilesAreRefused() {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QString why;
        QVERIFY(!schemeFromJson(json, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        // The store lists no such file and loads nothing from it.
        QTemporaryDir dir;
        writeAll(dir.filePath(u"bad.json"_s), json);
        SchemeStore store(dir.path());
        QVERIFY(store.names().isEmpty());
        QVERIFY(!store.load(u"x"_s, &why));
    }

    void storeSavesUnderASafeName() {
        QTemporaryDir dir;
        SchemeStore store(dir.filePath(u"schemes"_s));
        QString why;
        const Scheme s = named(u"../../etc/passwd 胆码"_s, {digitStep(FilterRow::Hundreds, {1})});
        QVERIFY2(store.save(s, &why), qPrintable(why));
        // The name cannot steer the path: the file is inside the folder.
        QCOMPARE(QFileInfo(store.fileFor(s.name)).absolutePath(),
                 QFileInfo(dir.filePath(u"schemes"_s)).absoluteFilePath());
        QCOMPARE(store.names(), QStringList{s.name});
        QVERIFY(store.load(s.name, &why));
    }

    // History rules use the history they are given: the latest draw of the history, not of
    // any later draw.
    void historyRulesReadTheirHistory() {
        const DrawState s = drawsOf({u"123"_s, u"456"_s});
        FilterStep last;
        last.kind = StepKind::RemoveLast;
        last.n = 1;
        const CandidateList kept = replayScheme(named(u"r"_s, {last}), s);
        QCOMPARE(kept.count(), 999);
        QVERIFY(std::none_of(kept.entries.begin(), kept.entries.end(),
                             [](const DigitTriple& x) { return x.text() == u"456"_s; }));
        DrawState earlier = s;
        earlier.DrawCount = 1; // the history before the second draw
        const CandidateList before = replayScheme(named(u"r"_s, {last}), earlier);
        QVERIFY(std::any_of(before.entries.begin(), before.entries.end(),
                            [](const DigitTriple& x) { return x.text() == u"456"_s; }));
    }

    // The tail against the whole distribution, followed trial by trial, for every k: both
    // sides of the shortcut (few successes, few failures), tiny tails kept.
    void chancesAgainstTheWholeDistribution() {
        std::vector<double> p;
        for (int i = 0; i < 60; ++i)
            p.push_back(i % 7 == 0 ? 0.9 : 0.001 + 0.013 * (i % 5)); // a mix, some near 1
        std::vector<double> dist(p.size() + 1, 0.0);
        dist[0] = 1;
        for (std::size_t n = 1; n <= p.size(); ++n) {
            for (std::size_t j = n; j > 0; --j)
                dist[j] = dist[j] * (1 - p[n - 1]) + dist[j - 1] * p[n - 1];
            dist[0] *= 1 - p[n - 1];
        }
        for (int k = 0; k <= int(p.size()) + 1; ++k) {
            double tail = 0;
            for (std::size_t j = std::size_t(std::max(k, 0)); j < dist.size(); ++j)
                tail += dist[j];
            tail = std::min(1.0, tail);
            const double got = atLeastProbability(p, k);
            QVERIFY2(std::abs(got - tail) <= 1e-12 * std::max(1e-300, tail) + 1e-15,
                     qPrintable(u"k = %1: %2 against %3"_s.arg(k).arg(got).arg(tail)));
        }
    }

    void chances() {
        QCOMPARE(atLeastProbability({0.5, 0.5}, 1), 0.75);
        QCOMPARE(atLeastProbability({0.5, 0.5}, 2), 0.25);
        QCOMPARE(atLeastProbability({0.1}, 0), 1.0);
        QCOMPARE(atLeastProbability({0.1}, 2), 0.0);
        QCOMPARE(randomSetHolds(0, 6), 0.0);
        QCOMPARE(randomSetHolds(1000, 1), 1.0);
        QVERIFY(qFuzzyCompare(randomSetHolds(1, 1), 0.001));
        // Two random numbers of 1000 miss three given ones with C(997, 2) / C(1000, 2).
        QVERIFY(qFuzzyCompare(randomSetHolds(2, 3), 1 - 997.0 * 996 / (1000.0 * 999)));
    }

    // "百位 1" over the last 10 draws of the fixture, worked out by hand: each draw keeps the
    // 100 numbers 1xx and costs 200 元; a draw with hundreds 1 is a straight hit (1040 元),
    // a draw holding a 1 anywhere a group hit.
    void backtestByHand() {
        const QString data = tmp_.filePath(u"DATA"_s);
        QDir().mkpath(data);
        writeAll(QDir(data).filePath(u"data_3D.txt"_s), historyFile());
        DrawState h = loadWholeHistory(DataFolder(data), LotteryKind::D3, true);
        QCOMPARE(h.DrawCount, 12);
        BacktestRequest r;
        r.kind = LotteryKind::D3;
        r.draws = 10;
        Backtest b(named(u"百位1"_s, {digitStep(FilterRow::Hundreds, {1})}), h, r);
        QVERIFY(b.run(100));
        const auto& rows = b.rows();
        QCOMPARE(int(rows.size()), 10);
        QCOMPARE(rows.front().issue, u"2025003"_s);
        QCOMPARE(rows.back().issue, u"2025012"_s);
        int straight = 0, group = 0;
        for (const BacktestRow& x : rows) {
            QCOMPARE(x.kept, 100);
            QCOMPARE(x.cost, 200.0);
            straight += x.straightHit;
            group += x.groupHit;
        }
        // Tested: 789 012 345 678 901 234 567 890 111 135. Straight (hundreds 1): 111, 135.
        // Group (a 1 anywhere): 012, 901, 111, 135.
        QCOMPARE(straight, 2);
        QCOMPARE(group, 4);
        const BacktestSummary s = b.summary();
        QCOMPARE(s.cost, 2000.0);
        QCOMPARE(s.prize, 2 * 1040.0);
        QCOMPARE(s.net, 80.0);
        QCOMPARE(s.meanKept, 100.0);
        QVERIFY(qFuzzyCompare(s.expectedStraight, 1.0));
        // Longest run without a straight hit: 789 .. 890, eight draws.
        QCOMPARE(s.longestMiss, 8);
        // Two hits where one is expected: P(X >= 2), X ~ Binomial(10, 0.1).
        QVERIFY(
            qFuzzyCompare(s.pValueStraight, 1 - std::pow(0.9, 10) - 10 * 0.1 * std::pow(0.9, 9)));
        QVERIFY(s.verdict.contains(u"与随机选号无显著差异"_s));
    }

    // A rule read from the tested draw itself would change the result: "除去最近1期" on the
    // history before each draw keeps the draw (all draws differ), on a history that held the
    // draw it would remove it.
    void backtestUsesEarlierDrawsOnly() {
        const QString data = tmp_.filePath(u"DATA2"_s);
        QDir().mkpath(data);
        writeAll(QDir(data).filePath(u"data_3D.txt"_s), historyFile());
        FilterStep last;
        last.kind = StepKind::RemoveLast;
        last.n = 1;
        BacktestRequest r;
        r.kind = LotteryKind::D3;
        r.draws = 10;
        Backtest b(named(u"去1"_s, {last}),
                   loadWholeHistory(DataFolder(data), LotteryKind::D3, true), r);
        b.run(100);
        QCOMPARE(b.summary().straightHits, 10);
        for (const BacktestRow& x : b.rows())
            QCOMPARE(x.kept, 999);
    }

    // The same for the rules read from the latest draw (a row's preset, the sum range, a
    // recommended dan set, the broken-group 推荐): each row of the backtest is what the scheme
    // gives when replayed on a history that ends before the tested draw, loaded on its own
    // from a file that never held the tested draw or any later one.
    void backtestMatchesAReplayOnEachEarlierHistory_data() {
        QTest::addColumn<FilterStep>("step");
        FilterStep hundreds;
        hundreds.kind = StepKind::Digit;
        hundreds.row = FilterRow::Hundreds;
        hundreds.source = StepSource::Latest;
        QTest::newRow("百位, the latest draw's preset") << hundreds;
        FilterStep sum;
        sum.kind = StepKind::Sum;
        sum.source = StepSource::Latest;
        QTest::newRow("和值, the latest draw's range") << sum;
        FilterStep dan;
        dan.kind = StepKind::Digit;
        dan.row = FilterRow::Dan;
        dan.source = StepSource::Recommended;
        dan.dan = DanRule::LaoZhou;
        QTest::newRow("胆码, 推荐:老周三胆") << dan;
        FilterStep broken;
        broken.kind = StepKind::BrokenGroup;
        broken.source = StepSource::Latest;
        QTest::newRow("断组, 推荐") << broken;
    }
    void backtestMatchesAReplayOnEachEarlierHistory() {
        QFETCH(FilterStep, step);
        const QString data = tmp_.filePath(u"DATA_AHEAD"_s);
        QDir().mkpath(data);
        writeAll(QDir(data).filePath(u"data_3D.txt"_s), historyFile());
        const Scheme scheme = named(u"最新"_s, {step});
        BacktestRequest r;
        r.kind = LotteryKind::D3;
        r.draws = 10;
        Backtest b(scheme, loadWholeHistory(DataFolder(data), LotteryKind::D3, true), r);
        b.run(100);
        QCOMPARE(int(b.rows().size()), 10);
        const QList<QByteArray> lines = historyFile().split('\n');
        for (int i = 0; i < 10; ++i) {
            const int before = 2 + i; // draws 3..12 are tested, each after the ones before it
            const QString earlier = tmp_.filePath(u"EARLIER_%1"_s.arg(i));
            QDir().mkpath(earlier);
            writeAll(QDir(earlier).filePath(u"data_3D.txt"_s),
                     lines.mid(0, before).join('\n') + '\n');
            const DrawState h = loadWholeHistory(DataFolder(earlier), LotteryKind::D3, true);
            QCOMPARE(h.DrawCount, before);
            const CandidateList list = replayScheme(scheme, h);
            const BacktestRow& row = b.rows()[std::size_t(i)];
            QCOMPARE(row.issue, QString::number(2025001 + before));
            QCOMPARE(row.kept, list.count());
            const DigitTriple d = row.draw;
            const bool inList =
                std::any_of(list.entries.begin(), list.entries.end(), [&](const DigitTriple& x) {
                    return !x.twoStar && x.h == d.h && x.t == d.t && x.u == d.u;
                });
            QCOMPARE(row.straightHit, inList);
        }
    }

    // The backtest narrows through tables of the 1000 numbers, one per rule and history value;
    // on the whole sample 3D history, at every 7th length, each scheme gives exactly the list
    // the step-by-step replay gives. The schemes hold every kind of step and source, and one
    // starts from a box with two-digit entries, which the tables leave to the step's own test.
    void replayerMatchesTheStepByStepReplay_data() {
        QTest::addColumn<Scheme>("scheme");
        std::vector<FilterStep> all;
        const auto add = [&](StepKind kind, auto&& set) {
            FilterStep f;
            f.kind = kind;
            set(f);
            all.push_back(f);
        };
        add(StepKind::Digit, [](FilterStep& f) {
            f.row = FilterRow::Span;
            f.source = StepSource::Latest;
        });
        add(StepKind::Digit, [](FilterStep& f) {
            f.row = FilterRow::Dan;
            f.source = StepSource::Recommended;
            f.dan = DanRule::Double;
        });
        add(StepKind::Digit, [](FilterStep& f) {
            f.row = FilterRow::Hundreds;
            f.values = {0, 2, 4, 6, 8, 9};
        });
        add(StepKind::Sum, [](FilterStep& f) { f.source = StepSource::Latest; });
        add(StepKind::Count, [](FilterStep& f) {
            f.row = FilterRow::OddCount;
            f.values = {1, 2};
        });
        add(StepKind::Residue, [](FilterStep& f) {
            f.keep = false;
            f.values = {0, 111, 222};
        });
        add(StepKind::Pair, [](FilterStep& f) {
            f.keep = false;
            f.values = {0, 11, 22};
        });
        add(StepKind::RemoveLast, [](FilterStep& f) { f.n = 250; });
        add(StepKind::Pyramid, [](FilterStep& f) { f.n = 3; });
        add(StepKind::DanGroup, [](FilterStep& f) {
            f.text = u"0123"_s;
            f.values = {1, 2, 3};
        });
        add(StepKind::BrokenGroup, [](FilterStep& f) {
            f.source = StepSource::Latest;
            f.values = {1, 2};
        });
        add(StepKind::Form, [](FilterStep& f) {
            f.keep = false;
            f.forms = {u"奇"_s, u"大"_s, u"合"_s};
        });
        QTest::newRow("every kind") << named(u"全"_s, all);
        Scheme box = named(u"框"_s, {all[2], all[7], all[10]});
        box.startAll = false;
        box.startBox = u"12 34 567 890 905"_s;
        QTest::newRow("from a box of two-digit entries") << box;
        FilterStep broken;
        broken.kind = StepKind::BrokenGroup;
        broken.text = u"05-16-27"_s;
        broken.values = {0, 1};
        QTest::newRow("a stored broken group") << named(u"断"_s, {broken});
    }
    void replayerMatchesTheStepByStepReplay() {
        QFETCH(Scheme, scheme);
        DrawState h = loadWholeHistory(DataFolder(QStringLiteral(SANMA_SAMPLE_DATA_DIR)),
                                       LotteryKind::D3, true);
        QVERIFY(h.DrawCount > 5000);
        const int n = h.DrawCount;
        SchemeReplayer replayer(scheme);
        // The reference: every candidate given to each step's own test in turn.
        const auto oneByOne = [&] {
            CandidateWorkspace w;
            w.startFrom(scheme);
            CandidateList list = w.list();
            for (const FilterStep& step : scheme.steps)
                list = keptEntries(list, stepTest(step, h));
            return list;
        };
        for (int count = 1; count <= n; count += 7) {
            h.DrawCount = count;
            const CandidateList fast = replayer.replay(h);
            const CandidateList slow = oneByOne();
            QVERIFY(replayScheme(scheme, h) == slow);
            QVERIFY2(
                fast == slow,
                qPrintable(
                    u"%1 draws: %2 against %3"_s.arg(count).arg(fast.count()).arg(slow.count())));
        }
        h.DrawCount = n;
        // The keys save work: far fewer tables than histories times steps.
        qInfo("%d tables for %d histories of %d steps", replayer.tablesBuilt(), n / 7 + 1,
              int(scheme.steps.size()));
        QVERIFY(replayer.tablesBuilt() < int(scheme.steps.size()) * (n / 7) / 4);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        const QString scheme = u"百位1"_s;
        QTest::newRow("good") << QStringList{u"--backtest"_s, scheme,       u"--lottery"_s,
                                             u"3D"_s,         u"--draws"_s, u"10"_s}
                              << 0 << u"直选命中：2期"_s;
        QTest::newRow("unknown scheme")
            << QStringList{u"--backtest"_s, u"无此方案"_s, u"--lottery"_s,
                           u"3D"_s,         u"--draws"_s,  u"10"_s}
            << 2 << u"没有找到方案"_s;
        QTest::newRow("unknown lottery")
            << QStringList{u"--backtest"_s, scheme, u"--lottery"_s, u"4D"_s, u"--draws"_s, u"10"_s}
            << 2 << u"未知的彩种"_s;
        QTest::newRow("N too small")
            << QStringList{u"--backtest"_s, scheme, u"--lottery"_s, u"3D"_s, u"--draws"_s, u"5"_s}
            << 2 << u"回测期数"_s;
        QTest::newRow("N not a number")
            << QStringList{u"--backtest"_s, scheme,       u"--lottery"_s,
                           u"3D"_s,         u"--draws"_s, u"many"_s}
            << 2 << u"--draws many：期数必须是整数"_s;
        // 12 draws: the oldest has nothing before it, so 11 can be tested, and 12 is refused.
        QTest::newRow("N the whole history")
            << QStringList{u"--backtest"_s, scheme, u"--lottery"_s, u"3D"_s, u"--draws"_s, u"12"_s}
            << 2 << u"历史只有 12 期，最多可回测 11 期"_s;
        QTest::newRow("N far above the history")
            << QStringList{u"--backtest"_s, scheme,       u"--lottery"_s,
                           u"3D"_s,         u"--draws"_s, u"9000"_s}
            << 2 << u"历史只有 12 期，最多可回测 11 期"_s;
        QTest::newRow("N the most there is")
            << QStringList{u"--backtest"_s, scheme, u"--lottery"_s, u"3D"_s, u"--draws"_s, u"11"_s}
            << 0 << u"回测最近11期"_s;
        QTest::newRow("no N") << QStringList{u"--backtest"_s, scheme, u"--lottery"_s, u"3D"_s} << 2
                              << u"用法"_s;
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const auto config = commandConfig(dir, u"data_3D.txt"_s, historyFile());
        QVERIFY(config);
        const AppConfig& c = *config;
        const QString csv = dir.filePath(u"out.csv"_s);
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        args.prepend(u"sanma"_s);
        args << u"--csv"_s << csv;
        QCOMPARE(runBacktestCommand(args, c, out, err), code);
        QCOMPARE(QFile::exists(csv), code == 0); // a refused run writes no file
        QVERIFY2((outText + errText).contains(said), qPrintable(outText + errText));
        if (code == 0) {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // UTF-8 for spreadsheets
            const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s);
            QCOMPARE(lines[0], u"期号,开奖号码,保留注数,直选,组选,投入,奖金"_s);
            // The oldest draw tested is the N-th from the end; the newest is the last draw.
            const int n = args[args.indexOf(u"--draws"_s) + 1].toInt();
            QCOMPARE(lines[1].left(7), QString::number(2025012 - n + 1));
            if (n == 10) QCOMPARE(lines[1], u"2025003,=\"789\",100,,,200,0"_s);
            if (n == 11) QCOMPARE(lines[1], u"2025002,=\"456\",100,,,200,0"_s);
            QVERIFY(lines.filter(u"2025004,=\"012\",100,"_s).size() == 1); // the leading 0 kept
            QVERIFY(lines.contains(u"2025012,=\"135\",100,中,中,200,1040"_s));
        }
    }

    // The exports of the command: an .xlsx beside the CSV, and exit code 1 with the file's
    // name when one cannot be written (its folder does not exist); the summary still prints.
    void commandLineExports() {
        QTemporaryDir dir;
        const auto config = commandConfig(dir, u"data_3D.txt"_s, historyFile());
        QVERIFY(config);
        const AppConfig& c = *config;
        const auto run = [&](const QStringList& extra, QString& said) {
            QString outText, errText;
            QTextStream out(&outText), err(&errText);
            const int rc =
                runBacktestCommand(QStringList{u"sanma"_s, u"--backtest"_s, u"百位1"_s,
                                               u"--lottery"_s, u"3D"_s, u"--draws"_s, u"10"_s} +
                                       extra,
                                   c, out, err);
            said = outText + errText;
            return rc;
        };
        QString said;
        const QString xlsx = dir.filePath(u"bt.xlsx"_s);
        QCOMPARE(run({u"--xlsx"_s, xlsx}, said), 0);
        QVERIFY(said.contains(u"已导出 Excel："_s + xlsx));
        QFile f(xlsx);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(2), QByteArray("PK")); // a zip container
        for (const QString& option : {u"--csv"_s, u"--xlsx"_s}) {
            const QString nowhere = dir.filePath(u"no/such/folder/bt"_s);
            QCOMPARE(run({option, nowhere}, said), 1);
            QVERIFY2(said.contains(u"回测最近10期"_s) && said.contains(u"bt"_s), qPrintable(said));
            QVERIFY(!QFile::exists(nowhere));
        }
    }

    // --front and --back choose the three digits of a 时时彩 draw.
    void commandLineFrontAndBack() {
        // 12 draws whose first three digits are 1x5 and last three 500: 百位 1 keeps the
        // front three every time and the back three never.
        QByteArray history;
        for (int i = 1; i <= 12; ++i)
            history += "20151224" + QByteArray::number(i).rightJustified(3, '0') + " 1" +
                       QByteArray::number(i % 10) + "500\r\n";
        QTemporaryDir dir;
        const auto config = commandConfig(dir, u"data.txt"_s, history);
        QVERIFY(config);
        const AppConfig& c = *config;
        for (const QString& side : {u"--front"_s, u"--back"_s}) {
            QString outText, errText;
            QTextStream out(&outText), err(&errText);
            QCOMPARE(runBacktestCommand({u"sanma"_s, u"--backtest"_s, u"百位1"_s, u"--lottery"_s,
                                         u"CQSSC"_s, u"--draws"_s, u"10"_s, side},
                                        c, out, err),
                     0);
            const bool front = side == u"--front"_s;
            QVERIFY2(outText.contains(front ? u"重庆时时彩前三"_s : u"重庆时时彩后三"_s),
                     qPrintable(outText));
            QVERIFY2(outText.contains(front ? u"直选命中：10期"_s : u"直选命中：0期"_s),
                     qPrintable(outText));
        }
    }
};

QTEST_GUILESS_MAIN(TestSchemes)
#include "test_schemes.moc"
