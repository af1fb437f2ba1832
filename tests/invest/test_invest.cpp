// The investment plan and its .xlsx export, read back with openpyxl.
//
// Under Wine (the Windows build) there is no Python to start: the workbook is handed to the
// Linux side of the run through a folder (SANMA_XLSX_READBACK_DIR), where scripts/windows.sh
// reads it with the same script and puts the result beside it.

#include "invest/investment_plan.h"
#include "invest/plan_export.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {
// The workbook as openpyxl reads it.
QJsonObject readBack(const QString& path) {
#ifdef SANMA_XLSX_READBACK_DIR
    static int n = 0;
    const QDir dir(QStringLiteral(SANMA_XLSX_READBACK_DIR));
    const QString name = u"test_invest-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++n);
    // Whole before it is seen: copied under another name, then renamed.
    const QString part = dir.filePath(name + u".part"_s), book = dir.filePath(name + u".xlsx"_s);
    if (!QFile::copy(path, part) || !QFile::rename(part, book)) {
        qWarning() << "cannot hand" << path << "to" << dir.path();
        return {};
    }
    QFile json(dir.filePath(name + u".json"_s));
    QDeadlineTimer deadline(60000);
    while (!json.exists() && !deadline.hasExpired())
        QThread::msleep(50);
    if (!json.open(QIODevice::ReadOnly)) {
        qWarning() << "no read-back of" << book << "(is scripts/windows.sh reading them?)";
        return {};
    }
    const QJsonObject o = QJsonDocument::fromJson(json.readAll()).object();
    json.remove();
    QFile::remove(book);
    return o;
#else
    QProcess p;
    p.start(u"/usr/bin/python3"_s,
            {QStringLiteral(SANMA_TEST_SOURCE_DIR "/invest/read_xlsx.py"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
#endif
}
} // namespace

class TestInvest : public QObject {
    Q_OBJECT
private slots:
    void startValues() {
        const auto plan = computePlan(PlanInputs{});
        QCOMPARE(plan.size(), std::size_t(20));
        for (const PlanRow& r : plan)
            QCOMPARE(r.multiple, 1.0);
        QCOMPARE(plan[0].texts(), (QStringList{u"1"_s, u"1"_s, u"20"_s, u"20"_s, u"1000"_s,
                                               u"980"_s, u"4900.00%"_s}));
        QCOMPARE(plan[19].cumulative, 400.0);
        QCOMPARE(plan[19].texts()[6], u"150.00%"_s);
    }

    void yieldTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("below one") << 0.5 << u".50%"_s;
        QTest::newRow("zero") << 0.0 << u".00%"_s;
        QTest::newRow("big") << 4900.0 << u"4900.00%"_s;
        QTest::newRow("negative fraction") << -0.25 << u"-.25%"_s;
        QTest::newRow("rounded") << 66.666 << u"66.67%"_s;
    }
    void yieldTexts() {
        QFETCH(double, value);
        QTEST(yieldText(value), "text");
    }

    // Prize 100, 10 bets (20 a period at multiple 1), 50%: worked out period by period.
    // 3: C 60, 100 - 60 = 40, 66.67%. 4: at 1, C 80 gives 25%; at 2, C 100, 200 - 100 = 100%.
    // 5: at 2, C 140 gives 42.86%; at 3, C 160, 87.5%. 6: at 3, C 220 gives 36.36%; at 4,
    // C 240, 400 - 240 = 160, 66.67%.
    void multipleRises() {
        PlanInputs in;
        in.periods = 6;
        in.prize = 100;
        const auto plan = computePlan(in);
        const QList<QStringList> expected = {
            {u"1"_s, u"1"_s, u"20"_s, u"20"_s, u"100"_s, u"80"_s, u"400.00%"_s},
            {u"2"_s, u"1"_s, u"20"_s, u"40"_s, u"100"_s, u"60"_s, u"150.00%"_s},
            {u"3"_s, u"1"_s, u"20"_s, u"60"_s, u"100"_s, u"40"_s, u"66.67%"_s},
            {u"4"_s, u"2"_s, u"40"_s, u"100"_s, u"200"_s, u"100"_s, u"100.00%"_s},
            {u"5"_s, u"3"_s, u"60"_s, u"160"_s, u"300"_s, u"140"_s, u"87.50%"_s},
            {u"6"_s, u"4"_s, u"80"_s, u"240"_s, u"400"_s, u"160"_s, u"66.67%"_s},
        };
        QCOMPARE(int(plan.size()), expected.size());
        for (std::size_t k = 0; k < plan.size(); ++k) {
            QVERIFY(plan[k].reachable);
            QCOMPARE(plan[k].texts(), expected[qsizetype(k)]);
        }
    }

    void bounds_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("P 0") << QStringList{u"0"_s, u"10"_s, u"1"_s, u"1000"_s, u"50"_s} << 0
                             << true;
        QTest::newRow("P negative")
            << QStringList{u"-3"_s, u"10"_s, u"1"_s, u"1000"_s, u"50"_s} << 0 << true;
        QTest::newRow("P not a number")
            << QStringList{u"abc"_s, u"10"_s, u"1"_s, u"1000"_s, u"50"_s} << 0 << true;
        QTest::newRow("P fraction")
            << QStringList{u"3.7"_s, u"10"_s, u"1"_s, u"1000"_s, u"50"_s} << 3 << true;
        QTest::newRow("W zero") << QStringList{u"5"_s, u"10"_s, u"1"_s, u"0"_s, u"50"_s} << 5
                                << false;
        QTest::newRow("B zero") << QStringList{u"5"_s, u"0"_s, u"1"_s, u"1000"_s, u"50"_s} << 5
                                << false;
        QTest::newRow("limit not above Y")
            << QStringList{u"5"_s, u"10"_s, u"1"_s, u"25"_s, u"50"_s} << 5 << false;
        QTest::newRow("limit equals Y")
            << QStringList{u"5"_s, u"10"_s, u"1"_s, u"30"_s, u"60"_s} << 5 << false;
        QTest::newRow("limit just above Y")
            << QStringList{u"4"_s, u"10"_s, u"1"_s, u"30.01"_s, u"50"_s} << 4 << true;
        QTest::newRow("multiples past 1e15")
            << QStringList{u"40"_s, u"10"_s, u"1"_s, u"30.01"_s, u"50"_s} << 40 << false;
    }
    void bounds() {
        QFETCH(QStringList, inputs);
        QFETCH(int, rows);
        QFETCH(bool, reachable);
        const auto plan =
            computePlan(readPlanInputs(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]));
        QCOMPARE(int(plan.size()), rows);
        if (reachable) {
            for (const PlanRow& r : plan)
                QVERIFY(r.reachable && r.yield >= 50);
        } else if (!plan.empty()) {
            // Unreachable periods keep the multiple they had; the search ended at once.
            QVERIFY(!plan.back().reachable);
            for (std::size_t i = 1; i < plan.size(); ++i)
                if (!plan[i].reachable) QCOMPARE(plan[i].multiple, plan[i - 1].multiple);
        }
    }

    void exportReadBack() {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(u"plan.xlsx"_s);
        const auto plan = computePlan(PlanInputs{});
        QString error;
        QVERIFY2(exportPlan(path, plan, {u"400-123"_s, u"http://example.org"_s}, &error),
                 qPrintable(error));
        const QJsonObject wb = readBack(path);
        QCOMPARE(wb[u"sheets"_s].toArray().at(0).toString(), u"青岚数阵三码通析投资计划"_s);
        QCOMPARE(wb[u"merged"_s].toArray().size(), 5);
        QVERIFY(wb[u"merged"_s].toArray().contains(u"A1:M1"_s));
        QVERIFY(wb[u"merged"_s].toArray().contains(u"A5:M5"_s));
        const QJsonArray rows = wb[u"rows"_s].toArray();
        QCOMPARE(rows.size(), 26);
        const QStringList titles = {u"以下投资计划由《青岚数阵三码通析》软件提供"_s,
                                    u"青岚数阵网络科技有限公司"_s,
                                    u"客服电话：400-123   网址：http://example.org"_s,
                                    u"青岚数阵三码通析投资计划"_s, u" "_s};
        const auto cells = [&](int r) {
            QStringList out;
            for (const QJsonValue& v : rows[r].toArray())
                out << v.toString();
            return out;
        };
        for (int r = 0; r < 5; ++r)
            QCOMPARE(cells(r).value(0), titles[r]);
        QCOMPARE(cells(5).mid(0, 7),
                 (QStringList{u"期数"_s, u"倍数"_s, u"本期投入额"_s, u"累计投入额"_s,
                              u"本期收入额"_s, u"净收益"_s, u"收益率"_s}));
        // Period k at multiple 1: stake 20, cumulative 20k, net 1000 - 20k, yield
        // (1000 - 20k) / 20k: 4900% (49), 400% (4), 150% (1.5), stored as numbers.
        QCOMPARE(cells(6).mid(0, 7),
                 (QStringList{u"1"_s, u"1"_s, u"20"_s, u"20"_s, u"1000"_s, u"980"_s, u"49"_s}));
        QCOMPARE(cells(15).mid(0, 7),
                 (QStringList{u"10"_s, u"1"_s, u"20"_s, u"200"_s, u"1000"_s, u"800"_s, u"4"_s}));
        QCOMPARE(cells(25).mid(0, 7),
                 (QStringList{u"20"_s, u"1"_s, u"20"_s, u"400"_s, u"1000"_s, u"600"_s, u"1.5"_s}));
        // Every cell of the plan a number a spreadsheet can sum; the headers texts; the yield
        // shown as the window shows it.
        const QJsonArray kinds = wb[u"kinds"_s].toArray();
        for (int r = 6; r < 26; ++r)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(kinds[r].toArray()[c].toString(), u"n"_s);
        QCOMPARE(kinds[5].toArray()[0].toString(), u"s"_s);
        QCOMPARE(wb[u"formats"_s].toArray()[6].toArray()[6].toString(), u"#.00%"_s);
        // No web site configured: no address and no label for one, in the file itself.
        QVERIFY(exportPlan(path, plan, {u"400-123"_s, QString()}, &error));
        QCOMPARE(readBack(path)[u"rows"_s].toArray()[2].toArray()[0].toString(),
                 u"客服电话：400-123"_s);
        QVERIFY(wb[u"left"_s].toBool());
        // Nothing but the workbook is left beside it (no temporary file of the replace).
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"plan.xlsx"_s});
    }

    void exportEmptyPlan() {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(u"empty.xlsx"_s);
        QString error;
        QVERIFY(exportPlan(path, {}, {}, &error));
        QCOMPARE(readBack(path)[u"rows"_s].toArray().size(), 6);
        // A folder that does not exist: a described failure, no file.
        QVERIFY(!exportPlan(tmp.filePath(u"no/such/x.xlsx"_s), {}, {}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInvest)
#include "test_invest.moc"
