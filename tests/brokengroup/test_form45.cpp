// The broken-group tool window driven together with the main window.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "app/sanma_app.h"
#include "ui/brokengroup/form45.h"
#include "ui/main/form29.h"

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
    // Types text into a box as a user would, replacing what it held.
    static void typeInto(QPlainTextEdit* box, const QString& text) {
        QVERIFY(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Row A of the tool: three sub-groups and the one allowed broken count.
    static void setRowA(Form45& tool, const QStringList& groups, const QString& allowed) {
        for (int g = 0; g < 3; ++g) {
            auto* e = tool.findChild<QLineEdit*>(u"Text2_"_s + QString::number(g));
            QVERIFY(e);
            QTest::keyClicks(e, groups[g]);
        }
        for (int i = 0; i < 3; ++i) {
            auto* b = tool.findChild<QCheckBox*>(u"Check1_"_s + QString::number(i));
            QVERIFY(b);
            if (b->text() == allowed) QTest::mouseClick(b, Qt::LeftButton);
        }
    }

private slots:
    // Three-star 缩水 of a box typed by hand: each element's first three characters are its
    // digits, a missing or non-digit one counting 0 ("1" is 100, "9x9" is 909).
    void shrinkATypedBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("rowA");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        // Row A 1 / 2 / 3, only "2" broken: exactly one of 1, 2, 3 among the digits.
        QTest::newRow("short, long, non-digit elements")
            << u"123 145 678 1 9x9 4567"_s << QStringList{u"1"_s, u"2"_s, u"3"_s} << u"2"_s
            << u"145 100 "_s << 2;
        // Row A 0 / 1 / 2, only "0" broken: 0, 1 and 2 all among the digits.
        QTest::newRow("two characters read with a 0")
            << u"12 345"_s << QStringList{u"0"_s, u"1"_s, u"2"_s} << u"0"_s << u"120 "_s << 1;
        QTest::newRow("blanks around and between")
            << u"  12   9  "_s << QStringList{u"0"_s, u"1"_s, u"2"_s} << u"0"_s << u"120 "_s << 1;
        QTest::newRow("letters only read as 000")
            << u"abc 012"_s << QStringList{u"0"_s, u"5"_s, u"6"_s} << u"2"_s << u"000 012 "_s << 2;
    }
    void shrinkATypedBox() {
        QFETCH(QString, box);
        QFETCH(QStringList, rowA);
        QFETCH(QString, allowed);
        QFETCH(QString, shown);
        QFETCH(int, count);
        AppFixture f({u"data_3D.txt"_s}, u"sanma-form45-typed"_s);
        clickNamed(f.app->form29(), u"Lottery_3D"_s);
        Form45& tool = f.app->form45();
        static_cast<QWidget&>(tool).show();
        typeInto(NEED(QPlainTextEdit, tool, u"Text1"_s), box);
        setRowA(tool, rowA, allowed);
        clickNamed(tool, u"ShrinkButton"_s);
        QCOMPARE(tool.boxText(), shown);
        QCOMPARE(tool.summary(), u"本次投注:直选  共%1注,第2025218期预测"_s.arg(count));
    }

    // 导入 shows the main window's elements as they stand; the entries behind them are read
    // by the same rule, as a 缩水 that follows shows.
    void importKeepsTheElements_data() {
        QTest::addColumn<QString>("mainBox");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("afterShrink"); // row A 0 / 1 / 2, only "0" broken
        QTest::newRow("mixed") << u"12 3456 7 abc 045"_s << u"12 3456 7 abc 045 "_s << 5
                               << u"120 "_s;
        QTest::newRow("three-digit numbers")
            << u"012 210 345"_s << u"012 210 345 "_s << 3 << u"012 210 "_s;
        QTest::newRow("empty") << QString() << QString() << 0 << QString();
    }
    void importKeepsTheElements() {
        QFETCH(QString, mainBox);
        QFETCH(QString, shown);
        QFETCH(int, count);
        QFETCH(QString, afterShrink);
        AppFixture f({u"data_3D.txt"_s}, u"sanma-form45-import"_s);
        Form29& main = f.app->form29();
        clickNamed(main, u"Lottery_3D"_s);
        typeInto(NEED(QPlainTextEdit, main, u"NumberBox"_s), mainBox);
        Form45& tool = f.app->form45();
        static_cast<QWidget&>(tool).show();
        clickNamed(tool, u"ImportButton"_s);
        QCOMPARE(tool.boxText(), shown);
        QCOMPARE(tool.summary(), u"本次投注:直选  共%1注"_s.arg(count));
        if (mainBox.isEmpty()) return;
        setRowA(tool, {u"0"_s, u"1"_s, u"2"_s}, u"0"_s);
        clickNamed(tool, u"ShrinkButton"_s);
        QCOMPARE(tool.boxText(), afterShrink);
    }

    void importShrinkExport() {
        AppFixture f({u"data_3D.txt"_s}, u"sanma-form45-test"_s);
        SanmaApp& app = *f.app;
        FakePlatform& platform = f.platform;
        Form29& main = app.form29();
        clickNamed(main, u"Lottery_3D"_s);
        clickNamed(main, u"AllNumbersButton"_s);

        // Opened from the menu; a second open brings the same window.
        NEED(QAction, main, u"MenuBrokenGroup"_s)->trigger();
        Form45& tool = app.form45();
        QVERIFY(QTest::qWaitForWindowExposed(&tool));
        NEED(QAction, main, u"MenuBrokenGroup"_s)->trigger();
        QCOMPARE(&app.form45(), &tool);
        QCOMPARE(tool.windowTitle(), u"断组过滤工具"_s);
        QVERIFY(NEED(QCheckBox, tool, u"LockCheck"_s)->isChecked());
        const auto click = [&](const QString& name) { clickNamed(tool, name); };

        click(u"ImportButton"_s);
        QCOMPARE(tool.summary(), u"本次投注:直选  共1000注"_s);
        // Row A: 0 / 1 / 2, only "1" allowed (the box captioned 1 is index 0).
        QTest::keyClicks(NEED(QLineEdit, tool, u"Text2_0"_s), u"0"_s);
        QTest::keyClicks(NEED(QLineEdit, tool, u"Text2_1"_s), u"1"_s);
        QTest::keyClicks(NEED(QLineEdit, tool, u"Text2_2"_s), u"2"_s);
        QCOMPARE(NEED(QCheckBox, tool, u"Check1_0"_s)->text(), u"1"_s);
        click(u"Check1_0"_s);
        click(u"ShrinkButton"_s);
        const QString summary = tool.summary();
        QVERIFY(summary.startsWith(u"本次投注:直选  共"_s));
        QVERIFY(summary.endsWith(u"注,第2025218期预测"_s));
        QVERIFY(tool.boxText().contains(u"013 "_s));
        QVERIFY(!tool.boxText().contains(u"012 "_s));
        const int kept = int(tool.list().size());
        // 断 1 over the groups 0 / 1 / 2: the number holds digits of exactly two of them, the
        // other digits free. For the two groups {a}, {b}: the triples over the nine digits
        // without the third group that hold both a and b, 9³ - 2·8³ + 7³ = 48; three pairs.
        QCOMPARE(kept, 3 * 48);

        // Copy the conditions: row A and nine empty rows.
        click(u"CopyConditionsButton"_s);
        QCOMPARE(platform.clipboard, u"0-1-2\r\n"_s + QString(u"--\r\n"_s).repeated(9));

        // Export: the main window takes the list over.
        click(u"ExportButton"_s);
        QCOMPARE(NEED(QGroupBox, main, u"NumberFrame"_s)->title(),
                 u"第2025218期 福彩3D 共"_s + QString::number(kept) + u"注"_s);
        QCOMPARE(app.form29().workspace().list().count(), kept);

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
        QVERIFY(NEED(QLineEdit, tool, u"Text2_0"_s)->text().isEmpty());
        QVERIFY(!NEED(QCheckBox, tool, u"Check1_0"_s)->isChecked());
        click(u"ShrinkButton"_s);
        QCOMPARE(tool.summary(), u"本次投注:直选  共100注"_s);
        // The red column box "0" checks the "0" box of every row.
        click(u"Column_0"_s);
        QVERIFY(NEED(QCheckBox, tool, u"Check11_2"_s)->isChecked()); // row J
    }
};

QTEST_MAIN(TestForm45)
#include "test_form45.moc"
