// The broken-group tool's conditions, shrinking rules and texts.

#include "brokengroup/broken_group_tool.h"
#include "core/text_number.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
ToolCondition row(const QString& a, const QString& b, const QString& c, const QString& allowed,
                  bool tolerant = false) {
    ToolCondition r;
    r.groups = {a, b, c};
    for (QChar ch : allowed)
        r.allowed[std::size_t(ch.digitValue())] = true;
    r.tolerant = tolerant;
    return r;
}
bool contains(const std::vector<DigitTriple>& v, const QString& text) {
    return std::any_of(v.begin(), v.end(), [&](const DigitTriple& x) { return x.text() == text; });
}
} // namespace

class TestBrokenGroupTool : public QObject {
    Q_OBJECT
private slots:
    void matchCounts() {
        // The sub-group 12 against 112 scores 3; blanks only: always broken.
        const ToolCondition c = row(u"12"_s, u"   "_s, u"9"_s, u"012"_s);
        QVERIFY(c.active());
        QCOMPARE(brokenCount(c, {1, 1, 2}), 2);
        QCOMPARE(brokenCount(c, {9, 1, 0}), 1);
        QVERIFY(!row(u"1"_s, QString(), u"2"_s, u"0"_s).active());
        // A broken count of 3 is never allowed; no box checked: nothing satisfies.
        QVERIFY(!conditionHolds(row(u"1"_s, u"2"_s, u"3"_s, u"012"_s), {9, 9, 9}));
        QVERIFY(!conditionHolds(row(u"1"_s, u"2"_s, u"3"_s, QString()), {1, 2, 3}));
        // Two-star entries are tested on tens and units only.
        DigitTriple two{0, 4, 5, true};
        QCOMPARE(brokenCount(row(u"0"_s, u"4"_s, u"5"_s, u"0"_s), two), 1);
    }

    void shrinking_data() {
        QTest::addColumn<bool>("threeStar");
        QTest::addColumn<int>("rowsUsed"); // 0: none, 1: row A 0/1/2 only "1", 2: tolerant
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("no active row keeps 1000") << true << 0 << 1000 << u"999"_s << QString();
        // Exactly two of 0, 1, 2 in the digit set: 3 choices of the pair, times the numbers
        // made of the pair and the 7 other digits with both present: 9^3 - 2 x 8^3 + 7^3 = 48.
        QTest::newRow("A 0/1/2, only 1") << true << 1 << 144 << u"013"_s << u"012"_s;
        // Range 0..0: the tolerant row A must hold; row B, not tolerant, is not counted.
        QTest::newRow("tolerant row, range 0..0") << true << 2 << 144 << u"013"_s << u"345"_s;
        // Two digits, exactly two of 0, 1, 2: 01 10 02 20 12 21.
        QTest::newRow("two-star A 0/1/2 only 1") << false << 1 << 6 << u"01"_s << u"34"_s;
    }
    void shrinking() {
        QFETCH(bool, threeStar);
        QFETCH(int, rowsUsed);
        QFETCH(int, kept);
        QFETCH(QString, in);
        QFETCH(QString, out);
        ToolConditions rows;
        if (rowsUsed == 1) rows[0] = row(u"0"_s, u"1"_s, u"2"_s, u"1"_s);
        if (rowsUsed == 2) {
            rows[0] = row(u"0"_s, u"1"_s, u"2"_s, u"1"_s, true);
            rows[1] = row(u"7"_s, u"8"_s, u"9"_s, u"0"_s); // ignored: not tolerant
        }
        const auto result = shrink(allToolNumbers(threeStar), rows, 0, 0, threeStar);
        QCOMPARE(int(result.size()), kept);
        QVERIFY2(contains(result, in), qPrintable(in));
        if (!out.isEmpty()) QVERIFY2(!contains(result, out), qPrintable(out));
        for (const DigitTriple& x : result)
            if (rowsUsed >= 1) QCOMPARE(brokenCount(rows[0], x), 1);
    }

    void twoStarTolerance() {
        // EXGL: with a violated tolerant row the range decides; without, all rows must hold.
        ToolConditions rows;
        rows[0] = row(u"0"_s, u"1"_s, u"2"_s, u"2"_s, true);
        rows[1] = row(u"5"_s, u"6"_s, u"7"_s, u"2"_s);
        const auto all = allToolNumbers(false);
        const auto r00 = shrink(all, rows, 0, 0, false);
        for (const DigitTriple& x : r00) // T = 0: both rows hold
            QVERIFY(conditionHolds(rows[0], x) && conditionHolds(rows[1], x));
        const auto r11 = shrink(all, rows, 1, 1, false);
        // T = 1 (row A violated; row B then not counted), or T = 0 with every row holding.
        for (const DigitTriple& x : r11)
            QVERIFY(!conditionHolds(rows[0], x) ||
                    (conditionHolds(rows[0], x) && conditionHolds(rows[1], x)));
        QVERIFY(contains(r11, u"01"_s)); // A violated, B violated too: kept by the range
        QVERIFY(!contains(r00, u"01"_s));
    }

    // "导入" shows each element as it stands; the entry behind it is its first three
    // characters, a missing one counting 0. A two-star list exported with "导出" still shrinks
    // as two stars: two-star 缩水 tests the first two digits of each entry.
    void importAsTheyStand() {
        const auto entries = toolEntries(u" 12 010 7  4567 "_s);
        QCOMPARE(toolBoxText(entries), u"120 010 700 456 "_s);
        QCOMPARE(toolBoxElements(u" 12 010 7  4567 "_s), u"12 010 7 4567 "_s);
        QVERIFY(std::none_of(entries.begin(), entries.end(),
                             [](const DigitTriple& x) { return x.twoStar; }));
        const QString twoStarList = toolBoxText(allToolNumbers(false));
        QCOMPARE(toolBoxText(shrink(toolEntries(twoStarList), {}, 0, 0, false)), twoStarList);
    }

    // Two-star "缩水" on three-digit entries tests and shows their first two digits.
    void twoStarShrinkOnThreeDigitEntries() {
        const std::vector<DigitTriple> three = {{1, 2, 3}, {4, 5, 6}};
        ToolConditions rows;
        QCOMPARE(toolBoxText(shrink(three, rows, 0, 0, false)), u"12 45 "_s);
        // "456" is tested as 45: the group {6} is broken for it, so a row that allows no
        // broken group drops it (its third digit would have kept it).
        rows[0] = row(u"4"_s, u"5"_s, u"6"_s, u"0"_s);
        QCOMPARE(toolBoxText(shrink(three, rows, 0, 0, false)), QString());
        rows[0] = row(u"4"_s, u"5"_s, u"6"_s, u"01"_s);
        QCOMPARE(toolBoxText(shrink(three, rows, 0, 0, false)), u"45 "_s);
    }

    void texts() {
        ToolConditions rows;
        rows[0] = row(u"18"_s, u"36"_s, u"024579"_s, u"1"_s);
        const QString t = conditionsText(rows);
        QCOMPARE(t, u"18-36-024579\r\n"_s + QString(u"--\r\n"_s).repeated(9));
        QCOMPARE(toolBoxText(allToolNumbers(false)).left(9), u"00 01 02 "_s);
        QCOMPARE(toolBoxText({{1, 2, 3}}), u"123 "_s);
    }
};

QTEST_GUILESS_MAIN(TestBrokenGroupTool)
#include "test_broken_group_tool.moc"
