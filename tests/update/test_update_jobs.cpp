// An update cut short by the user never corrupts a history: with a slow draw service on
// 127.0.0.1, each action that ends a running update (choosing another lottery, "手动更新",
// closing the data window) leaves every file byte-identical or exactly complete.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "../common/files.h"
#include "app/sanma_app.h"
#include "draw_service.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/update/form19.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Every issue of a history file, in file order.
QList<QByteArray> issues(const QByteArray& content) {
    QList<QByteArray> out;
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.isEmpty()) out << t.left(t.indexOf(' '));
    }
    return out;
}
const QStringList Files = {u"data.txt"_s,    u"data_xj.txt"_s, u"data_jx.txt"_s,
                           u"data_3D.txt"_s, u"data_P3.txt"_s, u"data_ssl.txt"_s};
} // namespace

class TestUpdateJobs : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    FakePlatform platform_;
    std::unique_ptr<DrawService> service_;
    std::unique_ptr<SanmaApp> app_;
    QString serviceDir_, dataDir_;
    QMap<QString, QByteArray> before_;

    Form29& w() { return app_->form29(); }
    QString local(const QString& f) const { return QDir(dataDir_).filePath(f); }
    QByteArray served(const QString& f) const { return readAll(QDir(serviceDir_).filePath(f)); }
    // Byte-identical to its content at the start, or exactly the service's (3D: same
    // issues, the service adds placeholders for the extra fields); never a draw twice.
    void verifyIntact(const QString& f) {
        const QByteArray now = readAll(local(f));
        const QList<QByteArray> is = issues(now);
        QCOMPARE(QSet<QByteArray>(is.begin(), is.end()).size(), is.size());
        if (now == before_.value(f)) return;
        QCOMPARE(is, issues(served(f)));
    }
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(!app_->updater().busy(), 5000); }

