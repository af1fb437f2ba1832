// The trend window's classification, data list, the omission chart and the sum and span
// charts, drawn into the recording canvas.

#include "../common/draws.h"
#include "charts/trend/omission_chart.h"
#include "charts/trend/sum_span_charts.h"
#include "charts/trend/trend_data.h"
#include "core/text_number.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Gives n copies of one draw text, so a chart can be fed a long history whose every draw has the
// same sum or span; n of zero or less gives an empty list.
QStringList repeated(const QString& d, int n) {
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << d;
    return l;
}
} // namespace

class TestTrendCharts : public QObject {
    Q_OBJECT
private slots:
    // The expected letters follow the order classes() appends them (6, 3, B, h, f), so a draw with
    // two classes must be written "6f" and not "f6"; a draw with no class gives an empty string.
    void classes_data() {
        QTest::addColumn<QString>("draw");
        QTest::addColumn<QString>("classes"); // 6 3 B h f
        QTest::newRow("112") << u"112"_s << u"3h"_s;
        QTest::newRow("546") << u"546"_s << u"6f"_s;
        QTest::newRow("349") << u"349"_s << u"6h"_s;
        QTest::newRow("777") << u"777"_s << u"B"_s;
        QTest::newRow("159") << u"159"_s << u"6"_s;
        QTest::newRow("000") << u"000"_s << u"B"_s;
        QTest::newRow("089: 9 and 0 are not neighbours") << u"089"_s << u"6h"_s;
        QTest::newRow("998") << u"998"_s << u"3h"_s;
    }
    void classes() {
        QFETCH(QString, draw);
        // A one-draw history puts its flags at index 1; the check on index 0 expects that slot
        // left at zero.
        const TrendClassification c = classify(drawsOf({draw}));
        QString got;
        if (c.groupSix[1]) got += u'6';
        if (c.groupThree[1]) got += u'3';
        if (c.triple[1]) got += u'B';
        if (c.halfStraight[1]) got += u'h';
        if (c.fullStraight[1]) got += u'f';
        QTEST(got, "classes");
        QCOMPARE(c.groupSix[0], char(0));
    }

