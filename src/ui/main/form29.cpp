/*
 * Builds and drives the main window: the lottery and update frames, the latest draw's caption and
 * digits, a column of action buttons, the filter panel, the number box with its buttons, and the
 * indicator panel with its position calculator. The session loads draws and emits drawsLoaded;
 * onDrawsLoaded updates the status bar and, unless start-up is still running, calls csh, which
 * computes the indicators once and hands them to every display and to the filter panel. A filter
 * button makes the panel emit stepRequested; runStep passes the step, the box's text and
 * boxEdited_ to work_, and showPanel writes the returned view back into the box and the statistics
 * tab. The flags fillingBox_ and boxEdited_ tell a box filled by code from one edited by hand, and
 * startingUp_ holds back the refresh until startUp has finished loading.
 */
#include "ui/main/form29.h"

#include "ui/screen_fit.h"

#include <QScrollArea>

#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/loaders.h"
#include "core/session.h"
#include "core/text_number.h"
#include "filters/broken_group.h"
#include "filters/digit_filters.h"
#include "filters/filter_rows.h"
#include "indicators/indicators.h"
#include "platform/platform_services.h"
#include "sumtail/sum_tail_tables.h"
#include "ui/main/filter_panel.h"
#include "ui/main/scheme_dialog.h"
#include "ui/surfaces/button_table.h"
#include "ui/surfaces/qt_fonts.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/window_context.h"
#include "ui/window_link.h"
#include "update/form44.h"
#include "update/update_job.h"
#include "upgrade/version_check.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The application's style, with no widget animation.
class NoWidgetAnimationStyle : public QProxyStyle {
public:
    // Only the animation-duration hint is changed, to zero; every other hint comes from the base
    // style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_Widget_Animation_Duration) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The text the "使用方法" menu shows in a message box.
const QString UsageText =
    u"使用方法：先单击'单选全排列'生成单选号码共1000注，然后选择下面的过滤,如果想返回上次的过滤结果可以单击'返回'按钮"_s;

} // namespace

// The order matters: buildStatusBar must run before the updater connections at the end, because
// the reported signal is connected straight to updateStatus_, which would still be null before it.
// FilterPanel is created before its stepRequested is connected, and the button column's lambdas
// only use filters_ when clicked.
Form29::Form29(const WindowContext& ctx) : QMainWindow(nullptr), ctx_(ctx) {
    setObjectName(u"Form29"_s);
    // Closing does not delete the window; closeEvent quits the whole application instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    keepOnScreen(this);
    setCaption();
    buildMenus();

    auto* central = new QWidget;
    // The window has no docks or tool bars to slide; without this every relayout (a new
    // caption after a load) would run a geometry animation on the central widget for the
    // next frame. The style is the central widget's alone; its children keep theirs.
    auto* still = new NoWidgetAnimationStyle;
    // QWidget::setStyle does not take ownership of the style, so parenting it to the central
    // widget is what frees it with the widget.
    still->setParent(central);
    central->setStyle(still);
    // Grid: row 0 holds the top frames across all three columns; column 0 holds the buttons over
    // rows 1-2; column 1 holds the filter panel in row 1 and the number panel in row 2; column 2
    // holds the indicators over rows 1-2.
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);

    auto* topRow = new QHBoxLayout;
    topRow->addWidget(buildLotteryFrame());
    topRow->addWidget(buildUpdateFrame());
    topRow->addWidget(buildLatestPanel(), 1);
    grid->addLayout(topRow, 0, 0, 1, 3);

    grid->addWidget(buildButtonColumn(), 1, 0, 2, 1);
    filters_ = new FilterPanel(ctx_.session);
    connect(filters_, &FilterPanel::stepRequested, this, &Form29::runStep);
    grid->addWidget(filters_, 1, 1);
    grid->addWidget(buildNumberPanel(), 2, 1);
    grid->addWidget(buildIndicatorPanel(), 1, 2, 2, 1);
    // Extra height goes only to row 2 (the number box) and extra width only to column 1, so the
    // filter tabs keep their natural height.
    grid->setRowStretch(1, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    // On a small screen, or at a large scale, the controls keep their size and the window
    // scrolls them rather than cutting them off.
    setCentralWidget(scrollWhenSmall(central));
    buildStatusBar();
    resize(1100, 780);

    // The main window shows whatever the session has loaded, and the update's progress.
    connect(&ctx_.session, &Session::drawsLoaded, this, &Form29::onDrawsLoaded);
    // A refused load and a repaired history both end in the same warning box, titled with the
    // window's caption.
    connect(&ctx_.session, &Session::loadRefused, this, [this](const QString& why) {
        ctx_.platform.message(why, titleAndVersion(), MsgButtons::Ok, MsgIcon::Warning);
    });
    connect(&ctx_.session, &Session::historyRepaired, this, [this](const QString& note) {
        ctx_.platform.message(note, titleAndVersion(), MsgButtons::Ok, MsgIcon::Warning);
    });
    // The text another window sends replaces the box. Its textChanged first marks it hand-edited,
    // then 更新_Click takes it over as the current list, and showPanel clears that mark again.
    connect(&ctx_.link, &WindowLink::numbersForMain, this, [this](const QString& text) {
        numberBox_->setPlainText(text);
        activateWindow();
        numberBox_->setFocus();
        更新_Click();
    });
    // Each status change moves the progress bar and, while a job runs, shows its phase.
    connect(&ctx_.updater, &Updater::statusChanged, this, [this] {
        setProgress(ctx_.updater.progress());
        showUpdatePhase();
    });
    // An update's outcome in the words the data window uses, on the main window too.
    connect(&ctx_.updater, &Updater::finished, this, [this] {
        // A finish with no job leaves the label's last text as it was.
        if (const UpdateJob* job = ctx_.updater.job()) updateStatus_->setText(job->message());
    });
    connect(&ctx_.updater, &Updater::reported, updateStatus_, &QLabel::setText);
    connect(&ctx_.updater, &Updater::noHost, this, [this] {
        // No address to fetch from: the host is not configured.
        ctx_.platform.message(u"Please, enter the URL to retrieve."_s, titleAndVersion(),
                              MsgButtons::Ok, MsgIcon::Information);
    });
}

