// sanma_shots: opens every window of sanma on a data folder and saves a picture of each,
// for looking at the windows without clicking through them.
// usage: sanma_shots DATA_DIR OUT_DIR [screen]
// With "screen" (on a real display such as Xvfb), each picture is of the whole screen as
// the user sees it, so a window too large for it or cut off at its edge shows.

#include "app/sanma_app.h"
#include "fake_platform.h"
#include "platform/translations.h"
#include "ui/brokengroup/form45.h"
#include "ui/charts/form14.h"
#include "ui/charts/form27.h"
#include "ui/filters/backtest_window.h"
#include "ui/invest/form17.h"
#include "ui/main/form29.h"
#include "ui/sumtail/form6.h"
#include "ui/update/add_draw_dialog.h"
#include "ui/update/form19.h"
#include "upgrader/form1.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    installChineseTranslations(qapp);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) return 2;
    FakePlatform platform;
    AppConfig c;
    c.dataDir = args[1];
    c.closeChannel = u"sanma-shots"_s;
    SanmaApp app(c, platform);
    app.start();
    const QDir out(args[2]);
    const bool wholeScreen = args.size() > 3 && args[3] == u"screen";
    const auto shot = [&](QWidget& w, const QString& name) {
        w.show();
        w.raise();
        QTest::qWait(wholeScreen ? 600 : 150);
        if (wholeScreen)
            w.screen()->grabWindow(0).save(out.filePath(name + u".png"_s));
        else
            w.grab().save(out.filePath(name + u".png"_s));
    };
    Form29& main = app.form29();
    QTest::mouseClick(main.findChild<QRadioButton*>(u"Lottery_3D"_s), Qt::LeftButton);
    main.单选全排列_Click();
    shot(main, u"form29"_s);
    auto* filterTabs = main.findChild<QTabWidget*>(u"FilterTabs"_s);
    for (int t = 1; filterTabs && t < filterTabs->count(); ++t) {
        filterTabs->setCurrentIndex(t);
        shot(main, u"form29_tab"_s + QString::number(t));
    }
    if (filterTabs) filterTabs->setCurrentIndex(0);
    shot(app.form19(), u"form19"_s);
    {
        AddDrawDialog add(LotteryKind::D3, u"2025218"_s, &app.form19());
        shot(add, u"add_draw"_s);
    }
    app.form17().computeIntoGrid();
    shot(app.form17(), u"form17"_s);
    auto* tailTabs = app.form6().findChild<QTabWidget*>();
    for (int t = 0; t < 5; ++t) {
        tailTabs->setCurrentIndex(t);
        shot(app.form6(), u"form6_tab"_s + QString::number(t));
    }
    Form14& trend = app.form14();
    shot(trend, u"form14_list"_s);
    trend.tabs().setCurrentIndex(4);
    shot(trend, u"form14_span"_s);
    trend.tabs().setCurrentIndex(5);
    shot(trend, u"form14_sum"_s);
    for (int t : {1, 2, 3, 6}) {
        trend.tabs().setCurrentIndex(t);
        shot(trend, u"form14_tab"_s + QString::number(t));
    }
    Form27& dist = app.form27();
    shot(dist, u"form27_grid"_s);
    dist.tabs().setCurrentIndex(1);
    shot(dist, u"form27_pictures"_s);
    dist.tabs().setCurrentIndex(2);
    shot(dist, u"form27_trend"_s);
    app.form45().importFromMain();
    shot(app.form45(), u"form45"_s);
    // 载入方案 with no scheme saved yet: the hint.
    main.schemeDialogHook_ = [&](QDialog& dlg) { shot(dlg, u"scheme_dialog_empty"_s); };
    main.loadSchemeAsked();
    // A scheme recorded on the main window and its backtest.
    main.单选全排列_Click();
    for (int d : {1, 3, 5, 7, 9})
        main.findChild<QAbstractButton*>(u"Check6_"_s + QString::number(d))->setChecked(true);
    main.findChild<QAbstractButton*>(u"Button_Check6"_s)->click();
    main.findChild<QAbstractButton*>(u"Pyramid1"_s)->click();
    main.schemeNameHook_ = [] { return u"百位奇数+金字塔1"_s; };
    main.saveSchemeAsked();
    main.schemeDialogHook_ = [&](QDialog& dlg) { shot(dlg, u"scheme_dialog"_s); };
    main.loadSchemeAsked();
    BacktestWindow& bt = app.backtestWindow();
    bt.show();
    bt.chooseScheme(u"百位奇数+金字塔1"_s);
    bt.findChild<QLineEdit*>(u"DrawsBox"_s)->setText(u"3000"_s); // a long run scrolls
    bt.start();
    while (bt.running())
        QTest::qWait(20);
    shot(bt, u"backtest"_s);
    // The upgrader, with more log lines than it shows.
    Form1::Settings us;
    us.folder = out.path();
    Form1 up(us);
    for (int i = 1; i <= 20; ++i)
        up.log(u"第%1行"_s.arg(i));
    shot(up, u"upgrader"_s);
    // An empty history: 上海时时乐 with no draws.
    QTest::mouseClick(main.findChild<QRadioButton*>(u"Lottery_SSL"_s), Qt::LeftButton);
    shot(main, u"form29_empty"_s);
    app.form27().close();
    QTest::qWait(50);
    shot(app.form27(), u"form27_empty"_s);
    return 0;
}
