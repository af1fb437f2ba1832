/*
 * Runs a saved filter scheme against the history of a chosen lottery and shows the outcome.
 * start() checks the choices, loads the whole history and builds a Backtest. A zero-interval timer
 * then calls slice(), which advances the run DrawsPerSlice draws at a time and updates the
 * progress bar until run reports it is done. showResult() then fills the summary, the bar chart
 * and the table and enables the two exports, which exportAs() writes only for a finished backtest.
 * running() means the timer is active; cancel(), also called on close, stops the timer and drops
 * the partial run.
 */
#include "ui/filters/backtest_window.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "ui/surfaces/button_table.h"

#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "core/text_number.h"
#include "platform/platform_services.h"
#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/window_context.h"
#include "update/update_job.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int DrawsPerSlice = 25; // a slice stays well under a frame on the 3D history
}

BacktestWindow::BacktestWindow(const WindowContext& ctx) : QWidget(nullptr), ctx_(ctx) {
    setObjectName(u"BacktestWindow"_s);
    setWindowTitle(AppTitle + u" - 方案回测"_s);
    resize(900, 640);
    // Below this the choices row clips and the chart would cover the table: a smaller
    // window scrolls its content.
    auto* body = new QWidget;
    body->setMinimumSize(740, 540);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollWhenSmall(body));

    progress_ = new QProgressBar;
    progress_->setObjectName(u"ProgressBar"_s);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    summary_ = new QLabel(u"选择一个方案、彩种和期数，然后单击“开始回测”。"_s);
    summary_->setObjectName(u"SummaryLabel"_s);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setMinimumHeight(110);
    summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* chartArea = new QScrollArea;
    chartArea_ = chartArea;
    chartArea->setObjectName(u"ChartArea"_s);
    chartArea->setWidgetResizable(false);
    chartArea->setMinimumHeight(200);
    chart_ = new CanvasWidget;
    chart_->setObjectName(u"BacktestChart"_s);
    // Canvas sizes are pixel counts times 15, here 840 by 180, the same scale showResult uses when
    // it widens the chart.
    chart_->canvas().setSize(840 * 15, 180 * 15);
    chartArea->setWidget(chart_);

    table_ = new GridView;
    table_->setObjectName(u"BacktestTable"_s);

    auto* l = new QVBoxLayout(body);
    l->addLayout(buildChoices());
    // Enter in the 最近 box starts the run; Esc closes the window (and stops a run).
    connect(draws_, &QLineEdit::returnPressed, start_, &QPushButton::click);
    closeOnEscape(this);
    keepOnScreen(this);
    l->addWidget(progress_);
    l->addWidget(summary_);
    l->addWidget(chartArea);
    l->addWidget(table_, 1);
    l->addLayout(buildExports());

    timer_ = new QTimer(this);
    // With a zero interval, the timer fires each time the event loop is free, so the window stays
    // responsive between slices.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &BacktestWindow::slice);
    // This fills the scheme box and disables the start button when no scheme is saved.
    refillSchemes();
}

QLayout* BacktestWindow::buildChoices() {
    schemes_ = new QComboBox;
    schemes_->setObjectName(u"SchemeBox"_s);
    schemes_->setMinimumContentsLength(14);
    lottery_ = new QComboBox;
    lottery_->setObjectName(u"LotteryBox"_s);
    // Each item carries its LotteryKind as int data, which frontBack and start read back.
    for (LotteryKind k : AllLotteries)
        lottery_->addItem(lotteryInfo(k).name, int(k));
    front_ = new QRadioButton(u"前三"_s);
    front_->setObjectName(u"FrontThree"_s);
    back_ = new QRadioButton(u"后三"_s);
    back_->setObjectName(u"BackThree"_s);
    back_->setChecked(true);
    draws_ = new QLineEdit(u"100"_s);
    draws_->setObjectName(u"DrawsBox"_s);
    draws_->setMaximumWidth(70);
    draws_->setToolTip(u"回测最近多少期（10期到全部）"_s);
    start_ = namedButton(u"开始回测"_s, u"StartButton"_s);
    cancel_ = namedButton(u"取消"_s, u"CancelButton"_s);
    cancel_->setEnabled(false);
    connect(start_, &QPushButton::clicked, this, &BacktestWindow::start);
    connect(cancel_, &QPushButton::clicked, this, &BacktestWindow::cancel);
    // 前三/后三 only mean something for the five-digit lotteries.
    const auto frontBack = [this] {
        const bool ssc = isSsc(LotteryKind(lottery_->currentData().toInt()));
        front_->setEnabled(ssc);
        back_->setEnabled(ssc);
    };
    // The handler is connected before the session's lottery is selected. It is also called once
    // directly, because setCurrentIndex emits nothing when the index is already current, for
    // example when the session's lottery is the first item.
    connect(lottery_, &QComboBox::currentIndexChanged, this, frontBack);
    lottery_->setCurrentIndex(int(ctx_.session.lottery()));
    frontBack();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"方案："_s));
    top->addWidget(schemes_, 1);
    top->addWidget(new QLabel(u"彩种："_s));
    top->addWidget(lottery_);
    top->addWidget(front_);
    top->addWidget(back_);
    top->addWidget(new QLabel(u"最近"_s));
    top->addWidget(draws_);
    top->addWidget(new QLabel(u"期"_s));
    top->addWidget(start_);
    top->addWidget(cancel_);
    return top;
}