Form29::~Form29() = default;

// The caption is the application title and version; startUp sets it both before and after loading.
void Form29::setCaption() {
    setWindowTitle(titleAndVersion());
}

// Read from the session, not from the radio buttons: a button checked by code does not change the
// session.
LotteryKind Form29::selectedLottery() const {
    return ctx_.session.lottery();
}

// The status bar: the running update's phase and the last one's outcome on the left, how far
// the loaded history reaches on the right.
void Form29::buildStatusBar() {
    // The update label takes the stretch; dataStatus_ is a permanent widget, so a temporary status
    // message (as after "复制") covers only the update label and the data reach stays visible.
    updateStatus_ = new QLabel;
    updateStatus_->setObjectName(u"UpdateStatus"_s);
    dataStatus_ = new QLabel;
    dataStatus_->setObjectName(u"DataStatus"_s);
    statusBar()->addWidget(updateStatus_, 1);
    statusBar()->addPermanentWidget(dataStatus_);
}

// Only a running job with a non-empty phase changes the label, as "<lottery name>：<phase>";
// otherwise the label keeps what it last showed, such as the finished job's message.
void Form29::showUpdatePhase() {
    const UpdateJob* job = ctx_.updater.job();
    if (!job || job->outcome() != UpdateJob::Outcome::Running) return;
    const QString phase = ctx_.updater.phaseText();
    if (!phase.isEmpty())
        updateStatus_->setText(lotteryInfo(job->target().kind).name + u"："_s + phase);
}

void Form29::showDataStatus() {
    // The reach of the loaded draws is shown together with the last successful update recorded for
    // this data file and lottery.
    dataStatus_->setText(dataReachText(
        ctx_.session.draws(), lastUpdateSuccess(ctx_.session.dataFile(), ctx_.session.lottery())));
}

void Form29::setProgress(double percent) {
    // Clamped to the bar's 0..100 range, then rounded: 37.6 shows as 38, 120 as 100 and -5 as 0.
    progress_->setValue(int(std::lround(std::clamp(percent, 0.0, 100.0))));
}

// ---- building the window -------------------------------------------------------------

