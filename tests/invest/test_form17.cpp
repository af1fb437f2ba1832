// The investment calculator window, opened from the main window's menu.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "app/sanma_app.h"
#include "ui/invest/form17.h"
#include "ui/main/form29.h"
#include "ui/surfaces/qt_grid.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestForm17 : public QObject {
    Q_OBJECT
private slots:
    void planExportAndCalculator() {
        AppFixture f({}, u"sanma-form17-test"_s);
        SanmaApp& app = *f.app;
        FakePlatform& platform = f.platform;
        QTemporaryDir& tmp = f.tmp;
        NEED(QAction, app.form29(), u"MenuInvest"_s)->trigger();
        Form17& w = app.form17();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), AppTitle);
        Grid& g = w.grid().grid();
        QCOMPARE(g.rows(), 1); // the header row until "确定"
        QCOMPARE(g.textMatrix(0, 7), u"收益率"_s);
        QCOMPARE(g.colWidth(0), 150);

        // Enter in a box computes, as 确定 does.
        auto* periods = w.findChild<QLineEdit*>(u"PeriodsBox"_s);
        QVERIFY(periods);
        periods->setText(u"5"_s);
        QTest::keyClick(periods, Qt::Key_Return);
        QCOMPARE(g.rows(), 6);
        periods->setText(u"20"_s);
        clickNamed(w, u"OkButton"_s);
        QCOMPARE(g.rows(), 21);
        QCOMPARE(g.textMatrix(1, 7), u"4900.00%"_s);
        QCOMPARE(g.textMatrix(20, 4), u"400"_s);

        // A yield that cannot be reached: the rows say so in red and the note explains.
        NEED(QLineEdit, w, u"PrizeBox"_s)->setText(u"25"_s);
        clickNamed(w, u"OkButton"_s);
        QCOMPARE(g.format(1, 2).fore, std::optional<Color>(Color::rgb(192, 0, 0)));
        QCOMPARE(g.textMatrix(5, 2), u"1"_s);

        // Export: the save question, the file, then the default application. A system with
        // no program for .xlsx files still has a good export: said where, no warning.
        platform.saveAnswer = tmp.filePath(u"plan.xlsx"_s);
        platform.fileOpenFails = true;
        const qsizetype messagesBefore = platform.messages.size();
        clickNamed(w, u"ExportButton"_s);
        QVERIFY(platform.saveQuestions.last().endsWith(u"青岚数阵三码通析投资计划.xlsx"_s));
        QVERIFY(!platform.saveQuestions.last().startsWith(tmp.path()));
        QVERIFY(QFileInfo(platform.saveAnswer).size() > 0);
        QCOMPARE(platform.openedFiles, QStringList{platform.saveAnswer});
        QCOMPARE(platform.messages.size(), messagesBefore);
        QCOMPARE(NEED(QLabel, w, u"ExportNote"_s)->text(),
                 u"已导出："_s + QDir::toNativeSeparators(platform.saveAnswer));
        // Cancelled: nothing written or opened.
        platform.saveAnswer.clear();
        clickNamed(w, u"ExportButton"_s);
        QCOMPARE(platform.openedFiles.size(), 1);
        // The second time the dialog opens where the plan went the first time.
        QCOMPARE(platform.saveQuestions.last(), tmp.filePath(u"青岚数阵三码通析投资计划.xlsx"_s));

        // No calculator installed: said so; one installed: started minimised.
        clickNamed(w, u"CalculatorButton"_s);
        QCOMPARE(platform.messages.last().text, u"未找到系统计算器。"_s);
        platform.installedPrograms = {u"galculator"_s};
        clickNamed(w, u"CalculatorButton"_s);
        QCOMPARE(platform.started.last().program, u"galculator"_s);
        QVERIFY(platform.started.last().minimized);

        clickNamed(w, u"ExitButton"_s);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestForm17)
#include "test_form17.moc"
