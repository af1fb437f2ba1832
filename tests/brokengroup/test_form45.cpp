// The broken-group tool window driven together with the main window.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "app/sanma_app.h"
#include "brokengroup/form45.h"
#include "mainwin/form29.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestForm45 : public QObject {
    Q_OBJECT
private slots:
    void importShrinkExport() {
        AppFixture f({u"data_3D.txt"_s}, u"sanma-form45-test"_s);
        SanmaApp& app = *f.app;
        FakePlatform& platform = f.platform;
        Form29& main = app.form29();
        clickNamed(main, u"Lottery_3D"_s);
        clickNamed(main, u"AllNumbersButton"_s);

        // Opened from the menu; a second open brings the same window.
        main.findChild<QAction*>(u"MenuBrokenGroup"_s)->trigger();
        Form45& tool = app.form45();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        main.findChild<QAction*>(u"MenuBrokenGroup"_s)->trigger();
        QCOMPARE(&app.form45(), &tool);
        QCOMPARE(tool.windowTitle(), u"断组过滤工具"_s);
        QVERIFY(tool.findChild<QCheckBox*>(u"LockCheck"_s)->isChecked());
        const auto click = [&](const QString& name) { clickNamed(tool, name); };

        click(u"ImportButton"_s);
        QCOMPARE(tool.summary(), u"本次投注:直选  共1000注"_s);
        // Row A: 0 / 1 / 2, only "1" allowed (the box captioned 1 is index 0).
        QTest::keyClicks(tool.findChild<QLineEdit*>(u"Text2_0"_s), u"0"_s);
        QTest::keyClicks(tool.findChild<QLineEdit*>(u"Text2_1"_s), u"1"_s);
        QTest::keyClicks(tool.findChild<QLineEdit*>(u"Text2_2"_s), u"2"_s);
        QCOMPARE(tool.findChild<QCheckBox*>(u"Check1_0"_s)->text(), u"1"_s);
        click(u"Check1_0"_s);
        click(u"ShrinkButton"_s);
        const QString summary = tool.summary();
        QVERIFY(summary.startsWith(u"本次投注:直选  共"_s));
        QVERIFY(summary.endsWith(u"注,第2025218期预测"_s));
        QVERIFY(tool.boxText().contains(u"013 "_s));
        QVERIFY(!tool.boxText().contains(u"012 "_s));
        const int kept = int(tool.list().size());

        // Copy the conditions: row A and nine empty rows.
        click(u"CopyConditionsButton"_s);
        QCOMPARE(platform.clipboard, u"0-1-2\r\n"_s + QString(u"--\r\n"_s).repeated(9));

        // Export: the main window takes the list over.
        click(u"ExportButton"_s);
        QCOMPARE(main.findChild<QGroupBox*>(u"NumberFrame"_s)->title(),
                 u"第2025218期 福彩3D 共"_s + QString::number(kept) + u"注"_s);
        QCOMPARE(app.state().Candidates.count(), kept);

        // Clear numbers, then shrink again: three-star starts from all 1000 numbers.
        click(u"ClearNumbersButton"_s);
        QVERIFY(tool.boxText().isEmpty() && tool.summary().isEmpty());
        click(u"ShrinkButton"_s);
        QCOMPARE(int(tool.list().size()), kept);
        // Two-star: generate, clear conditions, shrink keeps all 100.
        click(u"TwoStar"_s);
        click(u"GenerateButton"_s);
        QCOMPARE(tool.summary(), u"本次投注:二星直选  共100注"_s);
        click(u"ClearConditionsButton"_s);
        QVERIFY(tool.findChild<QLineEdit*>(u"Text2_0"_s)->text().isEmpty());
        QVERIFY(!tool.findChild<QCheckBox*>(u"Check1_0"_s)->isChecked());
        click(u"ShrinkButton"_s);
        QCOMPARE(tool.summary(), u"本次投注:直选  共100注"_s);
        // The red column box "0" checks the "0" box of every row.
        click(u"Column_0"_s);
        QVERIFY(tool.findChild<QCheckBox*>(u"Check11_2"_s)->isChecked()); // row J
    }
};

QTEST_MAIN(TestForm45)
#include "test_form45.moc"
