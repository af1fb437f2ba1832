// The distribution window's range, frequency pictures, grid, steps and position chart.

#include "../common/draws.h"
#include "charts/distribution/distribution.h"
#include "core/text_number.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QStringList many(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::number(100 + i * 37 % 900);
    return l;
}
} // namespace

class TestDistribution : public QObject {
    Q_OBJECT
private slots:
    void ranges() {
        const DrawState s = drawsOf(many(30));
        const DistributionRange r = openingRange(s);
        QCOMPARE(r.start, 20);
        QCOMPARE(r.end, 30);
        QCOMPARE(r.periods(), 10);
        // Nine draws or fewer: all of them, the start is the empty slot and stays 0.
        const DrawState few = drawsOf(many(6));
        QCOMPARE(openingRange(few).start, 0);
        QCOMPARE(openingRange(few).periods(), 6);
        QCOMPARE(drawIndexOfIssue(s, u"2025005"_s, 7), 5);
        QCOMPARE(drawIndexOfIssue(s, u"1999001"_s, 7), 7); // no match: unchanged
    }

    void frequencies() {
        const DrawState s = drawsOf({u"115"_s, u"229"_s, u"115"_s});
        const auto f = digitFrequency(s, 3, 10); // only the three draws that exist
        QCOMPARE(f[1], 4);
        QCOMPARE(f[5], 2);
        QCOMPARE(f[2], 2);
        QCOMPARE(f[0], 0);
        RecordingCanvas c;
        c.setSize(3015, 5775);
        DrawState nine = s;
        nine.DigitValues = 9;
        drawFrequencyPicture(c, nine, 3, Picture10);
        QCOMPARE(c.scaleWidth(), 45.0);
        const auto boxes = c.callsOf(CanvasCall::Kind::Box);
        QCOMPARE(boxes.size(), std::size_t(10));
        QCOMPARE(boxes[1].x1, 5.5);
        QCOMPARE(boxes[1].y1, -4.8);
        QCOMPARE(boxes[1].y2, 4 - 4.8);
        QVERIFY(boxes[1].filled);
        QCOMPARE(boxes[1].color, Color::rgb(255, 0, 0));
        // Labels: the digit under the bar, the count over it (empty for 0).
        const QStringList texts = c.texts();
        QCOMPARE(texts.mid(0, 4), (QStringList{u" 0 "_s, QString(), u" 1 "_s, u" 4 "_s}));
        const auto t = c.callsOf(CanvasCall::Kind::Text);
        QCOMPARE(t[3].x1, 5.5 - 0.5);
        QCOMPARE(t[3].y1, 4 + -4.8 + 0.8);
    }

    void steps() {
        // Range 2..3 of 105, 111, 123: steps per position from the draw before the range.
        const DrawState s = drawsOf({u"105"_s, u"111"_s, u"123"_s}, 2025123);
        const StepTables t = computeSteps(s, {2, 3});
        // Hundreds: steps 0 and 0 -> candidate 1 only.
        QVERIFY(t.candidates[1][1]);
        QVERIFY(!t.candidates[1][2]);
        // Tens: steps +1, +1 -> 2 + 1 = 3.
        QCOMPARE(*t.candidates[2][3], 3);
        // Units: steps -4, +2 -> 3 - 4 < 0 skipped, 3 + 2 = 5.
        QCOMPARE(*t.candidates[3][5], 5);
        QVERIFY(!t.candidates[3][3]);
        // Killed: h+u = 4, t+u = 5, u+u = 6, issue characters 5 and 6 ("12") = 3.
        QString kept;
        for (int d = 0; d < 10; ++d)
            if (t.kept[std::size_t(d)]) kept += QChar(u'0' + d);
        QCOMPARE(kept, u"012789"_s);
    }