void Form29::buildMenus() {
    // Top-level entries are actions placed straight on the menu bar, each given an object name and
    // connected to its slot; only "常用工具" and "过滤方案" open submenus.
    QMenuBar* bar = menuBar();
    const auto action = [&](const QString& caption, const QString& name, auto&& slot) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The path is appended to the configured web site by openWeb.
    action(u"青岚数阵网"_s, u"MenuWebHome"_s, [this] { openWeb(u"/"_s); });
    action(u"数据管理"_s, u"MenuData"_s, [this] { ctx_.opener.show(WindowId::Data); });
    action(u"软件升级"_s, u"MenuUpgrade"_s, [this] { ctx_.versionCheck.menuCheck(); });
    action(u"投资工具"_s, u"MenuInvest"_s, [this] { ctx_.opener.show(WindowId::Invest); });
    QMenu* tools = bar->addMenu(u"常用工具"_s);
    tools->setObjectName(u"MenuTools"_s);
    QAction* broken = tools->addAction(u"断组工具"_s);
    broken->setObjectName(u"MenuBrokenGroup"_s);
    connect(broken, &QAction::triggered, this, [this] { ctx_.opener.show(WindowId::BrokenGroup); });
    QMenu* schemes = bar->addMenu(u"过滤方案"_s);
    schemes->setObjectName(u"MenuSchemes"_s);
    const auto schemeAction = [&](const QString& caption, const QString& name, auto&& slot) {
        QAction* a = schemes->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    schemeAction(u"保存方案..."_s, u"MenuSaveScheme"_s, [this] { saveSchemeAsked(); });
    schemeAction(u"载入方案..."_s, u"MenuLoadScheme"_s, [this] { loadSchemeAsked(); });
    // The backtest window is opened with an empty argument, so no scheme is chosen in advance.
    schemeAction(u"方案回测..."_s, u"MenuBacktest"_s, [this] { ctx_.opener.openBacktest({}); });
    action(u"使用说明"_s, u"MenuUsage"_s,
           [this] { ctx_.platform.message(UsageText, titleAndVersion()); });
    action(u"青岚数阵软件"_s, u"MenuWebSoft"_s, [this] { openWeb(u"/soft1/index_soft.asp"_s); });
    action(u"关于..."_s, u"MenuAbout"_s, [this] { showAbout(); });
}

QWidget* Form29::buildLotteryFrame() {
    // The radio buttons sit three to a row in AllLotteries order. lotteryButtons_ is filled in
    // that order, while chooseLottery and restoreLastChoice index it by the kind's value, so the
    // two orders must agree.
    auto* frame = new QGroupBox(u"彩票种类"_s);
    frame->setObjectName(u"LotteryFrame"_s);
    auto* l = new QGridLayout(frame);
    auto* group = new QButtonGroup(frame);
    int i = 0;
    for (LotteryKind k : AllLotteries) {
        const LotteryInfo& info = lotteryInfo(k);
        auto* b = new QRadioButton(info.caption);
        b->setObjectName(u"Lottery_"_s + info.code);
        // The short caption gets a tooltip with the full name only when the two differ.
        if (info.caption != info.name) b->setToolTip(info.name); // 体彩排3: 体彩排列3
        group->addButton(b);
        l->addWidget(b, i / 3, i % 3);
        lotteryButtons_[std::size_t(i)] = b;
        // A click on the selected button runs the whole sequence again.
        connect(b, &QRadioButton::clicked, this, [this, k] { chooseLottery(k); });
        ++i;
    }
    // This button joins neither the button group nor lotteryButtons_ and stays hidden, so nothing
    // in this file checks it or reacts to it.
    auto* hanoi = new QRadioButton(u"河内五分彩"_s);
    hanoi->setObjectName(u"Lottery_Hanoi"_s);
    hanoi->setVisible(false);
    l->addWidget(hanoi, 2, 0);
    // The first lottery is checked until restoreLastChoice finds a saved one.
    lotteryButtons_[0]->setChecked(true);
    return frame;
}

QWidget* Form29::buildUpdateFrame() {
    auto* frame = new QGroupBox(u"数据更新"_s);
    frame->setObjectName(u"UpdateFrame"_s);
    auto* l = new QGridLayout(frame);
    // setChecked(true) comes before the toggled connection, so building the box does not call
    // setAutomatic; only the user's clicks do.
    autoUpdate_ = new QCheckBox(u"自动更新数据"_s);
    autoUpdate_->setObjectName(u"AutoUpdateCheck"_s);
    autoUpdate_->setChecked(true);
    // The background check's timer ticks beside the updater; the box turns its checks on
    // and off.
    connect(autoUpdate_, &QCheckBox::toggled, this,
            [this](bool on) { ctx_.backgroundCheck.setAutomatic(on); });
    autoUpdate_->setToolTip(u"软件会记下您上次更新数据的时间在下一时间自动更新"_s);
    auto* manual = namedButton(u"手动更新"_s, u"ManualUpdateButton"_s);
    connect(manual, &QPushButton::clicked, this, &Form29::manualUpdate);
    // The list stays empty until startUp fills it. Its clear() there emits an index of -1 with no
    // data, which maps to SourceLine::One.
    lineList_ = new QComboBox;
    lineList_->setObjectName(u"LineList"_s);
    // Each entry carries its line; an emptied list means line one.
    connect(lineList_, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant line = lineList_->currentData();
        ctx_.session.setSourceLine(line.isValid() ? SourceLine(line.toInt()) : SourceLine::One);
    });
    front_ = new QRadioButton(u"前三"_s);
    front_->setObjectName(u"FrontThree"_s);
    back_ = new QRadioButton(u"后三"_s);
    back_->setObjectName(u"BackThree"_s);
    // 后三 is checked when the frame is built. The buttons react to clicked, not toggled, so
    // restoreLastChoice can check one by code without calling setBackThree or rememberChoice.
    back_->setChecked(true);
    auto* fb = new QButtonGroup(frame);
    fb->addButton(front_);
    fb->addButton(back_);
    connect(front_, &QRadioButton::clicked, this, [this] {
        ctx_.session.setBackThree(false);
        rememberChoice();
    });
    connect(back_, &QRadioButton::clicked, this, [this] {
        ctx_.session.setBackThree(true);
        rememberChoice();
    });
    // The range 0..100 matches the clamping in setProgress; with the text hidden, only the bar's
    // fill shows the progress.
    progress_ = new QProgressBar;
    progress_->setObjectName(u"ProgressBar"_s);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(12);
    l->addWidget(autoUpdate_, 0, 0);
    l->addWidget(manual, 0, 1);
    l->addWidget(lineList_, 1, 0);
    auto* fbl = new QHBoxLayout;
    fbl->addWidget(front_);
    fbl->addWidget(back_);
    l->addLayout(fbl, 1, 1);
    l->addWidget(progress_, 2, 0, 1, 2);
    return frame;
}

