// Pattern, count, history-based and broken-group filters over the full list.

#include "../common/draws.h"
#include "filters/broken_group.h"
#include "filters/candidates.h"
#include "filters/history_filters.h"
#include "filters/pattern_filters.h"
#include "filters/workspace.h"

#include <QTest>
#include <set>

using namespace Qt::StringLiterals;

namespace {
// Each n in 0..999 is split into hundreds, tens and units, so 537 gives {5,3,7}, and the 1000
// numbers come in ascending order.
std::vector<DigitTriple> allNumbers() {
    std::vector<DigitTriple> v;
    for (int n = 0; n < 1000; ++n)
        v.push_back({n / 100, n / 10 % 10, n % 10});
    return v;
}
// Each true result adds 1 to n, so the result is how many of the 1000 numbers satisfy f.
int countWhere(const std::function<bool(const DigitTriple&)>& f) {
    int n = 0;
    for (const DigitTriple& x : allNumbers())
        n += f(x);
    return n;
}
// "037", or "37" for a two-digit entry (its hundreds left at 0, as a box takeover leaves it).
DigitTriple t(const QString& s) {
    if (s.size() == 2) return {0, s[0].digitValue(), s[1].digitValue(), true};
    return {s[0].digitValue(), s[1].digitValue(), s[2].digitValue()};
}

} // namespace

class TestPatternHistory : public QObject {
    Q_OBJECT
private slots:
    // A row expects the count of numbers whose digits of that class number exactly `box`. For
    // example, odd 1 is 3·5·5·5 = 375 with five odd digits. Residue1 3 is 3·3·3 = 27, since 1, 4
    // and 7 are the only digits leaving 1. Residue0 0 is 6·6·6 = 216, because 0, 3, 6 and 9 are
    // left out.
    void counts_data() {
        QTest::addColumn<int>("cls");
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("kept");
        QTest::newRow("big 3") << int(DigitClass::Big) << 3 << 125;
        QTest::newRow("big 0") << int(DigitClass::Big) << 0 << 125;
        QTest::newRow("odd 1") << int(DigitClass::Odd) << 1 << 375;
        QTest::newRow("prime 3") << int(DigitClass::Prime) << 3 << 125;
        QTest::newRow("0路 0") << int(DigitClass::Residue0) << 0 << 216;
        QTest::newRow("1路 3") << int(DigitClass::Residue1) << 3 << 27;
    }
    void counts() {
        QFETCH(int, cls);
        QFETCH(int, box);
        // Only the box under test is checked, so a number passes when its class count equals
        // exactly that box.
        CountRow row{};
        row[std::size_t(box)] = true;
        QTEST(
            countWhere([&](const DigitTriple& x) { return countMatches(x, DigitClass(cls), row); }),
            "kept");
    }

    // The expected values show that 1 counts as a prime digit here, while 0, 4, 8 and 9 do not.
    void primesCountOne() {
        QCOMPARE(classCount(t(u"111"_s), DigitClass::Prime), 3);
        QCOMPARE(classCount(t(u"000"_s), DigitClass::Prime), 0);
        QCOMPARE(classCount(t(u"489"_s), DigitClass::Prime), 0);
    }

    void residuePatternBoxes() {
        // The pattern writes each digit's remainder mod 3 as a decimal digit: 2, 5 and 8 all leave
        // 2, so the pattern is 222.
        QCOMPARE(residuePattern(t(u"258"_s)), 222);
        QCOMPARE(residuePattern(t(u"036"_s)), 0);
        PatternBoxes boxes{};
        // The 27 patterns are listed in base-3 order, so index 12 (1·9 + 1·3 + 0) is pattern 110.
        // It keeps 3·3·4 = 36 numbers: two digits from {1,4,7} and one from {0,3,6,9}.
        boxes[12] = true;
        QCOMPARE(countWhere([&](const DigitTriple& x) { return patternMatches(x, boxes); }), 36);
        const auto all = residuePatterns();
        QCOMPARE(all[0], 0);
        QCOMPARE(all[9], 100);
        QCOMPARE(all[26], 222);
    }

