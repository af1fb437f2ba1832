// The sum-tail, 012-residue and pattern charts and the group-six trend.

#include "../common/draws.h"
#include "charts/trend/group_six_chart.h"
#include "charts/trend/pattern_chart.h"
#include "charts/trend/residue_chart.h"
#include "charts/trend/tail_chart.h"
#include "core/text_number.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
DigitTriple t(const QString& s) {
    return {digitOf(s[0]), digitOf(s[1]), digitOf(s[2])};
}
std::vector<double> circleCentres(const RecordingCanvas& c) {
    std::vector<double> v;
    for (const CanvasCall& x : c.callsOf(CanvasCall::Kind::Circle))
        v.push_back(x.x1);
    return v;
}
} // namespace

class TestMoreCharts : public QObject {
    Q_OBJECT
private slots:
    void tails() {
        QCOMPARE(tailValue(t(u"307"_s), 0), 0);
        QCOMPARE(tailValue(t(u"307"_s), 1), 7);
        QCOMPARE(tailValue(t(u"307"_s), 2), 3);
        QCOMPARE(tailValue(t(u"307"_s), 3), 0);
        const DrawState s = drawsOf({u"999"_s});
        RecordingCanvas c;
        c.setSize(20000, 40000);
        drawOmissionChart(c, s, tailChartSpec(s, 121, 0));
        QCOMPARE(circleCentres(c), (std::vector<double>{6.6, 15.6, 18.6, 20.6}));
        QVERIFY(c.texts().contains(u"999-7"_s));
        QVERIFY(c.texts().contains(u"号 码 和 数 尾"_s));
    }

    // A number inside a circle is centred on it (within the chart's own rounding): the chart's
    // offset assumes the number is written with a blank before and after it, as the canvas writes
    // numbers.
    void labelsCentredOnTheirCircles() {
        const DrawState s = drawsOf({u"999"_s, u"307"_s, u"128"_s});
        RecordingCanvas c;
        c.setSize(20000, 40000);
        drawOmissionChart(c, s, tailChartSpec(s, 121, 0));
        int checked = 0;
        for (std::size_t i = 0; i + 1 < c.calls.size(); ++i) {
            const CanvasCall& circle = c.calls[i];
            if (circle.kind != CanvasCall::Kind::Circle) continue;
            const CanvasCall& label = c.calls[i + 1];
            QCOMPARE(label.kind, CanvasCall::Kind::Text);
            bool number = false;
            label.text.trimmed().toInt(&number);
            if (!number) continue; // a word (奇, 大, ...) is written as it stands
            QVERIFY2(label.text.startsWith(u' ') && label.text.endsWith(u' '),
                     qPrintable(label.text));
            // The recording canvas measures an ASCII character as half an em.
            const double width = double(label.text.size()) * label.fontSize * 96.0 / 72.0 / 2;
            // The chart's offsets (0.45 units on a 45-unit scale over 20000 twips) put the
            // centre 1.3 px left of the circle's; a bare digit stood 9 px off.
            QVERIFY2(std::abs(label.px1 + width / 2 - circle.px1) <= 1.5,
                     qPrintable(QStringLiteral("label %1 at %2 px, circle at %3 px")
                                    .arg(label.text)
                                    .arg(label.px1 + width / 2)
                                    .arg(circle.px1)));
            ++checked;
        }
        QVERIFY(checked >= 3); // a tail mark in every draw
    }

    void residues() {
        QCOMPARE(residueCounts(t(u"369"_s), 0), (std::array<int, 3>{3, 0, 0}));
        QCOMPARE(residueCounts(t(u"369"_s), 1), (std::array<int, 3>{2, 0, 0}));
        QCOMPARE(residueCounts(t(u"148"_s), 0), (std::array<int, 3>{0, 2, 1}));
        // Two-star: the count-3 columns never match; their counts run 1.. down the chart.
        QStringList draws;
        for (int i = 0; i < 130; ++i)
            draws << u"369"_s;
        const DrawState s = drawsOf(draws);
        RecordingCanvas c;
        c.setSize(20000, 40000);
        drawOmissionChart(c, s, residueChartSpec(s, 1));
        QCOMPARE(c.callsOf(CanvasCall::Kind::Circle).size(), std::size_t(121 * 3));
        QString last;
        for (const CanvasCall& x : c.callsOf(CanvasCall::Kind::Text))
            if (x.x1 == 13.6 - 0.35) last = x.text;
        QCOMPARE(last, u"121"_s);
    }

