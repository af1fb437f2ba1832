// The loaders: line layouts, issue keys, analysed digits, the analysis window, the line
// limit and bad input.

#include "core/loaders.h"
#include "core/session.h"
#include "core/text_number.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Gives each test a DATA folder inside its own temporary directory, removed when the Folder goes.
// tmp is declared first so it exists before folder's path is built from it.
struct Folder {
    QTemporaryDir tmp;
    DataFolder folder;
    Folder() : folder(tmp.filePath(u"DATA"_s)) { QDir(tmp.path()).mkpath(u"DATA"_s); }
    QString path(const QString& name) const { return folder.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Writes count CRLF-ended lines: issue, space, five digits. Issues rise by one from firstIssue.
// The digits are the last five of 10000 + i % 90000, so i=0 gives "10000", and the largest value,
// 99999, still fits. Nineteen bytes a line: eleven-digit issue, space, five digits, CR, LF.
QByteArray sscLines(int count, qint64 firstIssue = 20100101001) {
    QByteArray b;
    b.reserve(count * 19);
    for (int i = 0; i < count; ++i) {
        b += QByteArray::number(firstIssue + i);
        b += ' ';
        b += QByteArray::number(10000 + i % 90000).right(5);
        b += "\r\n";
    }
    return b;
}
} // namespace

class TestLoaders : public QObject {
    Q_OBJECT
private slots:
    void layouts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<double>("key");
        QTest::addColumn<QString>("analysed");
        // "." marks an empty history cell. Three-digit kinds fill rows 3 to 5 ("..894"), SSL fills
        // rows 1 to 3 ("907.."), five-digit kinds fill all five.
        QTest::addColumn<QString>("history"); // DrawHistory rows 1..5, "." for empty
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("digitValues");
        QTest::addColumn<QString>("name");
        // The key differs from the issue by kind: 20100101023 gives 101023 here, JXSSC's
        // 20151224084 gives 1224084, and 3D and P3 keep the whole issue. Back takes "345" and
        // front takes "123" from 12345.
        QTest::newRow("CQSSC back")
            << int(LotteryKind::CQSSC) << true << QByteArray("20100101023 12345") << 101023.0
            << u"345"_s << u"12345"_s << 5 << 9 << u"重庆时时彩"_s;
        QTest::newRow("CQSSC front")
            << int(LotteryKind::CQSSC) << false << QByteArray("20100101023 12345") << 101023.0
            << u"123"_s << u"12345"_s << 5 << 9 << u"重庆时时彩"_s;
        QTest::newRow("JXSSC back")
            << int(LotteryKind::JXSSC) << true << QByteArray("20151224084 16774") << 1224084.0
            << u"774"_s << u"16774"_s << 5 << 9 << u"江西时时彩"_s;
        // Comma-separated digits read the same as packed ones: "0,4,3,4,0" gives history 04340,
        // back 340, front 043.
        QTest::newRow("XJSSC back")
            << int(LotteryKind::XJSSC) << true << QByteArray("20160101096 0,4,3,4,0") << 101096.0
            << u"340"_s << u"04340"_s << 5 << 10 << u"新疆时时彩"_s;
        QTest::newRow("XJSSC front")
            << int(LotteryKind::XJSSC) << false << QByteArray("20160101096 0,4,3,4,0") << 101096.0
            << u"043"_s << u"04340"_s << 5 << 10 << u"新疆时时彩"_s;
        QTest::newRow("SSL") << int(LotteryKind::SSL) << true << QByteArray("2010010123 907")
                             << 10123.0 << u"907"_s << u"907.."_s << 3 << 10 << u"上海时时乐"_s;
        QTest::newRow("3D nine fields")
            << int(LotteryKind::D3) << true << QByteArray("2025217 8 9 4 1 2 3 4 5") << 2025217.0
            << u"894"_s << u"..894"_s << 3 << 10 << u"福彩3D"_s;
        // P3 with back false still gives "270": the first three digit fields after the issue,
        // whatever the flag.
        QTest::newRow("P3 six fields")
            << int(LotteryKind::P3) << false << QByteArray("2025194 2 7 0 3 7") << 2025194.0
            << u"270"_s << u"..270"_s << 3 << 10 << u"体彩排列3"_s;
        QTest::newRow("trailing blanks")
            << int(LotteryKind::CQSSC) << true << QByteArray("  20100101023 12345  ") << 101023.0
            << u"345"_s << u"12345"_s << 5 << 9 << u"重庆时时彩"_s;
    }
    void layouts() {
        QFETCH(int, kind);
        QFETCH(bool, back);
        QFETCH(QByteArray, line);
        QFETCH(QString, analysed);
        QFETCH(QString, history);
        Folder f;
        const auto k = LotteryKind(kind);
        f.write(lotteryInfo(k).fileName, line + "\r\n");
        DrawState s;
        s.DrawDigits = lotteryInfo(k).digits; // as the lottery button sets it
        // The request holds the kind, whether to analyse the back three, the analysis span and an
        // empty issue range.
        QCOMPARE(loadDraws(s, f.folder, {k, back, 200, {}}).outcome, LoadOutcome::Loaded);
        QCOMPARE(s.DrawCount, 1);
        QCOMPARE(s.DrawFirst, 1);
        QCOMPARE(s.FileLineCount, 1);
        QTEST(s.DrawWindow.value(0, 1), "key");
        QCOMPARE(s.windowTriple(1).text(), analysed);
        QString h;
        for (int r = 1; r <= 5; ++r)
            h += s.DrawHistory.isEmpty(r, 1) ? u"."_s : s.DrawHistory.text(r, 1);
        QCOMPARE(h, history);
        QTEST(s.DrawDigits, "digits");
        QTEST(s.DigitValues, "digitValues");
        QTEST(s.LotteryName, "name");
        QCOMPARE(s.DigitMin, 0);
        QCOMPARE(s.DigitMax, 9);
        // History row 0 keeps the full issue as leadingNumber reads it, while window row 0 holds
        // the kind's key.
        QCOMPARE(s.DrawHistory.value(0, 1), leadingNumber(line.trimmed()));
    }