// A caption and five single-digit LCDs, red on black; csh sets which of them show and what each
// displays.
QWidget* Form29::buildLatestPanel() {
    auto* frame = new QGroupBox;
    frame->setObjectName(u"LatestPanel"_s);
    auto* l = new QVBoxLayout(frame);
    latestCaption_ = new QLabel;
    latestCaption_->setObjectName(u"LatestCaption"_s);
    latestCaption_->setAlignment(Qt::AlignCenter);
    QFont f = latestCaption_->font();
    f.setPointSize(12);
    f.setBold(true);
    latestCaption_->setFont(f);
    l->addWidget(latestCaption_);
    auto* digits = new QHBoxLayout;
    digits->addStretch();
    for (int i = 0; i < 5; ++i) {
        auto* d = new QLCDNumber(1);
        d->setObjectName(u"Digital_"_s + QString::number(i + 1));
        d->setSegmentStyle(QLCDNumber::Flat);
        d->setFixedSize(40, 56);
        QPalette p = d->palette();
        p.setColor(QPalette::WindowText, QColor(220, 0, 0));
        p.setColor(QPalette::Window, Qt::black);
        d->setAutoFillBackground(true);
        d->setPalette(p);
        digital_[std::size_t(i)] = d;
        digits->addWidget(d);
    }
    digits->addStretch();
    l->addLayout(digits);
    return frame;
}

// Each ButtonDef pairs a caption and an object name with the action its click runs.
QWidget* Form29::buildButtonColumn() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // {caption, object name, what a click does}
    const std::array<ButtonDef, 6> buttons = {{
        {u"单选全排列"_s, u"AllNumbersButton"_s, [this] { 单选全排列_Click(); }},
        {u"技术走势"_s, u"TrendButton"_s, [this] { ctx_.opener.show(WindowId::Trend); }},
        {u"技术分布"_s, u"DistributionButton"_s,
         [this] { ctx_.opener.show(WindowId::Distribution); }},
        {u"合尾分布"_s, u"SumTailButton"_s, [this] { ctx_.opener.show(WindowId::SumTail); }},
        {u"一键出号"_s, u"OneClickButton"_s,
         [this] {
             // "一键出号" first regenerates the full list, then runs the Dan, Span and PairTails digit
             // filters in that order, each on what the previous one left.
             单选全排列_Click();
             for (FilterRow r : {FilterRow::Dan, FilterRow::Span, FilterRow::PairTails})
                 filters_->runDigitFilter(rowDef(r));
         }},
        {u"合尾报警"_s, u"SumTailAlarmButton"_s, [this] { sumTailAlarm(); }},
    }};
    // addButtons returns the created buttons, so only this column's buttons get the taller minimum
    // height.
    for (QPushButton* b : addButtons(l, buttons, this))
        b->setMinimumHeight(44);
    l->addStretch();
    return w;
}

