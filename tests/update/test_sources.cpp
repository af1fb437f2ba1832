// Request addresses and the history parsers, on temporary data files.

#include "update/history_sources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Tests how history_sources builds request addresses and parses history answers, using temporary
// data files and the fixed date Today so that starting issues derived from the date stay
// predictable. Each parse test passes a body to parseHistory together with a File's path, reads
// the bytes back, and checks the lines appended, linesWritten and updateAppended. The _data slots
// fill QTest columns with kinds, bodies and expected output, and the matching slot fetches them
// row by row. A File built from a null array leaves its path absent, which stands for having no
// stored history.
const QDate Today(2026, 12, 13);

// Holds one data.txt inside its own temporary folder, which is removed with the File. With the
// default null content no file is created, so the path starts out missing rather than empty.
struct File {
    QTemporaryDir tmp;
    // This initializer uses tmp, so tmp must stay declared above path; members are built in
    // declaration order, and swapping them would call filePath on a QTemporaryDir not yet
    // constructed.
    QString path = tmp.filePath(u"data.txt"_s);
    explicit File(const QByteArray& content = {}) {
        if (!content.isNull()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(content);
        }
    }
    // Gives an empty array when the file cannot be opened, so "no file was ever created" and
    // "nothing was written" compare equal to QByteArray() in the tests.
    QByteArray read() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

class TestSources : public QObject {
    Q_OBJECT
private slots:
    void requests_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("newest");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("starting");
        // The query tail expected on requests that carry one: the user name "a b&c" is
        // percent-encoded to a%20b%26c and the Mac goes through unchanged.
        const QString q = u"&UserName=a%20b%26c&Mac=00-11"_s;
        QTest::newRow("CQSSC one")
            << int(LotteryKind::CQSSC) << 0 << u"20151224120"_s
            << u"/ssc/ht/readdata/readcqssc_history846.asp?last_num=151224120"_s + q << QString();
        QTest::newRow("CQSSC one empty")
            << int(LotteryKind::CQSSC) << 0 << QString()
            << u"/ssc/ht/readdata/readcqssc_history846.asp?last_num="_s + q << QString();
        // Line two of CQSSC is a fixed XML address with no query, whatever the newest issue.
        QTest::newRow("CQSSC two") << int(LotteryKind::CQSSC) << 1 << u"20151224120"_s
                                   << u"/ssc/ht/lottery/history_cqssc2012.xml"_s << QString();
        // Today's date + "001": the eleven-digit form of the stored XJSSC issues, so a refill
        // after a reset asks for today's draws, not the service's oldest.
        QTest::newRow("XJSSC empty: today + 001")
            << int(LotteryKind::XJSSC) << 0 << QString()
            << u"/ssc/ht/readdata/readxjssc_history.asp?last_num=20261213001"_s + q
            << u"20261213001"_s;
        QTest::newRow("3D") << int(LotteryKind::D3) << 0 << u"2025217"_s
                            << u"/ssc/ht/readdata/readfsd_history.asp?last_num=2025217"_s + q
                            << QString();
        // With no stored issue, 3D starts from Today's year plus "001", giving 2026001, which is
        // also reported as startingIssue.
        QTest::newRow("3D empty") << int(LotteryKind::D3) << 0 << QString()
                                  << u"/ssc/ht/readdata/readfsd_history.asp?last_num=2026001"_s + q
                                  << u"2026001"_s;
        QTest::newRow("P3 empty: year + 001")
            << int(LotteryKind::P3) << 0 << QString()
            << u"/ssc/ht/readdata/readplw_history.asp?last_num=2026001"_s + q << u"2026001"_s;
        // SSL asks a fixed address even with no newest issue, and it is the only kind whose
        // request goes to an outside host (checked in requests()).
        QTest::newRow("SSL") << int(LotteryKind::SSL) << 0 << QString()
                             << u"/static/public/ssl/xml/historyopen.xml"_s << u"2026120801"_s;
        QTest::newRow("JXSSC") << int(LotteryKind::JXSSC) << 0 << u"20151224084"_s
                               << u"/ssc/ht/readdata/readjxssc_history.asp?last_num=20151224084"_s +
                                      q
                               << QString();
    }
    void requests() {
        QFETCH(int, kind);
        QFETCH(int, line);
        QFETCH(QString, newest);
        // The user name "a b&c" and Mac "00-11" passed here are what produce q in the expected
        // paths.
        const SourceRequest r = buildRequest(LotteryKind(kind), SourceLine(line), newest,
                                             u"a b&c"_s, u"00-11"_s, Today);
        QTEST(r.path, "path");
        QTEST(r.startingIssue, "starting");
        QCOMPARE(r.outsideHost, LotteryKind(kind) == LotteryKind::SSL);
    }

    void newestFromTheFile() {
        // The trailing blank CRLF line is ignored; the result is the first field of the last
        // record line.
        File f("20100101001 12345\r\n20100101002 54321\r\n\r\n");
        QCOMPARE(newestStoredIssue(f.path), u"20100101002"_s);
        File none;
        QCOMPARE(newestStoredIssue(none.path), QString());
    }