    void forms_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("matching");
        // Each expected 125 is 5·5·5, one class of five digits per position. A text that names no
        // class matches nothing.
        QTest::newRow("奇奇奇") << QStringList{u"奇"_s, u"奇"_s, u"奇"_s} << 125;
        QTest::newRow("大小质") << QStringList{u"大"_s, u"小"_s, u"质"_s} << 125;
        QTest::newRow("偶合合") << QStringList{u"偶"_s, u"合"_s, u"合"_s} << 125;
        QTest::newRow("unknown text") << QStringList{u"大"_s, u"x"_s, u"质"_s} << 0;
    }
    void forms() {
        QFETCH(QStringList, texts);
        const FormClasses classes = formClasses({texts[0], texts[1], texts[2]});
        QTEST(countWhere([&](const DigitTriple& x) { return formMatches(x, classes); }),
              "matching");
    }

    void pairTable() {
        // Box 5 stands for the pair 0 and 5: numbers holding both pass. The numbers 555 and 000
        // hold only one of the two digits.
        PairBoxes only05{};
        only05[5] = true;
        for (const QString& in : {u"105"_s, u"500"_s, u"350"_s, u"055"_s})
            QVERIFY2(pairMatches(t(in), only05), qPrintable(in));
        QVERIFY(!pairMatches(t(u"555"_s), only05));
        QVERIFY(!pairMatches(t(u"000"_s), only05));
        PairBoxes only00{};
        only00[0] = true;
        // 28 numbers hold at least two zeros: the 27 with exactly two (3 positions for the other
        // digit × 9 digits), plus 000.
        QCOMPARE(countWhere([&](const DigitTriple& x) { return pairMatches(x, only00); }), 28);
        // The table holds all 55 pairs once, each under its sum tail.
        std::set<int> seen;
        // A pair p is stored as 10a + b with a ≤ b, in the column of (a + b) mod 10. The 55 pairs
        // are every unordered pair of digits, repeats included.
        for (int tail = 0; tail < 10; ++tail) {
            int n = 0;
            const auto col = pairColumn(tail, &n);
            for (int i = 0; i < n; ++i) {
                const int p = col[std::size_t(i)];
                QCOMPARE((p / 10 + p % 10) % 10, tail);
                QVERIFY(p / 10 <= p % 10);
                seen.insert(p);
            }
        }
        QCOMPARE(int(seen.size()), 55);
    }

    void lastDraws() {
        // The last three draws are 456, 789 and 456, so 123 is only reached once n exceeds three.
        DrawState s = drawsOf({u"123"_s, u"456"_s, u"789"_s, u"456"_s});
        QVERIFY(inLastDraws(s, 3, t(u"789"_s)));
        QVERIFY(inLastDraws(s, 3, t(u"456"_s)));
        QVERIFY(!inLastDraws(s, 3, t(u"123"_s)));
        QVERIFY(inLastDraws(s, 10, t(u"123"_s))); // more than loaded: those there are
        QVERIFY(!inLastDraws(s, 0, t(u"456"_s)));
        CandidateWorkspace p;
        p.generateAll();
        // The predicate keeps numbers outside the last five draws. Only four are loaded and 456
        // appears twice, so 3 numbers go and 997 stay. The caption pairs the next issue with that
        // count.
        const PanelView v = p.filterPass(
            {}, false, [&](const DigitTriple& x) { return !inLastDraws(s, 5, x); },
            PassCaption::IssueBlank, true, s.nextIssue());
        QCOMPARE(p.list().count(), 997); // four draws, one repeated
        QCOMPARE(v.caption, u"2025005  共997注"_s);
    }

    void pyramid() {
        const auto seq = pyramidSequence(t(u"383"_s));
        // The draw's digits come first as drawn, the repeated 3 included, and the remaining digits
        // follow in ascending order.
        QCOMPARE(seq, (std::vector<int>{3, 8, 3, 0, 1, 2, 4, 5, 6, 7, 9}));
        // Level 1 takes the first six entries of that sequence.
        QCOMPARE(pyramidDigits(t(u"383"_s), 1), (std::vector<int>{3, 8, 3, 0, 1, 2}));
        QCOMPARE(pyramidDigits(t(u"123"_s), 2), (std::vector<int>{2, 0, 4, 6, 7, 8}));
        QCOMPARE(pyramidDigits(t(u"123"_s), 3), (std::vector<int>{3, 4, 5, 7, 8, 9}));
    }

    void recommendations_data() {
        QTest::addColumn<QStringList>("draws");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("row");
        QTest::newRow("老周三胆") << QStringList{u"123"_s} << u"老周三胆"_s << u"345"_s;
        // A digit counts once per draw: 0 appears three times in 000 but in one draw only, while 3
        // appears in three draws.
        QTest::newRow("毒胆: most often, smaller on ties")
            << QStringList{u"000"_s, u"123"_s, u"345"_s, u"367"_s, u"789"_s, u"119"_s}
            << u"数阵毒胆"_s << u"3"_s;
        // Every digit appears once, so the tie goes to the smallest digit, 1.
        QTest::newRow("毒胆 tie") << QStringList{u"123"_s, u"456"_s} << u"数阵毒胆"_s << u"1"_s;
        QTest::newRow("双胆 distinct pair wins")
            << QStringList{u"111"_s, u"222"_s, u"111"_s} << u"数阵双胆"_s << u"12"_s;
        QTest::newRow("双胆 a == b when nothing covers more")
            << QStringList{u"000"_s, u"000"_s} << u"数阵双胆"_s << u"0"_s;
        // 012 covers three of the four draws; 999 is left out.
        QTest::newRow("三胆") << QStringList{u"000"_s, u"111"_s, u"222"_s, u"999"_s}
                              << u"数阵三胆"_s << u"012"_s;
        QTest::newRow("no draws") << QStringList{} << u"数阵三胆"_s << u"0"_s;
        QTest::newRow("unknown name: no recommendation")
            << QStringList{u"123"_s} << u"别的"_s << QString();
    }
    void recommendations() {
        QFETCH(QStringList, draws);
        QFETCH(QString, rule);
        QFETCH(QString, row);
        const std::optional<DanRule> r = danRuleFromName(rule);
        // An empty expected row marks a name that must yield no rule.
        QCOMPARE(r.has_value(), !row.isEmpty());
        if (r) QCOMPARE(checked(recommendedDan(drawsOf(draws), *r)), row);
    }

    void shortHistoryKeepsEveryRecord() {
        // Two draws loaded: a set covering both must win even though it is counted after
        // the first two records.
        const DrawState s = drawsOf({u"888"_s, u"999"_s});
        // 8 and 9 together cover both draws, where any pair without both covers at most one.
        QCOMPARE(checked(recommendedDan(s, DanRule::Double)), u"89"_s);
    }

    void danGroups() {
        QCOMPARE(danGroupCount(danGroup(u"112"_s), t(u"123"_s)), 3);
        QCOMPARE(danGroupCount(danGroup(u"112"_s), t(u"456"_s)), 0);
        QCOMPARE(danGroupCount(danGroup(u"112"_s), t(u"111"_s)), 2); // each digit once
        QCOMPARE(danGroupCount(danGroup(u"a5"_s), t(u"056"_s)), 2);  // a letter counts as 0
    }

    void recommendBroken_data() {
        QTest::addColumn<QString>("draw");
        QTest::addColumn<QString>("definition");
        QTest::newRow("123") << u"123"_s << u"18-36-024579"_s;
        QTest::newRow("012") << u"012"_s << u"06-15-234789"_s;
        QTest::newRow("555") << u"555"_s << u"05-05-12346789"_s;
        // For 123, the third group 024579 holds every digit the first two groups leave out.
        QTest::newRow("116") << u"116"_s << u"1-6-2345789"_s;
    }
    void recommendBroken() {
        QFETCH(QString, draw);
        const DigitTriple x = t(draw);
        QTEST(recommendBrokenDefinition(x.h, x.t, x.u), "definition");
    }

    void brokenGroups_data() {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("allowed"); // checked 断 boxes
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("passes");
        const QString d = u"18-36-024579"_s;
        // A group is broken when the candidate holds none of its digits. 123 hits all three groups
        // (1, 3, 2), while 777 hits only the third, breaking two.
        QTest::newRow("123 breaks none") << d << u"12"_s << u"123"_s << false;
        QTest::newRow("777 breaks two") << d << u"12"_s << u"777"_s << true;
        QTest::newRow("111 breaks two") << d << u"12"_s << u"111"_s << true;
        QTest::newRow("no box checked") << d << QString() << u"123"_s << true;
        // With two lines each must hold: in every row below the first line alone decides the
        // other way, so a filter that reads one line only, or either, fails the row.
        QTest::newRow("two lines, second fails") // 777: line 1 breaks two, line 2 none
            << d + u"\r\n7-17-27"_s << u"12"_s << u"777"_s << false;
        QTest::newRow("two lines, first fails, second holds") // 123: none, then two
            << d + u"\r\n12-45-78"_s << u"2"_s << u"123"_s << false;
        QTest::newRow("two lines, both hold") // 111: two, then two
            << d + u"\r\n12-45-78"_s << u"2"_s << u"111"_s << true;
        QTest::newRow("second line breaks none") // 147: one, then none
            << d + u"\n1-4-7"_s << u"1"_s << u"147"_s << false;
        QTest::newRow("star delimiter") << u"18*36*024579"_s << u"0"_s << u"123"_s << true;
        // Against 123-456, 140 hits the first and second groups; the missing third group counts as
        // broken, so the break count is 1.
        QTest::newRow("short line: missing groups broken")
            << u"123-456"_s << u"1"_s << u"140"_s << true;
        QTest::newRow("short line, 断0") << u"123-456"_s << u"0"_s << u"140"_s << false;
        // 345 hits the single group, and the two missing groups make two breaks.
        QTest::newRow("no delimiter: one group") << u"123"_s << u"2"_s << u"345"_s << true;
        QTest::newRow("empty definition keeps all") << QString() << u"1"_s << u"123"_s << true;
        // A two-digit entry shows no hundreds: its 0 must not hit the group holding 0.
        QTest::newRow("two-digit entry") << d << u"1"_s << u"13"_s << true;
        // The letters name no digit, and x leaves the third group empty. So 130 hits the first two
        // groups and breaks one.
        QTest::newRow("letters name no digit") << u"1a-3b-x"_s << u"1"_s << u"130"_s << true;
    }
    void brokenGroups() {
        QFETCH(QString, definition);
        QFETCH(QString, allowed);
        QFETCH(QString, candidate);
        BrokenCounts counts{};
        // Each checked box is the digit of a break count, set in the bool table at that index.
        for (QChar c : allowed)
            counts[std::size_t(c.digitValue())] = true;
        QTEST(duanzu(parseBrokenDefinition(definition), counts, t(candidate)), "passes");
    }

    void definitionWithEmptyGroupKeepsAll() {
        // A group left empty between two delimiters makes the definition keep everything. A
        // definition with too few groups does not.
        QVERIFY(definitionKeepsAll(u"18--024579"_s));
        QVERIFY(definitionKeepsAll(u"-36-0"_s));
        QVERIFY(!definitionKeepsAll(u"18-36-024579"_s));
        QVERIFY(!definitionKeepsAll(u"18-36"_s));
    }
};

QTEST_GUILESS_MAIN(TestPatternHistory)
#include "test_pattern_history.moc"