    void grid_data() {
        QTest::addColumn<QString>("draw");
        QTest::newRow("555") << u"555"_s;
        QTest::newRow("049") << u"049"_s;
    }
    void grid() {
        QFETCH(QString, draw);
        const DrawState s = drawsOf({draw});
        const DistributionRange r{1, 1};
        Grid g;
        fillDistributionGrid(g, s, r, computeSteps(s, r));
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.cols(), 51);
        QCOMPARE(g.textMatrix(2, 0), u"推荐"_s);
        QCOMPARE(g.textMatrix(3, 0), u"统计"_s);
        if (draw == u"555"_s) {
            QCOMPARE(g.textMatrix(1, 2), u"三"_s);
            for (int col : {9, 19, 29}) {
                QCOMPARE(g.textMatrix(1, col), u"5"_s);
                QCOMPARE(g.format(1, col).back, std::optional<Color>(Color::rgb(255, 0, 0)));
            }
            QCOMPARE(g.textMatrix(1, 34), u"15"_s);
            QCOMPARE(g.textMatrix(1, 35), u"0"_s);
            QCOMPARE(g.textMatrix(1, 36), u" 3: 0"_s);
            QCOMPARE(g.textMatrix(1, 37), u"奇奇奇"_s);
            QCOMPARE(g.textMatrix(1, 39), u"大大大"_s);
            QCOMPARE(g.textMatrix(1, 40), u"质质质"_s);
            QCOMPARE(g.textMatrix(1, 46), u"5"_s);
            QCOMPARE(g.textMatrix(3, 9), u"1"_s); // the statistics row counts it
            QCOMPARE(g.textMatrix(1, 4), u"1"_s); // a miss of the first draw shows 1
            QCOMPARE(g.format(1, 4).back, std::optional<Color>(Color::rgb(0, 100, 200)));
            QVERIFY(!g.format(1, 14).back);
        } else {
            QCOMPARE(g.textMatrix(1, 3), u"六"_s);
            QCOMPARE(g.textMatrix(1, 40), u"合合合"_s);
            QCOMPARE(g.textMatrix(1, 41), u"0"_s);
            QCOMPARE(g.textMatrix(1, 45), u"4"_s);
            QCOMPARE(g.textMatrix(1, 50), u"9"_s);
        }
    }

    void startAfterEnd() {
        const DrawState s = drawsOf(many(20));
        const DistributionRange r{15, 10};
        Grid g;
        fillDistributionGrid(g, s, r, computeSteps(s, r));
        QCOMPARE(g.rows(), 3); // header, recommendation, statistics
        QCOMPARE(g.textMatrix(1, 0), u"推荐"_s);
        QCOMPARE(g.textMatrix(2, 0), u"统计"_s);
    }

    // An empty history (or the empty slot before the first draw) invents no draw "0 0 0 三".
    void noInventedDraw() {
        const DrawState empty;
        const DistributionRange r = openingRange(empty);
        Grid g;
        fillDistributionGrid(g, empty, r, computeSteps(empty, r));
        for (int row = 1; row < g.rows(); ++row)
            for (int col = 1; col < 4; ++col)
                QVERIFY2(g.textMatrix(row, col).isEmpty(), qPrintable(g.textMatrix(row, col)));
        QCOMPARE(g.textMatrix(g.rows() - 1, 0), u"统计"_s);
        // Five draws: the range opens on the empty slot 0, which stays an empty row.
        const DrawState five = drawsOf(many(5));
        const DistributionRange r5 = openingRange(five);
        fillDistributionGrid(g, five, r5, computeSteps(five, r5));
        QCOMPARE(r5.start, 0);
        QVERIFY(g.textMatrix(1, 1).isEmpty());
        QVERIFY(!g.textMatrix(2, 1).isEmpty());
    }

    void heat() {
        // Digit 7 at the units: absent before draw 13 -> cold; once more -> warm; twice -> hot.
        QStringList d;
        for (int i = 0; i < 12; ++i)
            d << u"120"_s;
        d << u"127"_s << u"127"_s << u"127"_s;
        const DrawState s = drawsOf(d);
        QCOMPARE(heatClass(s, 13, 3), 0);
        QCOMPARE(heatClass(s, 14, 3), 1);
        QCOMPARE(heatClass(s, 15, 3), 2);
        QCOMPARE(heatClass(s, 5, 3), 0); // before the thirteenth draw
        const auto labels = forecastLabels(s, 3);
        QCOMPARE(labels[7], u"热"_s);
        QCOMPARE(labels[0], u"热"_s);
        QCOMPARE(labels[5], u"冷"_s);
    }

    void positionChart() {
        const DrawState s = drawsOf({u"037"_s});
        RecordingCanvas c;
        c.setSize(20000, 40000);
        drawPositionChart(c, s, 1);
        // Digit 0 at the hundreds: remainder 0, digit 0, 偶, 小, 合, 冷, 小.
        std::vector<double> centres;
        for (const CanvasCall& x : c.callsOf(CanvasCall::Kind::Circle))
            centres.push_back(x.x1);
        QCOMPARE(centres, (std::vector<double>{5.6, 8.6, 19.6, 21.6, 23.6, 24.6, 29.6}));
        QVERIFY(c.texts().contains(u"第 1 位 号 码 "_s));
        QCOMPARE(c.texts().last(), u"冷"_s); // the forecast row
        RecordingCanvas d;
        d.setSize(20000, 40000);
        drawPositionChart(d, s, 3); // digit 7: remainder 1, 奇, 大, 质, 大
        std::vector<double> c7;
        for (const CanvasCall& x : d.callsOf(CanvasCall::Kind::Circle))
            c7.push_back(x.x1);
        QCOMPARE(c7, (std::vector<double>{6.6, 15.6, 18.6, 20.6, 22.6, 24.6, 27.6}));
    }
};

QTEST_GUILESS_MAIN(TestDistribution)
#include "test_distribution.moc"
