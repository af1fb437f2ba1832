// The sum-tail tables and the follow-on statistics.

#include "../common/draws.h"
#include "core/text_number.h"
#include "sumtail/sum_tail_tables.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSumTail : public QObject {
    Q_OBJECT
private slots:
    void oneDraw() {
        Grid g;
        const DrawState s = drawsOf({u"280"_s});
        const SumTailResult r = fillSumTailTable(g, s, PairRule::AnyTwo);
        QCOMPARE(g.rows(), 9);
        QCOMPARE(g.cols(), 12);
        QCOMPARE(checked(recommendedTails(r)), QString());
        // The hit cells show the pairs: 28 under 0, 02 under 2, 08 under 8.
        QCOMPARE(g.textMatrix(7, 2), u"28"_s);
        QCOMPARE(g.textMatrix(7, 4), u"02"_s);
        QCOMPARE(g.textMatrix(7, 10), u"08"_s);
        QCOMPARE(g.format(7, 2).back, std::optional<Color>(Color::rgb(255, 0, 0)));
        QCOMPARE(g.textMatrix(7, 3), u"1"_s); // missed: omission 1 in grey
        QCOMPARE(g.format(7, 3).fore, std::optional<Color>(Color::rgb(200, 200, 200)));
        QCOMPARE(g.textMatrix(7, 1), u"280"_s);
        QCOMPARE(g.textMatrix(8, 2), u"1"_s); // hits, green
        QCOMPARE(g.format(8, 2).fore, std::optional<Color>(Color::rgb(0, 200, 0)));
        // Header and pair table.
        QCOMPARE(g.textMatrix(0, 0), u"期数"_s);
        QCOMPARE(g.textMatrix(1, 2), u"19"_s);
        QCOMPARE(g.textMatrix(6, 2), u"00"_s);
        QCOMPARE(g.textMatrix(6, 3), QString());
        QCOMPARE(g.textMatrix(5, 11), u"45"_s);
        QCOMPARE(g.format(1, 2).back, std::optional<Color>(Color::rgb(255, 0, 255)));
        QCOMPARE(g.fixedRows(), 7);
        QCOMPARE(g.colWidth(2), 400);
        Grid stats;
        fillStatistics(stats, s);
        QCOMPARE(stats.rows(), 3);
        QCOMPARE(stats.textMatrix(2, 6), QString()); // a single draw: no rate
    }

    void pairTableHoldsEveryPairOnce() {
        QSet<QString> seen;
        for (int t = 0; t < 10; ++t)
            for (int r = 1; r <= 6; ++r) {
                const QString p = pairTableText(r, t);
                if (p.isEmpty()) continue;
                QCOMPARE((p[0].digitValue() + p[1].digitValue()) % 10, t);
                seen.insert(p);
            }
        QCOMPARE(seen.size(), 55);
    }

    void dueTails() {
        // Tail 0 last hit three draws before the end (19); tail 7 hit by the last draw (34).
        const DrawState s = drawsOf({u"191"_s, u"222"_s, u"333"_s, u"344"_s, u"343"_s});
        Grid g;
        const SumTailResult r = fillSumTailTable(g, s, PairRule::AnyTwo);
        QCOMPARE(r.omission[0], 4);
        QCOMPARE(r.omission[7], 0);
        const auto d = recommendedTails(r);
        QVERIFY(d[0]);
        QVERIFY(!d[7]);
        QCOMPARE(checked(d), u"0123459"_s);
        QCOMPARE(g.textMatrix(7, 2), u"19"_s);
        QCOMPARE(g.textMatrix(7, 4), u"11"_s);
    }

    // The alarm's tails, computed without a table, are the table's for every pair rule.
    void resultWithoutATable_data() {
        QTest::addColumn<int>("rule");
        QTest::newRow("any two") << int(PairRule::AnyTwo);
        QTest::newRow("hundreds tens") << int(PairRule::HundredsTens);
        QTest::newRow("tens units") << int(PairRule::TensUnits);
        QTest::newRow("hundreds units") << int(PairRule::HundredsUnits);
    }
    void resultWithoutATable() {
        QFETCH(int, rule);
        const DrawState s = drawsOf({u"280"_s, u"555"_s, u"019"_s, u"736"_s, u"428"_s, u"003"_s});
        Grid g;
        const SumTailResult table = fillSumTailTable(g, s, PairRule(rule));
        const SumTailResult bare = sumTailResult(s, PairRule(rule));
        QCOMPARE(bare.omission, table.omission);
        QCOMPARE(bare.hits, table.hits);
    }

    void singlePairRules_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("pair");
        QTest::newRow("百十") << int(PairRule::HundredsTens) << 2 + 0 << u"28"_s;
        QTest::newRow("十个") << int(PairRule::TensUnits) << 2 + 8 << u"08"_s;
        QTest::newRow("百个") << int(PairRule::HundredsUnits) << 2 + 2 << u"02"_s;
    }
    void singlePairRules() {
        QFETCH(int, rule);
        QFETCH(int, column);
        Grid g;
        fillSumTailTable(g, drawsOf({u"280"_s}), PairRule(rule));
        QTEST(g.textMatrix(7, column), "pair");
        int hits = 0;
        for (int c = 2; c < 12; ++c)
            hits += g.textMatrix(8, c) == u"1"_s;
        QCOMPARE(hits, 1);
    }

    void followOnRules() {
        // The first draw against the empty slot before it: 合尾进胆 and 上期落号 hold exactly
        // when it contains a 0.
        const DrawState s = drawsOf({u"105"_s, u"123"_s, u"456"_s, u"468"_s});
        Grid g;
        const int successes = fillStatistics(g, s);
        QCOMPARE(g.textMatrix(1, 3), u"成功"_s);
        QCOMPARE(g.textMatrix(1, 5), u"成功"_s);
        QCOMPARE(g.textMatrix(1, 2), u"165"_s); // 1+0, 1+5, 0+5
        // 123 after 105: tails of 105 are 1 6 5 -> 1 in 123: 进胆; 123 tails 3 4 5 -> 4: 024;
        // digit 1 again: 落号. All three: success.
        QCOMPARE(g.textMatrix(2, 6), u"成功"_s);
        // 456 after 123: tails of 123 are 3,4,5: 4 and 5 in 456; 456 tails 9 0 1: 0; no digit
        // of 123 in 456: no 落号.
        QCOMPARE(g.textMatrix(3, 5), QString());
        QCOMPARE(g.textMatrix(3, 6), QString());
        // 468 after 456: tails 9 0 1 -> none in 468... 0? no -> no 进胆.
        QCOMPARE(g.textMatrix(4, 3), QString());
        QCOMPARE(successes, 1);
        QCOMPARE(g.textMatrix(5, 6), u"33.3%"_s); // 1 of the 3 draws that have a previous one
    }

    void neverOverHundredPercent() {
        // Every draw a success, the first included: the rate is 100.0%, not 133%.
        const DrawState s = drawsOf({u"012"_s, u"012"_s, u"012"_s, u"012"_s});
        Grid g;
        fillStatistics(g, s);
        QCOMPARE(g.textMatrix(1, 6), u"成功"_s);
        QCOMPARE(g.textMatrix(5, 6), u"100.0%"_s);
    }

    void alarmTexts() {
        std::array<bool, 10> due{};
        QCOMPARE(alarmText(due), u"当前推荐合尾:"_s);
        due[3] = due[7] = true;
        QCOMPARE(alarmText(due), u"当前推荐合尾:3 7 "_s);
    }

    void rates_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("37.5") << 37.5 << u"37.5%"_s;
        QTest::newRow("0.5") << 0.5 << u".5%"_s;
        QTest::newRow("0") << 0.0 << u".0%"_s;
        QTest::newRow("100") << 100.0 << u"100.0%"_s;
    }
    void rates() {
        QFETCH(double, value);
        QTEST(rateText(value), "text");
    }
};

QTEST_GUILESS_MAIN(TestSumTail)
#include "test_sum_tail.moc"
