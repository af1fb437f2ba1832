// The main window on a copy of the sample data, driven through its real controls.

#include "../common/app_fixture.h"
#include "../common/clicks.h"
#include "../common/fake_platform.h"
#include "../common/window_fixture.h"
#include "app/sanma_app.h"
#include "platform/app_setup.h"
#include "platform/translations.h"
#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/filters/backtest_window.h"
#include "ui/invest/form17.h"
#include "ui/main/check_row.h"
#include "ui/main/filter_panel.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/update/form19.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The checked digits of a filter row; a missing box reads as a mark the comparison shows.
QString checkedDigits(Form29& w, const QString& row) {
    QString s;
    for (int d = 0; d < 10; ++d) {
        const QString name = row + u'_' + QString::number(d);
        auto* box = w.findChild<QCheckBox*>(name);
        if (!box) return missingControl(name);
        if (box->isChecked()) s += QChar(u'0' + d);
    }
    return s;
}
// The button with that caption, or null.
QPushButton* buttonCaptioned(QWidget& w, const QString& caption) {
    const auto all = w.findChildren<QPushButton*>();
    for (QPushButton* b : all)
        if (b->text() == caption) return b;
    return nullptr;
}
// The button with that caption; when there is none the test fails here and returns.
#define BUTTON(w, caption)                                                                         \
    __extension__({                                                                                \
        QPushButton* button_found_ = buttonCaptioned(w, caption);                                  \
        QVERIFY2(button_found_ != nullptr,                                                         \
                 qPrintable(QStringLiteral("no button captioned ") + QString(caption)));           \
        button_found_;                                                                             \
    })
} // namespace

class TestForm29 : public QObject {
    Q_OBJECT
    QTemporaryDir tmp_;
    FakePlatform platform_;
    std::unique_ptr<TestWindows> app_; // the windows on a context of their own, no application

    Form29& w() { return app_->form29(); }
    // Texts the tests compare; a missing control reads as a mark naming it.
    QString caption() {
        auto* l = w().findChild<QLabel*>(u"LatestCaption"_s);
        return l ? l->text() : missingControl(u"LatestCaption"_s);
    }
    QString box() {
        auto* b = w().findChild<QPlainTextEdit*>(u"NumberBox"_s);
        return b ? b->toPlainText() : missingControl(u"NumberBox"_s);
    }
    QString count() {
        auto* f = w().findChild<QGroupBox*>(u"NumberFrame"_s);
        return f ? f->title() : missingControl(u"NumberFrame"_s);
    }
    // Clicks a control as a user would: its filter tab is brought to the front first.
    void click(const QString& objectName) { clickFilterButton(w(), objectName); }

private slots:
    void init() {
        platform_ = FakePlatform{};
        const QString data = tmp_.filePath(u"DATA"_s);
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        const QDir sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
        for (const QString& f : sample.entryList(QDir::Files))
            QVERIFY(QFile::copy(sample.filePath(f), QDir(data).filePath(f)));
        AppConfig c;
        c.dataDir = data;
        c.closeChannel = u"sanma-test-form29"_s; // never the user's own program's channel
        app_ = startedWindows(c, platform_);
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
    }
    void cleanup() { app_.reset(); }

    // The filter pages out of sight are built after the first paint, by themselves, and take
    // the presets of the latest draws that were set before they existed.
    void filterPagesAfterFirstPaint() {
        const AppConfig c = app_->config();
        app_.reset();
        app_ = std::make_unique<TestWindows>(c, platform_);
        app_->form29().show(); // started as the program starts it: the pages come later
        app_->form29().startUp();
        app_->form44().timer()->stop();
        QVERIFY(!w().filterPanel().allPagesBuilt());
        QVERIFY(!w().findChild<QComboBox*>(u"Combo1"_s));
        QVERIFY(w().findChild<QCheckBox*>(u"Check6_0"_s)); // the page in front is there
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QTRY_VERIFY(w().filterPanel().allPagesBuilt());
        // 重庆's latest back three is 718 (20151224120 38718); the last ten sums run 3..16
        // (030 at 112 to 925 at 118 and 718 at 120), worked out from the sample by hand.
        QCOMPARE(checkedDigits(w(), u"Check9"_s), u"8"_s);   // (7 + 1) mod 10
        QCOMPARE(checkedDigits(w(), u"Check4"_s), u"589"_s); // 7+1, 1+8, 7+8 mod 10
        QCOMPARE(checkedDigits(w(), u"Check1"_s), u"024"_s);
        QCOMPARE(NEED(QComboBox, w(), u"Combo1"_s)->currentText(), u"3"_s);
        QCOMPARE(NEED(QComboBox, w(), u"Combo2"_s)->currentText(), u"16"_s);
        // A reload presets the rows that now exist: 3D's latest is 894, (8 + 9) mod 10 = 7.
        click(u"Lottery_3D"_s);
        QCOMPARE(checkedDigits(w(), u"Check9"_s), u"7"_s);
    }

