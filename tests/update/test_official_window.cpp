// The official sources from the windows: the data window names each lottery's source and its
// last good update and says in words what an update did; choosing another lottery or closing
// the data window in the middle of a paged answer appends nothing; the background check
// runs the official update itself, and not again before its interval.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/files.h"
#include "../common/tls_files.h"
#include "app/sanma_app.h"
#include "draw_service.h"
#include "ui/update/form19.h"
#include "update/form44.h"
#include "update/official_sources.h"

#include "update/update_job.h"
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOfficialWindow : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    TestCertificates certs_;
    FakePlatform platform_;
    std::unique_ptr<DrawService> service_;
    std::unique_ptr<SanmaApp> app_;
    QString serviceDir_, dataDir_;
    QByteArray before3D_, beforeP3_;

    Form29& w() { return app_->form29(); }
    QString local(const QString& f) const { return QDir(dataDir_).filePath(f); }
    QByteArray served(const QString& f) const { return readAll(QDir(serviceDir_).filePath(f)); }
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(!app_->updater().busy(), 5000); }
    // How many list pages of the welfare source were asked for.
    int welfarePages() const {
        int n = 0;
        for (const QByteArray& h : service_->requestHeads)
            n += h.startsWith("GET /cwl_admin/") ? 1 : 0;
        return n;
    }

    // The program on the stand-in; `pageDelayMs` is its pause between two pages of 福彩3D.
    AppConfig config(int pageDelayMs) const {
        const QString base =
            testScheme() + u"://127.0.0.1:"_s + QString::number(service_->serverPort());
        AppConfig c = configWithService(dataDir_, 9); // 重庆's vendor service is not there
        c.source3D = defaultSource3D();
        c.source3D.url = base + u"/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d"
                                "&pageNo={page}&pageSize={size}"_s;
        c.source3D.cookiePage.clear();
        c.source3D.pageDelayMs = pageDelayMs;
        c.sourceP3 = defaultSourceP3();
        c.sourceP3.url = base + u"/gateway/lottery/getHistoryPageListV1.qry?gameNo=350133"
                                "&pageNo={page}&pageSize={size}"_s;
        c.sourceP3.pageDelayMs = 0;
        c.caFile = certs_.caFile;
        c.exchangeTimeoutMs = 5000;
        c.closeChannel = u"sanma-test-official-window"_s;
        return c;
    }
    // Page 1 of 福彩3D's update is in; page 2 is asked for and held by the stand-in until
    // release(): the user acts while the program waits for it.
    void startHeldUpdate3D() {
        QSignalSpy held(service_.get(), &DrawService::held);
        service_->holdPagesFrom = 2;
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_COMPARE(held.size(), 1);
        QCOMPARE(held[0][0].toInt(), 2);
    }
    // The running job is gone (cancelled and deleted): it can append nothing any more. Its
    // held page is then answered, to a connection nobody reads.
    void jobEnds(const QPointer<const UpdateJob>& job) {
        QTRY_VERIFY(job.isNull() || job->outcome() == UpdateJob::Outcome::Cancelled);
        QVERIFY(!app_->updater().busy());
        service_->release();
        QCoreApplication::processEvents();
    }
    void cleanup() {
        app_.reset();
        service_.reset();
    }

