// The data window and the online update end to end: the stand-in draw service on 127.0.0.1
// holds the full histories, the program's files lack the newest draws, and each lottery is
// updated through the real socket by clicking the real controls.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "../common/files.h"
#include "../common/window_fixture.h"
#include "app/sanma_app.h"
#include "draw_service.h"
#include "ui/main/form29.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/update/add_draw_dialog.h"
#include "ui/update/form19.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestUpdateWindow : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    FakePlatform platform_;
    std::unique_ptr<DrawService> service_;
    std::unique_ptr<TestWindows> app_; // the windows on a context of their own, no application
    QString serviceDir_, dataDir_;

    Form29& w() { return app_->form29(); }
    Form19& data() { return app_->form19(); }
    QString dataFile(const QString& name) const { return QDir(dataDir_).filePath(name); }

private slots:
    void init() {
        platform_ = FakePlatform{}; // no setting, message or file of an earlier test
        serviceDir_ = emptiedFolder(tmp_.filePath(u"service"_s));
        dataDir_ = emptiedFolder(tmp_.filePath(u"DATA"_s));
        const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        for (const QString& f : sample.entryList(QDir::Files)) {
            const QByteArray full = readAll(sample.filePath(f));
            writeAll(QDir(serviceDir_).filePath(f), full);
            writeAll(dataFile(f), withoutLast(full, 5));
        }
        writeAll(QDir(serviceDir_).filePath(u"data_ssl.txt"_s), ShortSslHistory);
        service_ = std::make_unique<DrawService>(serviceDir_);
        QVERIFY(service_->listenLocal());
        AppConfig c = configWithService(dataDir_, service_->serverPort());
        c.historyHost = c.serviceHost;
        c.exchangeTimeoutMs = 3000;
        c.closeChannel = u"sanma-test-update-window"_s; // never the user's own program's channel
        app_ = startedWindows(c, platform_);            // ticks are driven by hand here
    }
    void cleanup() {
        app_.reset();
        service_.reset();
    }
    QString mainStatus() { return labelText(w(), u"UpdateStatus"_s); }
    QString dataStatus() { return labelText(w(), u"DataStatus"_s); }

    void updateEachLottery_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("重庆时时彩") << u"Lottery_CQSSC"_s << u"data.txt"_s;
        QTest::newRow("新疆") << u"Lottery_XJSSC"_s << u"data_xj.txt"_s;
        QTest::newRow("江西时时彩") << u"Lottery_JXSSC"_s << u"data_jx.txt"_s;
        QTest::newRow("福彩3D") << u"Lottery_3D"_s << u"data_3D.txt"_s;
        QTest::newRow("体彩排3") << u"Lottery_P3"_s << u"data_P3.txt"_s;
        QTest::newRow("上海时时乐") << u"Lottery_SSL"_s << u"data_ssl.txt"_s;
    }
    void updateEachLottery() {
        QFETCH(QString, button);
        QFETCH(QString, file);
        const QByteArray served = readAll(QDir(serviceDir_).filePath(file));
        const QByteArray lastServed = served.trimmed().mid(served.trimmed().lastIndexOf('\n') + 1);
        const QString newestIssue = QString::fromLatin1(lastServed.left(lastServed.indexOf(' ')));
        clickNamed(w(), button); // loads, then starts the update
        QTRY_COMPARE_WITH_TIMEOUT(app_->draws().DrawHistory.text(0, app_->draws().DrawCount),
                                  newestIssue, 5000);
        const QByteArray local = readAll(dataFile(file));
        if (file == u"data_3D.txt"_s) { // the service adds placeholders for the extra fields
            QCOMPARE(local.count('\n'), served.count('\n'));
            QVERIFY(local.endsWith(lastServed + " 0 0 0 0 0\r\n"));
        } else {
            QCOMPARE(local, served);
        }
        // The data window's lists and grid follow the reload.
        auto* to = NEED(QComboBox, data(), u"ToIssueList"_s);
        QCOMPARE(to->currentText(), newestIssue);
        QCOMPARE(data().dataGrid().grid().textMatrix(data().dataGrid().grid().rows() - 1, 0),
                 newestIssue);
        QTRY_COMPARE(data().statusText(1), u"连接关闭"_s);
        QCOMPARE(data().statusText(2), u"Response completed"_s);
        // The main window says what the update did, and how far the history now reaches.
        const QString name = app_->draws().LotteryName;
        QVERIFY2(mainStatus().startsWith(name + u"：新增 "_s) &&
                     mainStatus().endsWith(u" 期，最新 "_s + newestIssue),
                 qPrintable(mainStatus()));
        QVERIFY2(dataStatus().startsWith(u"数据截至 第"_s + newestIssue + u"期（"_s),
                 qPrintable(dataStatus()));
        // A second update finds nothing new and writes nothing.
        clickNamed(data(), u"StartUpdateButton"_s);
        QTRY_COMPARE(service_->requests, 2);
        QTRY_COMPARE(data().statusText(2), u"Response completed"_s);
        QCOMPARE(readAll(dataFile(file)), local);
        QTRY_COMPARE(mainStatus(), name + u"：没有新的开奖数据，最新 "_s + newestIssue);
    }

    void cqsscLineTwo() {
        NEED(QComboBox, w(), u"LineList"_s)->setCurrentIndex(1);
        clickNamed(data(), u"StartUpdateButton"_s);
        QTRY_COMPARE_WITH_TIMEOUT(app_->draws().DrawHistory.text(0, app_->draws().DrawCount),
                                  u"20151224120"_s, 5000);
        QCOMPARE(readAll(dataFile(u"data.txt"_s)),
                 readAll(QDir(serviceDir_).filePath(u"data.txt"_s)));
    }

    void serverThatNeverAnswers() {
        const QByteArray before = readAll(dataFile(u"data_jx.txt"_s));
        service_->stall = true;
        clickNamed(w(), u"Lottery_JXSSC"_s);
        QTRY_COMPARE(data().statusText(1), u"连接成功"_s);
        QVERIFY(app_->updater().busy());
        // Dropped after the timeout, without a message and without touching the file.
        QTRY_VERIFY_WITH_TIMEOUT(!app_->updater().busy(), 6000);
        QCOMPARE(readAll(dataFile(u"data_jx.txt"_s)), before);
        QVERIFY(platform_.messages.isEmpty());
    }

    // 取消更新 stops a stalled update at once: nothing appended, the status says so.
    void cancelStopsAStalledUpdate() {
        const QByteArray before = readAll(dataFile(u"data_jx.txt"_s));
        service_->stall = true;
        clickNamed(w(), u"Lottery_JXSSC"_s);
        QTRY_COMPARE(data().statusText(1), u"连接成功"_s);
        QVERIFY(app_->updater().busy());
        QVERIFY2(mainStatus().startsWith(u"江西时时彩："_s), qPrintable(mainStatus())); // its phase
        clickNamed(data(), u"CancelUpdateButton"_s);
        QVERIFY(!app_->updater().busy());
        QCOMPARE(mainStatus(), u"江西时时彩：已取消，未写入"_s);
        QCOMPARE(app_->updater().job(), nullptr);
        QCOMPARE(data().statusText(2), u"江西时时彩：已取消，未写入"_s);
        QCOMPARE(readAll(dataFile(u"data_jx.txt"_s)), before);
        // Nothing left to cancel: a second click changes nothing.
        clickNamed(data(), u"CancelUpdateButton"_s);
        QCOMPARE(data().statusText(2), u"江西时时彩：已取消，未写入"_s);
    }

    void rangeChoice() {
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_COMPARE(data().statusText(2), u"Response completed"_s);
        auto* from = NEED(QComboBox, data(), u"FromIssueList"_s);
        auto* to = NEED(QComboBox, data(), u"ToIssueList"_s);
        QCOMPARE(from->count(), 8374);
        from->activated(from->findText(u"2025100"_s));
        to->activated(to->findText(u"2025110"_s));
        const DrawState& s = app_->draws();
        QCOMPARE(s.DrawCount, 11);
        QCOMPARE(s.DrawHistory.text(0, 1), u"2025100"_s);
        QCOMPARE(s.DrawWindow.value(0, 1), 2025100.0); // the 3D key: the whole issue
        QCOMPARE(from->count(), 11);
        QCOMPARE(to->count(), 11);
        QCOMPARE(from->currentText(), u"2025100"_s);
        QCOMPARE(to->currentText(), u"2025110"_s);
        QCOMPARE(data().dataGrid().grid().rows(), 12);
        // Refilling twice leaves one entry per draw.
        data().refillIssueLists();
        data().refillIssueLists();
        QCOMPARE(from->count(), 11);
    }

    void deleteDraws() {
        const QString file = dataFile(u"data.txt"_s);
        // With no row selected: the message, nothing else.
        clickNamed(data(), u"DeleteButton"_s);
        QCOMPARE(platform_.messages.size(), 1);
        QCOMPARE(platform_.messages[0].text, u"您还没有选择数据请点击左侧的表格!"_s);
        // Store the last draw twice, reload, select the last row, delete: both go.
        QByteArray content = readAll(QDir(serviceDir_).filePath(u"data.txt"_s));
        const QByteArray last = content.mid(content.lastIndexOf('\n', content.size() - 2) + 1);
        writeAll(file, content + last);
        clickNamed(data(), u"RefreshButton"_s);
        GridView& grid = data().dataGrid();
        QTRY_COMPARE(grid.model()->rowCount(), grid.grid().rows() - 1);
        const QModelIndex idx = grid.model()->index(grid.model()->rowCount() - 1, 0);
        grid.scrollTo(idx);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(idx).center());
        QCOMPARE(data().selectedIssue(), u"20151224120"_s);
        QCOMPARE(data().selectedNumber(), u"38718"_s);
        QCOMPARE(grid.grid().format(grid.grid().rows() - 1, 1).back,
                 std::optional<Color>(Color::rgb(220, 220, 220)));
        platform_.answers.push_back(MsgResult::No);
        clickNamed(data(), u"DeleteButton"_s);
        QCOMPARE(platform_.messages.last().text, u"是否删除该数据"_s);
        QCOMPARE(readAll(file).count("20151224120"), 2); // declined: unchanged
        platform_.answers.push_back(MsgResult::Yes);
        clickNamed(data(), u"DeleteButton"_s);
        QCOMPARE(readAll(file).count("20151224120"), 0);
        QCOMPARE(app_->draws().DrawHistory.text(0, app_->draws().DrawCount), u"20151224119"_s);
        // The next update fetches the deleted draw again.
        clickNamed(data(), u"StartUpdateButton"_s);
        QTRY_COMPARE_WITH_TIMEOUT(app_->draws().DrawHistory.text(0, app_->draws().DrawCount),
                                  u"20151224120"_s, 5000);
    }

    void deleteInAThreeDigitLottery() {
        clickNamed(w(), u"Lottery_P3"_s);
        QTRY_COMPARE(data().statusText(2), u"Response completed"_s);
        GridView& grid = data().dataGrid();
        QTRY_COMPARE(grid.model()->rowCount(), grid.grid().rows() - 1);
        const QModelIndex idx = grid.model()->index(grid.model()->rowCount() - 1, 0);
        grid.scrollTo(idx);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(idx).center());
        QCOMPARE(data().selectedIssue(), u"2025194"_s);
        clickNamed(data(), u"DeleteButton"_s);
        QVERIFY(!readAll(dataFile(u"data_P3.txt"_s)).contains("2025194"));
        QCOMPARE(app_->draws().DrawHistory.text(0, app_->draws().DrawCount), u"2025193"_s);
    }

    void addDrawByHand() {
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_COMPARE(data().statusText(2), u"Response completed"_s); // the update is done
        service_->close(); // the service is gone from here on
        const QString before = app_->draws().DrawHistory.text(0, app_->draws().DrawCount);
        QCOMPARE(before, u"2025217"_s);
        // The dialog suggests the next issue; the user types the digits and confirms.
        data().addDialogHook_ = [](AddDrawDialog& dlg) {
            auto* ok = dlg.findChild<QPushButton*>(u"OkButton"_s);
            QCOMPARE(NEED(QLineEdit, dlg, u"IssueBox"_s)->text(), u"2025218"_s);
            QVERIFY(!ok->isEnabled());
            // Nothing typed yet: no red error, only a disabled OK; the dialog is wide enough.
            auto* hint = dlg.findChild<QLabel*>(u"HintLabel"_s);
            QVERIFY(hint->text().isEmpty());
            QVERIFY(dlg.minimumWidth() >= 360);
            QTest::keyClicks(NEED(QLineEdit, dlg, u"DigitsBox"_s), u"5"_s);
            QCOMPARE(hint->text(), u"开奖号码应为3位数字"_s);
            NEED(QLineEdit, dlg, u"DigitsBox"_s)->clear();
            QTest::keyClicks(NEED(QLineEdit, dlg, u"DigitsBox"_s), u"5x07"_s);
            QCOMPARE(NEED(QLineEdit, dlg, u"DigitsBox"_s)->text(), u"507"_s);
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        };
        clickNamed(data(), u"AddButton"_s);
        QCOMPARE(platform_.messages.last().text, u"已增加第2025218期：507"_s);
        QCOMPARE(NEED(QLabel, w(), u"LatestCaption"_s)->text(), u"第2025218期"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text(), u"507"_s);
        QCOMPARE(NEED(QComboBox, data(), u"ToIssueList"_s)->currentText(), u"2025218"_s);
        QVERIFY(readAll(dataFile(u"data_3D.txt"_s)).endsWith("2025218 5 0 7\r\n"));
        // The list shows the draw just added: scrolled to its end.
        data().show();
        QVERIFY(QTest::qWaitForWindowExposed(&data()));
        QTRY_VERIFY(data().dataGrid().verticalScrollBar()->maximum() > 0);
        QTRY_COMPARE(data().dataGrid().verticalScrollBar()->value(),
                     data().dataGrid().verticalScrollBar()->maximum());
        // The same issue again is refused.
        QVERIFY(!data().addDraw(u"2025218"_s, u"111"_s));
        QVERIFY(platform_.messages.last().text.contains(u"已经存在"_s));
    }

    // The data window opens at the newest draw and closes on Esc.
    void opensAtTheNewestAndClosesOnEsc() {
        clickNamed(w(), u"Lottery_3D"_s);
        QTRY_COMPARE(data().statusText(2), u"Response completed"_s);
        data().show();
        QVERIFY(QTest::qWaitForWindowActive(&data()));
        QScrollBar* bar = data().dataGrid().verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        QTest::keyClick(&data(), Qt::Key_Escape);
        QVERIFY(!data().isVisible());
    }

    void importHistoryFile() {
        clickNamed(w(), u"Lottery_P3"_s);
        QTRY_COMPARE(data().statusText(2), u"Response completed"_s);
        const QString src = tmp_.filePath(u"p3.csv"_s);
        writeAll(src, "Seq,red_1,red_2,red_3,red_4,red_5\n2025195,1,2,3,4,5\n2025196,9,8,7,6,5\n");
        platform_.openAnswer = src;
        clickNamed(data(), u"ImportButton"_s);
        QVERIFY(platform_.messages.last().text.startsWith(u"导入体彩排列3：新增2期"_s));
        // The next import opens in the folder of this one.
        QVERIFY(platform_.openQuestions.last() != tmp_.path());
        platform_.openAnswer.clear();
        clickNamed(data(), u"ImportButton"_s);
        QCOMPARE(platform_.openQuestions.last(), tmp_.path());
        QCOMPARE(NEED(QLabel, w(), u"LatestCaption"_s)->text(), u"第2025196期"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text(), u"987"_s);
    }

    void noHostConfigured() {
        AppConfig c;
        c.dataDir = dataDir_;
        c.closeChannel = u"sanma-nohost-test"_s;
        FakePlatform platform;
        const auto app = startedWindows(c, platform);
        clickNamed(app->form19(), u"StartUpdateButton"_s);
        QCOMPARE(platform.messages.size(), 1);
        QCOMPARE(platform.messages[0].text, u"Please, enter the URL to retrieve."_s);
        QCOMPARE(app->form19().statusText(1), u"连接关闭"_s);
    }

    void closingDestroysState() {
        auto* span = NEED(QLineEdit, data(), u"AnalysisSpanBox"_s);
        span->setText(u"50"_s);
        const QPointer<Form19> closed = &data();
        data().close();
        QTRY_VERIFY(closed.isNull());         // destroyed once the event loop has run
        QCOMPARE(data().analysisSpan(), 200); // created again, with its start value
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"