    // Two draws give four rows: the header, one row per draw and an empty last row.
    void dataList() {
        const DrawState s = drawsOf({u"112"_s, u"123"_s});
        Grid g;
        fillDataList(g, s, classify(s));
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.cols(), 11);
        QCOMPARE(g.textMatrix(0, 10), u"跨度"_s);
        QCOMPARE(g.colWidth(10), 1200);
        QCOMPARE(g.textMatrix(1, 1), u"1 1 2 "_s);
        QCOMPARE(g.textMatrix(2, 2), u"3 4 5"_s);
        QCOMPARE(g.textMatrix(1, 4), u"组选3"_s);
        QCOMPARE(g.textMatrix(1, 3), u"1"_s);
        QCOMPARE(g.textMatrix(2, 3), u"组选6"_s);
        QCOMPARE(g.textMatrix(2, 4), u"1"_s);
        QCOMPARE(g.textMatrix(2, 5), u"2"_s);
        QCOMPARE(g.textMatrix(2, 7), u"全顺号"_s);
        QCOMPARE(g.format(2, 7).fore, std::optional<Color>(Color::rgb(255, 0, 0)));
        QCOMPARE(g.format(1, 3).fore, std::optional<Color>(Color::rgb(200, 200, 200)));
        QVERIFY(g.format(1, 1).bold);
        QVERIFY(!g.format(1, 0).bold);
        QCOMPARE(g.textMatrix(3, 0), QString()); // the empty last row
    }

    // 140 copies of 307 all sum to 10, so every circle sits on the same level and only the count
    // and the x positions tell the depth.
    void sumChart() {
        DrawState s = drawsOf(repeated(u"307"_s, 140));
        RecordingCanvas c;
        c.setSize(50000, 8000);
        int trendSpan = 50;
        drawSumChart(c, s, sumChartValues(s, 0), 0, trendSpan);
        // The call rewrites the caller's trendSpan, here from 50 to 135; with it come 136 circles
        // at x = 3, 6, ..., 408, three units apart.
        QCOMPARE(trendSpan, 135);
        const auto circles = c.callsOf(CanvasCall::Kind::Circle);
        QCOMPARE(circles.size(), std::size_t(136));
        QCOMPARE(circles.front().x1, 3.0);
        QCOMPARE(circles.back().x1, 408.0);
        QCOMPARE(circles.back().y1, 10.0);
        QCOMPARE(circles.back().radius, 2.0);
        QCOMPARE(circles.back().color, Color::blue());
        QVERIFY(circles.back().filled);
        // The last value is printed 2.5 units left of its circle, white bold 12.
        const auto texts = c.callsOf(CanvasCall::Kind::Text);
        QCOMPARE(texts.back().text, u" 10 "_s); // a number, with its sign blank
        // 411 - 5.5 is 405.5, which is 2.5 units left of the circle at 408; the text sits 0.5
        // above the circle's level of 10.
        QCOMPARE(texts.back().x1, 411.0 - 5.5);
        QCOMPARE(texts.back().y1, 10.5);
        QCOMPARE(texts.back().color, Color::white());
        QVERIFY(texts.back().fontBold);
        // The scale runs upward from SumChartMin - 6 to SumChartMax + 1.
        QCOMPARE(c.scaleTop(), 28.0);
        // A top of 28 and a height of -34 make the scale reach -6 at its foot.
        QCOMPARE(c.scaleHeight(), -34.0);
        // Two-star difference: 7, top 10.
        trendSpan = 0;
        RecordingCanvas d;
        d.setSize(50000, 8000);
        drawSumChart(d, s, sumChartValues(s, 2), 2, trendSpan);
        QCOMPARE(d.scaleTop(), 10.0);
        QCOMPARE(d.callsOf(CanvasCall::Kind::Circle).back().y1, 7.0);
        QCOMPARE(d.callsOf(CanvasCall::Kind::Text).back().y1, 7.3);
    }

    // With two draws the circles are counted back from the newest, so the last one still lands at
    // x = 408.
    void sumChartWithFewDraws() {
        DrawState s = drawsOf({u"123"_s, u"456"_s});
        RecordingCanvas c;
        c.setSize(50000, 8000);
        int trendSpan = 50;
        drawSumChart(c, s, sumChartValues(s, 0), 0, trendSpan);
        const auto circles = c.callsOf(CanvasCall::Kind::Circle);
        QCOMPARE(circles.size(), std::size_t(2));
        QCOMPARE(circles.back().x1, 408.0); // the newest keeps its place
        // An empty history reuses the trendSpan the first call left behind.
        DrawState none;
        RecordingCanvas e;
        e.setSize(50000, 8000);
        drawSumChart(e, none, sumChartValues(none, 0), 0, trendSpan);
        QVERIFY(e.callsOf(CanvasCall::Kind::Circle).empty());
        QVERIFY(!e.callsOf(CanvasCall::Kind::Line).empty()); // the green lines
    }

    void spanChart_data() {
        QTest::addColumn<QString>("draw");
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<double>>("centres"); // marked column centres, group by group
        QTest::addColumn<QString>("rowText");
        // Each draw marks one column in each of six groups; the row text is the draw and its span
        // after a dash, 7 for 307, 0 for 555 and 1 for 121.
        QTest::newRow("307 three-star")
            << u"307"_s << 0 << QList<double>{6.6, 15.6, 18.6, 20.6, 22.6, 26.6} << u"307-7"_s;
        QTest::newRow("555") << u"555"_s << 0 << QList<double>{5.6, 8.6, 19.6, 21.6, 23.6, 24.6}
                             << u"555-0"_s;
        // The two-star option gives 307 the same six centres as three-star.
        QTest::newRow("307 two-star")
            << u"307"_s << 1 << QList<double>{6.6, 15.6, 18.6, 20.6, 22.6, 26.6} << u"307-7"_s;
        QTest::newRow("span 1 is prime")
            << u"121"_s << 0 << QList<double>{6.6, 9.6, 18.6, 21.6, 22.6, 24.6} << u"121-1"_s;
    }
    void spanChart() {
        QFETCH(QString, draw);
        QFETCH(int, option);
        QFETCH(QList<double>, centres);
        const DrawState s = drawsOf({draw});
        RecordingCanvas c;
        c.setSize(20000, 40000);
        // A depth of 121 over a single draw still charts only that draw.
        drawOmissionChart(c, s, spanChartSpec(s, 121, option));
        const auto circles = c.callsOf(CanvasCall::Kind::Circle);
        QCOMPARE(int(circles.size()), centres.size());
        for (int i = 0; i < centres.size(); ++i) {
            QCOMPARE(circles[std::size_t(i)].x1, centres[i]);
            QCOMPARE(circles[std::size_t(i)].y1, 2.5); // header rows 2, row 1
            QCOMPARE(circles[std::size_t(i)].radius, 0.4);
        }
        QVERIFY(c.texts().contains(QString(u"2025001"_s)));
        // drawsOf gives the first draw the issue 2025001, and the text written right after the
        // issue is the row text.
        QTEST(c.texts().at(c.texts().indexOf(u"2025001"_s) + 1), "rowText");
    }

    void omissionCountsAndJoins() {
        // D = 3 over 5 draws: 4 rows (draws 2..5), 3 joining lines per group.
        const DrawState s = drawsOf({u"000"_s, u"111"_s, u"222"_s, u"333"_s, u"999"_s});
        RecordingCanvas c;
        c.setSize(20000, 40000);
        drawOmissionChart(c, s, spanChartSpec(s, 3, 0));
        const auto circles = c.callsOf(CanvasCall::Kind::Circle);
        // Four rows times six groups: one circle per group in each row.
        QCOMPARE(circles.size(), std::size_t(4 * 6));
        int joins = 0;
        for (const CanvasCall& l : c.callsOf(CanvasCall::Kind::Line))
            joins += l.drawWidth == 2;
        QCOMPARE(joins, 3 * 6);
        // Every span is 0: column 9 never matches and counts 1, 2, 3, 4.
        QStringList at9;
        for (const CanvasCall& t : c.callsOf(CanvasCall::Kind::Text))
            if (t.x1 == 8.6 + 9 - 0.35) at9 << t.text;
        QCOMPARE(at9, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    }

    void depthBeyondTheHistory() {
        // Depth N: the first row is the empty column 0; depth above N: only real draws.
        const DrawState s = drawsOf({u"307"_s, u"555"_s});
        // A depth equal to N starts at column 0, the empty column before the first draw; a depth
        // above N starts at 1.
        QCOMPARE(firstChartColumn(s, 2), 0);
        QCOMPARE(firstChartColumn(s, 121), 1);
        RecordingCanvas c;
        c.setSize(20000, 40000);
        drawOmissionChart(c, s, spanChartSpec(s, 121, 0));
        QCOMPARE(c.callsOf(CanvasCall::Kind::Circle).size(), std::size_t(2 * 6));
        const DrawState none;
        RecordingCanvas e;
        e.setSize(20000, 40000);
        // An empty history still writes the chart's heading though it marks nothing.
        drawOmissionChart(e, none, spanChartSpec(none, 121, 0));
        QVERIFY(e.callsOf(CanvasCall::Kind::Circle).empty());
        QVERIFY(e.texts().contains(u"奖号-跨度"_s));
    }
};

QTEST_GUILESS_MAIN(TestTrendCharts)
#include "test_trend_charts.moc"