private slots:
    void initTestCase() {
        if (!TestsOverTls) return;
        certs_ = makeTestCertificates(tmp_.path());
        QVERIFY2(certs_.error.isEmpty(), qPrintable(certs_.error));
    }
    void init() {
        platform_ = FakePlatform{}; // no setting, message or file of an earlier test
        serviceDir_ = emptiedFolder(tmp_.filePath(u"service"_s));
        dataDir_ = emptiedFolder(tmp_.filePath(u"DATA"_s));
        const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        for (const QString& f : {u"data.txt"_s, u"data_3D.txt"_s, u"data_P3.txt"_s}) {
            const QByteArray full = readAll(sample.filePath(f));
            writeAll(QDir(serviceDir_).filePath(f), full);
            writeAll(local(f), withoutLast(full, f == u"data_3D.txt"_s ? 150 : 5));
        }
        before3D_ = readAll(local(u"data_3D.txt"_s));
        beforeP3_ = readAll(local(u"data_P3.txt"_s));
        service_ = std::make_unique<DrawService>(serviceDir_);
        if (TestsOverTls) service_->useTls(certs_.certificate, certs_.key);
        QVERIFY(service_->listenLocal());
        app_ = startedApp(config(0), platform_);
        waitIdle();
    }
    void choosingAnotherLotteryDuringAPagedAnswer() {
        startHeldUpdate3D();
        const QPointer<const UpdateJob> job = app_->updater().job();
        clickNamed(w(), u"Lottery_P3"_s);
        waitIdle();
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), served(u"data_P3.txt"_s));
        QVERIFY(job.isNull() || job->outcome() == UpdateJob::Outcome::Cancelled);
        service_->release(); // page 2's answer arrives after the switch: nobody takes it
        QCoreApplication::processEvents();
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), before3D_);
        QCOMPARE(app_->draws().LotteryName, u"体彩排列3"_s);
        // A data window opened afterwards still says what the last update did.
        QCOMPARE(app_->form19().statusText(2), u"体彩排列3：新增 5 期，最新 2025194"_s);
    }

    void closingTheDataWindowDuringAPagedAnswer() {
        Form19& data = app_->form19();
        data.show();
        startHeldUpdate3D();
        const QPointer<const UpdateJob> job = app_->updater().job();
        data.close();
        jobEnds(job);
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), before3D_);
        // The next update completes the file in one run.
        clickNamed(app_->form19(), u"StartUpdateButton"_s);
        waitIdle();
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), served(u"data_3D.txt"_s));
        QCOMPARE(app_->form19().statusText(2), u"福彩3D：新增 150 期，最新 2025217"_s);
    }

    void dataWindowSaysWhereAndWhat() {
        Form19& data = app_->form19();
        data.show();
        QVERIFY(data.sourceText().contains(u"数据服务 127.0.0.1:9"_s)); // 重庆: the vendor service
        service_->officialFault = DrawService::OfficialFault::Html;
        clickNamed(w(), u"Lottery_P3"_s);
        waitIdle();
        QCOMPARE(data.sourceText(), u"数据来源：127.0.0.1（官方开奖数据）    上次成功更新：无"_s);
        QCOMPARE(data.statusText(2), u"体彩排列3："_s + official_text::NotDraws);
        // The main window says it too, without the data window.
        QCOMPARE(NEED(QLabel, w(), u"UpdateStatus"_s)->text(),
                 u"体彩排列3："_s + official_text::NotDraws);
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), beforeP3_);
        service_->officialFault = DrawService::OfficialFault::None;
        clickNamed(data, u"StartUpdateButton"_s);
        waitIdle();
        QCOMPARE(data.statusText(2), u"体彩排列3：新增 5 期，最新 2025194"_s);
        QCOMPARE(NEED(QLabel, w(), u"UpdateStatus"_s)->text(),
                 u"体彩排列3：新增 5 期，最新 2025194"_s);
        QVERIFY2(NEED(QLabel, w(), u"DataStatus"_s)->text().startsWith(u"数据截至 第2025194期（"_s),
                 qPrintable(NEED(QLabel, w(), u"DataStatus"_s)->text()));
        QVERIFY2(data.sourceText().contains(QDate::currentDate().toString(u"yyyy-MM-dd"_s)),
                 qPrintable(data.sourceText()));
        QCOMPARE(app_->draws().DrawHistory.text(0, app_->draws().DrawCount), u"2025194"_s);
    }

    void aTornHistoryIsMendedAndTheUserToldOnce() {
        // A crash of an older writer left half a draw at the end of the 福彩3D history.
        writeAll(local(u"data_3D.txt"_s), before3D_ + "2025068 4 1");
        service_->officialFault = DrawService::OfficialFault::Html; // no update gets in the way
        platform_.messages.clear();
        clickNamed(w(), u"Lottery_3D"_s);
        waitIdle();
        QCOMPARE(platform_.messages.size(), 1);
        QVERIFY2(platform_.messages[0].text.contains(u"最后一行不完整（“2025068 4 1”）"_s),
                 qPrintable(platform_.messages[0].text));
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), before3D_);
        QCOMPARE(app_->draws().DrawHistory.text(0, app_->draws().DrawCount), u"2025067"_s);
        const QStringList torn = QDir(dataDir_).entryList({u"data_3D.txt.*.torn"_s});
        QCOMPARE(torn.size(), 1);
        QCOMPARE(readAll(local(torn[0])), QByteArray("2025068 4 1"));
        clickNamed(w(), u"Lottery_P3"_s);
        clickNamed(w(), u"Lottery_3D"_s);
        waitIdle();
        QCOMPARE(platform_.messages.size(), 1); // told once
    }

    // The job's outcome as the updater keeps it: refused, replaced and finished.
    void updateOutcomes() {
        service_->officialFault = DrawService::OfficialFault::Refuse;
        clickNamed(w(), u"Lottery_P3"_s);
        waitIdle();
        QCOMPARE(app_->updater().job()->outcome(), UpdateJob::Outcome::Failed);
        service_->officialFault = DrawService::OfficialFault::None;
        startHeldUpdate3D();
        const QPointer<const UpdateJob> replaced = app_->updater().job();
        QSignalSpy finished(&app_->updater(), &Updater::finished);
        app_->updater().start(); // "手动更新" in the middle: the running job is cancelled
        QVERIFY(replaced.isNull() || replaced->outcome() == UpdateJob::Outcome::Cancelled);
        service_->release(); // the old job's page 2 and the new job's are answered
        waitIdle();
        QCOMPARE(app_->updater().job()->outcome(), UpdateJob::Outcome::Appended);
        QCOMPARE(finished.size(), 1); // the cancelled job reported nothing
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), served(u"data_3D.txt"_s));
    }

    // The program quits in the pause between two pages (a pause that outlasts the test): the
    // second page is never asked for, nothing is written, nothing crashes.
    void quittingDuringAnUpdate() {
        app_.reset();
        app_ = startedApp(config(600000), platform_);
        waitIdle();
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_COMPARE(app_->updater().phaseText(), u"等待读取下一页"_s);
        const QPointer<const UpdateJob> job = app_->updater().job();
        app_.reset();
        QVERIFY(job.isNull()); // the job, and its pause, went with the program
        QCoreApplication::processEvents();
        QCOMPARE(welfarePages(), 1);
        QCOMPARE(readAll(local(u"data_3D.txt"_s)), before3D_);
    }

    void backgroundCheckRunsTheOfficialUpdate() {
        clickNamed(w(), u"Lottery_P3"_s);
        waitIdle();
        QCOMPARE(readAll(local(u"data_P3.txt"_s)), served(u"data_P3.txt"_s));
        Form44& check = app_->form44();
        const int asked = service_->requests;
        check.check(); // P3 was just updated by choosing it: not asked again so soon
        QCOMPARE(check.checksStarted(), 0);
        QVERIFY(!app_->updater().busy());
        check.setOfficialInterval(0); // the interval over
        check.check();
        waitIdle();
        QCOMPARE(check.checksStarted(), 1);
        QCOMPARE(service_->requests, asked + 1);
        QVERIFY2(check.log().last().endsWith(u"体彩排列3：没有新的开奖数据，最新 2025194"_s),
                 qPrintable(check.log().join(u'\n')));
        check.setOfficialInterval(Form44::OfficialCheckInterval);
        check.check(); // within the interval again
        QCOMPARE(check.checksStarted(), 1);
        QCOMPARE(service_->requests, asked + 1);
    }
};

QTEST_MAIN(TestOfficialWindow)
#include "test_official_window.moc"