QWidget* Form29::buildNumberPanel() {
    numberFrame_ = new QGroupBox(u"单选号码"_s);
    numberFrame_->setObjectName(u"NumberFrame"_s);
    auto* l = new QHBoxLayout(numberFrame_);
    numberBox_ = new QPlainTextEdit;
    numberBox_->setObjectName(u"NumberBox"_s);
    numberBox_->setTabChangesFocus(true); // Tab moves on: a number list holds no tabs
    // The link always gets the box's text, including text put there by code. Only a hand edit
    // (fillingBox_ false) sets boxEdited_ and recounts the caption from the parsed text.
    connect(numberBox_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = numberBox_->toPlainText();
        ctx_.link.setMainNumbers(text);
        if (fillingBox_) return;
        // Edited by hand: the caption counts what the box now holds, as the next filter
        // will take it.
        boxEdited_ = true;
        numberFrame_->setTitle(
            countCaption(passCaptionHead(PassCaption::CommaBlank, 0), reloadFromBox(text).count()));
    });
    numberBox_->setFont(songFont(12));
    numberBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->addWidget(numberBox_, 1);
    auto* buttons = new QVBoxLayout;
    // Group conversions are not filter steps: a scheme cannot replay them, so they end the
    // recording; "返回" takes the last recorded step back out.
    const std::array<ButtonDef, 6> defs = {{
        {u"返回"_s, u"UndoButton"_s, [this] { showPanel(work_.undo()); }},
        {u"保存"_s, u"SaveButton"_s, [this] { saveNumbers(); }},
        {u"直转组"_s, u"ToGroupButton"_s,
         [this] { showPanel(work_.straightToGroup(numberBox_->toPlainText())); }},
        {u"组六"_s, u"GroupSixButton"_s,
         [this] {
             showPanel(work_.keepGroupSix(numberBox_->toPlainText(), ctx_.session.draws()));
         }},
        {u"组三"_s, u"GroupThreeButton"_s,
         [this] {
             showPanel(work_.keepGroupThree(numberBox_->toPlainText(), ctx_.session.draws()));
         }},
        {u"复制"_s, u"CopyButton"_s,
         [this] {
             ctx_.platform.setClipboardText(numberBox_->toPlainText());
             // The copy leaves nothing to see on the window: the status line says it.
             const qsizetype n = numberBox_->toPlainText().split(u' ', Qt::SkipEmptyParts).size();
             statusBar()->showMessage(u"已复制 %1 注到剪贴板"_s.arg(n), 4000);
         }},
    }};
    addButtons(buttons, defs, this);
    buttons->addStretch();
    l->addLayout(buttons);
    return numberFrame_;
}

QWidget* Form29::buildIndicatorPanel() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Tall draw table on top, the two ratio frames below it, then the calculator.
    recentGrid_ = new GridView;
    recentGrid_->setObjectName(u"RecentGrid"_s);
    recentGrid_->setMinimumWidth(210);
    // Tab passes through the table in one press; the arrows move inside it.
    recentGrid_->setTabKeyNavigation(false);
    l->addWidget(recentGrid_, 1);

    auto* ratios = new QHBoxLayout;
    // Pass 0 builds the "近三期" frame into ratio3_, pass 1 the "近二期" frame into ratio2_; each frame
    // has five labels, filled by csh in the order odd/even, big/small, prime/composite, residue,
    // band.
    for (int which = 0; which < 2; ++which) {
        auto* frame = new QGroupBox(which == 0 ? u"近三期"_s : u"近二期"_s);
        frame->setObjectName(which == 0 ? u"RatioFrame3"_s : u"RatioFrame2"_s);
        auto* fl = new QVBoxLayout(frame);
        fl->setSpacing(2);
        auto& labels = which == 0 ? ratio3_ : ratio2_;
        for (int i = 0; i < 5; ++i) {
            auto* lab = new QLabel;
            lab->setObjectName((which == 0 ? u"Ratio3_"_s : u"Ratio2_"_s) + QString::number(i));
            labels[std::size_t(i)] = lab;
            fl->addWidget(lab);
        }
        ratios->addWidget(frame);
    }
    l->addLayout(ratios);

    auto* calc = new QGroupBox(u"定位计算"_s);
    calc->setObjectName(u"CalculatorFrame"_s);
    auto* cl = new QGridLayout(calc);
    calcInput_ = new QLineEdit;
    calcInput_->setObjectName(u"CalculatorInput"_s);
    // The input holds at most three characters; csh fills it from the indicators.
    calcInput_->setMaxLength(3);
    auto* go = namedButton(u"计算"_s, u"CalculateButton"_s);
    connect(go, &QPushButton::clicked, this, &Form29::calculate);
    cl->addWidget(calcInput_, 0, 0, 1, 2);
    cl->addWidget(go, 0, 2);
    // Each caption is paired with the address of the member to create, so the loop both builds and
    // stores the three read-only outputs, named Calculator_1..Calculator_3 in rows 1-3.
    const std::array<std::pair<QString, QLineEdit**>, 3> outs = {
        {{u"百位："_s, &calcH_}, {u"十位："_s, &calcT_}, {u"个位："_s, &calcU_}}};
    int r = 1;
    for (const auto& [caption, field] : outs) {
        *field = new QLineEdit;
        (*field)->setReadOnly(true);
        (*field)->setObjectName(u"Calculator_"_s + QString::number(r));
        cl->addWidget(new QLabel(caption), r, 0);
        cl->addWidget(*field, r, 1, 1, 2);
        ++r;
    }
    l->addWidget(calc);
    return w;
}

// ---- behaviour -------------------------------------------------------------------------