QLayout* BacktestWindow::buildExports() {
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    const std::array<ButtonDef, 2> defs = {{
        {u"导出Excel..."_s, u"ExportXlsxButton"_s, [this] { exportAs(true); }},
        {u"导出CSV..."_s, u"ExportCsvButton"_s, [this] { exportAs(false); }},
    }};
    // addButtons returns the buttons in the order of defs, so index 0 is the Excel export.
    const auto made = addButtons(bottom, defs, this);
    xlsx_ = made[0];
    csv_ = made[1];
    // The exports stay disabled until a run finishes.
    xlsx_->setEnabled(false);
    csv_->setEnabled(false);
    return bottom;
}

BacktestWindow::~BacktestWindow() = default;

void BacktestWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A non-spontaneous show comes from the program rather than the window system, for example
    // when the window is shown again. The list is then refreshed to pick up newly saved schemes,
    // but not during a run.
    if (!e->spontaneous() && !running()) refillSchemes();
}

void BacktestWindow::closeEvent(QCloseEvent* e) {
    // Cancelling before the close stops the timer, so no slice runs on a closed window. Cancel
    // does nothing when no run is active.
    cancel();
    QWidget::closeEvent(e);
}

void BacktestWindow::refillSchemes() {
    // The previous choice is kept if its name is still in the store. Otherwise the combo box stays
    // on the first name that was added.
    const QString current = schemes_->currentText();
    schemes_->clear();
    schemes_->addItems(ctx_.schemeStore().names());
    if (const int i = schemes_->findText(current); i >= 0) schemes_->setCurrentIndex(i);
    start_->setEnabled(schemes_->count() > 0);
    if (schemes_->count() == 0)
        summary_->setText(u"还没有保存的方案：在主窗口过滤号码后，用“过滤方案”>“保存方案”保存。"_s);
}

void BacktestWindow::chooseScheme(const QString& name) {
    // The list is refreshed first, so a scheme saved just before this call can be found and
    // selected.
    refillSchemes();
    if (const int i = schemes_->findText(name); i >= 0) schemes_->setCurrentIndex(i);
}

bool BacktestWindow::running() const {
    return timer_->isActive();
}

