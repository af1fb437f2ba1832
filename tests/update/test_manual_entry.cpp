// Draws added by hand and histories imported from files.

#include "update/history_sources.h"
#include "update/manual_entry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Returns an empty array when the file cannot be opened, so a missing file compares as no bytes.
QByteArray readAll(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The result of open is not checked; when the open fails, the write does nothing.
void writeAll(const QString& p, const QByteArray& b) {
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
} // namespace

// Every file is made inside tmp_, one temporary directory for the whole test object that is
// removed with it; file joins a name onto that directory. Names shared by data rows are rewritten
// by writeAll, because WriteOnly truncates.
class TestManualEntry : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    QString file(const QString& n) { return tmp_.filePath(n); }

private slots:
    // A row is valid when both issueProblem and digitsProblem return empty text. The rows show the
    // rules. CQSSC needs an 11-character issue with a real month and a sequence other than 000,
    // plus five digits. 3D needs a 7-character issue not ending in 000 and exactly three digits
    // with no blank. P3 takes three or five digits. SSL takes a 10-character issue.
    void validation_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        const int cq = int(LotteryKind::CQSSC), d3 = int(LotteryKind::D3),
                  p3 = int(LotteryKind::P3), ssl = int(LotteryKind::SSL),
                  xj = int(LotteryKind::XJSSC);
        QTest::newRow("CQSSC ok") << cq << u"20151224121"_s << u"12345"_s << true;
        QTest::newRow("CQSSC short issue") << cq << u"151224121"_s << u"12345"_s << false;
        QTest::newRow("CQSSC three digits") << cq << u"20151224121"_s << u"123"_s << false;
        QTest::newRow("CQSSC bad date") << cq << u"20151324121"_s << u"12345"_s << false;
        QTest::newRow("CQSSC sequence 0") << cq << u"20151224000"_s << u"12345"_s << false;
        QTest::newRow("XJSSC letters") << xj << u"2016010109a"_s << u"12345"_s << false;
        QTest::newRow("3D ok") << d3 << u"2025218"_s << u"894"_s << true;
        QTest::newRow("3D blank inside") << d3 << u"2025218"_s << u"8 4"_s << false;
        QTest::newRow("3D five digits") << d3 << u"2025218"_s << u"89412"_s << false;
        QTest::newRow("3D number 000") << d3 << u"2025000"_s << u"894"_s << false;
        QTest::newRow("P3 three") << p3 << u"2025195"_s << u"123"_s << true;
        QTest::newRow("P3 five") << p3 << u"2025195"_s << u"12345"_s << true;
        QTest::newRow("P3 four") << p3 << u"2025195"_s << u"1234"_s << false;
        QTest::newRow("SSL ok") << ssl << u"2026121301"_s << u"907"_s << true;
        QTest::newRow("SSL eleven") << ssl << u"20261213001"_s << u"907"_s << false;
        QTest::newRow("empty") << d3 << QString() << QString() << false;
    }
    void validation() {
        QFETCH(int, kind);
        QFETCH(QString, issue);
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        const auto k = LotteryKind(kind);
        // Empty text from a check means no problem. Both checks must pass for a draw to count as
        // valid.
        QCOMPARE(issueProblem(k, issue).isEmpty() && digitsProblem(k, digits).isEmpty(), valid);
    }

    // Each body is one line in the update source's form for that kind, next to the issue and
    // digits a user would type for the same draw. The CQSSC issue 100101023 is stored with a 20 in
    // front, as 20100101023. SSL's 20101023-01 loses its hyphen and becomes 2010102301.
    void sameLineAsTheUpdate_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QString>("digits");
        QTest::newRow("CQSSC") << int(LotteryKind::CQSSC) << QByteArray("100101023 1,2,3,4,5|")
                               << u"20100101023"_s << u"12345"_s;
        QTest::newRow("JXSSC") << int(LotteryKind::JXSSC) << QByteArray("151224085 1,2,3,4,5|")
                               << u"20151224085"_s << u"12345"_s;
        QTest::newRow("XJSSC") << int(LotteryKind::XJSSC) << QByteArray("160101096 0,4,3,4,0|")
                               << u"20160101096"_s << u"04340"_s;
        QTest::newRow("P3") << int(LotteryKind::P3) << QByteArray("2025195 1,2,3,4,5|")
                            << u"2025195"_s << u"12345"_s;
        QTest::newRow("SSL") << int(LotteryKind::SSL)
                             << QByteArray("<r expect=\"20101023-01\" opencode=\"123\"/>")
                             << u"2010102301"_s << u"123"_s;
    }
    // The same draw must produce byte-identical files whether parseHistory writes it from the
    // update body or addDraw writes it from typed input. Both files are removed first, so nothing
    // from an earlier row is added to. The non-empty check rules out two files that match only
    // because both are empty.
    void sameLineAsTheUpdate() {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, issue);
        QFETCH(QString, digits);
        const auto k = LotteryKind(kind);
        const QString byUpdate = file(u"update-"_s + QString::number(kind));
        const QString byHand = file(u"hand-"_s + QString::number(kind));
        QFile::remove(byUpdate);
        QFile::remove(byHand);
        parseHistory(k, SourceLine::One, body, byUpdate, u"1"_s, QDate(2026, 12, 13));
        QCOMPARE(addDraw(k, byHand, issue, digits).outcome, AddResult::Appended);
        QCOMPARE(readAll(byHand), readAll(byUpdate));
        QVERIFY(!readAll(byHand).isEmpty());
    }

    // The stored file starts without a final line end. Appending must first end that line, and
    // every line written ends in CRLF.
    void appendInsertRefuse() {
        const QString f = file(u"data_3D.txt"_s);
        writeAll(f, "2025215 1 2 3\r\n2025217 8 9 4");
        // Newer: appended as a whole line, even after a last line without its end.
        QCOMPARE(addDraw(LotteryKind::D3, f, u"2025218"_s, u"555"_s).outcome, AddResult::Appended);
        QCOMPARE(readAll(f), QByteArray("2025215 1 2 3\r\n2025217 8 9 4\r\n2025218 5 5 5\r\n"));
        // Stored: refused, file untouched.
        const AddResult dup = addDraw(LotteryKind::D3, f, u"2025217"_s, u"000"_s);
        QCOMPARE(dup.outcome, AddResult::Duplicate);
        QVERIFY(dup.message.contains(u"2025217"_s));
        // Older and missing: inserted in issue order.
        QCOMPARE(addDraw(LotteryKind::D3, f, u"2025216"_s, u"666"_s).outcome, AddResult::Inserted);
        QCOMPARE(readAll(f), QByteArray("2025215 1 2 3\r\n2025216 6 6 6\r\n2025217 8 9 4\r\n"
                                        "2025218 5 5 5\r\n"));
        // Invalid: nothing written.
        QCOMPARE(addDraw(LotteryKind::D3, f, u"2025219"_s, u"5x5"_s).outcome, AddResult::Invalid);
        QCOMPARE(readAll(f).count('\n'), 4);
    }

    // Each row is a source layout that import must accept. Issue and digits may be separated by a
    // blank, a comma or a tab, the digits may be joined or separate, and there may be a header
    // line with an extra date column or a UTF-8 byte-order mark.
    void importForms_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("blank") << QByteArray("2025218 894\n2025219 123\n");
        QTest::newRow("comma") << QByteArray("2025218,894\r\n2025219,123\r\n");
        QTest::newRow("separate digits") << QByteArray("2025218 8 9 4\n2025219 1 2 3\n");
        QTest::newRow("comma digits") << QByteArray("2025218,8,9,4\n2025219,1,2,3\n");
        QTest::newRow("header and date") << QByteArray("期号,日期,号码\n2025218,2025-08-16,894\n"
                                                       "2025219,2025-08-17,123\n");
        QTest::newRow("BOM and tabs") << QByteArray("\xEF\xBB\xBF"
                                                    "2025218\t894\n2025219\t123\n");
    }
    // Whatever the layout, the data file is rewritten in the stored form: issue, space-separated
    // digits, CRLF. The two new draws follow the existing one. backupPath holds the file's
    // previous bytes and is removed after the check.
    void importForms() {
        QFETCH(QByteArray, content);
        const QString data = file(u"import_3D.txt"_s);
        writeAll(data, "2025217 8 9 4\r\n");
        const QString src = file(u"src.txt"_s);
        writeAll(src, content);
        const ImportResult r = importHistory(LotteryKind::D3, data, src);
        QVERIFY2(r.written, qPrintable(r.summary));
        QCOMPARE(r.added, 2);
        QCOMPARE(readAll(data), QByteArray("2025217 8 9 4\r\n2025218 8 9 4\r\n2025219 1 2 3\r\n"));
        QVERIFY(QFile::exists(r.backupPath));
        QCOMPARE(readAll(r.backupPath), QByteArray("2025217 8 9 4\r\n"));
        QFile::remove(r.backupPath);
    }

    void importMergesOverlap() {
        const QString data = file(u"merge.txt"_s);
        writeAll(data, "20151224110 11111\r\n20151224112 22222\r\n");
        const QString src = file(u"merge_src.txt"_s);
        writeAll(src, "20151224113 33333\n20151224112 22222\n20151224111 12121\n"
                      "20151224111 12121\nxx junk line\n20151224114 1234\n");
        const ImportResult r = importHistory(LotteryKind::CQSSC, data, src);
        QVERIFY(r.written);
        QCOMPARE(r.added, 2);
        QCOMPARE(r.alreadyThere, 2);
        QCOMPARE(r.skipped.size(), 2);
        QVERIFY(r.skipped[0].startsWith(u"第5行"_s));
        QCOMPARE(readAll(data), QByteArray("20151224110 11111\r\n20151224111 12121\r\n"
                                           "20151224112 22222\r\n20151224113 33333\r\n"));
        QVERIFY(r.summary.contains(u"新增2期"_s));
    }

    // Same issue, other digits: the stored draw stays, and the summary counts the conflicts,
    // in each layout (joined, separated, 3D's fields with extras, P3's five fields).
    void importConflicts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("imported");
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<int>("alreadyThere");
        QTest::newRow("CQSSC") << int(LotteryKind::CQSSC)
                               << QByteArray("20151224110 11111\r\n20151224111 22222\r\n")
                               << QByteArray("20151224110 11111\n20151224111 22223\n") << 1 << 1;
        QTest::newRow("XJSSC") << int(LotteryKind::XJSSC) << QByteArray("20151224110 1,1,1,1,1\r\n")
                               << QByteArray("20151224110 11112\n") << 1 << 0;
        QTest::newRow("3D with extras")
            << int(LotteryKind::D3) << QByteArray("2025216 1 2 3\r\n2025217 8 9 4 0 1 2 3 4\r\n")
            << QByteArray("2025217 894\n2025216 124\n") << 1 << 1;
        QTest::newRow("P3 three of five")
            << int(LotteryKind::P3) << QByteArray("2025194 1 2 3 4 5\r\n")
            << QByteArray("2025194 123\n") << 0 << 1;
    }
    // With nothing added, the file stays as stored byte for byte. The summary mentions conflicting
    // draws exactly when there are some.
    void importConflicts() {
        QFETCH(int, kind);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, imported);
        const QString data = file(u"conflict.txt"_s);
        writeAll(data, stored);
        const QString src = file(u"conflict_src.txt"_s);
        writeAll(src, imported);
        const ImportResult r = importHistory(LotteryKind(kind), data, src);
        QTEST(r.conflicts, "conflicts");
        QTEST(r.alreadyThere, "alreadyThere");
        QCOMPARE(r.added, 0);
        QCOMPARE(readAll(data), stored); // nothing written: the stored draws are kept
        QCOMPARE(r.summary.contains(u"与已保存的开奖号码不同"_s), r.conflicts > 0);
    }

    // "增加" on a full 重庆 file keeps the newest 20000 lines, the typed draw among them,
    // with the old file in a dated backup beside it; the next load does not reset it.
    void addAtTheLineLimit() {
        QTemporaryDir dir;
        const QString data = dir.filePath(u"data.txt"_s);
        QByteArray full;
        for (int i = 1; i <= MaxHistoryLines; ++i)
            full += "2015" + QByteArray::number(1000000 + i) + " 12345\r\n";
        writeAll(data, full);
        const QDateTime now(QDate(2026, 12, 13), QTime(10, 0, 0));
        const AddResult r = addDraw(LotteryKind::CQSSC, data, u"20160101001"_s, u"54321"_s, now);
        QCOMPARE(r.outcome, AddResult::Appended);
        QVERIFY(r.message.startsWith(u"已增加第20160101001期：54321"_s));
        QVERIFY(r.message.contains(u"最早的1期已移出"_s));
        const QByteArray after = readAll(data);
        QCOMPARE(after.count('\n'), MaxHistoryLines);
        QVERIFY(after.startsWith("20151000002 12345\r\n"));
        QVERIFY(after.endsWith("20151020000 12345\r\n20160101001 54321\r\n"));
        QCOMPARE(readAll(data + u".20261213-100000.bak"_s), full);
    }

    // The source's eleven-character issues cannot be 3D issues. Import refuses the whole file,
    // writes nothing, and names the lottery being imported in its summary.
    void importRefusesAnotherLottery() {
        const QString data = file(u"refuse.txt"_s);
        writeAll(data, "2025217 8 9 4\r\n");
        const QString src = file(u"cq.txt"_s);
        writeAll(src, "20151224113 33333\n20151224112 22222\n");
        const ImportResult r = importHistory(LotteryKind::D3, data, src);
        QVERIFY(r.refused);
        QVERIFY(!r.written);
        QVERIFY(r.summary.contains(u"福彩3D"_s));
        QCOMPARE(readAll(data), QByteArray("2025217 8 9 4\r\n"));
    }

    void failedWriteLeavesTheOldFile() {
        // A data file whose name leaves no room for the temporary name beside it: every
        // rewrite fails, and the old file must stay as it was.
        const QString data = file(QString(250, u'd') + u".txt"_s);
        writeAll(data, "2025194 2 7 0 3 7\r\n");
        // Confirms the long-named file really exists before the updates, so the final comparison
        // shows it survived rather than was never written.
        QCOMPARE(readAll(data), QByteArray("2025194 2 7 0 3 7\r\n"));
        const QString src = file(u"p3.txt"_s);
        writeAll(src, "2025195 1 2 3 4 5\n");
        // When the rewrite cannot be written, import reports refused and not written. addDraw
        // reports WriteFailed even for an older issue that would be inserted, and the file keeps
        // its bytes in both cases.
        const ImportResult r = importHistory(LotteryKind::P3, data, src);
        QVERIFY(!r.written);
        QVERIFY(r.refused);
        const AddResult a = addDraw(LotteryKind::P3, data, u"2025193"_s, u"12345"_s);
        QCOMPARE(a.outcome, AddResult::WriteFailed);
        QCOMPARE(readAll(data), QByteArray("2025194 2 7 0 3 7\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestManualEntry)
#include "test_manual_entry.moc"
