/*
 * The data management window is a view over the shared Session and Updater. It edits the span,
 * picks an issue range, lists the loaded draws, and adds, deletes or imports draws through
 * data_edit and manual_entry. Every change to the file goes through the session's reload:
 * Session::drawsLoaded then refills both issue lists and the grid. Updater signals and a
 * one-second timer keep the three status panels current. Closing destroys the window.
 */
#include "ui/update/form19.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "ui/surfaces/button_table.h"

#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "core/text_number.h"
#include "platform/platform_services.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/surfaces/qt_issue_list.h"
#include "ui/update/add_draw_dialog.h"
#include "ui/window_context.h"
#include "update/data_edit.h"
#include "update/manual_entry.h"
#include "update/update_job.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Form19::Form19(const WindowContext& ctx) : QWidget(nullptr), ctx_(ctx) {
    setObjectName(u"Form19"_s);
    setWindowTitle(titleAndVersion() + u" - 数据管理"_s);
    resize(720, 520);

    dataGrid_ = new GridView;
    dataGrid_->setObjectName(u"DataGrid"_s);
    auto* middle = new QHBoxLayout;
    middle->addWidget(dataGrid_, 3);
    // buildActions creates document_, and buildRangeRow creates spanBox_ and both lists.
    // followSession and the connects below use these widgets, so they must stay after these calls.
    middle->addWidget(buildActions(), 2);

    source_ = new QLabel;
    source_->setObjectName(u"SourceLabel"_s);
    source_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildRangeRow());
    layout->addWidget(source_);
    layout->addLayout(middle, 1);
    layout->addWidget(buildStatusBar());

    closeOnEscape(this);
    keepOnScreen(this);

    stateTimer_ = new QTimer(this);
    stateTimer_->setInterval(1000);
    connect(stateTimer_, &QTimer::timeout, this, &Form19::showSocketState);
    // Polls the socket state each second, because only status, start and finish are signalled.
    stateTimer_->start();
    followSession();
    // activated fires only on a user's choice, so the setCurrentIndex calls in refillIssueLists do
    // not start a reload.
    connect(fromList_, &QComboBox::activated, this, [this](int i) { chooseRange(true, i); });
    connect(toList_, &QComboBox::activated, this, [this](int i) { chooseRange(false, i); });
    connect(dataGrid_, &GridView::cellClicked, this, [this](int row, int) { selectRow(row); });

    refillIssueLists();
    refillDataGrid();
    showUpdateStatus();
    showSource();
}

QLayout* Form19::buildRangeRow() {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"分析期数："_s));
    fromList_ = makeIssueList(u"FromIssueList"_s);
    toList_ = makeIssueList(u"ToIssueList"_s);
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
    const std::array<ButtonDef, 2> defs = {{
        {u"查看"_s, u"ViewButton"_s, [this] { viewDataFile(); }},
        {u"刷新数据"_s, u"RefreshButton"_s, [this] { refreshData(); }},
    }};
    addButtons(top, defs, this);
    return top;
}

QWidget* Form19::buildActions() {
    auto* right = new QGroupBox;
    auto* rl = new QVBoxLayout(right);
    const std::array<ButtonDef, 5> defs = {{
        {u"开始在线更新数据"_s, u"StartUpdateButton"_s, [this] { startUpdate(); }},
        {u"取消更新"_s, u"CancelUpdateButton"_s, [this] { ctx_.updater.cancelByUser(); }},
        {u"增加"_s, u"AddButton"_s, [this] { addDrawAsked(); }},
        {u"删除"_s, u"DeleteButton"_s, [this] { deleteSelected(); }},
        {u"导入数据"_s, u"ImportButton"_s, [this] { importAsked(); }},
    }};
    addButtons(rl, defs, this);
    document_ = new QPlainTextEdit;
    document_->setObjectName(u"DocumentBox"_s);
    document_->setReadOnly(true);
    document_->setMaximumBlockCount(2000);
    rl->addWidget(document_, 1);
    return right;
}