    void cqsscLineOne() {
        // Records come newest first and are separated by '|'. A nine-digit issue gains "20", and
        // the comma-separated digits are joined, so 100101023 1,2,3,4,5 becomes 20100101023 12345.
        // Only 023 is newer than the stored 022, so one line is appended.
        const QByteArray body = "100101023 1,2,3,4,5|100101022 5,4,3,2,1|";
        File stored("20100101022 54321\r\n");
        ParseResult r = parseHistory(LotteryKind::CQSSC, SourceLine::One, body, stored.path,
                                     u"20100101022"_s, Today);
        QVERIFY(r.updateAppended);
        QCOMPARE(r.linesWritten, 1);
        QCOMPARE(stored.read(), QByteArray("20100101022 54321\r\n20100101023 12345\r\n"));

        File empty;
        // With no newest issue, both records are written, oldest first.
        r = parseHistory(LotteryKind::CQSSC, SourceLine::One, body, empty.path, {}, Today);
        QCOMPARE(empty.read(), QByteArray("20100101022 54321\r\n20100101023 12345\r\n"));
        // Nothing newer: nothing written, the flag cleared.
        r = parseHistory(LotteryKind::CQSSC, SourceLine::One, body, empty.path, u"20100101023"_s,
                         Today);
        QVERIFY(!r.updateAppended);
        QCOMPARE(r.linesWritten, 0);
    }

    void cqsscLineOneTakesTheOldestThousand() {
        QByteArray body;
        // 1500 records, from 100101500 down to 100100001.
        for (int i = 1500; i >= 1; --i) // newest first
            body += QByteArray::number(100100000 + i) + " 1,2,3,4,5|";
        File f;
        const ParseResult r =
            parseHistory(LotteryKind::CQSSC, SourceLine::One, body, f.path, {}, Today);
        QCOMPARE(r.linesWritten, CqsscLineOneMaxRecords);
        const QList<QByteArray> lines = f.read().split('\n');
        QCOMPARE(lines.first(), QByteArray("20100100001 12345\r"));
        QCOMPARE(lines.at(999), QByteArray("20100101000 12345\r"));
    }

    void jxsscTakesAtMostFiveThousand() {
        QByteArray body;
        for (int i = 6000; i >= 1; --i)
            body += QByteArray::number(100100000 + i) + " 1,2,3,4,5|";
        File f;
        const ParseResult r =
            parseHistory(LotteryKind::JXSSC, SourceLine::One, body, f.path, {}, Today);
        // The 6000 records are cut to JxsscMaxRecords, again starting from the oldest,
        // 20100100001.
        QCOMPARE(r.linesWritten, JxsscMaxRecords);
        QVERIFY(f.read().startsWith("20100100001 12345\r\n"));
    }

    void cqsscLineTwoXml() {
        // Line two reads XML attributes: expect gains "20" and opencode loses its commas, so
        // 151224120 / 3,8,7,1,8 is written as 20151224120 38718.
        const QByteArray body = "<xml><row expect=\"151224120\" opencode=\"3,8,7,1,8\"/>"
                                "<row expect=\"151224119\" opencode=\"0,3,0,3,4\"/></xml>";
        File f("20151224119 03034\r\n");
        const ParseResult r = parseHistory(LotteryKind::CQSSC, SourceLine::Two, body, f.path,
                                           u"20151224119"_s, Today);
        QVERIFY(r.updateAppended);
        QCOMPARE(f.read(), QByteArray("20151224119 03034\r\n20151224120 38718\r\n"));
    }

    void sslTwiceAppendsOnce() {
        // SSL issues drop the dash, so 20101023-01 becomes 2010102301, and opencode is kept as
        // given. Both are newer than 2010101801, so both are written, oldest first.
        const QByteArray body = "<xml><row expect=\"20101023-02\" opencode=\"907\" />"
                                "<row expect=\"20101023-01\" opencode=\"123\" /></xml>";
        File f;
        ParseResult r =
            parseHistory(LotteryKind::SSL, SourceLine::One, body, f.path, u"2010101801"_s, Today);
        QCOMPARE(r.linesWritten, 2);
        QCOMPARE(f.read(), QByteArray("2010102301 123\r\n2010102302 907\r\n"));
        // The second run starts from the file's own newest issue, 2010102302, so nothing in the
        // body is newer.
        r = parseHistory(LotteryKind::SSL, SourceLine::One, body, f.path, newestStoredIssue(f.path),
                         Today);
        QCOMPARE(r.linesWritten, 0);
        QVERIFY(r.updateAppended); // set at start whenever the body is not "1|"
        QCOMPARE(f.read().count('\n'), 2);
    }

