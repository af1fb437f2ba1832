/*
 * Builds the data management window: a top row with two issue lists, the span box and the view and
 * refresh buttons, then the draw grid beside a panel of buttons and a read-only text box, then a
 * status bar. The constructor lays these out, connects the view button, and fills the issue lists
 * and the grid from the application's draw state. Both fill methods walk the same DrawState range
 * from DrawFirst to DrawCount, so list index i and grid row i+1 show the same draw. Closing the
 * window schedules its deletion.
 */
#include "update/form19.h"

#include "app/sanma_app.h"
#include "core/text_number.h"
#include "mainwin/indicators.h"
#include "surfaces/qt_grid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Form19::Form19(SanmaApp& app) : QWidget(nullptr), app_(app) {
    setObjectName(u"Form19"_s);
    setWindowTitle(SanmaApp::titleAndVersion() + u" - 数据管理"_s);
    resize(640, 480);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"分析期数："_s));
    fromList_ = new QComboBox;
    fromList_->setObjectName(u"FromIssueList"_s);
    toList_ = new QComboBox;
    toList_->setObjectName(u"ToIssueList"_s);
    top->addWidget(fromList_, 1);
    top->addWidget(new QLabel(u"-"_s));
    top->addWidget(toList_, 1);
    top->addWidget(new QLabel(u"总期数："_s));
    spanBox_ = new QLineEdit(u"200"_s);
    spanBox_->setObjectName(u"AnalysisSpanBox"_s);
    spanBox_->setToolTip(u"可更改此分析期数"_s);
    spanBox_->setMaximumWidth(60);
    top->addWidget(spanBox_);
    top->addWidget(new QLabel(u"期"_s));
    auto* view = new QPushButton(u"查看"_s);
    view->setObjectName(u"ViewButton"_s);
    auto* refresh = new QPushButton(u"刷新数据"_s);
    refresh->setObjectName(u"RefreshButton"_s);
    top->addWidget(view);
    top->addWidget(refresh);

    dataGrid_ = new GridView;
    dataGrid_->setObjectName(u"DataGrid"_s);

    auto* right = new QGroupBox;
    auto* rl = new QVBoxLayout(right);
    for (const QString& caption :
         {u"开始在线更新数据"_s, u"取消更新"_s, u"增加"_s, u"删除"_s}) {
        auto* b = new QPushButton(caption);
        rl->addWidget(b);
    }
    document_ = new QPlainTextEdit;
    document_->setObjectName(u"DocumentBox"_s);
    document_->setReadOnly(true);
    rl->addWidget(document_, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(dataGrid_, 3);
    middle->addWidget(right, 2);

    auto* status = new QStatusBar;
    status->setObjectName(u"StatusBar"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(status);

    // The data file path is looked up at click time, so the editor opens the file of whichever
    // lottery is selected when the button is pressed.
    connect(view, &QPushButton::clicked, this, [this] {
        app_.platform().openInTextEditor(app_.folder().dataFile(app_.state().Lottery));
    });

    // The lists and the grid are filled once here; they change only when these methods run again.
    refillIssueLists();
    refillDataGrid();
}

// The box is read on every call rather than cached, so an edit takes effect at once.
int Form19::analysisSpan() const { return leadingInt(spanBox_->text()); }

void Form19::refillIssueLists() {
    const DrawState& s = app_.state();
    QStringList issues;
    // The bounds are inclusive. With DrawFirst 1 and DrawCount 3, the issues of draws 1, 2 and 3
    // are read from row 0 of DrawHistory.
    issues.reserve(s.DrawCount);
    for (int k = s.DrawFirst; k <= s.DrawCount; ++k)
        issues.append(s.DrawHistory.text(0, k));
    for (QComboBox* list : {fromList_, toList_}) {
        // The blocker keeps clear and addItems from emitting index-change signals while the list
        // is rebuilt. The block ends with each loop iteration.
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(issues);
    }
    // With no draws, both lists get index -1, which means no selection, because size-1 is also -1.
    // Otherwise the lists span the oldest issue to the newest.
    fromList_->setCurrentIndex(issues.isEmpty() ? -1 : 0);
    toList_->setCurrentIndex(int(issues.size()) - 1);
}

void Form19::refillDataGrid() {
    const DrawState& s = app_.state();
    Grid& g = dataGrid_->grid();
    // The grid stays hidden until every cell below has been set.
    g.setVisible(false);
    g.clear();
    g.setCols(2);
    // The grid has one header row plus one row per draw. DrawFirst 1 and DrawCount 3 give 3-1+2 =
    // 4 rows. With no draws, the max still keeps the header row.
    g.setRows(std::max(1, s.DrawCount - s.DrawFirst + 2));
    g.setFixedRows(1);
    g.setColWidth(0, 2000);
    g.setColWidth(1, 3000);
    g.setTextMatrix(0, 0, u"期数"_s);
    g.setTextMatrix(0, 1, u"开奖号码"_s);
    // i counts grid rows from 1, below the header, while k walks the draws, so the two advance
    // together.
    for (int i = 1, k = s.DrawFirst; k <= s.DrawCount; ++i, ++k) {
        QString number;
        // The drawn number is the five cells in rows 1 to 5 of the draw's column, joined without
        // separators.
        for (int r = 1; r <= 5; ++r)
            number += s.DrawHistory.text(r, k);
        g.setTextMatrix(i, 0, s.DrawHistory.text(0, k));
        g.setTextMatrix(i, 1, number);
    }
    // Alignment is applied cell by cell by moving the current row and column, and this covers the
    // header row too.
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < 2; ++c) {
            g.setRow(r);
            g.setCol(c);
            g.setCellAlignment(3);
        }
    g.setVisible(true);
}

void Form19::closeEvent(QCloseEvent* e) {
    // Closing destroys the window with its state; it is created again, hidden, when needed.
    e->accept();
    // deleteLater defers destruction until control returns to the event loop, so the close event
    // finishes on a live object.
    deleteLater();
}