void Form29::recomputeSumTails(bool allTables) {
    // The due tails come from the logic; a loaded sum-tail window refills its tables.
    dueTails_ = dueSumTails(ctx_.session.draws());
    ctx_.link.sumTailsRecomputed(allTables);
}

void Form29::sumTailAlarm() {
    // With false, only the "合尾" table is refilled before the due tails go to the filter panel's
    // row and into the alarm message.
    recomputeSumTails(false); // "合尾" only
    const auto& due = dueTails_;
    filters_->setPairTails(due);
    ctx_.platform.message(alarmText(due), titleAndVersion());
}

void Form29::manualUpdate() {
    // The update is started, its start time is saved, the window is refreshed from the draws
    // loaded now, and the sum-tail tables are recomputed in full.
    ctx_.updater.start();
    ctx_.platform.setSetting(u"sanma_ssc"_s, u"Startup"_s, u"time"_s,
                             QTime::currentTime().toString(u"HH:mm:ss"_s));
    csh();
    // The sum-tail tables follow, without showing their window.
    recomputeSumTails(true);
}

void Form29::startUp() {
    // The saved choice is restored before the load, so the session loads the chosen lottery.
    // startingUp_ makes onDrawsLoaded skip csh during the load, and csh runs once afterwards.
    restoreLastChoice();
    setCaption();
    // The refresh follows once the start-up is done, not also on the way (it is not cheap).
    startingUp_ = true;
    ctx_.session.load();
    startingUp_ = false;
    // The lines are filled after the load; the clear and the first insertion both leave the
    // session on line one, and setCurrentIndex(0) keeps it there.
    lineList_->clear();
    lineList_->addItem(u"线路一"_s, int(SourceLine::One));
    lineList_->addItem(u"线路二"_s, int(SourceLine::Two));
    lineList_->setCurrentIndex(0);
    // The version file is fetched anew at every start, in the background.
    ctx_.versionCheck.clearFlag();
    // In the background: after the window has been painted, so the network stack is not
    // part of what the user waits for at start.
    QTimer::singleShot(300, &ctx_.versionCheck, [this] { ctx_.versionCheck.startUpCheck(); });
    csh();
    setCaption();
    // The background check's timer starts only once the data and the window are ready.
    ctx_.backgroundCheck.startTimer();
}

// The lottery and 前三/后三 the user chose last, kept in the settings; the very first start
// begins with 重庆时时彩 (后三) as it always has.
void Form29::restoreLastChoice() {
    // Nothing changes when the saved code matches no lottery, as on a first start with no setting.
    // Any saved value other than "0" means 后三, so a missing value does too.
    const QString code = ctx_.platform.setting(u"sanma"_s, u"main"_s, u"lottery"_s);
    for (LotteryKind k : AllLotteries) {
        if (lotteryInfo(k).code != code) continue;
        const bool back = ctx_.platform.setting(u"sanma"_s, u"main"_s, u"backThree"_s) != u"0"_s;
        // The buttons are checked by code, which does not emit clicked, so the session is told
        // through restoreChoice rather than chooseLottery.
        lotteryButtons_[std::size_t(k)]->setChecked(true);
        (back ? back_ : front_)->setChecked(true);
        ctx_.session.restoreChoice(k, back);
        return;
    }
}

void Form29::rememberChoice() {
    // Both keys are written together; 后三 is stored as "1" and 前三 as "0", as restoreLastChoice
    // reads them.
    ctx_.platform.setSetting(u"sanma"_s, u"main"_s, u"lottery"_s,
                             lotteryInfo(ctx_.session.lottery()).code);
    ctx_.platform.setSetting(u"sanma"_s, u"main"_s, u"backThree"_s,
                             ctx_.session.backThree() ? u"1"_s : u"0"_s);
}

void Form29::chooseLottery(LotteryKind kind) {
    // Checking by code keeps the buttons in step when the choice does not come from a click; the
    // session then loads, and rememberChoice saves the new pair.
    lotteryButtons_[std::size_t(kind)]->setChecked(true);
    // Its name and digits, its load (the windows follow), then its update.
    ctx_.session.chooseLottery(kind);
    rememberChoice();
}

void Form29::onDrawsLoaded() {
    // The caption is renewed only for the lotteries isSsc accepts.
    showDataStatus();
    if (isSsc(ctx_.session.lottery())) setCaption();
    if (!startingUp_) csh(); // also redraws RecentGrid
}