    void analysisWindow_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("span");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstLine"); // the file line in column 1
        QTest::newRow("150 lines, span 200") << 150 << 200 << 150 << 1;
        QTest::newRow("5000 lines, span 200") << 5000 << 200 << 200 << 4801;
        QTest::newRow("span 0") << 50 << 0 << 0 << 0;
        QTest::newRow("span equals lines") << 200 << 200 << 200 << 1;
    }
    void analysisWindow() {
        QFETCH(int, lines);
        QFETCH(int, span);
        QFETCH(int, firstLine);
        Folder f;
        f.write(u"data.txt"_s, sscLines(lines));
        DrawState s;
        loadDraws(s, f.folder, {LotteryKind::CQSSC, true, span, {}});
        QTEST(s.DrawCount, "count");
        QCOMPARE(s.FileLineCount, lines);
        // firstLine 0 marks the span-0 row, which has no first or last column to check.
        if (firstLine > 0) {
            QCOMPARE(s.DrawHistory.value(0, 1), double(20100101001LL + firstLine - 1));
            QCOMPARE(s.DrawHistory.value(0, s.DrawCount), double(20100101001LL + lines - 1));
        }
        // The column just past the window is empty, including column 1 when span 0 loads nothing.
        QVERIFY(s.DrawHistory.isEmpty(0, s.DrawCount + 1));
    }

    void lineLimit_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("reset");
        // 20000 lines is the largest CQSSC file that loads; one line more triggers the reset.
        QTest::newRow("exactly 20000 loads") << 20000 << false;
        QTest::newRow("20001 is reset") << 20001 << true;
    }
    void lineLimit() {
        QFETCH(int, lines);
        QFETCH(bool, reset);
        Folder f;
        const QByteArray content = sscLines(lines);
        f.write(u"data.txt"_s, content);
        DrawState s;
        s.DrawCount = 7; // left from an earlier load
        // A fixed time makes the backup name predictable: data.txt.20261213-102030.bak.
        const QDateTime now(QDate(2026, 12, 13), QTime(10, 20, 30));
        const LoadResult r = loadDraws(s, f.folder, {LotteryKind::CQSSC, true, 200, {}}, now);
        if (!reset) {
            QCOMPARE(r.outcome, LoadOutcome::Loaded);
            QCOMPARE(s.DrawCount, 200);
            QCOMPARE(f.read(u"data.txt"_s), content);
            return;
        }
        QCOMPARE(r.outcome, LoadOutcome::ResetForUpdate);
        QCOMPARE(s.DrawCount, 7); // tables and bounds keep their contents
        QCOMPARE(f.read(u"data.txt"_s), QByteArray("\r\n"));
        QCOMPARE(r.backupPath, f.path(u"data.txt.20261213-102030.bak"_s));
        QFile backup(r.backupPath);
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), content); // nothing of the history is lost

        // The reset file then loads as one draw whose cells are all empty.
        QCOMPARE(loadDraws(s, f.folder, {LotteryKind::CQSSC, true, 200, {}}).outcome,
                 LoadOutcome::Loaded);
        // The lone CRLF counts as one line, so the reloaded file gives one draw with rows 0 to 5
        // empty.
        QCOMPARE(s.DrawCount, 1);
        for (int r2 = 0; r2 < 6; ++r2)
            QVERIFY(s.DrawWindow.isEmpty(r2, 1) && s.DrawHistory.isEmpty(r2, 1));

        // A second reset in the same second keeps both backups.
        f.write(u"data.txt"_s, content);
        // The same time would give the same backup name, so the loader must choose another rather
        // than overwrite the first backup.
        const LoadResult again = loadDraws(s, f.folder, {LotteryKind::CQSSC, true, 200, {}}, now);
        QCOMPARE(again.outcome, LoadOutcome::ResetForUpdate);
        QVERIFY(again.backupPath != r.backupPath);
        QVERIFY(QFile::exists(r.backupPath));
    }

    // For 3D neither the 20000-line limit nor the span of 200 applies: 30000 lines load, and
    // column 30000 holds issue 2000001+29999.
    void threeDigitKindsLoadEveryLine() {
        Folder f;
        QByteArray b;
        for (int i = 0; i < 30000; ++i)
            b += QByteArray::number(2000001 + i) + " 1 2 3\r\n";
        f.write(u"data_3D.txt"_s, b);
        DrawState s;
        QCOMPARE(loadDraws(s, f.folder, {LotteryKind::D3, true, 200, {}}).outcome,
                 LoadOutcome::Loaded);
        QCOMPARE(s.DrawCount, 30000);
        QCOMPARE(s.DrawWindow.value(0, 30000), 2030000.0);
    }

    void missingAndEmpty() {
        Folder f;
        DrawState s;
        s.DrawCount = 5;
        // A missing data.txt still counts as Loaded and clears the earlier DrawCount of 5 to zero.
        QCOMPARE(loadDraws(s, f.folder, {LotteryKind::JXSSC, true, 200, {}}).outcome,
                 LoadOutcome::Loaded);
        QCOMPARE(s.DrawCount, 0);
        QCOMPARE(s.FileLineCount, 0);
        // No DATA folder at all.
        DataFolder nowhere(f.tmp.filePath(u"no/such/DATA"_s));
        loadDraws(s, nowhere, {LotteryKind::D3, true, 200, {}});
        QCOMPARE(s.DrawCount, 0);
        f.write(u"data_ssl.txt"_s, "");
        loadDraws(s, f.folder, {LotteryKind::SSL, true, 200, {}});
        QCOMPARE(s.DrawCount, 0);
    }

    void malformedLines() {
        Folder f;
        // LF line ends, an empty line, a line without digits, a short digit field, letters.
        f.write(u"data.txt"_s,
                "20100101001 12345\n\n20100101003\n20100101004 12\n20100101005 1a345\n"
                "20100101006 54321");
        DrawState s;
        loadDraws(s, f.folder, {LotteryKind::CQSSC, true, 200, {}});
        // Every line keeps its column, so six lines give six draws, although only the first and
        // last are whole.
        QCOMPARE(s.DrawCount, 6);
        QCOMPARE(s.windowTriple(1).text(), u"345"_s);
        QVERIFY(s.DrawWindow.isEmpty(0, 2)); // the empty line keeps its column
        // A line with an issue and no digits keeps its key in row 0 while its digit rows stay
        // empty.
        QCOMPARE(s.DrawWindow.value(0, 3), 101003.0);
        QVERIFY(s.DrawWindow.isEmpty(1, 3));
        QVERIFY(s.DrawWindow.isEmpty(1, 4)); // "12": no third character
        QCOMPARE(s.DrawHistory.digit(2, 4), 2);
        QCOMPARE(s.DrawHistory.digit(2, 5), 0); // 'a' reads as 0
        QCOMPARE(s.windowTriple(6).text(), u"321"_s);

        // A 3D line with too few digit fields leaves the missing digit empty, and a non-digit
        // field such as "x" reads as 0.
        f.write(u"data_3D.txt"_s, "2025001 1 2\r\n2025002 x 5 6\r\n");
        loadDraws(s, f.folder, {LotteryKind::D3, true, 200, {}});
        QCOMPARE(s.DrawCount, 2);
        QVERIFY(s.DrawWindow.isEmpty(3, 1));
        QCOMPARE(s.DrawWindow.value(1, 2), 0.0);
    }

    void fileNamesIgnoreCase() {
        Folder f;
        // The name is built from path() rather than filePath, so the name on disk is exactly the
        // lower-case one the loader must find.
        QFile plain(f.folder.path() + u"/data_p3.txt"_s);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("2025001 1 2 3 4 5\r\n");
        plain.close();
        DrawState s;
        loadDraws(s, f.folder, {LotteryKind::P3, true, 200, {}});
        QCOMPARE(s.DrawCount, 1);
    }

    void rangeReload() {
        Folder f;
        f.write(u"data.txt"_s, sscLines(300));
        DrawState s;
        LoadRequest r{LotteryKind::CQSSC, false, 200,
                      IssueRange{u"20100101150"_s, u"20100101160"_s}};
        loadDraws(s, f.folder, r);
        // Both ends of the range are inclusive: issues 150 to 160 are 11 draws.
        QCOMPARE(s.DrawCount, 11);
        QCOMPARE(s.DrawHistory.value(0, 1), 20100101150.0);
        // The window row keeps the CQSSC key 101150, while the history keeps the full issue.
        QCOMPARE(s.DrawWindow.value(0, 1), 101150.0);
        // Outside the last 200 lines nothing is taken.
        r.range = IssueRange{u"20100101001"_s, u"20100101050"_s};
        loadDraws(s, f.folder, r);
        QCOMPARE(s.DrawCount, 0);
    }

    // The session publishes each load as a new snapshot: one taken before a reload keeps its
    // draws whole, a refused load publishes nothing and says nothing was loaded.
    void sessionSnapshots() {
        Folder f;
        f.write(u"data.txt"_s, sscLines(300));
        Session session(f.folder);
        int loads = 0;
        // Counting drawsLoaded shows which loads publish a new snapshot.
        connect(&session, &Session::drawsLoaded, this, [&loads] { ++loads; });
        session.chooseLottery(LotteryKind::CQSSC);
        QCOMPARE(loads, 1);
        const DrawSnapshot before = session.snapshot();
        // The first load, made by chooseLottery itself, takes 200 of the 300 lines.
        QCOMPARE(before->DrawCount, 200);
        session.setAnalysisSpan(50);
        session.load();
        QCOMPARE(loads, 2);
        QCOMPARE(session.draws().DrawCount, 50);
        QCOMPARE(before->DrawCount, 200); // the old readers' draws are untouched
        // The old snapshot still reads the file's last issue, 20100101300, in its column 200.
        QCOMPARE(before->DrawHistory.text(0, 200), u"20100101300"_s);
        // A span of 0 is refused: the same snapshot stays, and no drawsLoaded.
        const DrawSnapshot kept = session.snapshot();
        session.setAnalysisSpan(0);
        session.load();
        QCOMPARE(loads, 2);
        QCOMPARE(session.snapshot(), kept);
        // Choosing 3D names the draws at once, before its load.
        session.setAnalysisSpan(200);
        session.chooseLottery(LotteryKind::D3);
        QCOMPARE(session.draws().LotteryName, lotteryInfo(LotteryKind::D3).name);
        QCOMPARE(kept->LotteryName, lotteryInfo(LotteryKind::CQSSC).name);
    }

    void sampleData_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<int>("count");
        // From the shipped samples, the five-digit kinds load their last 200 lines, 3D and P3
        // every line, and SSL gives no draws.
        QTest::newRow("CQSSC") << int(LotteryKind::CQSSC) << u"20151224120"_s << 200;
        QTest::newRow("XJSSC") << int(LotteryKind::XJSSC) << u"20160101096"_s << 200;
        QTest::newRow("JXSSC") << int(LotteryKind::JXSSC) << u"20151224084"_s << 200;
        QTest::newRow("3D") << int(LotteryKind::D3) << u"2025217"_s << 8374;
        QTest::newRow("P3") << int(LotteryKind::P3) << u"2025194"_s << 7298;
        QTest::newRow("SSL") << int(LotteryKind::SSL) << QString() << 0;
    }
    void sampleData() {
        QFETCH(int, kind);
        // SANMA_SAMPLE_DATA_DIR is a macro expanding to the sample folder's path.
        const DataFolder sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        DrawState s;
        QCOMPARE(loadDraws(s, sample, {LotteryKind(kind), true, 200, {}}).outcome,
                 LoadOutcome::Loaded);
        QTEST(s.DrawCount, "count");
        QTEST(s.DrawHistory.text(0, s.DrawCount), "latest");
        // Every analysed digit of every draw must lie in 0 to 9, so a bad sample line cannot load
        // as an out-of-range value.
        for (int k = 1; k <= s.DrawCount; ++k)
            for (int r = 1; r <= 3; ++r)
                QVERIFY(s.DrawWindow.value(r, k) >= 0 && s.DrawWindow.value(r, k) <= 9);
    }
};

QTEST_GUILESS_MAIN(TestLoaders)
#include "test_loaders.moc"
