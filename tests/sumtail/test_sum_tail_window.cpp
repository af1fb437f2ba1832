// The sum-tail window, the alarm, the manual update and the background check, on the main
// window with the stand-in draw service on 127.0.0.1.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "../common/files.h"
#include "app/sanma_app.h"
#include "draw_service.h"
#include "ui/main/check_row.h"
#include "ui/main/filter_panel.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/update/form19.h"
#include "update/form44.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestSumTailWindow : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    FakePlatform platform_;
    std::unique_ptr<DrawService> service_;
    std::unique_ptr<SanmaApp> app_;

    Form29& w() { return app_->form29(); }
    QString checkedTails() {
        QString s;
        for (int d = 0; d < 10; ++d) {
            const QString name = u"Check1_"_s + QString::number(d);
            auto* box = w().findChild<QCheckBox*>(name);
            if (!box) return missingControl(name); // the comparison fails and names it
            if (box->isChecked()) s += QChar(u'0' + d);
        }
        return s;
    }

private slots:
    void init() {
        platform_ = FakePlatform{}; // no setting, message or file of an earlier test
        const QString serviceDir = emptiedFolder(tmp_.filePath(u"service"_s));
        const QString dataDir = emptiedFolder(tmp_.filePath(u"DATA"_s));
        const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        for (const QString& f : sample.entryList(QDir::Files)) {
            QVERIFY(QFile::copy(sample.filePath(f), QDir(serviceDir).filePath(f)));
            QVERIFY(QFile::copy(sample.filePath(f), QDir(dataDir).filePath(f)));
            QFile::setPermissions(QDir(dataDir).filePath(f), QFile::ReadOwner | QFile::WriteOwner);
        }
        service_ = std::make_unique<DrawService>(serviceDir);
        QVERIFY(service_->listenLocal());
        AppConfig c = configWithService(dataDir, service_->serverPort());
        c.closeChannel = u"sanma-sumtail-test"_s;
        app_ = startedApp(c, platform_); // ticks are driven by hand here
        platform_.messages.clear();
    }
    void cleanup() {
        app_.reset();
        service_.reset();
    }

    void alarmWithoutAndWithTheWindow() {
        QVERIFY(!app_->form6Loaded());
        clickNamed(w(), u"SumTailAlarmButton"_s);
        QVERIFY(!app_->form6Loaded()); // the due tails come from the logic, no window is built
        // By hand: the last three back threes 925, 034 and 718 hit the pair tails 1 7 4,
        // 3 7 4 and 8 9 5; 0, 2 and 6 have been missed three times or more.
        const QString expected = u"026"_s, prompt = u"当前推荐合尾:0 2 6 "_s;
        QCOMPARE(checkedTails(), expected);
        QCOMPARE(platform_.messages.last().text, prompt);
        // Shown, then the alarm again: the same.
        clickNamed(w(), u"SumTailButton"_s);
        QVERIFY(QTest::qWaitForWindowExposed(&app_->form6()));
        QCOMPARE(app_->form6().windowTitle(), u"青岚数阵三码通析合尾统计"_s);
        clickNamed(w(), u"SumTailAlarmButton"_s);
        QCOMPARE(platform_.messages.last().text, prompt);
        QCOMPARE(checkedTails(), expected);
        // The window's tables: the draws below the pair table, the latest last.
        Grid& g = app_->form6().grid(0).grid();
        QCOMPARE(g.rows(), 200 + 8);
        QCOMPARE(g.textMatrix(206, 1), u"718"_s);
        QCOMPARE(app_->form6().grid(4).grid().rows(), 202);
    }

    // Every table of the window opens at the newest draw, not at the oldest.
    void tablesOpenAtTheNewestDraw() {
        clickNamed(w(), u"SumTailButton"_s);
        Form6& f = app_->form6();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* tabs = f.findChild<QTabWidget*>();
        QVERIFY(tabs);
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QScrollBar* bar = f.grid(t).verticalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            QTRY_COMPARE(bar->value(), bar->maximum());
        }
    }

    void alarmWithTooFewDraws() {
        app_->form19().setAnalysisSpan(2);
        app_->form19().refreshData();
        clickNamed(w(), u"SumTailAlarmButton"_s);
        QCOMPARE(checkedTails(), QString()); // 0 2 4 replaced by nothing
        QCOMPARE(platform_.messages.last().text, u"当前推荐合尾:"_s);
    }

    void manualUpdate() {
        clickNamed(w(), u"ManualUpdateButton"_s);
        QVERIFY(!platform_.setting(u"sanma_ssc"_s, u"Startup"_s, u"time"_s).isEmpty());
        // The sum-tail tables are recomputed without a window: the due tails are set (the
        // history is the sample's, due 0 2 6 as worked out in the alarm test).
        const auto& due = w().dueTails();
        for (int t = 0; t < 10; ++t)
            QCOMPARE(bool(due[std::size_t(t)]), t == 0 || t == 2 || t == 6);
        QVERIFY(!app_->form6Loaded());
        // An open sum-tail window refills every table on the next manual update (the one on
        // screen at once, the others when they are looked at).
        app_->form6().show();
        app_->form6().grid(1).grid().setTextMatrix(1, 1, u"stale"_s);
        app_->form6().grid(0).grid().setTextMatrix(1, 1, u"stale"_s);
        clickNamed(w(), u"ManualUpdateButton"_s);
        QVERIFY(app_->form6().grid(0).grid().textMatrix(1, 1) != u"stale"_s);
        QVERIFY(app_->form6().grid(1).grid().textMatrix(1, 1) != u"stale"_s);
        QTRY_COMPARE(app_->form19().statusText(2), u"Response completed"_s);
    }

    void backgroundCheck() {
        Form44& checker = app_->form44();
        QSignalSpy checked(&checker, &Form44::checked);
        // 3D: no request at all.
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_COMPARE(app_->form19().statusText(2), u"Response completed"_s);
        const int requests = service_->requests;
        app_->form44().tick();
        QCOMPARE(checker.checksStarted(), 0);
        // Back to CQSSC; the box cleared: no request.
        clickNamed(w(), u"Lottery_CQSSC"_s);
        QTRY_COMPARE(service_->requests, requests + 1);
        QTRY_VERIFY(!app_->updater().busy());
        NEED(QCheckBox, w(), u"AutoUpdateCheck"_s)->setChecked(false);
        app_->form44().tick();
        QCOMPARE(checker.checksStarted(), 0);
        // Checked, the same newest issue: nothing starts.
        NEED(QCheckBox, w(), u"AutoUpdateCheck"_s)->setChecked(true);
        app_->form44().tick();
        QTRY_COMPARE(checked.size(), 1);
        QCOMPARE(checked[0][0].toDouble(), 20151224120.0);
        QCOMPARE(checked[0][1].toBool(), false);
        // SSL: the service's latest-issue file has no number ("0"): nothing starts.
        clickNamed(w(), u"Lottery_SSL"_s);
        QTRY_VERIFY(!app_->updater().busy());
        app_->form44().tick();
        QTRY_COMPARE(checked.size(), 2);
        QCOMPARE(checked[1][1].toBool(), false);
        // CQSSC with the newest draws missing: a full update starts and stores them.
        const QString file = app_->folder().dataFile(LotteryKind::CQSSC);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray full = f.readAll();
        f.close();
        QByteArray shorter = full.left(full.lastIndexOf('\n', full.size() - 2) + 1);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(shorter);
        f.close();
        clickNamed(w(), u"Lottery_CQSSC"_s);
        QTRY_VERIFY(!app_->updater().busy());
        QVERIFY(f.open(QIODevice::WriteOnly)); // the update restored it: shorten again
        f.write(shorter);
        f.close();
        app_->form44().tick();
        QTRY_COMPARE(checked.size(), 3);
        QCOMPARE(checked[2][1].toBool(), true);
        QTRY_COMPARE(app_->draws().DrawHistory.text(0, app_->draws().DrawCount), u"20151224120"_s);
        // Newer again, but an update exchange is running: the check starts nothing.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(shorter);
        f.close();
        service_->stall = true;
        const int before = service_->requests;
        app_->form19().startUpdate();
        QTRY_COMPARE(service_->requests, before + 1); // the request is in and left hanging
        QVERIFY(app_->updater().busy());
        service_->stall = false;
        app_->form44().tick();
        QTRY_COMPARE(checked.size(), 4);
        QCOMPARE(checked[3][1].toBool(), false);
    }
};

QTEST_MAIN(TestSumTailWindow)
#include "test_sum_tail_window.moc"