QWidget* Form19::buildStatusBar() {
    auto* status = new QStatusBar;
    status->setObjectName(u"StatusBar"_s);
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* p = new QLabel;
        p->setObjectName(u"StatusPanel"_s + QString::number(i + 1));
        p->setFrameShape(QFrame::StyledPanel);
        panels_[std::size_t(i)] = p;
        status->addWidget(p, i == 2 ? 2 : 1);
    }
    return status;
}

void Form19::followSession() {
    // A view of the session and of the update: it never runs either itself.
    Session& session = ctx_.session;
    Updater& updater = ctx_.updater;
    // The box is filled before its textChanged is connected, so the initial text is not written
    // back to the session.
    spanBox_->setText(QString::number(session.analysisSpan()));
    connect(spanBox_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.session.setAnalysisSpan(leadingInt(t)); });
    connect(&session, &Session::analysisSpanChanged, this, [this](int span) {
        // The comparison stops a span set from the box from being written back into it, which
        // would reset the caret while the user types.
        if (analysisSpan() != span) spanBox_->setText(QString::number(span));
    });
    connect(&session, &Session::drawsLoaded, this, &Form19::onDrawsLoaded);
    connect(&updater, &Updater::statusChanged, this, &Form19::showUpdateStatus);
    connect(&updater, &Updater::started, this, [this] {
        document_->clear();
        showUpdateStatus();
    });
    connect(&updater, &Updater::finished, this, [this] {
        showSocketState();
        showSource();
    });
    connect(&session, &Session::selectionChanged, this, &Form19::showSource);
    connect(&updater, &Updater::bodyReceived, this, [this](const QByteArray& body) {
        // Only the first 256 KiB is shown, decoded with the local 8-bit codec. Each body replaces
        // the previous one.
        document_->setPlainText(QString::fromLocal8Bit(body.left(256 * 1024)));
    });
}

