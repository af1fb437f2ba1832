// Filter schemes through the main window: clicks are recorded, saved under a name, and a
// saved scheme applied in one click gives exactly the list the clicks gave. The backtest
// window runs, shows its progress, can be cancelled and exports.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "filters/backtest_window.h"
#include "mainwin/check_row.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSchemesWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> f_;
    Form29& w() { return f_->app->form29(); }
    QString box() { return w().numberBox()->toPlainText(); }
    void click(const QString& name) { clickFilterButton(w(), name); }
    void check(const QString& name, bool on = true) {
        auto* b = w().findChild<QAbstractButton*>(name);
        QVERIFY2(b, qPrintable(name));
        b->setChecked(on);
    }

private slots:
    void init() {
        f_ = std::make_unique<AppFixture>(
            QStringList{u"data.txt"_s, u"data_3D.txt"_s, u"data_P3.txt"_s},
            u"sanma-test-schemes"_s);
        clickNamed(w(), u"Lottery_3D"_s);
        f_->app->updater().cancel();
    }
    void cleanup() { f_.reset(); }

    void recordedSchemeReplays_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("digit rows and the sum") << u"digit"_s;
        QTest::newRow("patterns, forms, pairs and counts") << u"pattern"_s;
        QTest::newRow("history rules") << u"history"_s;
        QTest::newRow("broken groups") << u"broken"_s;
    }
    void recordedSchemeReplays() {
        QFETCH(QString, which);
        click(u"AllNumbersButton"_s);
        if (which == u"digit"_s) {
            for (int d : {1, 2, 3, 4})
                check(u"Check6_"_s + QString::number(d));
            click(u"Button_Check6"_s);
            for (int d : {0, 1, 9})
                check(u"Check2_"_s + QString::number(d), false);
            click(u"Button_Check2"_s); // 跨度, as edited by hand
            auto* low = w().findChild<QComboBox*>(u"Combo1"_s);
            low->setCurrentText(u"9"_s);
            click(u"Button_Sum"_s);
        } else if (which == u"pattern"_s) {
            for (const char* p : {"Check19_0", "Check19_12", "Check19_120", "Check19_201"})
                check(QString::fromLatin1(p));
            click(u"ResidueRemove"_s);
            w().findChild<QComboBox*>(u"Combo8_1"_s)->setCurrentText(u"大"_s);
            click(u"FormRemove"_s);
            for (const char* p : {"Check12_0", "Check12_19", "Check12_55"})
                check(QString::fromLatin1(p));
            click(u"PairRemove"_s);
            check(u"Check13_3"_s);
            check(u"Check13_1"_s);
            click(u"Button_Check13"_s);
        } else if (which == u"history"_s) {
            w().findChild<QLineEdit*>(u"Text5"_s)->setText(u"30"_s);
            click(u"RemoveLastDraws"_s);
            click(u"Pyramid2"_s);
            click(u"Button_Check4"_s); // 胆码 as the latest draw preset it
            auto* rec = w().findChild<QComboBox*>(u"Combo3"_s);
            rec->setCurrentIndex(1);
            emit rec->activated(1); // 推荐胆码 数阵毒胆
            click(u"Button_Check4"_s);
        } else {
            click(u"BrokenGroupRecommend"_s);
            click(u"BrokenGroupFilter"_s);
            w().findChild<QPlainTextEdit*>(u"Text26"_s)->setPlainText(u"0123-4567-89"_s);
            click(u"BrokenGroupFilter"_s);
        }
        const QString clicked = box();
        const CandidateList list = f_->app->state().Candidates;
        QVERIFY(list.count() > 0 && list.count() < 1000);
        QVERIFY(w().recordedScheme());
        // The recording replays to the same list on the same draws.
        QCOMPARE(replayScheme(*w().recordedScheme(), f_->app->state()).entries, list.entries);
        // Saved, then applied in one click after the list was changed.
        w().schemeNameHook_ = [&] { return u"方案-"_s + which; };
        w().saveSchemeAsked();
        QVERIFY(f_->platform.messages.last().text.startsWith(u"已保存方案"_s));
        click(u"AllNumbersButton"_s);
        QCOMPARE(f_->app->state().Candidates.count(), 1000);
        w().schemeDialogHook_ = [&](QDialog& dlg) {
            auto* names = dlg.findChild<QListWidget*>(u"SchemeList"_s);
            const auto items = names->findItems(u"方案-"_s + which, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            names->setCurrentItem(items[0]);
            QVERIFY(!dlg.findChild<QPlainTextEdit*>(u"SchemeSteps"_s)->toPlainText().isEmpty());
            clickNamed(dlg, u"ApplySchemeButton"_s);
        };
        w().loadSchemeAsked();
        QCOMPARE(f_->app->state().Candidates.entries, list.entries);
        QCOMPARE(box(), clicked);
    }

    // 返回 takes the last step back out of the recording; 直转组 ends it.
    void undoAndConversions() {
        click(u"AllNumbersButton"_s);
        check(u"Check6_1"_s);
        click(u"Button_Check6"_s);
        check(u"Check7_2"_s);
        click(u"Button_Check7"_s);
        QCOMPARE(w().recordedScheme()->steps.size(), std::size_t(2));
        click(u"UndoButton"_s);
        QCOMPARE(w().recordedScheme()->steps.size(), std::size_t(1));
        click(u"ToGroupButton"_s);
        QVERIFY(!w().recordedScheme());
        w().saveSchemeAsked();
        QVERIFY(f_->platform.messages.last().text.contains(u"单选全排列"_s));
    }

    void backtestWindow() {
        click(u"AllNumbersButton"_s);
        for (int d : {1, 3, 5, 7, 9})
            check(u"Check6_"_s + QString::number(d));
        click(u"Button_Check6"_s);
        w().schemeNameHook_ = [] { return u"百位奇"_s; };
        w().saveSchemeAsked();
        BacktestWindow& b = f_->app->backtestWindow();
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        b.chooseScheme(u"百位奇"_s);
        b.findChild<QLineEdit*>(u"DrawsBox"_s)->setText(u"2000"_s);
        // Cancelled half way: nothing is shown as a result.
        clickNamed(b, u"StartButton"_s);
        QVERIFY(b.running());
        QTRY_VERIFY(b.findChild<QProgressBar*>(u"ProgressBar"_s)->value() > 0);
        // The main window answers meanwhile.
        click(u"AllNumbersButton"_s);
        QCOMPARE(f_->app->state().Candidates.count(), 1000);
        clickNamed(b, u"CancelButton"_s);
        QVERIFY(!b.running());
        QCOMPARE(b.summaryText(), u"回测已取消。"_s);
        QVERIFY(!b.findChild<QPushButton*>(u"ExportCsvButton"_s)->isEnabled());
        // Run to the end.
        b.findChild<QLineEdit*>(u"DrawsBox"_s)->setText(u"300"_s);
        clickNamed(b, u"StartButton"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!b.running(), 20000);
        QVERIFY(b.result());
        QCOMPARE(b.result()->done(), 300);
        QVERIFY(b.summaryText().contains(u"回测最近300期"_s));
        QVERIFY(b.summaryText().contains(u"结论："_s));
        // Every tested draw keeps the 500 numbers with an odd hundreds digit.
        for (const BacktestRow& r : b.result()->rows()) {
            QCOMPARE(r.kept, 500);
            QCOMPARE(r.straightHit, r.draw.h % 2 == 1);
        }
        // Exports.
        QTemporaryDir out;
        b.savePathHook_ = [&](const QString& suffix) { return out.filePath(u"bt"_s + suffix); };
        clickNamed(b, u"ExportCsvButton"_s);
        clickNamed(b, u"ExportXlsxButton"_s);
        QFile csv(out.filePath(u"bt.csv"_s));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().count('\n'), 300 + 1 + 1 + 6);
        QFile xlsx(out.filePath(u"bt.xlsx"_s));
        QVERIFY(xlsx.open(QIODevice::ReadOnly));
        QVERIFY(xlsx.read(2) == "PK"); // a zip container
        // Closing the window stops a run.
        b.findChild<QLineEdit*>(u"DrawsBox"_s)->setText(u"2000"_s);
        clickNamed(b, u"StartButton"_s);
        QVERIFY(b.running());
        b.close();
        QVERIFY(!b.running());
        b.show();
        // Too few draws to test: said, nothing started.
        b.findChild<QLineEdit*>(u"DrawsBox"_s)->setText(u"5"_s);
        clickNamed(b, u"StartButton"_s);
        QVERIFY(!b.running());
        QCOMPARE(f_->platform.messages.last().text, u"回测期数至少为10期。"_s);
        // More draws than the history can test: said, nothing started.
        b.findChild<QLineEdit*>(u"DrawsBox"_s)->setText(u"1000000"_s);
        clickNamed(b, u"StartButton"_s);
        QVERIFY(!b.running());
        QVERIFY2(f_->platform.messages.last().text.startsWith(u"历史只有 "_s),
                 qPrintable(f_->platform.messages.last().text));
    }
};

QTEST_MAIN(TestSchemesWindow)
#include "test_schemes_window.moc"
