// Filter schemes through the main window: clicks are recorded, saved under a name, and a
// saved scheme applied in one click gives exactly the list the clicks gave. The backtest
// window runs, shows its progress, can be cancelled and exports.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "filters/backtest.h"
#include "filters/scheme.h"
#include "filters/workspace.h"
#include "ui/filters/backtest_window.h"
#include "ui/main/check_row.h"
#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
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
            auto* low = NEED(QComboBox, w(), u"Combo1"_s);
            low->setCurrentText(u"9"_s);
            click(u"Button_Sum"_s);
        } else if (which == u"pattern"_s) {
            for (const char* p : {"Check19_0", "Check19_12", "Check19_120", "Check19_201"})
                check(QString::fromLatin1(p));
            click(u"ResidueRemove"_s);
            NEED(QComboBox, w(), u"Combo8_1"_s)->setCurrentText(u"大"_s);
            click(u"FormRemove"_s);
            for (const char* p : {"Check12_0", "Check12_19", "Check12_55"})
                check(QString::fromLatin1(p));
            click(u"PairRemove"_s);
            check(u"Check13_3"_s);
            check(u"Check13_1"_s);
            click(u"Button_Check13"_s);
        } else if (which == u"history"_s) {
            NEED(QLineEdit, w(), u"Text5"_s)->setText(u"30"_s);
            click(u"RemoveLastDraws"_s);
            click(u"Pyramid2"_s);
            click(u"Button_Check4"_s); // 胆码 as the latest draw preset it
            auto* rec = NEED(QComboBox, w(), u"Combo3"_s);
            rec->setCurrentIndex(1);
            emit rec->activated(1); // 推荐胆码 数阵毒胆
            click(u"Button_Check4"_s);
        } else {
            click(u"BrokenGroupRecommend"_s);
            click(u"BrokenGroupFilter"_s);
            NEED(QPlainTextEdit, w(), u"Text26"_s)->setPlainText(u"0123-4567-89"_s);
            click(u"BrokenGroupFilter"_s);
        }
        const QString clicked = box();
        const CandidateList list = w().workspace().list();
        QVERIFY(list.count() > 0 && list.count() < 1000);
        QVERIFY(w().recordedScheme());
        // The recording replays to the same list on the same draws.
        QCOMPARE(replayScheme(*w().recordedScheme(), f_->app->draws()).entries, list.entries);
        // Saved, then applied in one click after the list was changed.
        w().schemeNameHook_ = [&] { return u"方案-"_s + which; };
        w().saveSchemeAsked();
        QVERIFY(f_->platform.messages.last().text.startsWith(u"已保存方案"_s));
        click(u"AllNumbersButton"_s);
        QCOMPARE(w().workspace().list().count(), 1000);
        w().schemeDialogHook_ = [&](QDialog& dlg) {
            auto* names = NEED(QListWidget, dlg, u"SchemeList"_s);
            const auto items = names->findItems(u"方案-"_s + which, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            names->setCurrentItem(items[0]);
            QVERIFY(!NEED(QPlainTextEdit, dlg, u"SchemeSteps"_s)->toPlainText().isEmpty());
            clickNamed(dlg, u"ApplySchemeButton"_s);
        };
        w().loadSchemeAsked();
        QCOMPARE(w().workspace().list().entries, list.entries);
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
        NEED(QLineEdit, b, u"DrawsBox"_s)->setText(u"2000"_s);
        // Cancelled half way: nothing is shown as a result.
        clickNamed(b, u"StartButton"_s);
        QVERIFY(b.running());
        // One slice of 25 draws at a time, from a zero timer: run events until the first has
        // shown, far from the 80 slices of the whole run.
        auto* progress = b.findChild<QProgressBar*>(u"ProgressBar"_s);
        QVERIFY(progress);
        for (int i = 0; i < 1000 && progress->value() == 0; ++i)
            QCoreApplication::processEvents();
        QVERIFY(progress->value() > 0);
        QVERIFY(b.running());
        // The main window answers meanwhile.
        click(u"AllNumbersButton"_s);
        QCOMPARE(w().workspace().list().count(), 1000);
        clickNamed(b, u"CancelButton"_s);
        QVERIFY(!b.running());
        QCOMPARE(b.summaryText(), u"回测已取消。"_s);
        QVERIFY(!NEED(QPushButton, b, u"ExportCsvButton"_s)->isEnabled());
        // Run to the end.
        NEED(QLineEdit, b, u"DrawsBox"_s)->setText(u"300"_s);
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
        NEED(QLineEdit, b, u"DrawsBox"_s)->setText(u"2000"_s);
        clickNamed(b, u"StartButton"_s);
        QVERIFY(b.running());
        b.close();
        QVERIFY(!b.running());
        b.show();
        // Too few draws to test: said, nothing started.
        NEED(QLineEdit, b, u"DrawsBox"_s)->setText(u"5"_s);
        clickNamed(b, u"StartButton"_s);
        QVERIFY(!b.running());
        QCOMPARE(f_->platform.messages.last().text, u"回测期数至少为10期。"_s);
        // More draws than the history can test: said, nothing started.
        NEED(QLineEdit, b, u"DrawsBox"_s)->setText(u"1000000"_s);
        clickNamed(b, u"StartButton"_s);
        QVERIFY(!b.running());
        QVERIFY2(f_->platform.messages.last().text.startsWith(u"历史只有 "_s),
                 qPrintable(f_->platform.messages.last().text));
    }

