/*
 * Five input boxes feed a computed investment plan that is drawn into an eight-column grid under a
 * fixed header row. Enter in any box and the 确定 button both recompute the plan from the box texts
 * and redraw the grid; rows the plan marks unreachable are painted red, and a note appears below
 * the grid. Export asks for a path that starts in the last remembered folder and writes the
 * current plan with the vendor phone and web site from the config. It then shows the saved path
 * and opens the file. The calculator button looks for one of several desktop calculator programs.
 */
#include "ui/invest/form17.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "invest/plan_export.h"
#include "platform/platform_services.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/window_context.h"
#include "update/update_job.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The widget has no parent, so it is a top-level window of its own.
Form17::Form17(const WindowContext& ctx) : QWidget(nullptr), ctx_(ctx) {
    closeOnEscape(this);
    keepOnScreen(this);
    setObjectName(u"Form17"_s);
    setWindowTitle(AppTitle);
    resize(900, 540);

    auto* pre = new QGroupBox(u"前提条件"_s);
    auto* pl = new QGridLayout(pre);
    // Each tuple is caption, default text and object name. The index i is also the slot in
    // inputs_, and computeIntoGrid reads the slots in this order, so reordering the rows changes
    // what each value means.
    const std::array<std::tuple<QString, QString, QString>, 5> defs = {{
        {u"投入期数："_s, u"20"_s, u"PeriodsBox"_s},
        {u"投入注数："_s, u"10"_s, u"BetsBox"_s},
        {u"起始倍数："_s, u"1"_s, u"MultipleBox"_s},
        {u"单倍奖金："_s, u"1000"_s, u"PrizeBox"_s},
        {u"预期收益率："_s, u"50"_s, u"YieldBox"_s},
    }};
    for (int i = 0; i < 5; ++i) {
        const auto& [label, start, name] = defs[std::size_t(i)];
        auto* box = new QLineEdit(start);
        box->setObjectName(name);
        box->setMaximumWidth(80);
        inputs_[std::size_t(i)] = box;
        // Enter in any box computes the plan, as 确定 does.
        connect(box, &QLineEdit::returnPressed, this, &Form17::computeIntoGrid);
        pl->addWidget(new QLabel(label), i, 0);
        pl->addWidget(box, i, 1);
        // Only the last box, the yield, gets a "%" label in a third column.
        if (i == 4) pl->addWidget(new QLabel(u"%"_s), i, 2);
    }
    // Row 5 is the first row after the five inputs; stretching it keeps them packed at the top of
    // the group box.
    pl->setRowStretch(5, 1);

    auto* buttons = new QVBoxLayout;
    // Each call appends to the button column, so the buttons appear in the order the connects
    // below are written.
    const auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    connect(button(u"确定"_s, u"OkButton"_s), &QPushButton::clicked, this,
            &Form17::computeIntoGrid);
    connect(button(u"计算器"_s, u"CalculatorButton"_s), &QPushButton::clicked, this,
            &Form17::startCalculator);
    connect(button(u"输出到Excel"_s, u"ExportButton"_s), &QPushButton::clicked, this,
            &Form17::exportAsked);
    connect(button(u"退出"_s, u"ExitButton"_s), &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch();

    grid_ = new GridView;
    grid_->setObjectName(u"InvestmentPlan"_s);
    note_ = new QLabel;
    note_->setObjectName(u"PlanNote"_s);
    note_->setStyleSheet(u"color: rgb(192,0,0);"_s);
    exportNote_ = new QLabel;
    exportNote_->setObjectName(u"ExportNote"_s);
    exportNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* left = new QVBoxLayout;
    left->addWidget(pre);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(grid_, 1);
    right->addWidget(note_);
    right->addWidget(exportNote_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // plan_ is still empty here, so the grid gets a single row: the headers.
    showPlan(); // the header row until "确定"
}

void Form17::computeIntoGrid() {
    // The five raw texts go in the order of inputs_; the new plan replaces the old one entirely.
    plan_ = computePlan(readPlanInputs(inputs_[0]->text(), inputs_[1]->text(), inputs_[2]->text(),
                                       inputs_[3]->text(), inputs_[4]->text()));
    showPlan();
}

void Form17::showPlan() {
    Grid& g = grid_->grid();
    // Clearing before sizing keeps a shorter plan from leaving stale rows behind.
    g.clear();
    g.setCols(8);
    // One header row plus one row per period: a 20-period plan gives 21 rows.
    g.setRows(int(plan_.size()) + 1);
    g.setFixedRows(1);
    g.setColWidth(0, 150);
    // Column 0 is 150 wide and gets no header. Columns 1 to 7 take widths[c-1] and headers[c-1],
    // so planHeaders and each row's texts() must give at least seven entries.
    const std::array<int, 7> widths = {1000, 1000, 1500, 1500, 1500, 1000, 1000};
    const QStringList headers = planHeaders();
    for (int c = 1; c <= 7; ++c) {
        g.setColWidth(c, widths[std::size_t(c - 1)]);
        // setRow and setCol pick the current cell that setText and setCellAlignment then act on.
        g.setRow(0);
        g.setCol(c);
        g.setText(headers[c - 1]);
        g.setCellAlignment(CellFormat::Centre);
    }
    // Data rows start at 1, so 0 can stand for "no unreachable row".
    int firstUnreachable = 0;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        const QStringList texts = plan_[i].texts();
        const int r = int(i) + 1;
        for (int c = 1; c <= 7; ++c) {
            g.setTextMatrix(r, c, texts[c - 1]);
            if (!plan_[i].reachable) {
                g.setRow(r);
                g.setCol(c);
                g.setCellForeColor(Color::rgb(192, 0, 0));
            }
        }
        if (!plan_[i].reachable && firstUnreachable == 0) firstUnreachable = r;
    }
    note_->setText(firstUnreachable ? u"红色各期：任何倍数都达不到预期收益率，倍数保持不变。"_s
                                    : QString());
}

bool Form17::exportTo(const QString& path) {
    QString error;
    // On failure exportPlan fills error, which goes into a warning box. exportNote_ is left as it
    // was, so it still names the previous export.
    if (!exportPlan(path, plan_, {ctx_.config.vendorPhone, ctx_.config.webSite}, &error)) {
        ctx_.platform.message(error, AppTitle, MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // Saved: the window says where, and the workbook opens in the program that opens .xlsx
    // files. A system with no such program still has the file: that is no failure to report.
    exportNote_->setText(u"已导出：%1"_s.arg(QDir::toNativeSeparators(path)));
    // The result of openFile is not checked, so the export counts as done either way.
    ctx_.platform.openFile(path);
    return true;
}

void Form17::exportAsked() {
    PlatformServices& p = ctx_.platform;
    // The dialog opens where the user last exported to, else in the documents folder.
    const QString suggested =
        QDir(lastFolder(p, u"export"_s)).filePath(u"青岚数阵三码通析投资计划.xlsx"_s);
    const QString path = p.askSaveFile(u"输出到Excel"_s, suggested, u"Excel 工作簿 (*.xlsx)"_s);
    // An empty path means the dialog was cancelled, so nothing is remembered or written.
    if (path.isEmpty()) return;
    // The folder is remembered before writing, so it is kept even if the export then fails.
    rememberFolder(p, u"export"_s, path);
    exportTo(path);
}

void Form17::startCalculator() {
    const QString calc =
        ctx_.platform.findProgram({u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s,
                                   u"mate-calc"_s, u"qalculate-gtk"_s, u"xcalc"_s});
    // A program that cannot be found and one that fails to start both get the same message.
    if (calc.isEmpty() || !ctx_.platform.startProgram(calc, {}, true))
        ctx_.platform.message(u"未找到系统计算器。"_s, AppTitle);
}
