// The candidate list: generate all, the filter pass and undo, conversions, take-over, save,
// and the digit-condition filters.

#include "filters/candidates.h"
#include "filters/digit_filters.h"
#include "filters/filter_rows.h"
#include "filters/filter_step.h"
#include "filters/workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
DigitRow rowOf(const QString& digits) {
    DigitRow r{};
    for (QChar c : digits)
        r[std::size_t(c.unicode() - u'0')] = true;
    return r;
}
// Runs a digit filter through the same step the window builds from its row.
PanelView runFilter(CandidateWorkspace& p, const QString& caption, const DigitRow& row,
                    const QString& box = {}) {
    // The row by its button caption, as a user finds it on the panel.
    const FilterRowDef* d = nullptr;
    for (const FilterRowDef& r : filterRows())
        if (r.caption == caption && r.property) d = &r;
    Q_ASSERT(d);
    FilterStep step;
    step.kind = StepKind::Digit;
    step.row = d->row;
    for (int i = 0; i < 10; ++i)
        if (row[std::size_t(i)]) step.values.push_back(i);
    return p.run(step, DrawState{}, box);
}
} // namespace

class TestCandidates : public QObject {
    Q_OBJECT
private slots:
    void generateAll() {
        CandidateWorkspace p;
        const PanelView v = p.generateAll();
        QCOMPARE(p.list().count(), 1000);
        QCOMPARE(v.caption, u"单选号码, 1000注"_s);
        QVERIFY(v.box.startsWith(u"000 001 002 "_s));
        QVERIFY(v.box.endsWith(u"998 999 "_s));
        QCOMPARE(v.box.size(), 4000);
    }

    void undoKeepsLastSavedCopy() {
        CandidateWorkspace p;
        QCOMPARE(p.undo().caption, u"单选号码, 0注"_s); // before any pass: empty
        p.generateAll();
        runFilter(p, u"百位"_s, rowOf(u"1"_s));
        QCOMPARE(p.list().count(), 100);
        p.generateAll(); // does not touch the undo copy
        const PanelView v = p.undo();
        QCOMPARE(p.list().count(), 1000);
        QCOMPARE(v.caption, u"单选号码, 1000注"_s);
        // A pass that removes everything; undo brings the list back, twice alike.
        const PanelView none = runFilter(p, u"百位"_s, rowOf(QString()));
        QCOMPARE(none.box, QString());
        QCOMPARE(none.caption, u"单选号码,  共0注"_s);
        QCOMPARE(p.undo().box.size(), 4000);
        QCOMPARE(p.undo().box.size(), 4000);
    }