void BacktestWindow::start() {
    // A second click during a run is ignored, so the running Backtest is never replaced mid-run.
    if (running()) return;
    PlatformServices& p = ctx_.platform;
    QString why;
    // A failed load returns nothing and puts the reason in why, which is shown as a warning.
    const auto scheme = ctx_.schemeStore().load(schemes_->currentText(), &why);
    if (!scheme) {
        p.message(why, windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    BacktestRequest r;
    r.kind = LotteryKind(lottery_->currentData().toInt());
    r.backThree = back_->isChecked();
    r.prizes = defaultPrizes(r.kind);
    // The history is read from the folder for the chosen kind and 后三 choice, independently of the
    // draws the session currently shows.
    DrawState history = loadWholeHistory(ctx_.folder, r.kind, r.backThree);
    // N from 10 to the whole file; a text that is not a number is no N.
    r.draws = leadingInt(draws_->text());
    // An empty text from backtestProblem means the count and history are acceptable. Any other
    // text is shown and the run does not start.
    if (const QString problem = backtestProblem(r.draws, history, r.kind); !problem.isEmpty()) {
        p.message(problem, windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    backtest_ = std::make_unique<Backtest>(*scheme, std::move(history), r);
    draws_->setText(QString::number(backtest_->total())); // bounded by the file
    progress_->setValue(0);
    summary_->setText(u"正在回测……"_s);
    start_->setEnabled(false);
    cancel_->setEnabled(true);
    xlsx_->setEnabled(false);
    csv_->setEnabled(false);
    // From here on, slice() is driven by the timer until the run is done or cancelled.
    timer_->start();
}

void BacktestWindow::slice() {
    // With no Backtest, for example after a reset, the timer stops instead of spinning.
    if (!backtest_) {
        timer_->stop();
        return;
    }
    const bool done = backtest_->run(DrawsPerSlice);
    // For example, 50 of 200 draws done shows 25. A total of 0 shows 100 instead of dividing by
    // zero.
    progress_->setValue(backtest_->total() ? 100 * backtest_->done() / backtest_->total() : 100);
    // An unfinished run leaves the timer active, so the next timeout runs the next slice.
    if (!done) return;
    timer_->stop();
    start_->setEnabled(true);
    cancel_->setEnabled(false);
    showResult();
    // finished is emitted only after the summary, chart and table are filled.
    emit finished();
}

void BacktestWindow::cancel() {
    if (!running()) return;
    timer_->stop();
    start_->setEnabled(true);
    cancel_->setEnabled(false);
    // Dropping the partial run also makes exportAs return early until a new run finishes.
    backtest_.reset();
    progress_->setValue(0);
    summary_->setText(u"回测已取消。"_s);
}

QString BacktestWindow::summaryText() const {
    return summary_->text();
}

void BacktestWindow::showResult() {
    const Backtest& b = *backtest_;
    summary_->setText(summaryLines(b).join(u'\n'));
    const auto& rows = b.rows();
    // One bar per draw, at least 4 px wide; the picture scrolls sideways when long.
    chart_->canvas().setSize(std::max(840, int(rows.size()) * 4 + 80) * 15, 180 * 15);
    drawBacktestChart(chart_->canvas(), rows);
    Grid& g = table_->grid();
    // The grid is hidden while it is cleared and reshaped, then shown again once the row source is
    // set.
    g.setVisible(false);
    g.clear();
    g.setCols(7);
    g.setRows(int(rows.size()) + 1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    const QStringList heads = {u"期号"_s, u"开奖号码"_s, u"保留注数"_s, u"直选"_s,
                               u"组选"_s, u"投入(元)"_s, u"奖金(元)"_s};
    for (int c = 0; c < 7; ++c) {
        g.setTextMatrix(0, c, heads[c]);
        g.setColWidth(c, 1200);
    }
    // The row source keeps its own copy of the rows, so it does not depend on backtest_, which a
    // later cancel or start resets or replaces.
    auto shown = std::make_shared<std::vector<BacktestRow>>(rows);
    g.setRowSource(1, int(rows.size()), [shown](int r, RowCells& c) {
        // Grid row 0 is the header, so grid row r shows rows[r - 1].
        const BacktestRow& x = (*shown)[std::size_t(r - 1)];
        const QStringList texts = backtestRowTexts(x);
        c.text.assign(texts.begin(), texts.end());
        for (CellFormat& f : c.format)
            f.alignment = CellFormat::Centre;
        // Columns 3 and 4 are 直选 and 组选: a straight hit is marked in red and a group hit in blue.
        if (x.straightHit) c.format[3].fore = Color::rgb(220, 0, 0);
        if (x.groupHit) c.format[4].fore = Color::rgb(0, 90, 220);
    });
    g.setVisible(true);
    // The table and the chart open at the newest tested draw, once they are laid out.
    QTimer::singleShot(0, this, [this] {
        table_->scrollToLastRow();
        chartArea_->horizontalScrollBar()->setValue(chartArea_->horizontalScrollBar()->maximum());
    });
    xlsx_->setEnabled(true);
    csv_->setEnabled(true);
}

void BacktestWindow::exportAs(bool xlsx) {
    // Export needs a run that has finished, not one cancelled or still in progress.
    if (!backtest_ || !backtest_->finished()) return;
    const QString suffix = xlsx ? u".xlsx"_s : u".csv"_s;
    QString path;
    PlatformServices& p = ctx_.platform;
    // When savePathHook_ is set, it supplies the path and no dialog opens.
    if (savePathHook_) {
        path = savePathHook_(suffix);
    } else {
        // The dialog opens where the user last exported to, else in the documents folder.
        path = p.askSaveFile(xlsx ? u"导出Excel"_s : u"导出CSV"_s,
                             QDir(lastFolder(p, u"export"_s))
                                 .filePath(u"回测-"_s + backtest_->scheme().name + suffix),
                             xlsx ? u"Excel 工作簿 (*.xlsx)"_s : u"CSV 文件 (*.csv)"_s);
    }
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty()) return;
    // The folder is remembered as soon as a path is chosen, even if the write below fails.
    rememberFolder(p, u"export"_s, path);
    QString error;
    bool ok;
    if (xlsx) {
        ok = backtestXlsx(*backtest_, path, &error);
    } else {
        QString why;
        // A failed CSV write is turned into a message through writeFailureText, using the reason
        // it reports.
        ok = writeFileAtomically(path, backtestCsv(*backtest_), &why);
        if (!ok) error = writeFailureText(path, why);
    }
    if (!ok) {
        ctx_.platform.message(error, windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    ctx_.platform.message(u"已导出到 %1"_s.arg(QDir::toNativeSeparators(path)), windowTitle());
}