private slots:
    void init() {
        platform_ = FakePlatform{}; // no setting, message or file of an earlier test
        serviceDir_ = emptiedFolder(tmp_.filePath(u"service"_s));
        dataDir_ = emptiedFolder(tmp_.filePath(u"DATA"_s));
        const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        for (const QString& f : Files) {
            QByteArray full = readAll(sample.filePath(f));
            if (f == u"data_ssl.txt"_s) full = ShortSslHistory;
            writeAll(QDir(serviceDir_).filePath(f), full);
            writeAll(local(f), withoutLast(full, 13));
            before_[f] = readAll(local(f));
        }
        service_ = std::make_unique<DrawService>(serviceDir_);
        QVERIFY(service_->listenLocal());
        AppConfig c = configWithService(dataDir_, service_->serverPort());
        c.historyHost = c.serviceHost;
        c.exchangeTimeoutMs = 3000;
        c.closeChannel = u"sanma-test-update-jobs"_s;
        service_->stall = true; // the start-up update of 重庆 stays pending
        app_ = startedApp(c, platform_);
        app_->updater().cancel();
        service_->stall = false;
        // Every answer stops after half its body until the test releases the rest: the
        // tests act while an answer is arriving.
        service_->holdSecondHalf = true;
    }
    void cleanup() {
        app_.reset();
        service_.reset();
    }

    void choosingAnotherLotteryCutsTheRunningUpdate() {
        clickNamed(w(), u"Lottery_CQSSC"_s);
        QTRY_VERIFY(app_->updater().busy());
        QTRY_COMPARE(app_->form19().statusText(2), u"Receiving response"_s);
        const QPointer<const UpdateJob> cut = app_->updater().job();
        clickNamed(w(), u"Lottery_JXSSC"_s); // while 重庆's answer is still arriving
        QVERIFY(cut.isNull() || cut->outcome() == UpdateJob::Outcome::Cancelled);
        service_->release(); // 重庆's rest, to a connection nobody reads, and 江西's
        waitIdle();
        QCoreApplication::processEvents();
        QCOMPARE(readAll(local(u"data.txt"_s)), before_[u"data.txt"_s]);
        QCOMPARE(readAll(local(u"data_jx.txt"_s)), served(u"data_jx.txt"_s));
        for (const QString& f : Files)
            verifyIntact(f);
        QCOMPARE(app_->draws().LotteryName, u"江西时时彩"_s);
        QCOMPARE(app_->draws().DrawHistory.text(0, app_->draws().DrawCount),
                 QString::fromLatin1(issues(served(u"data_jx.txt"_s)).last()));
    }

    void manualUpdateDuringAnUpdate() {
        clickNamed(w(), u"Lottery_XJSSC"_s);
        QTRY_COMPARE(app_->form19().statusText(2), u"Receiving response"_s);
        const QPointer<const UpdateJob> replaced = app_->updater().job();
        clickNamed(w(), u"ManualUpdateButton"_s);
        QVERIFY(replaced.isNull() || replaced->outcome() == UpdateJob::Outcome::Cancelled);
        service_->release(); // both answers complete; only the new job may take its own
        waitIdle();
        QCoreApplication::processEvents();
        QCOMPARE(readAll(local(u"data_xj.txt"_s)), served(u"data_xj.txt"_s));
        for (const QString& f : Files)
            verifyIntact(f);
    }

    void closingTheDataWindowDropsTheUpdate() {
        Form19& data = app_->form19();
        data.show();
        clickNamed(w(), u"Lottery_P3"_s);
        QTRY_COMPARE(data.statusText(2), u"Receiving response"_s);
        const QPointer<const UpdateJob> dropped = app_->updater().job();
        data.close();
        QVERIFY(!app_->updater().busy());
        QVERIFY(dropped.isNull() || dropped->outcome() == UpdateJob::Outcome::Cancelled);
        service_->release(); // the rest arrives after the close: nobody takes it
        QCoreApplication::processEvents();
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), before_[u"data_P3.txt"_s]);
        // No gap: the next update asks from the newest stored draw and completes the file.
        clickNamed(app_->form19(), u"StartUpdateButton"_s);
        QTRY_COMPARE_WITH_TIMEOUT(readAll(local(u"data_P3.txt"_s)), served(u"data_P3.txt"_s), 5000);
    }

    void aResponseCutByThePeerAppendsNothing() {
        service_->holdSecondHalf = false;
        service_->cutHalf = true;
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_VERIFY(service_->requests > 0);
        waitIdle();
        QCOMPARE(app_->updater().job()->outcome(), UpdateJob::Outcome::Cut);
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), before_[u"data_3D.txt"_s]);
    }

    void updateOntoAFileWithoutAFinalLineEnd() {
        QByteArray content = before_[u"data_P3.txt"_s];
        content.chop(2); // no CR LF after the last draw
        writeAll(local(u"data_P3.txt"_s), content);
        service_->holdSecondHalf = false;
        clickNamed(w(), u"Lottery_P3"_s);
        QTRY_COMPARE_WITH_TIMEOUT(readAll(local(u"data_P3.txt"_s)), served(u"data_P3.txt"_s), 5000);
        QCOMPARE(app_->draws().DrawCount, issues(served(u"data_P3.txt"_s)).size());
    }

    void xjsscRefillAfterTheLineLimitAsksForToday() {
        // The service holds two old draws and five of today; the local file is over the
        // line limit and is reset by the load.
        const QDate today(2026, 12, 13);
        app_->updater().setToday(today);
        QByteArray service = "20151224095 1,2,3,4,5\r\n20151224096 2,3,4,5,6\r\n";
        for (int n = 1; n <= 5; ++n)
            service += "20261213" + QByteArray::number(n).rightJustified(3, '0') + " " +
                       QByteArray::number(n) + ",0,0,0,0\r\n";
        writeAll(QDir(serviceDir_).filePath(u"data_xj.txt"_s), service);
        QByteArray big;
        for (int i = 0; i <= MaxHistoryLines; ++i)
            big += "20150101001 1,2,3,4,5\r\n";
        writeAll(local(u"data_xj.txt"_s), big);
        service_->holdSecondHalf = false;
        clickNamed(w(), u"Lottery_XJSSC"_s);
        QTRY_COMPARE_WITH_TIMEOUT(app_->draws().DrawCount, 5, 5000);
        const UpdateJob* job = app_->updater().job();
        QVERIFY(job->target().path.contains(u"last_num=20261213001&"_s));
        const QList<QByteArray> got = issues(readAll(local(u"data_xj.txt"_s)));
        QCOMPARE(got,
                 (QList<QByteArray>{"20261213002", "20261213003", "20261213004", "20261213005"}));
    }

    void dataWindowListsOnFirstOpenAndAgreeingPanels() {
        Form19& data = app_->form19();
        auto* from = NEED(QComboBox, data, u"FromIssueList"_s);
        auto* to = NEED(QComboBox, data, u"ToIssueList"_s);
        QCOMPARE(from->count(), app_->draws().DrawCount);
        QCOMPARE(to->currentText(), app_->draws().DrawHistory.text(0, app_->draws().DrawCount));
        // A refused connection: panel 1 says closed, and panel 2 no longer says connecting.
        const quint16 port = service_->serverPort();
        service_.reset();
        Q_UNUSED(port);
        clickNamed(data, u"StartUpdateButton"_s);
        waitIdle();
        QTRY_COMPARE(data.statusText(1), u"连接关闭"_s);
        QVERIFY(data.statusText(2).isEmpty());
        QVERIFY(data.statusText(3).isEmpty());
    }

    void openWindowsFollowAReload() {
        clickNamed(w(), u"Lottery_3D"_s);
        waitIdle();
        Form14& trend = app_->form14();
        Form27& dist = app_->form27();
        Form6& tails = app_->form6();
        trend.show();
        dist.show();
        tails.show();
        const int before = app_->draws().DrawCount;
        const QString distTitle = dist.grid().grid().textMatrix(dist.grid().grid().rows() - 1, 0);
        const QString tailsCell =
            tails.grid(0).grid().textMatrix(tails.grid(0).grid().rows() - 1, 0);
        // Three more draws arrive by hand-written file and a reload.
        QByteArray content = readAll(local(u"data_3D.txt"_s));
        content += "2025218 1 2 3\r\n2025219 4 5 6\r\n2025220 7 8 9\r\n";
        writeAll(local(u"data_3D.txt"_s), content);
        app_->session().load();
        QCOMPARE(app_->draws().DrawCount, before + 3);
        // The trend window takes the new draws: its data list ends with the newest.
        Grid& list = trend.dataList().grid();
        QCOMPARE(list.textMatrix(list.rows() - 2, 0), u"2025220"_s); // a blank row follows
        QCOMPARE(trend.classification().groupSix.size(), std::size_t(before + 3 + 1));
        // The distribution and sum-tail windows keep what they showed until reopened.
        QCOMPARE(dist.grid().grid().textMatrix(dist.grid().grid().rows() - 1, 0), distTitle);
        QCOMPARE(tails.grid(0).grid().textMatrix(tails.grid(0).grid().rows() - 1, 0), tailsCell);
        // A sum-tail tab first looked at now still shows the draws the window was filled
        // with: its newest row is the old newest draw.
        Grid& stats = tails.grid(4).grid();
        QCOMPARE(stats.rows(), before + 2);
        // The main window shows the newest draw.
        QCOMPARE(NEED(QLabel, w(), u"LatestCaption"_s)->text(), u"第2025220期"_s);
    }
};

QTEST_MAIN(TestUpdateJobs)
#include "test_update_jobs.moc"