private:
    // A scheme saved from the main window (百位 odd digits), for the tests below.
    void saveOddHundreds(const QString& name) {
        click(u"AllNumbersButton"_s);
        for (int d : {1, 3, 5, 7, 9})
            check(u"Check6_"_s + QString::number(d));
        click(u"Button_Check6"_s);
        w().schemeNameHook_ = [name] { return name; };
        w().saveSchemeAsked();
    }
    BacktestWindow& openBacktest(const QString& scheme) {
        BacktestWindow& b = f_->app->backtestWindow();
        b.show();
        b.chooseScheme(scheme);
        return b;
    }

private slots:
    // A long run draws its first bars in the chart's first view, beside the
    // scale, as short runs do.
    void longBacktestChartStartsAtTheLeft() {
        saveOddHundreds(u"长"_s);
        BacktestWindow& b = openBacktest(u"长"_s);
        auto* box = NEED(QLineEdit, b, u"DrawsBox"_s);
        box->setText(u"1500"_s);
        // Enter in the box starts the run, as the default action.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(b.running());
        QTRY_VERIFY_WITH_TIMEOUT(!b.running(), 60000);
        QCOMPARE(b.result()->done(), 1500);
        auto* chart = b.findChild<CanvasWidget*>(u"BacktestChart"_s);
        QVERIFY(chart);
        QVERIFY(chart->width() > 1500 * 4); // a picture to scroll through
        // The table and the chart are shown at the newest tested draw.
        QScrollBar* rowsBar = NEED(GridView, b, QString())->verticalScrollBar();
        QScrollBar* chartBar = NEED(QScrollArea, b, u"ChartArea"_s)->horizontalScrollBar();
        QTRY_VERIFY(rowsBar->maximum() > 0 && chartBar->maximum() > 0);
        QTRY_COMPARE(rowsBar->value(), rowsBar->maximum());
        QTRY_COMPARE(chartBar->value(), chartBar->maximum());
        // Right of the scale the first hundred pixels hold bars (500 kept numbers each, 4 px
        // apart); with a margin that grew with the run they were blank.
        const QtCanvas& c = chart->canvas();
        int barColumns = 0;
        for (int x = 44; x < 144; ++x)
            if (c.pixel(x, 120) == Color::rgb(120, 150, 200)) ++barColumns;
        QVERIFY2(barColumns > 60, qPrintable(QString::number(barColumns)));
        // The scale's labels sit at the left edge, not far in.
        RecordingCanvas rec;
        rec.setSize(chart->canvas().width(), chart->canvas().height());
        drawBacktestChart(rec, b.result()->rows());
        for (const CanvasCall& t : rec.callsOf(CanvasCall::Kind::Text))
            QVERIFY2(t.px1 >= 0 && t.px1 < 44, qPrintable(t.text));
        QVERIFY(rec.callsOf(CanvasCall::Kind::Box).front().px1 < 60);
    }

    // Shrunk below what its controls need, the backtest window scrolls them: none covers
    // another and none is cut to nothing.
    void backtestWindowMinimumSize() {
        BacktestWindow& b = f_->app->backtestWindow();
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        b.resize(450, 320);
        QApplication::processEvents();
        QCOMPARE(b.size(), QSize(450, 320));
        auto* area = b.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(area);
        QWidget* body = area->widget();
        QVERIFY(body->width() >= body->minimumWidth() && body->height() >= body->minimumHeight());
        QVERIFY(body->width() > 450 && body->height() > 320);
        QVERIFY(area->horizontalScrollBar()->isVisible() && area->verticalScrollBar()->isVisible());
        QList<QWidget*> shown;
        for (QWidget* c : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible()) shown << c;
        QVERIFY(shown.size() > 10);
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY2(body->rect().contains(shown[i]->geometry()),
                     qPrintable(shown[i]->objectName()));
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                         qPrintable(shown[i]->objectName() + u" / "_s + shown[j]->objectName()));
        }
        // Scrolled to its end, the last row of buttons comes into view.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        QVERIFY(body->mapTo(area->viewport(), QPoint(0, body->height())).y() <=
                area->viewport()->height());
    }

    void escClosesTheBacktestWindow() {
        BacktestWindow& b = f_->app->backtestWindow();
        b.show();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        QTest::keyClick(&b, Qt::Key_Escape);
        QVERIFY(!b.isVisible());
    }

    // Exports open in the folder used last; the CSV is for spreadsheets.
    void exportFolderAndCsvForSpreadsheets() {
        saveOddHundreds(u"导出"_s);
        BacktestWindow& b = openBacktest(u"导出"_s);
        NEED(QLineEdit, b, u"DrawsBox"_s)->setText(u"200"_s);
        clickNamed(b, u"StartButton"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!b.running(), 20000);
        FakePlatform& p = f_->platform;
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QTemporaryDir out;
        p.saveAnswer = out.filePath(u"bt.csv"_s);
        clickNamed(b, u"ExportCsvButton"_s);
        QCOMPARE(QFileInfo(p.saveQuestions.last()).absolutePath(), QDir(docs).absolutePath());
        // The next export, of either kind, opens where this one went.
        p.saveAnswer.clear(); // cancelled
        clickNamed(b, u"ExportXlsxButton"_s);
        QCOMPARE(QFileInfo(p.saveQuestions.last()).absolutePath(), out.path());
        QCOMPARE(p.setting(u"sanma"_s, u"folders"_s, u"export"_s), out.path());

        QFile csv(out.filePath(u"bt.csv"_s));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QCOMPARE(bytes.left(3), QByteArray("\xEF\xBB\xBF"));
        // Every drawn number is text, a leading 0 kept: 200 draws of 3D hold some.
        const QList<QByteArray> rows = bytes.mid(3).split('\n').mid(1, 200);
        int leadingZero = 0;
        for (const QByteArray& r : rows) {
            const QByteArray number = r.split(',').value(1);
            QVERIFY2(number.size() == 6 && number.startsWith("=\"") && number.endsWith('"'),
                     r.constData());
            if (number[2] == '0') ++leadingZero;
        }
        QVERIFY(leadingZero > 0);
    }

    // 载入方案 manages the schemes: rename (a clash refused), delete, and a hint when none.
    void manageSchemes() {
        saveOddHundreds(u"甲"_s);
        saveOddHundreds(u"乙"_s);
        const SchemeStore store(f_->app->config().schemeDir);
        QCOMPARE(store.names(), (QStringList{u"乙"_s, u"甲"_s}));
        FakePlatform& p = f_->platform;
        w().schemeDialogHook_ = [&](QDialog& dlg) {
            auto* list = NEED(QListWidget, dlg, u"SchemeList"_s);
            list->setCurrentItem(list->findItems(u"甲"_s, Qt::MatchExactly).value(0));
            // A name another scheme has: refused, nothing changes.
            w().schemeNameHook_ = [] { return u"乙"_s; };
            clickNamed(dlg, u"RenameSchemeButton"_s);
            QVERIFY(p.messages.last().text.contains(u"已有名为“乙”的方案"_s));
            QCOMPARE(store.names(), (QStringList{u"乙"_s, u"甲"_s}));
            w().schemeNameHook_ = [] { return u"  丙 "_s; };
            clickNamed(dlg, u"RenameSchemeButton"_s);
            QCOMPARE(store.names(), (QStringList{u"丙"_s, u"乙"_s}));
            QCOMPARE(list->currentItem()->text(), u"丙"_s); // the list follows
            QVERIFY(!QFile::exists(store.fileFor(u"甲"_s)));
            QVERIFY(store.load(u"丙"_s, nullptr).has_value());
            // Delete, after a yes.
            p.answers = {MsgResult::No};
            clickNamed(dlg, u"DeleteSchemeButton"_s);
            QCOMPARE(list->count(), 2);
            for (int i = 0; i < 2; ++i) {
                p.answers = {MsgResult::Yes};
                clickNamed(dlg, u"DeleteSchemeButton"_s);
            }
            QVERIFY(store.names().isEmpty());
            QCOMPARE(QDir(store.folder()).entryList({u"*.json"_s}).size(), 0);
            // Nothing left: a hint in place of two empty panes.
            QVERIFY(!list->isVisibleTo(&dlg));
            QVERIFY(NEED(QLabel, dlg, u"NoSchemeHint"_s)->isVisibleTo(&dlg));
            QVERIFY(!NEED(QPushButton, dlg, u"ApplySchemeButton"_s)->isEnabled());
            dlg.reject();
        };
        w().loadSchemeAsked();
        QVERIFY(store.names().isEmpty());
    }

    void tabLeavesTheNumberBox() {
        click(u"AllNumbersButton"_s);
        QPlainTextEdit* numbers = w().numberBox();
        w().activateWindow();
        numbers->setFocus();
        QTRY_VERIFY(numbers->hasFocus());
        const QString before = numbers->toPlainText();
        QTest::keyClick(numbers, Qt::Key_Tab);
        QCOMPARE(numbers->toPlainText(), before);
        QVERIFY(!numbers->hasFocus());
    }
};

QTEST_MAIN(TestSchemesWindow)
#include "test_schemes_window.moc"