void Form29::csh() {
    // The indicators are computed once per refresh. The calculator input is set first and
    // calculate() runs last, so the forecast uses the new input.
    const DrawState& s = ctx_.session.draws();
    const LatestIndicators ind = computeIndicators(s);
    calcInput_->setText(ind.calculatorInput);
    latestCaption_->setText(ind.latestCaption);
    // Each of the five LCDs is shown or hidden and given its digit from the same indicators.
    for (std::size_t i = 0; i < 5; ++i) {
        digital_[i]->setVisible(ind.displayVisible[i]);
        digital_[i]->display(ind.displays[i]);
    }
    Display();
    filters_->presetIndicators(ind);
    const auto setRatios = [](std::array<QLabel*, 5>& labels, const RatioTexts& t) {
        labels[0]->setText(t.oddEven);
        labels[1]->setText(t.bigSmall);
        labels[2]->setText(t.primeComposite);
        labels[3]->setText(t.residue);
        labels[4]->setText(t.band);
    };
    setRatios(ratio3_, ind.lastThree);
    setRatios(ratio2_, ind.lastTwo);
    calculate();
}

void Form29::Display() {
    // The table is refilled from the session's draws and scrolled so the newest row is in view.
    fillRecentGrid(recentGrid_->grid(), ctx_.session.draws());
    recentGrid_->scrollToLastRow();
}

void Form29::calculate() {
    // The three outputs are replaced together from one forecast of the input's text.
    const PositionForecast p = positionForecast(calcInput_->text());
    calcH_->clear();
    calcT_->clear();
    calcU_->clear();
    calcH_->setText(p.hundreds);
    calcT_->setText(p.tens);
    calcU_->setText(p.units);
}

void Form29::showPanel(const PanelView& v) {
    // fillingBox_ stays set while the text is replaced, so textChanged only forwards it to the
    // link; the box then counts as unedited and the caption comes from the view, not from a
    // recount.
    fillingBox_ = true;
    numberBox_->setPlainText(v.box);
    fillingBox_ = false;
    boxEdited_ = false;
    numberFrame_->setTitle(v.caption);
    filters_->showSummary(work_.list());
}

void Form29::runStep(const FilterStep& step, PassCaption caption, bool saveUndo) {
    // A RemoveLast step needs at least step.n draws: the span is raised and the session reloaded
    // before the step runs.
    if (step.kind == StepKind::RemoveLast && ctx_.session.analysisSpan() < step.n) {
        // Not enough draws loaded: raise the span and reload before testing.
        ctx_.session.setAnalysisSpan(step.n);
        ctx_.session.load();
    }
    // The broken-group filter clears the calculator input when a candidate was tested.
    const bool clearsCalculator = step.kind == StepKind::BrokenGroup &&
                                  !definitionKeepsAll(filters_->brokenDefinition()) &&
                                  !reloadFromBox(numberBox_->toPlainText()).entries.empty();
    // boxEdited_ tells work_ whether the box's text was typed by hand rather than left from the
    // last pass.
    showPanel(work_.run(step, ctx_.session.draws(), numberBox_->toPlainText(), caption, saveUndo,
                        boxEdited_));
    if (clearsCalculator) calcInput_->clear();
}

void Form29::单选全排列_Click() {
    // Clearing by code counts as an edit for a moment; showPanel resets that once the full list is
    // shown.
    numberBox_->clear();
    showPanel(work_.generateAll());
}

void Form29::更新_Click() {
    // Whatever the box holds becomes the current list, checked against the loaded draws.
    const QString box = numberBox_->toPlainText();
    showPanel(work_.takeOver(box, ctx_.session.draws()));
}

SchemeStore Form29::schemeStore() const {
    return ctx_.schemeStore();
}