    // The main window opens the other windows by name through its opener, whichever control
    // the user takes: the opener of this test builds and shows each on the same context.
    void opensWindowsByName_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("window");
        QTest::newRow("技术走势") << u"TrendButton"_s << int(WindowId::Trend);
        QTest::newRow("技术分布") << u"DistributionButton"_s << int(WindowId::Distribution);
        QTest::newRow("合尾分布") << u"SumTailButton"_s << int(WindowId::SumTail);
        QTest::newRow("数据管理") << u"MenuData"_s << int(WindowId::Data);
        QTest::newRow("投资工具") << u"MenuInvest"_s << int(WindowId::Invest);
        QTest::newRow("断组工具") << u"MenuBrokenGroup"_s << int(WindowId::BrokenGroup);
    }
    void opensWindowsByName() {
        QFETCH(QString, control);
        QFETCH(int, window);
        app_->shown.clear();
        if (auto* b = w().findChild<QPushButton*>(control))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            NEED(QAction, w(), control)->trigger();
        QCOMPARE(app_->shown, QList<WindowId>{WindowId(window)});
        QWidget* opened = nullptr;
        switch (WindowId(window)) {
        case WindowId::Trend:
            opened = &app_->form14();
            break;
        case WindowId::Distribution:
            opened = &app_->form27();
            break;
        case WindowId::SumTail:
            opened = &app_->form6();
            break;
        case WindowId::Data:
            opened = &app_->form19();
            break;
        case WindowId::Invest:
            opened = &app_->form17();
            break;
        case WindowId::BrokenGroup:
            opened = &app_->form45();
            break;
        case WindowId::Backtest:
            opened = &app_->backtestWindow();
            break;
        }
        QVERIFY(opened->isVisible());
    }

    // The next start begins on the lottery and 前三/后三 chosen last.
    void lastChoiceKeptAcrossARestart() {
        clickNamed(w(), u"Lottery_XJSSC"_s);
        clickNamed(w(), u"Lottery_JXSSC"_s);
        clickNamed(w(), u"FrontThree"_s);
        const AppConfig c = app_->config();
        app_.reset();
        app_ = startedWindows(c, platform_);
        QVERIFY(NEED(QRadioButton, w(), u"Lottery_JXSSC"_s)->isChecked());
        QVERIFY(NEED(QRadioButton, w(), u"FrontThree"_s)->isChecked());
        QCOMPARE(app_->draws().LotteryName, u"江西时时彩"_s);
        QVERIFY(!app_->session().backThree());
        // Loaded at the start: the newest 江西 draw of the sample.
        QFile jx(QDir(QStringLiteral(SANMA_SAMPLE_DATA_DIR)).filePath(u"data_jx.txt"_s));
        QVERIFY(jx.open(QIODevice::ReadOnly));
        const QByteArray newest = jx.readAll().trimmed().split('\n').last().split(' ').first();
        const DrawState& s = app_->draws();
        QCOMPARE(s.DrawHistory.text(0, s.DrawCount), QString::fromLatin1(newest.trimmed()));
    }

    // Esc closes every secondary window, as it closes a dialog.
    void escapeClosesEverySecondaryWindow() {
        const QList<QWidget*> windows = {&app_->form14(), &app_->form27(), &app_->form6(),
                                         &app_->form17(), &app_->form45(), &app_->form19()};
        for (QWidget* win : windows) {
            win->show();
            win->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(win));
            QTest::keyClick(win, Qt::Key_Escape);
            QVERIFY2(!win->isVisible(), qPrintable(win->objectName()));
        }
    }

    // One Tab press leaves the recent-draw table; the arrows move within it.
    void tabLeavesTheRecentDraws() {
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        auto& recent = *NEED(GridView, w(), u"RecentGrid"_s);
        recent.setFocus();
        QVERIFY(recent.hasFocus());
        QTest::keyClick(&recent, Qt::Key_Up);
        QVERIFY(recent.hasFocus());
        QTest::keyClick(&recent, Qt::Key_Tab);
        QVERIFY(!recent.hasFocus());
    }

    void startUpState() {
        QCOMPARE(w().windowTitle(), u"青岚数阵三码通析"_s + QStringLiteral(SANMA_VERSION_TEXT));
        QCOMPARE(caption(), u"第20151224120期"_s);
        QVERIFY(NEED(QRadioButton, w(), u"Lottery_CQSSC"_s)->isChecked());
        QVERIFY(NEED(QRadioButton, w(), u"BackThree"_s)->isChecked());
        QVERIFY(NEED(QCheckBox, w(), u"AutoUpdateCheck"_s)->isChecked());
        QVERIFY(!NEED(QRadioButton, w(), u"Lottery_Hanoi"_s)->isVisibleTo(&w()));
        // Latest draw 38718: back three 718.
        QCOMPARE(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text(), u"718"_s);
        QCOMPARE(NEED(QLCDNumber, w(), u"Digital_1"_s)->intValue(), 3);
        QCOMPARE(checkedDigits(w(), u"Check4"_s), u"589"_s);       // 7+1, 1+8, 7+8
        QCOMPARE(checkedDigits(w(), u"Check5"_s), u"012345679"_s); // second digit 8 cleared
        const DrawState& s = app_->draws();
        QCOMPARE(s.DrawCount, 200);
        QCOMPARE(s.DigitValues, 9);
        GridView* grid = NEED(GridView, w(), u"RecentGrid"_s);
        QCOMPARE(grid->grid().rows(), 201);
        QCOMPARE(grid->grid().textMatrix(200, 1), u"38718"_s);
        // PositionForecast of 718 by hand: A 7, B 1, C 8; C mod 3 = 2, B mod 3 = 1.
        QCOMPARE(NEED(QLineEdit, w(), u"Calculator_1"_s)->text(), u"026-7036-814"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"Calculator_2"_s)->text(), u"460-1470-258"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"Calculator_3"_s)->text(), u"137-8147-036"_s);
        // The sum range lists: 0..27 once each, however often the refresh runs.
        w().csh();
        w().csh();
        auto* low = NEED(QComboBox, w(), u"Combo1"_s);
        auto* high = NEED(QComboBox, w(), u"Combo2"_s);
        QCOMPARE(low->count(), 28);
        QCOMPARE(high->count(), 28);
        QCOMPARE(low->currentText(), u"3"_s);
        QCOMPARE(high->currentText(), u"16"_s);
        // The ratio frames over the last three (925 034 718) and two (034 718) draws:
        // residues 0: 9 0 3, 1: 4 7 1, 2: 2 5 8; odd 3 7 1 against even 0 4 8.
        QCOMPARE(NEED(QLabel, w(), u"Ratio3_3"_s)->text(), u"012路比：3:3:3"_s);
        QCOMPARE(NEED(QLabel, w(), u"Ratio2_0"_s)->text(), u"单双比：3:3"_s);
        // The menus in their order ("过滤方案" holds the filter schemes).
        QStringList menus;
        for (QAction* a : w().menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{u"青岚数阵网"_s, u"数据管理"_s, u"软件升级"_s, u"投资工具"_s,
                                     u"常用工具"_s, u"过滤方案"_s, u"使用说明"_s, u"青岚数阵软件"_s,
                                     u"关于..."_s}));
    }

    void switchingLotteries_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fiveShown");
        QTest::newRow("福彩3D") << u"Lottery_3D"_s << u"第2025217期"_s << u"福彩3D"_s << 8374
                                << false;
        QTest::newRow("体彩排3") << u"Lottery_P3"_s << u"第2025194期"_s << u"体彩排列3"_s << 7298
                                 << false;
        QTest::newRow("新疆") << u"Lottery_XJSSC"_s << u"第20160101096期"_s << u"新疆时时彩"_s
                              << 200 << true;
        QTest::newRow("江西") << u"Lottery_JXSSC"_s << u"第20151224084期"_s << u"江西时时彩"_s
                              << 200 << true;
        QTest::newRow("上海时时乐 empty")
            << u"Lottery_SSL"_s << QString() << u"上海时时乐"_s << 0 << false;
    }
    void switchingLotteries() {
        QFETCH(QString, button);
        QFETCH(bool, fiveShown);
        click(button);
        QTEST(caption(), "latest");
        QTEST(app_->draws().LotteryName, "name");
        QTEST(app_->draws().DrawCount, "count");
        QCOMPARE(NEED(QLCDNumber, w(), u"Digital_1"_s)->isVisible(), fiveShown);
        QVERIFY(NEED(QLCDNumber, w(), u"Digital_5"_s)->isVisible());
        QCOMPARE(app_->draws().DrawDigits, fiveShown ? 5 : 3);
        // Back to a five-digit kind shows the first two displays again.
        click(u"Lottery_CQSSC"_s);
        QVERIFY(NEED(QLCDNumber, w(), u"Digital_1"_s)->isVisible());
    }

    void frontAndBackThree() {
        click(u"FrontThree"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text(), u"387"_s);
        click(u"BackThree"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text(), u"718"_s);
        // A three-digit kind reloads unchanged.
        click(u"Lottery_3D"_s);
        click(u"FrontThree"_s);
        QCOMPARE(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text(), u"894"_s);
        QCOMPARE(app_->draws().DrawCount, 8374);
    }

    void analysisSpanFromDataWindow() {
        // The loaders read the data window's span box; the change applies at the next load.
        auto* span = NEED(QLineEdit, app_->form19(), u"AnalysisSpanBox"_s);
        QCOMPARE(span->text(), u"200"_s);
        span->setText(u"50"_s);
        QCOMPARE(app_->draws().DrawCount, 200);
        click(u"Lottery_CQSSC"_s);
        QCOMPARE(app_->draws().DrawCount, 50);
        QCOMPARE(NEED(GridView, w(), u"RecentGrid"_s)->grid().rows(), 51);
        span->setText(u"abc"_s);
        click(u"Lottery_JXSSC"_s); // refused: 重庆's 50 draws stay
        QCOMPARE(app_->draws().DrawCount, 50);
        QVERIFY(
            std::any_of(platform_.messages.begin(), platform_.messages.end(), [](const auto& m) {
                return m.text ==
                       u"分析期数（总期数）必须是大于0的整数，请重新输入。当前数据保持不变。"_s;
            }));
    }

    // Every check box is found by its own name: a row's container never takes a box's name.
    void checkBoxesByTheirOwnNames() {
        for (const QString& row : {u"Check13"_s, u"Check14"_s, u"Check15"_s, u"Check16"_s,
                                   u"Check18"_s, u"Check28"_s, u"Check29"_s}) {
            for (int i = 0; i < 4; ++i) {
                const QString name = row + u'_' + QString::number(i);
                const auto found = w().findChildren<QWidget*>(name);
                QCOMPARE(found.size(), 1);
                QVERIFY2(qobject_cast<QCheckBox*>(found[0]), qPrintable(name));
            }
        }
        for (int i = 0; i < 8; ++i) { // Check17: 0..3 on 条件2, "断0".."断3" on 条件5
            const auto found = w().findChildren<QWidget*>(u"Check17_"_s + QString::number(i));
            QCOMPARE(found.size(), 1);
            QVERIFY(qobject_cast<QCheckBox*>(found[0]));
        }
    }

    // Every window's title carries the application title once: the application sets no
    // display name for the platform to append.
    void titlesCarryTheTitleOnce() {
        setUpApplication(*QCoreApplication::instance());
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
        for (QWidget* win : std::initializer_list<QWidget*>{
                 &w(), &app_->form19(), &app_->form14(), &app_->form27(), &app_->form6(),
                 &app_->form17(), &app_->backtestWindow()}) {
            win->show();
            QCOMPARE(win->windowTitle().count(u"青岚数阵三码通析"_s), 1);
            QVERIFY(!win->windowTitle().contains(QGuiApplication::applicationDisplayName() +
                                                 QStringLiteral(SANMA_VERSION_TEXT)));
        }
    }

    // Qt's standard buttons speak Chinese once its translations are loaded.
    void chineseStandardButtons() {
        QVERIFY(installChineseTranslations(*QCoreApplication::instance()));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                               QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定"_s);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), u"取消"_s);
        QVERIFY(box.button(QMessageBox::Yes)->text().startsWith(u"是"_s));
        QVERIFY(box.button(QMessageBox::No)->text().startsWith(u"否"_s));
    }

    // With no text editor, "查看" and "保存" say so instead of failing without a word.
    void noTextEditor() {
        platform_.editorAvailable = false;
        app_->form19().show();
        clickNamed(app_->form19(), u"ViewButton"_s);
        QCOMPARE(platform_.messages.size(), 1);
        QVERIFY(
            platform_.messages.last().text.startsWith(u"没有找到可以打开数据文件的文本编辑器"_s));
        click(u"AllNumbersButton"_s);
        auto* save = BUTTON(w(), u"保存"_s);
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(platform_.messages.size(), 2);
        QVERIFY(platform_.messages.last().text.contains(u"没有找到可以打开它的文本编辑器"_s));
    }

    // Every typed number is bounded before it sizes a table: the sample 重庆 file holds
    // 10000 lines, and no span or "除去 N" makes the tables larger than that.
    void typedNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");  // the span keeps the loaded draws, with the message
        QTest::addColumn<int>("drawCount"); // after 刷新数据
        QTest::newRow("0") << u"0"_s << true << 200;
        QTest::newRow("-5") << u"-5"_s << true << 200;
        QTest::newRow("abc") << u"abc"_s << true << 200;
        QTest::newRow("empty") << QString() << true << 200;
        QTest::newRow("99999999999") << u"99999999999"_s << false << 10000;
        QTest::newRow("above the file") << u"10001"_s << false << 10000;
        QTest::newRow("within the file") << u"300"_s << false << 300;
    }
    void typedNumbers() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(int, drawCount);
        // The 总期数 box, then 刷新数据.
        Form19& data = app_->form19();
        NEED(QLineEdit, data, u"AnalysisSpanBox"_s)->setText(typed);
        const qsizetype messages = platform_.messages.size();
        clickNamed(data, u"RefreshButton"_s);
        QCOMPARE(app_->draws().DrawCount, drawCount);
        QVERIFY(app_->draws().DrawWindow.lastColumn() <= app_->draws().FileLineCount + 1);
        QCOMPARE(platform_.messages.size(), messages + (refused ? 1 : 0));
        // 条件5 "除去 [N] 期历史开奖号码" on the full list.
        NEED(QLineEdit, data, u"AnalysisSpanBox"_s)->setText(u"200"_s);
        clickNamed(data, u"RefreshButton"_s);
        click(u"AllNumbersButton"_s);
        NEED(QLineEdit, w(), u"Text5"_s)->setText(typed);
        click(u"RemoveLastDraws"_s);
        QVERIFY(app_->draws().DrawWindow.lastColumn() <= app_->draws().FileLineCount + 1);
        QVERIFY(app_->draws().DrawCount <= 10000);
        QVERIFY(app_->session().analysisSpan() <= 10000);
        if (refused)
            QCOMPARE(w().workspace().list().count(), 1000); // nothing to remove
        else
            QVERIFY(w().workspace().list().count() < 1000);
    }

    void filtersThroughTheWindow() {
        click(u"AllNumbersButton"_s);
        QCOMPARE(count(), u"单选号码, 1000注"_s);
        QCOMPARE(box().size(), 4000);
        // 百位 with boxes 1 and 2.
        click(u"Check6_1"_s);
        click(u"Check6_2"_s);
        QTest::mouseClick(BUTTON(w(), u"百位"_s), Qt::LeftButton);
        QCOMPARE(count(), u"单选号码,  共200注"_s);
        QVERIFY(box().startsWith(u"100 101 "_s));
        // 组六, then 返回 brings the 200 back.
        click(u"GroupSixButton"_s);
        QCOMPARE(count(), u"第20151224121期  共144注"_s);
        click(u"UndoButton"_s);
        QCOMPARE(count(), u"单选号码, 200注"_s);
        // The box is edited by hand; 胆码 reads the box.
        w().numberBox()->setPlainText(u"123 456 789 "_s);
        QTest::mouseClick(BUTTON(w(), u"胆  码"_s), Qt::LeftButton); // preset 5 8 9
        QCOMPARE(box(), u"456 789 "_s);
        click(u"CopyButton"_s);
        QCOMPARE(platform_.clipboard, u"456 789 "_s);
        QCOMPARE(w().statusBar()->currentMessage(), u"已复制 2 注到剪贴板"_s);
    }

    // Numbers typed over a list: whatever the filter's source, it narrows what the box shows,
    // and the caption counts the box from the first keystroke.
    void typedNumbersAreWhatFiltersNarrow_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("kept");
        // 百位 1 or 2 (a list-sourced filter): 135 and 246 of the five.
        QTest::newRow("百位 (the list's filter)") << u"百位"_s << u"135 246 "_s;
        // 胆码 with the latest draw's preset 5 8 9 (a box-sourced filter): the three holding
        // a 5, an 8 or a 9.
        QTest::newRow("胆码 (the box's filter)") << u"胆  码"_s << u"135 357 913 "_s;
    }
    void typedNumbersAreWhatFiltersNarrow() {
        QFETCH(QString, filter);
        QFETCH(QString, kept);
        click(u"AllNumbersButton"_s);
        click(u"Check6_1"_s);
        click(u"Check6_2"_s);
        QCOMPARE(count(), u"单选号码, 1000注"_s);
        auto& edit = *NEED(QPlainTextEdit, w(), u"NumberBox"_s);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, u"135 246 357 913 777"_s);
        QCOMPARE(count(), u"单选号码,  共5注"_s);
        QTest::mouseClick(BUTTON(w(), filter), Qt::LeftButton);
        QCOMPARE(box(), kept);
        QCOMPARE(count(), u"单选号码,  共%1注"_s.arg(kept.count(u' ')));
        // Unedited since, 返回 gives back the typed five.
        click(u"UndoButton"_s);
        QCOMPARE(box(), u"135 246 357 913 777 "_s);
    }

    void oneClickEqualsFourSteps() {
        click(u"OneClickButton"_s);
        const QString oneClick = box();
        const QString oneCaption = count();
        click(u"AllNumbersButton"_s);
        for (const QString& c : {u"胆  码"_s, u"跨   度"_s, u"二码合尾"_s})
            QTest::mouseClick(BUTTON(w(), c), Qt::LeftButton);
        QCOMPARE(box(), oneClick);
        QCOMPARE(count(), oneCaption);
        QVERIFY(!oneClick.isEmpty());
    }

    void saveWritesBesideData() {
        click(u"AllNumbersButton"_s);
        click(u"SaveButton"_s);
        const QString path = tmp_.filePath(u"20151224121 重庆时时彩"_s);
        QCOMPARE(platform_.editedFiles, QStringList{path});
        QCOMPARE(QFileInfo(path).size(), 5000);
    }

    void historyAndPatternFiltersOn3D() {
        click(u"Lottery_3D"_s);
        QCOMPARE(caption(), u"第2025217期"_s);
        click(u"AllNumbersButton"_s);
        // Pyramid 1 of the latest draw 894: 8 9 4 0 1 2; numbers only of 3 5 6 7 go.
        click(u"Pyramid1"_s);
        QCOMPARE(NEED(QLabel, w(), u"Label7"_s)->text(), u"8 9 4 0 1 2"_s);
        QCOMPARE(count(), u"单选号码,  共936注"_s);
        // Remove the last 250 draws: more than the span, which is raised first.
        click(u"AllNumbersButton"_s);
        NEED(QLineEdit, w(), u"Text5"_s)->setText(u"250"_s);
        click(u"RemoveLastDraws"_s);
        QCOMPARE(app_->form19().analysisSpan(), 250);
        // The last 250 draws of the sample (2024320 7 7 8 to 2025217 8 9 4) hold 213
        // different numbers (`tail -250 data_3D.txt | sort -u` on the three digits): 787 stay.
        QCOMPARE(count(), u"2025218  共787注"_s);
        // A smaller N later does not lower the span again.
        NEED(QLineEdit, w(), u"Text5"_s)->setText(u"5"_s);
        click(u"RemoveLastDraws"_s);
        QCOMPARE(app_->form19().analysisSpan(), 250);
        // The pair table: only 05 checked, 除去.
        click(u"AllNumbersButton"_s);
        click(u"Check12_5"_s);
        click(u"PairRemove"_s);
        QCOMPARE(count(), u"单选号码, 共"_s + QString::number(1000 - 54) + u"注"_s);
        QVERIFY(!box().contains(u"105 "_s));
        QVERIFY(box().contains(u"555 "_s));
        // 推荐 and 断组过滤 (断1 and 断2 checked at start); the undo copy is left alone.
        click(u"BrokenGroupRecommend"_s);
        QCOMPARE(NEED(QPlainTextEdit, w(), u"Text26"_s)->toPlainText(), u"48-39-012567"_s);
        click(u"BrokenGroupFilter"_s); // over the 946 the pair filter left
        QVERIFY(count().startsWith(u"第2025218期,共"_s));
        QVERIFY(box().contains(u"777 "_s));  // hits only the third group
        QVERIFY(!box().contains(u"430 "_s)); // hits all three
        QVERIFY(NEED(QLineEdit, w(), u"CalculatorInput"_s)->text().isEmpty());
        click(u"UndoButton"_s);
        QCOMPARE(count(), u"单选号码, 1000注"_s); // what the pair filter had saved
        // The residue pattern 012 kept alone: 36 numbers.
        click(u"AllNumbersButton"_s);
        click(u"Check19_12"_s);
        click(u"ResidueKeep"_s);
        QCOMPARE(count(), u"单选号码, 共36注"_s);
        // Recommended dan digits from the combo.
        auto* combo3 = NEED(QComboBox, w(), u"Combo3"_s);
        combo3->setCurrentIndex(1);
        emit combo3->activated(1);
        QCOMPARE(checkedDigits(w(), u"Check4"_s).size(), 1);
    }

    void usageAndWebMenus() {
        NEED(QAction, w(), u"MenuUsage"_s)->trigger();
        QCOMPARE(platform_.messages.size(), 1);
        QVERIFY(platform_.messages[0].text.startsWith(u"使用方法：先单击'单选全排列'"_s));
        // No web site configured: the menus say so and open nothing.
        QVERIFY(app_->config().webSite.isEmpty());
        for (const QString& menu : {u"MenuWebSoft"_s, u"MenuWebHome"_s}) {
            auto* action = NEED(QAction, w(), menu);
            QVERIFY2(action, qPrintable(menu));
            action->trigger();
            QVERIFY(platform_.messages.last().text.startsWith(u"没有设置网站地址。"_s));
        }
        QVERIFY(platform_.openedUrls.isEmpty());
    }

    void webMenusOpenTheConfiguredSite() {
        AppFixture f({u"data_3D.txt"_s}, u"sanma-form29-web"_s,
                     [](AppConfig& c) { c.webSite = u"http://example.org/"_s; });
        FakePlatform& platform_ = f.platform;
        auto w = [&]() -> Form29& { return f.app->form29(); };
        platform_.urlOpenFails = true;
        NEED(QAction, w(), u"MenuWebSoft"_s)->trigger();
        QCOMPARE(platform_.openedUrls.size(), 1);
        QVERIFY(platform_.openedUrls[0].endsWith(u"/soft1/index_soft.asp"_s));
        QCOMPARE(platform_.openedUrls[0], u"http://example.org/soft1/index_soft.asp"_s);
        QVERIFY(platform_.messages.last().text.startsWith(u"Unable to load '"_s +
                                                          platform_.openedUrls[0] + u"' : "_s));
    }
};

QTEST_MAIN(TestForm29)
#include "test_form29.moc"