    void noNewsBodies_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("XJSSC") << int(LotteryKind::XJSSC);
        QTest::newRow("3D") << int(LotteryKind::D3);
        QTest::newRow("P3") << int(LotteryKind::P3);
        QTest::newRow("SSL") << int(LotteryKind::SSL);
    }
    void noNewsBodies() {
        QFETCH(int, kind);
        File f("keep\r\n");
        const ParseResult r =
            parseHistory(LotteryKind(kind), SourceLine::One, " 1| \r\n", f.path, u"1"_s, Today);
        QVERIFY(!r.updateAppended);
        QCOMPARE(f.read(), QByteArray("keep\r\n"));
    }

    void lineLayouts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("newest");
        QTest::addColumn<QByteArray>("written");
        // Each kind writes its own layout: XJSSC keeps the commas, 3D and P3 separate every digit
        // with a space (3D's "1,2,3 45 6,7,8" becomes eight digits), and JXSSC joins the digits. A
        // record listed twice is written once.
        QTest::newRow("XJSSC") << int(LotteryKind::XJSSC)
                               << QByteArray("160101096 0,4,3,4,0|160101095 1,5,6,8,0|")
                               << u"20160101095"_s << QByteArray("20160101096 0,4,3,4,0\r\n");
        QTest::newRow("3D") << int(LotteryKind::D3)
                            << QByteArray("2025218 1,2,3 45 6,7,8|2025217 8,9,4 12 3,4,5|")
                            << u"2025217"_s << QByteArray("2025218 1 2 3 4 5 6 7 8\r\n");
        QTest::newRow("P3") << int(LotteryKind::P3) << QByteArray("2025195 1,2,3,4,5|")
                            << u"2025194"_s << QByteArray("2025195 1 2 3 4 5\r\n");
        QTest::newRow("JXSSC") << int(LotteryKind::JXSSC)
                               << QByteArray("151224085 1,2,3,4,5|151224084 1,6,7,7,4|")
                               << u"20151224084"_s << QByteArray("20151224085 12345\r\n");
        QTest::newRow("record listed twice")
            << int(LotteryKind::P3) << QByteArray("2025196 1,1,1,1,1|2025196 1,1,1,1,1|")
            << u"2025194"_s << QByteArray("2025196 1 1 1 1 1\r\n");
    }
    void lineLayouts() {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, newest);
        File f;
        parseHistory(LotteryKind(kind), SourceLine::One, body, f.path, newest, Today);
        QTEST(f.read(), "written");
    }

    void badRecordsAreSkipped_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("error page")
            << int(LotteryKind::XJSSC) << QByteArray("<html><b>500 | error</b> | </html>")
            << QByteArray();
        QTest::newRow("html for CQSSC")
            << int(LotteryKind::CQSSC) << QByteArray("<p>a b|c d|</p>") << QByteArray();
        QTest::newRow("letters in digits")
            << int(LotteryKind::JXSSC) << QByteArray("151224086 1,2,x,4,5|151224085 1,2,3,4,5|")
            << QByteArray("20151224085 12345\r\n");
        // Records are taken from the oldest upward: 2025218 is written, the bad 2025219 ends the
        // 3D parse, and 2025220 is never reached.
        QTest::newRow("3D stops at the first bad record")
            << int(LotteryKind::D3)
            << QByteArray("2025220 1,2,3 45 6,7,8|2025219 bad|2025218 1,2,3 45 6,7,8|")
            << QByteArray("2025218 1 2 3 4 5 6 7 8\r\n");
        // P3, unlike 3D, goes past the bad record 20251x6 and still writes 2025197.
        QTest::newRow("P3 skips a bad record")
            << int(LotteryKind::P3) << QByteArray("2025197 1,2,3,4,5|20251x6 1,2,3,4,5|")
            << QByteArray("2025197 1 2 3 4 5\r\n");
        QTest::newRow("SSL garbage")
            << int(LotteryKind::SSL) << QByteArray("<a expect=\"2010-1023-1\" opencode=\"9x7\"/>")
            << QByteArray();
    }
    void badRecordsAreSkipped() {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        File f;
        // The newest issue "0" makes every well-formed record count as newer, so only malformed
        // records are kept out.
        parseHistory(LotteryKind(kind), SourceLine::One, body, f.path, u"0"_s, Today);
        QTEST(f.read(), "written");
    }

    void unwritableFileGetsNothing() {
        QTemporaryDir tmp;
        // The parent folders do not exist, so the file cannot be opened for writing.
        const QString path = tmp.filePath(u"no/such/dir/data.txt"_s);
        const ParseResult r = parseHistory(LotteryKind::CQSSC, SourceLine::One,
                                           "100101023 1,2,3,4,5|", path, {}, Today);
        // A file that cannot be opened yields zero lines and a cleared flag, and no file is
        // created.
        QCOMPARE(r.linesWritten, 0);
        QVERIFY(!r.updateAppended);
        QVERIFY(!QFile::exists(path));
    }

    void latestIssuePaths() {
        QCOMPARE(latestIssuePath(LotteryKind::CQSSC), u"/ssc/ht/lottery/cqssc_qs2012.txt"_s);
        QCOMPARE(latestIssuePath(LotteryKind::XJSSC), u"/ssc/ht/lottery/xsc_qs.txt"_s);
        // Only CQSSC and XJSSC have a latest-issue address; 3D and P3 get an empty path.
        QVERIFY(latestIssuePath(LotteryKind::D3).isEmpty());
        QVERIFY(latestIssuePath(LotteryKind::P3).isEmpty());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSources)
#include "test_sources.moc"