// A scheme can be saved only after at least one recorded filter step. The name comes from the hook
// when set, otherwise from a dialog whose cancel returns silently.
void Form29::saveSchemeAsked() {
    PlatformServices& p = ctx_.platform;
    const std::optional<Scheme>& recording = work_.recording();
    if (!recording || recording->steps.empty()) {
        p.message(u"还没有可保存的过滤步骤：请先单击“单选全排列”，再进行过滤。"_s,
                  titleAndVersion(), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    QString name;
    if (schemeNameHook_) {
        name = schemeNameHook_();
    } else {
        bool ok = false;
        name = QInputDialog::getText(this, u"保存方案"_s, u"方案名称："_s, QLineEdit::Normal,
                                     QString(), &ok);
        if (!ok) return;
    }
    name = name.trimmed();
    // After trimming, "  甲  " becomes "甲"; an empty name, or one over 100 UTF-16 units, is refused
    // with a warning.
    if (name.isEmpty() || name.size() > 100) {
        p.message(u"方案名称不能为空，也不能超过100个字。"_s, titleAndVersion(), MsgButtons::Ok,
                  MsgIcon::Warning);
        return;
    }
    // The recording is copied and renamed, so it keeps recording whatever happens to the save.
    Scheme s = *recording;
    s.name = name;
    QString why;
    if (!schemeStore().save(s, &why)) {
        p.message(why, titleAndVersion(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    p.message(u"已保存方案“%1”：%2个过滤步骤。"_s.arg(name).arg(s.steps.size()), titleAndVersion());
}

void Form29::applyScheme(const Scheme& s) {
    showPanel(work_.applyScheme(s, ctx_.session.draws()));
}

void Form29::loadSchemeAsked() {
    // After the dialog, a scheme chosen to test wins: the backtest opens and nothing is applied.
    // With neither chosen, nothing happens.
    SchemeDialog dlg(schemeStore(), ctx_.platform, schemeNameHook_, this);
    if (schemeDialogHook_)
        schemeDialogHook_(dlg);
    else
        dlg.exec();
    if (!dlg.toTest().isEmpty()) {
        ctx_.opener.openBacktest(dlg.toTest());
        return;
    }
    const QString name = dlg.toApply();
    if (name.isEmpty()) return;
    QString why;
    // A failed load shows the store's reason and leaves the current list unchanged.
    const auto s = schemeStore().load(name, &why);
    if (!s) {
        ctx_.platform.message(why, titleAndVersion(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    applyScheme(*s);
}

void Form29::saveNumbers() {
    // The numbers are saved under the program folder and then opened in a text editor; an empty
    // path means the save failed, with why giving the reason.
    const QString box = numberBox_->toPlainText();
    QString why;
    const QString path =
        saveNumberFile(ctx_.session.draws(), ctx_.folder.programFolder(), box, &why);
    if (path.isEmpty()) {
        // The list would be lost without a word: say so instead of opening nothing.
        ctx_.platform.message(u"无法保存号码文件。\n"_s + why, titleAndVersion(), MsgButtons::Ok,
                              MsgIcon::Warning);
        return;
    }
    if (!ctx_.platform.openInTextEditor(path))
        ctx_.platform.message(u"号码已保存到 "_s + QDir::toNativeSeparators(path) +
                                  u"，但没有找到可以打开它的文本编辑器。"_s,
                              titleAndVersion(), MsgButtons::Ok, MsgIcon::Warning);
}

void Form29::openWeb(const QString& path) {
    // Trailing slashes are cut so the path's own slash is not doubled: "site//" with "/" gives
    // "site/".
    QString base = ctx_.config.webSite.trimmed();
    if (base.isEmpty()) {
        ctx_.platform.message(
            u"没有设置网站地址。可在配置文件的 [hosts] web= 或命令行 --web-site 中设置。"_s,
            titleAndVersion());
        return;
    }
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString address = base + path;
    // The wait cursor is restored before any message, so the message box does not show it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = ctx_.platform.openUrl(address, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        ctx_.platform.message(u"Unable to load '"_s + address + u"' : "_s + error + u" (Error "_s +
                                  QString::number(2) + u")"_s,
                              titleAndVersion());
    }
}

void Form29::showAbout() {
    // The system-info button is enabled only when findProgram finds one of the listed tools; a
    // click starts that tool with no arguments.
    QDialog dlg(this);
    dlg.setObjectName(u"AboutBox"_s);
    dlg.setWindowTitle(u"关于 "_s + AppTitle);
    auto* l = new QVBoxLayout(&dlg);
    auto* title = new QLabel(AppTitle);
    QFont f = title->font();
    f.setPointSize(14);
    f.setBold(true);
    title->setFont(f);
    l->addWidget(title);
    l->addWidget(new QLabel(u"版本 "_s + AppVersion));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    auto* info = buttons->addButton(u"系统信息..."_s, QDialogButtonBox::ActionRole);
    info->setObjectName(u"SystemInfoButton"_s);
    const QString tool = ctx_.platform.findProgram(
        {u"hardinfo"_s, u"kinfocenter"_s, u"gnome-system-monitor"_s, u"lshw-gtk"_s});
    info->setEnabled(!tool.isEmpty());
    if (tool.isEmpty()) info->setToolTip(u"未找到系统信息工具"_s);
    connect(info, &QPushButton::clicked, &dlg,
            [this, tool] { ctx_.platform.startProgram(tool, {}); });
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    l->addWidget(buttons);
    dlg.exec();
}

void Form29::paintEvent(QPaintEvent* e) {
    // pagesScheduled_ lets only the first paint schedule the build; the zero timer runs it after
    // this paint has returned, on the panel's own event loop.
    QMainWindow::paintEvent(e);
    // The filter pages out of sight are built once the window has been painted.
    if (!pagesScheduled_) {
        pagesScheduled_ = true;
        QTimer::singleShot(0, filters_, &FilterPanel::buildAllPages);
    }
}

void Form29::closeEvent(QCloseEvent* e) {
    // Closing this window closes every other window and quits, since this one is not deleted on
    // close.
    ctx_.opener.closeAll();
    e->accept();
    QApplication::quit();
}