    void patterns_data() {
        QTest::addColumn<QString>("draw");
        QTest::addColumn<QList<int>>("values"); // oddEven bigSmall largest middle smallest
                                                // backSize backBig backParity backOdd pair
        QTest::newRow("573") << u"573"_s << QList<int>{6, 1, 7, 5, 3, 1, 1, 0, 2, 0};
        QTest::newRow("449") << u"449"_s << QList<int>{3, 6, 9, 4, 4, 2, 1, 2, 1, 1};
        QTest::newRow("000") << u"000"_s << QList<int>{7, 7, 0, 0, 0, 3, 0, 3, 0, 1};
    }
    void patterns() {
        QFETCH(QString, draw);
        QFETCH(QList<int>, values);
        const DrawPattern p = drawPattern(t(draw));
        const QList<int> got = {p.oddEven,  p.bigSmall, p.largest,    p.middle,  p.smallest,
                                p.backSize, p.backBig,  p.backParity, p.backOdd, int(p.pair)};
        QCOMPARE(got, values);
    }

    void patternChartMarks() {
        const DrawState s = drawsOf({u"573"_s, u"449"_s}, 2025101);
        RecordingCanvas c;
        c.setSize(40000, 60000);
        drawOmissionChart(c, s, patternChartSpec(s));
        const QStringList texts = c.texts();
        QVERIFY(texts.contains(u"▲▲▲"_s));
        QVERIFY(texts.contains(u"◆◆◇"_s));
        QVERIFY(texts.contains(u"●○"_s));
        QVERIFY(texts.contains(u"25101"_s)); // the issue from its third character
        // 449 has a pair: its numbers are red; 573's are black.
        for (const CanvasCall& x : c.callsOf(CanvasCall::Kind::Text)) {
            if (x.text == u"449"_s) QCOMPARE(x.color, Color::rgb(255, 0, 0));
            if (x.text == u"573"_s) QCOMPARE(x.color, Color::black());
        }
        // 573: largest 7 at 46.6, middle 5 at 54.6, smallest 3 at 62.6.
        const auto centres = circleCentres(c);
        QVERIFY(std::find(centres.begin(), centres.end(), 46.6) != centres.end());
        QVERIFY(std::find(centres.begin(), centres.end(), 54.6) != centres.end());
        QVERIFY(std::find(centres.begin(), centres.end(), 62.6) != centres.end());
        // A short issue key gives an empty issue text.
        const DrawState shortKey = drawsOf({u"573"_s}, 7);
        RecordingCanvas d;
        d.setSize(40000, 60000);
        drawOmissionChart(d, shortKey, patternChartSpec(shortKey));
        bool emptyIssue = false;
        for (const CanvasCall& x : d.callsOf(CanvasCall::Kind::Text))
            emptyIssue = emptyIssue || (x.x1 == 0 && x.y1 == 3.1 && x.text.isEmpty());
        QVERIFY(emptyIssue);
    }

    void groupSix() {
        QStringList draws;
        for (int i = 0; i < 130; ++i)
            draws << (i % 2 ? u"123"_s : u"112"_s);
        DrawState s = drawsOf(draws);
        const TrendClassification cls = classify(s);
        RecordingCanvas c;
        c.setSize(50000, 8000);
        drawGroupSixChart(c, s, cls, 121, 121);
        const auto dots = c.callsOf(CanvasCall::Kind::Circle);
        QCOMPARE(dots.size(), std::size_t(121)); // draws N-121 .. N-1
        QCOMPARE(dots.front().x1, 0.0);
        QCOMPARE(dots.back().x1, 240.0);
        QCOMPARE(dots.back().radius, 0.3);
        // The last line ends at x = 242 on the newest draw's level.
        const auto lines = c.callsOf(CanvasCall::Kind::Line);
        QCOMPARE(lines.back().x2, 242.0);
        QCOMPARE(lines.back().y2, double(cls.groupSix[130]));
        QCOMPARE(lines.back().color, Color::qb(12));
        // TrendSpan past N - 1: the level lines only.
        RecordingCanvas e;
        e.setSize(50000, 8000);
        drawGroupSixChart(e, s, cls, 121, 130);
        QVERIFY(e.callsOf(CanvasCall::Kind::Circle).empty());
        QCOMPARE(e.callsOf(CanvasCall::Kind::Line).size(), std::size_t(4));
        // Fewer draws than the depth: only those, the newest end in the same place.
        DrawState few = drawsOf({u"123"_s, u"112"_s, u"456"_s});
        RecordingCanvas f;
        f.setSize(50000, 8000);
        drawGroupSixChart(f, few, classify(few), 121, 0);
        QCOMPARE(f.callsOf(CanvasCall::Kind::Circle).size(), std::size_t(2));
        QCOMPARE(f.callsOf(CanvasCall::Kind::Line).back().x2, 242.0);
    }
};

QTEST_GUILESS_MAIN(TestMoreCharts)
#include "test_more_charts.moc"