    void conversions_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        QTest::newRow("直转组") << u"group"_s << 220 << u"组选号码,  共220注"_s;
        QTest::newRow("组六") << u"six"_s << 720 << u"第2025218期  共720注"_s;
        QTest::newRow("组三") << u"three"_s << 280 << u"第2025218期  共280注"_s;
    }
    void conversions() {
        QFETCH(QString, op);
        DrawState s;
        s.DrawHistory.resize(1);
        s.DrawHistory.set(0, 1, 2025217);
        s.DrawCount = 1;
        CandidateWorkspace p;
        const QString all = p.generateAll().box;
        const PanelView v = op == u"group"_s ? p.straightToGroup(all)
                            : op == u"six"_s ? p.keepGroupSix(all, s)
                                             : p.keepGroupThree(all, s);
        QTEST(p.list().count(), "count");
        QTEST(v.caption, "caption");
        QCOMPARE(p.previous().count(), 1000);
        if (op == u"group"_s) {
            QVERIFY(v.box.startsWith(u"000 001 "_s));
            QVERIFY(v.box.endsWith(u"999 "_s));
        }
    }

    void straightToGroupSortsAndDedups() {
        CandidateWorkspace p;
        const PanelView v = p.straightToGroup(u"321 908 123 908"_s);
        QCOMPARE(v.box, u"089 123 "_s);
    }

    void takeOver_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("result");
        QTest::newRow("two-star") << u"5 12 34"_s << u"12 34 "_s;
        QTest::newRow("duplicates") << u"123 123 456"_s << u"123 456 "_s;
        QTest::newRow("windows of a run") << u"1234"_s << u"123 234 "_s;
        QTest::newRow("nothing") << u"abc"_s << QString();
    }
    void takeOver() {
        QFETCH(QString, box);
        DrawState s;
        s.LotteryName = u"福彩3D"_s;
        CandidateWorkspace p;
        const PanelView v = p.takeOver(box, s);
        QTEST(v.box, "result");
        QVERIFY(v.caption.startsWith(u"第1期 福彩3D 共"_s));
    }

    void editedBoxIsReadWhole() {
        // Entries typed beyond the list: the reload takes exactly the box's entries, and
        // the undo copy holds those same entries.
        CandidateWorkspace p;
        p.generateAll();
        runFilter(p, u"百位"_s, rowOf(u"1"_s));
        const PanelView v = runFilter(p, u"胆  码"_s, rowOf(u"9"_s), u"129 999 888 9"_s);
        QCOMPARE(v.box, u"129 999 900 "_s);
        QCOMPARE(p.previous().count(), 4);
        QCOMPARE(p.undo().box, u"129 999 888 900 "_s);
        // Two blanks give an empty element, which reads as 000.
        QCOMPARE(reloadFromBox(u"12  34"_s).count(), 3);
        QCOMPARE(reloadFromBox(u"   "_s).count(), 0);
    }

    void digitFilters_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("胆码 after 123") << u"胆  码"_s << u"345"_s << 657 << u"300"_s << u"000"_s;
        QTest::newRow("百十差 0") << u"百十差不等于"_s << u"0"_s << 900 << u"123"_s << u"115"_s;
        QTest::newRow("百个积 0") << u"百个积不等于"_s << u"0"_s << 730 << u"111"_s << u"542"_s;
        // Rounded mean 1: sums 2, 3 and 4 (means 0.67, 1, 1.33); the triples of digits with
        // sum s are C(s+2, 2) for s <= 9: 6 + 10 + 15 = 31.
        QTest::newRow("平均值 1") << u"平均值过滤"_s << u"1"_s << 31 << u"112"_s << u"122"_s;
        QTest::newRow("keep, empty row") << u"和值尾"_s << QString() << 0 << QString() << u"000"_s;
        QTest::newRow("remove, empty row")
            << u"杀胆码"_s << QString() << 1000 << u"000"_s << QString();
        // Some pair sum ends in 0, 2 or 4 (30 of the 100 ordered digit pairs do): counted over
        // the 1000 triples outside the program, 316 have no such pair among their three.
        QTest::newRow("二码合尾 024") << u"二码合尾"_s << u"024"_s << 684 << u"112"_s << u"018"_s;
        // Span s >= 1 is had by (10 - s) * 6s triples (the low digit, then where the low and
        // the high stand and what the third is): s = 3..8 gives 126 + 144 + 150 + 144 + 126
        // + 96 = 786.
        QTest::newRow("跨度") << u"跨   度"_s << u"345678"_s << 786 << u"036"_s << u"000"_s;
        // A difference of 9 needs a 0 and a 9: 1000 - 729 (no 0) - 729 (no 9) + 512 = 54.
        QTest::newRow("两码差 9") << u"两码差"_s << u"9"_s << 54 << u"905"_s << u"123"_s;
        QTest::newRow("十位 5") << u"十位"_s << u"5"_s << 100 << u"050"_s << u"505"_s;
        QTest::newRow("百加十 3") << u"百加十不等于"_s << u"3"_s << 900 << u"130"_s << u"210"_s;
    }
    void digitFilters() {
        QFETCH(QString, caption);
        QFETCH(QString, row);
        QFETCH(int, kept);
        QFETCH(QString, in);
        QFETCH(QString, out);
        CandidateWorkspace p;
        const QString all = p.generateAll().box;
        const PanelView v = runFilter(p, caption, rowOf(row), all);
        QCOMPARE(p.list().count(), kept);
        QCOMPARE(v.caption, u"单选号码,  共"_s + QString::number(p.list().count()) + u"注"_s);
        const QStringList list = v.box.split(u' ', Qt::SkipEmptyParts);
        if (!in.isEmpty()) QVERIFY2(list.contains(in), qPrintable(in));
        if (!out.isEmpty()) QVERIFY2(!list.contains(out), qPrintable(out));
    }

    void meanFilter() {
        CandidateWorkspace p;
        p.generateAll();
        const PanelView v = runFilter(p, u"平均值过滤"_s, rowOf(u"1"_s));
        const QStringList list = v.box.split(u' ', Qt::SkipEmptyParts);
        QVERIFY(list.contains(u"111"_s) && list.contains(u"012"_s) && list.contains(u"112"_s));
        QVERIFY(!list.contains(u"122"_s));
    }

    // The product's 和值 step, both bounds included. How many of 000..999 have each sum:
    // 0:1, 13:75, 14:75, and 10..17: 63 + 69 + 73 + 75 + 75 + 73 + 69 + 63 = 560.
    void sumRange_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("kept");
        QTest::newRow("10..17") << 10 << 17 << 560;
        QTest::newRow("13..13") << 13 << 13 << 75;
        QTest::newRow("0..0") << 0 << 0 << 1;
        QTest::newRow("27..27") << 27 << 27 << 1;
        QTest::newRow("0..27") << 0 << 27 << 1000;
        QTest::newRow("low above high") << 17 << 10 << 0;
    }
    void sumRange() {
        QFETCH(int, low);
        QFETCH(int, high);
        CandidateWorkspace p;
        p.generateAll();
        FilterStep step;
        step.kind = StepKind::Sum;
        step.low = low;
        step.high = high;
        p.run(step, DrawState{}, {});
        QTEST(p.list().count(), "kept");
    }

    // The recording the main window saves as a scheme: a step joins it only when it changed
    // the list, undo takes the last one back, a reshaping click ends it; replaying the
    // recording, alone or in a workspace, gives the list the clicks gave.
    void recordingFollowsTheClicks() {
        CandidateWorkspace p;
        QVERIFY(!p.recording());
        p.generateAll();
        QVERIFY(p.recording() && p.recording()->startAll && p.recording()->steps.empty());
        FilterStep hundreds;
        hundreds.kind = StepKind::Digit;
        hundreds.row = FilterRow::Hundreds;
        hundreds.values = {1, 2};
        FilterStep sum;
        sum.kind = StepKind::Sum;
        sum.low = 5;
        sum.high = 12;
        FilterStep wide = sum; // keeps everything: not recorded
        wide.low = 0;
        wide.high = 27;
        const DrawState none;
        p.run(hundreds, none, {});
        p.run(wide, none, {});
        p.run(sum, none, {});
        QCOMPARE(p.recording()->steps, (std::vector<FilterStep>{hundreds, sum}));
        const CandidateList narrowed = p.list();
        QCOMPARE(replayScheme(*p.recording(), none), narrowed);
        // Undo: the list before the last pass, and the last step gone.
        p.undo();
        QCOMPARE(p.recording()->steps, (std::vector<FilterStep>{hundreds}));
        QCOMPARE(p.list(), replayScheme(*p.recording(), none));
        // A scheme applied in another workspace: the same list, the old one as its undo copy.
        Scheme saved{u"两步"_s, true, {}, {hundreds, sum}};
        CandidateWorkspace q;
        q.generateAll();
        const PanelView v = q.applyScheme(saved, none);
        QCOMPARE(q.list(), narrowed);
        QCOMPARE(q.previous().count(), 1000);
        QCOMPARE(v.caption, u"方案 两步,  共"_s + QString::number(narrowed.count()) + u"注"_s);
        QCOMPARE(q.recording()->name, u"两步"_s);
        // 更新 starts a recording from the box; 组六 ends it.
        q.takeOver(u"123 456 112"_s, none);
        QVERIFY(q.recording() && !q.recording()->startAll);
        QCOMPARE(replayScheme(*q.recording(), none), q.list());
        q.keepGroupSix(numberListText(q.list()), none);
        QVERIFY(!q.recording());
    }

    void save() {
        QTemporaryDir tmp;
        DrawState s;
        s.LotteryName = u"重庆时时彩"_s;
        s.DrawHistory.resize(1);
        s.DrawHistory.set(0, 1, 20151224120.0);
        s.DrawCount = 1;
        const QString path = saveNumberFile(s, tmp.path(), u"012 345 "_s);
        QCOMPARE(path, QDir(tmp.path()).filePath(u"20151224121 重庆时时彩"_s));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("012\r\n345\r\n"));
        f.close();
        // An empty box writes an empty file.
        QVERIFY(!saveNumberFile(s, tmp.path(), QString()).isEmpty());
        QCOMPARE(QFileInfo(path).size(), 0);
        // A folder that cannot be written gives no path.
        QVERIFY(saveNumberFile(s, tmp.filePath(u"no/such"_s), u"1 "_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCandidates)
#include "test_candidates.moc"