void Form19::viewDataFile() {
    const QString file = ctx_.session.dataFile();
    if (!ctx_.platform.openInTextEditor(file))
        ctx_.platform.message(u"没有找到可以打开数据文件的文本编辑器：\n"_s +
                                  QDir::toNativeSeparators(file),
                              windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
}

Form19::~Form19() = default;

int Form19::analysisSpan() const {
    return leadingInt(spanBox_->text());
}

void Form19::setAnalysisSpan(int span) {
    spanBox_->setText(QString::number(span));
    ctx_.session.setAnalysisSpan(span);
}

QString Form19::sourceText() const {
    return source_->text();
}

void Form19::showSource() {
    const LotteryKind kind = ctx_.session.lottery();
    source_->setText(updateSourceText(ctx_.config, kind, ctx_.folder.dataFile(kind)));
}

QString Form19::statusText(int panel) const {
    // Panels are numbered 1 to 3 for callers. Any other number gives an empty string.
    return panel >= 1 && panel <= 3 ? panels_[std::size_t(panel - 1)]->text() : QString();
}

void Form19::refillIssueLists() {
    // Both lists read the snapshot's issues when they show them.
    const DrawSnapshot draws = ctx_.session.snapshot();
    const int first = draws->DrawFirst;
    // For example, DrawFirst 3 and DrawCount 202 give 200 entries, and entry i is the issue of
    // draw 3+i. When DrawCount < DrawFirst, the count is 0.
    const int count = std::max(0, draws->DrawCount - first + 1);
    // The lambda captures `draws`, so the lists read issues through this snapshot and not the
    // session's current state.
    const auto issue = [draws, first](int i) { return draws->DrawHistory.text(0, first + i); };
    setIssues(fromList_, count, issue);
    setIssues(toList_, count, issue);
    fromList_->setCurrentIndex(count == 0 ? -1 : 0);
    // From starts at the oldest issue and to at the newest. With no draws, both indexes are -1.
    toList_->setCurrentIndex(count - 1);
}

void Form19::refillDataGrid() {
    // The draws' rows are made when they are looked at, from the snapshot they show.
    const DrawSnapshot draws = ctx_.session.snapshot();
    const DrawState& s = *draws;
    Grid& g = dataGrid_->grid();
    g.setVisible(false);
    g.clear();
    g.setCols(2);
    // One header row plus one row per draw: 200 draws give 201 rows. With no draws, only the
    // header remains.
    g.setRows(std::max(1, s.DrawCount - s.DrawFirst + 2));
    g.setFixedRows(1);
    g.setColWidth(0, 2000);
    g.setColWidth(1, 3000);
    const CellFormat centred{CellFormat::Centre, {}, {}, false};
    g.setCell(0, 0, u"期数"_s, centred);
    g.setCell(0, 1, u"开奖号码"_s, centred);
    const int first = s.DrawFirst;
    g.setRowSource(1, s.DrawCount - s.DrawFirst + 1, [draws, first, centred](int i, RowCells& c) {
        // Grid row i maps to draw first+i-1, so row 1 is the oldest loaded draw.
        const int k = first + i - 1;
        QString number;
        // The number cell is the concatenation of history rows 1 to 5 for that draw.
        for (int r = 1; r <= 5; ++r)
            number += draws->DrawHistory.text(r, k);
        c.text[0] = draws->DrawHistory.text(0, k);
        c.text[1] = number;
        c.format[0] = c.format[1] = centred;
    });
    g.setVisible(true);
    // The newest draw in view (the one just added, after 增加), once the list is laid out.
    QTimer::singleShot(0, dataGrid_, [grid = dataGrid_] { grid->scrollToLastRow(); });
    // The old selection points into cleared rows, so it is forgotten. selRow_ 0 means no row is
    // shaded.
    selRow_ = 0;
    selIssue_.clear();
    selNumber_.clear();
}

void Form19::chooseRange(bool from, int index) {
    const DrawState& s = ctx_.session.draws();
    QComboBox* list = from ? fromList_ : toList_;
    const QString chosen = list->itemText(index);
    // The chosen issue becomes one end of the range; the reload makes it the loaded draws.
    int first = s.DrawFirst, last = s.DrawCount;
    for (int k = s.DrawFirst; k <= s.DrawCount; ++k) {
        if (s.DrawHistory.text(0, k) == chosen) {
            (from ? first : last) = k;
            break;
        }
    }
    const IssueRange range{s.DrawHistory.text(0, first), s.DrawHistory.text(0, last)};
    ctx_.session.loadRange(range); // the lists and the grid follow
}

void Form19::refreshData() {
    ctx_.session.load();
}

void Form19::onDrawsLoaded() {
    refillIssueLists();
    refillDataGrid();
}

void Form19::selectRow(int row) {
    Grid& g = dataGrid_->grid();
    // Row 0 is the header. Clicks on it or outside the grid change nothing.
    if (row < 1 || row >= g.rows()) return;
    for (int c = 0; c < 2; ++c) {
        // The previous row's shading is cleared only if that row still exists in the grid.
        if (selRow_ >= 1 && selRow_ < g.rows()) {
            g.setRow(selRow_);
            g.setCol(c);
            g.resetCellBackColor();
        }
        g.setRow(row);
        g.setCol(c);
        g.setCellBackColor(Color::rgb(220, 220, 220));
    }
    selRow_ = row;
    selIssue_ = g.textMatrix(row, 0);
    selNumber_ = g.textMatrix(row, 1);
}

void Form19::deleteSelected() {
    PlatformServices& p = ctx_.platform;
    if (selIssue_.isEmpty()) {
        p.message(u"您还没有选择数据请点击左侧的表格!"_s, windowTitle());
        return;
    }
    if (p.message(u"是否删除该数据"_s, windowTitle(), MsgButtons::YesNo, MsgIcon::Question) !=
        MsgResult::Yes)
        return;
    QString number = selNumber_;
    // Spaces are removed so that the number matches the digits that lineHoldsDraw collects from
    // the file.
    number.remove(u' ');
    const DeleteResult r = deleteDraw(ctx_.session.dataFile(), selIssue_, number);
    if (!r.error.isEmpty())
        p.message(r.error + u"\n未删除。"_s, windowTitle(), MsgButtons::Ok, MsgIcon::Warning);
    // Reloads even when nothing was deleted, so the grid shows the file as it now stands.
    refreshData();
}

void Form19::addDrawAsked() {
    const LotteryKind kind = ctx_.session.lottery();
    // Suggest the issue after the newest stored one when it is a simple successor.
    const QString newest = newestStoredIssue(ctx_.folder.dataFile(kind));
    const QString suggested =
        newest.isEmpty() ? QString() : QString::number(newest.toLongLong() + 1);
    AddDrawDialog dlg(kind, suggested, this);
    if (addDialogHook_)
        addDialogHook_(dlg);
    else if (dlg.exec() != QDialog::Accepted)
        return;
    if (dlg.result() != QDialog::Accepted) return;
    addDraw(dlg.issue(), dlg.digits());
}

bool Form19::addDraw(const QString& issue, const QString& digits) {
    const LotteryKind kind = ctx_.session.lottery();
    const AddResult r = ::addDraw(kind, ctx_.folder.dataFile(kind), issue, digits);
    // Only an appended or inserted draw counts as stored. Any other outcome shows its message as a
    // warning.
    const bool ok = r.outcome == AddResult::Appended || r.outcome == AddResult::Inserted;
    ctx_.platform.message(r.message, windowTitle(), MsgButtons::Ok,
                          ok ? MsgIcon::Information : MsgIcon::Warning);
    if (ok) refreshData(); // as after an update: tables, indicators, lists and grid follow
    return ok;
}

void Form19::importAsked() {
    PlatformServices& p = ctx_.platform;
    const QString file = p.askOpenFile(u"导入数据"_s, lastFolder(p, u"import"_s),
                                       u"开奖数据 (*.txt *.csv);;所有文件 (*)"_s);
    if (file.isEmpty()) return;
    // The folder is remembered before the import, so the next dialog opens there whatever the
    // outcome.
    rememberFolder(p, u"import"_s, file);
    const LotteryKind kind = ctx_.session.lottery();
    const ImportResult r = importHistory(kind, ctx_.folder.dataFile(kind), file);
    ctx_.platform.message(r.summary, windowTitle(), MsgButtons::Ok,
                          r.refused ? MsgIcon::Warning : MsgIcon::Information);
    // The session reloads only when the import wrote to the data file.
    if (r.written) refreshData();
}

void Form19::startUpdate() {
    ctx_.updater.start();
}

void Form19::showUpdateStatus() {
    const Updater& u = ctx_.updater;
    // Panel index 1 is status panel 2. Panel 3 holds the byte count, and panel 1 holds the socket
    // state.
    panels_[1]->setText(u.phaseText());
    panels_[1]->setToolTip(u.phaseText()); // a long message may not fit the panel
    panels_[2]->setText(u.bytesText());
    showSocketState();
}

void Form19::showSocketState() {
    panels_[0]->setText(socketStateText(ctx_.updater.socketState()));
}

void Form19::showEvent(QShowEvent* e) {
    // The window is created hidden before the first load; when the user opens it, it lists
    // the draws loaded now.
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for example on restore from minimised.
    // Only a show made by the program refills the grid.
    if (!e->spontaneous()) refillDataGrid();
}

void Form19::closeEvent(QCloseEvent* e) {
    // Closing destroys the window with its state (a running exchange is dropped); it is
    // created again, hidden, the next time anything needs it.
    e->accept();
    ctx_.updater.cancel();
    // The span returns to the default because the box that set it is destroyed along with the
    // window.
    ctx_.session.setAnalysisSpan(Session::DefaultAnalysisSpan);
    deleteLater();
}
