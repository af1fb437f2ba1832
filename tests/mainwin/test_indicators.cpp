// The indicators of the latest draws: calculator, presets, sum range, ratios, recent grid.

#include "../common/draws.h"
#include "core/text_number.h"
#include "indicators/indicators.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {} // namespace

class TestIndicators : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an input string and the three dash-grouped strings expected for hundreds,
    // tens and units. The "000", empty and "a1b" rows share values, so absent or non-digit
    // characters act as 0.
    void forecast_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("hundreds");
        QTest::addColumn<QString>("tens");
        QTest::addColumn<QString>("units");
        QTest::newRow("123") << u"123"_s << u"460-258-369"_s << u"571-369-470"_s
                             << u"682-3692-470"_s;
        QTest::newRow("000") << u"000"_s << u"359-147-258"_s << u"359-147-258"_s
                             << u"359-147-258"_s;
        // Only the hundreds string differs from the "000" row, so a one-character input feeds the
        // hundreds position alone.
        QTest::newRow("short input reads 0")
            << u"5"_s << u"804-692-703"_s << u"359-147-258"_s << u"359-147-258"_s;
        QTest::newRow("non-digits read 0")
            << u"a1b"_s << u"359-147-258"_s << u"460-258-369"_s << u"359-0369-258"_s;
        QTest::newRow("empty") << QString() << u"359-147-258"_s << u"359-147-258"_s
                               << u"359-147-258"_s;
    }
    // QTEST compares each field against the column of the same name in the current data row.
    void forecast() {
        QFETCH(QString, input);
        const PositionForecast p = positionForecast(input);
        QTEST(p.hundreds, "hundreds");
        QTEST(p.tens, "tens");
        QTEST(p.units, "units");
    }

    void presetsAfterLoad() {
        const DrawState s = drawsOf({u"000"_s, u"999"_s, u"123"_s});
        const LatestIndicators ind = computeIndicators(s);
        QCOMPARE(ind.latestCaption, u"第2025003期"_s);
        QCOMPARE(checked(ind.danRow), u"345"_s); // 1+2, 2+3, 1+3
        QCOMPARE(checked(ind.intersectRow), u"123"_s);
        QCOMPARE(checked(ind.pairTailRow), u"024"_s);
        QCOMPARE(checked(ind.spanRow), u"345678"_s);
        QCOMPARE(checked(ind.sumTailRow), u"0123456789"_s); // three-digit kind: all ten
        QCOMPARE(checked(ind.htRow), u"3"_s);
        QCOMPARE(checked(ind.tuRow), u"5"_s);
        QCOMPARE(checked(ind.huRow), u"4"_s);
        // The latest draw, 123, becomes the calculator input. Its digits fill the last three of
        // the five displays, so displays[2] holds its first digit and the two leading slots stay
        // hidden.
        QCOMPARE(ind.calculatorInput, u"123"_s);
        QCOMPARE(ind.sumLow, 0);
        QCOMPARE(ind.sumHigh, 27);
        QCOMPARE(ind.displays[2], u"1"_s);
        QCOMPARE(ind.displayVisible, (std::array<bool, 5>{false, false, true, true, true}));
        // Residues mod 3 over the last three draws 000, 999 and 123: seven digits leave 0, the 1
        // leaves 1 and the 2 leaves 2, giving 7:1:1.
        QCOMPARE(ind.lastThree.residue, u"012路比：7:1:1"_s);
        // Over the last two draws, 999 and 123 hold the odd digits 9, 9, 9, 1 and 3 and the single
        // even digit 2, hence 5:1.
        QCOMPARE(ind.lastTwo.oddEven, u"单双比：5:1"_s);
    }

    void fiveDigitSumTailException() {
        // The box of the latest draw's second digit is cleared for five-digit kinds.
        const DrawState s = drawsOf({u"12345"_s, u"67890"_s});
        const LatestIndicators ind = computeIndicators(s);
        QCOMPARE(checked(ind.sumTailRow), u"012345689"_s);
        QCOMPARE(ind.displays[0], u"6"_s);
        QCOMPARE(ind.displays[4], u"0"_s);
        QCOMPARE(ind.displayVisible, (std::array<bool, 5>{true, true, true, true, true}));
        // Only the last three digits of 67890 go to the calculator, while all five displays are
        // shown.
        QCOMPARE(ind.calculatorInput, u"890"_s);
    }

    // The ten draws 120 to 129 have sums 3 to 12. 999 and 000 come first, so they fall outside the
    // last ten; counted, they would widen the range to 0..27.
    void sumRangeOverLastTen() {
        QStringList draws = {u"999"_s, u"000"_s}; // outside the last ten
        for (int i = 0; i < 10; ++i)
            draws << u"12"_s + QChar(u'0' + i);
        const LatestIndicators ind = computeIndicators(drawsOf(draws));
        QCOMPARE(ind.sumLow, 3);
        QCOMPARE(ind.sumHigh, 12);
        // Fewer than ten draws: all of them.
        const LatestIndicators few = computeIndicators(drawsOf({u"500"_s, u"077"_s}));
        // 500 sums to 5 and 077 to 14.
        QCOMPARE(few.sumLow, 5);
        QCOMPARE(few.sumHigh, 14);
    }

    void noDraws() {
        const LatestIndicators ind = computeIndicators(DrawState{});
        // With no draws the low bound is 27 and the high bound is 0, an inverted range.
        QCOMPARE(ind.sumLow, 27);
        QCOMPARE(ind.sumHigh, 0);
        QCOMPARE(ind.lastThree.oddEven, u"单双比：0:0"_s);
        QCOMPARE(ind.lastTwo.band, u"大中小比：0:0:0"_s);
        // No latest draw: no issue, no digits, an empty calculator input.
        QCOMPARE(ind.latestCaption, QString());
        QCOMPARE(ind.calculatorInput, QString());
        for (const QString& d : ind.displays)
            QVERIFY(d.isEmpty());
    }

    // Row 0 is the header, and each draw takes one row in the order given, with its issue in
    // column 0.
    void recentGrid() {
        Grid g;
        fillRecentGrid(g, drawsOf({u"589"_s, u"123"_s}));
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.cols(), 3);
        QCOMPARE(g.textMatrix(0, 0), u"期数"_s);
        QCOMPARE(g.textMatrix(0, 2), u"合尾"_s);
        QCOMPARE(g.textMatrix(1, 0), u"2025001"_s);
        QCOMPARE(g.textMatrix(1, 1), u"589"_s);
        // The third column holds the last digits of the pairwise sums: 5+8=13, 5+9=14 and 8+9=17
        // give 347.
        QCOMPARE(g.textMatrix(1, 2), u"347"_s);
        QCOMPARE(g.colWidth(0), 1100);
        QCOMPARE(g.format(2, 1).alignment, 3);
        // Five-digit kinds show all five digits; refilling with fewer draws shrinks it.
        fillRecentGrid(g, drawsOf({u"12345"_s}));
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.textMatrix(1, 1), u"12345"_s);
        // For a five-digit draw the pair sums come from its last three digits: 3+4, 3+5 and 4+5
        // give 789.
        QCOMPARE(g.textMatrix(1, 2), u"789"_s);
    }
};

// QTEST_GUILESS_MAIN runs every private slot under a QCoreApplication, with no widgets needed.
QTEST_GUILESS_MAIN(TestIndicators)
#include "test_indicators.moc"
