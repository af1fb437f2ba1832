/*
 * Builds the distribution window over a snapshot of the draws taken at construction: two issue
 * lists pick a range, and three tabs show the distribution grid, four frequency pictures and a
 * scrolled position trend chart. open() runs once from the constructor and fills every view from
 * the snapshot. After that, the issue lists, the position options and the tab changes redraw only
 * the parts they affect. range_, steps_ and position_ are the shared state: pickEnd recomputes
 * steps_, pickStart reuses them, and the trend chart is drawn from position_.
 */
#include "ui/charts/form27.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "charts/trend/omission_chart.h"
#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "platform/platform_services.h"
#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_fonts.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/surfaces/qt_issue_list.h"
#include "ui/surfaces/wheel_scroll.h"
#include "ui/window_context.h"
#include "update/update_job.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Sizes below are given in twips and divided by Twips to get the pixel sizes Qt widgets take, as
// in the 11880 by 8085 window size and the 720-twip dash.
constexpr int Twips = int(Canvas::TwipsPerPixel);
// A red, bold, centred caption, used for the period count in the range bar and under each
// frequency picture.
QLabel* redLabel(const QString& text) {
    auto* l = new QLabel(text);
    l->setFont(songFont(12, true));
    l->setStyleSheet(u"color: rgb(255,0,0);"_s);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

// draws_ binds to the object that snap_ holds. This works only because snap_ is declared before
// draws_ in the class, so it is initialised first.
Form27::Form27(const WindowContext& ctx)
    : QWidget(nullptr), ctx_(ctx), snap_(ctx.session.snapshot()), draws_(*snap_) {
    closeOnEscape(this);
    keepOnScreen(this);
    setObjectName(u"Form27"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(11880 / Twips, 8085 / Twips);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"SSTab1"_s);
    grid_ = new GridView;
    grid_->setObjectName(u"MSFlexGrid1"_s);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(0xFF, 0xFF, 0xC0)); // &H00C0FFFF&
    grid_->setPalette(pal);
    tabs_->addTab(grid_, u"号码分布图"_s);
    // The pictures page is wrapped by scrollWhenSmall, while the trend page scrolls its own canvas
    // with its own scroll bars.
    tabs_->addTab(scrollWhenSmall(buildPicturesPage()), u"号码频率统计"_s);
    tabs_->addTab(buildTrendPage(), u"按位走势"_s);

    auto* label6 = new QLabel;
    label6->setObjectName(u"Label6"_s);
    label7_ = new QLabel(u"说明：上述号码分布图"_s);
    label7_->setObjectName(u"Label7"_s);
    label7_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildRangeBar());
    layout->addWidget(tabs_, 1);
    layout->addWidget(label6);
    layout->addWidget(label7_);

    open();
    connect(combo1_, &QComboBox::activated, this, &Form27::pickStart);
    connect(combo2_, &QComboBox::activated, this, &Form27::pickEnd);
    // Tab index 2 is the third page added, 按位走势. The trend chart is redrawn from position_ each
    // time that tab is selected.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 2) 百位();
    });
}

QLayout* Form27::buildRangeBar() {
    auto* bar = new QHBoxLayout;
    combo1_ = makeIssueList(u"Combo1"_s);
    combo2_ = makeIssueList(u"Combo2"_s);
    auto* dash = new QFrame;
    dash->setFrameShape(QFrame::HLine);
    dash->setFixedWidth(720 / Twips);
    label5_ = redLabel(u"10期"_s);
    label5_->setObjectName(u"Label5"_s);
    bar->addWidget(combo1_);
    bar->addWidget(dash);
    bar->addWidget(combo2_);
    bar->addSpacing(20);
    bar->addWidget(label5_);
    bar->addStretch();
    const QStringList positions = {u"百位"_s, u"十位"_s, u"个位"_s};
    // The options set position_ to 1, 2 or 3 in list order, so 十位 gives 2. A click redraws the
    // trend chart for that position.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(positions[i]);
        // This gives the names Option1_2 to Option1_4.
        o->setObjectName(u"Option1_"_s + QString::number(i + 2));
        options_[std::size_t(i)] = o;
        bar->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] {
            position_ = i + 1;
            百位();
            ShowBmp();
        });
    }
    bar->addStretch();
    return bar;
}

QWidget* Form27::buildPicturesPage() {
    auto* pics = new QWidget;
    auto* pl = new QGridLayout(pics);
    const std::array<QString, 4> names = {u"Picture2"_s, u"Picture3"_s, u"Picture4"_s,
                                          u"Picture1"_s};
    // Index i pairs a canvas with captions[i], so pictures_ 0 to 3 hold the 3-, 5-, 8- and
    // 10-period pictures. The 10-period one, Picture1 at index 3, gets a wider canvas: 3015 twips
    // against 2700.
    const std::array<QString, 4> captions = {u"3期"_s, u"5期"_s, u"8期"_s, u"10期"_s};
    const std::array<QString, 4> labelNames = {u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label1"_s};
    for (int i = 0; i < 4; ++i) {
        auto* c = new CanvasWidget;
        c->setObjectName(names[std::size_t(i)]);
        c->canvas().setBackColor(Color::white());
        c->canvas().setSize(i == 3 ? 3015 : 2700, 5775);
        c->canvas().cls();
        pictures_[std::size_t(i)] = c;
        auto* l = redLabel(captions[std::size_t(i)]);
        l->setObjectName(labelNames[std::size_t(i)]);
        pl->addWidget(c, 0, i, Qt::AlignHCenter);
        pl->addWidget(l, 1, i);
    }
    // The empty third row takes the spare height, which keeps the pictures and captions at the
    // top.
    pl->setRowStretch(2, 1);
    return pics;
}

QWidget* Form27::buildTrendPage() {
    auto* trendPage = new QWidget;
    auto* tl = new QGridLayout(trendPage);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    auto* viewport = new QFrame;
    viewport->setObjectName(u"Picture8"_s);
    viewport->setFrameShape(QFrame::Box);
    viewport->setAutoFillBackground(true);
    QPalette vp = viewport->palette();
    vp.setColor(QPalette::Window, Qt::white);
    viewport->setPalette(vp);
    viewport->setMinimumSize(200, 150);
    // trend_ is a child of the viewport and is not in a layout. The scroll bars place it by
    // setting the canvas left and top to minus their value, so a value of v shows the canvas from
    // v onward.
    trend_ = new CanvasWidget(viewport);
    trend_->setObjectName(u"Picture5_0"_s);
    trend_->canvas().setBackColor(Color::white());
    trend_->canvas().setSize(20000, 40000);
    trend_->canvas().cls();
    hScroll_ = new QScrollBar(Qt::Horizontal);
    hScroll_->setObjectName(u"HScroll1_0"_s);
    // Both ranges are the canvas size less a fixed amount, in the canvas's own twips, so a scroll
    // value moves the canvas directly.
    hScroll_->setRange(0, 20000 - 11295);
    vScroll_ = new QScrollBar(Qt::Vertical);
    vScroll_->setObjectName(u"VScroll1_0"_s);
    vScroll_->setRange(0, 40000 - 6015);
    connect(hScroll_, &QScrollBar::valueChanged, this,
            [this](int v) { trend_->canvas().setLeft(-v); });
    connect(vScroll_, &QScrollBar::valueChanged, this,
            [this](int v) { trend_->canvas().setTop(-v); });
    // The mouse wheel over the viewport drives the same two scroll bars, so it goes through the
    // same handlers.
    new WheelToScrollBars(viewport, hScroll_, vScroll_);
    tl->addWidget(viewport, 0, 0);
    tl->addWidget(vScroll_, 0, 1);
    tl->addWidget(hScroll_, 1, 0);
    tl->setColumnStretch(0, 1);
    tl->setRowStretch(0, 1);
    return trendPage;
}

void Form27::open() {
    // Opening, in this order.
    const DrawState& s = draws_;
    position_ = 1; // the position shown first is the one whose option is selected: 百位
    options_[0]->setChecked(true);
    range_ = openingRange(s);
    QStringList issues;
    // Entry i is draw max(1, DrawFirst) + i, oldest first. For example, DrawFirst 0 and DrawCount
    // 3 give draws 1, 2 and 3.
    for (int k = std::max(1, s.DrawFirst); k <= s.DrawCount; ++k)
        issues << s.DrawWindow.text(0, k);
    setIssues(combo1_, issues);
    setIssues(combo2_, issues);
    // Combo1 shows entry range_.start - 1, so a start of 0 or less leaves it with no selection.
    // Combo2 shows the last entry, the newest issue.
    combo1_->setCurrentIndex(range_.start >= 1 ? range_.start - 1 : -1);
    combo2_->setCurrentIndex(int(issues.size()) - 1);
    setPeriodLabel();
    // The newest issue and the web site only when there are any.
    const QString web = ctx_.config.webSite;
    setWindowTitle(
        u"分布图"_s +
        (s.DrawCount > 0 ? u"--第"_s + s.DrawWindow.text(0, s.DrawCount) + u"期"_s : QString()) +
        u"     "_s + AppTitle + AppVersion +
        (web.isEmpty() ? QString() : u"---("_s + web + u")"_s));
    // steps_ is computed here and recomputed only in pickEnd.
    steps_ = computeSteps(s, range_);
    fillDistributionGrid(grid_->grid(), s, range_, steps_);
    // All four pictures count back from range_.end; only the spec passed in differs.
    drawFrequencyPicture(pictures_[3]->canvas(), s, range_.end, Picture10);
    drawFrequencyPicture(pictures_[0]->canvas(), s, range_.end, Picture3);
    drawFrequencyPicture(pictures_[1]->canvas(), s, range_.end, Picture5);
    drawFrequencyPicture(pictures_[2]->canvas(), s, range_.end, Picture8);
}

void Form27::setPeriodLabel() {
    label5_->setText(QString::number(range_.periods()) + u"期"_s);
}

void Form27::pickStart(int index) {
    const DrawState& s = draws_;
    range_.start = drawIndexOfIssue(s, combo1_->itemText(index), range_.start);
    setPeriodLabel();
    // The grid is refilled with steps_ from the last end choice; changing the start does not
    // recompute them.
    fillDistributionGrid(grid_->grid(), s, range_, steps_);
}

void Form27::pickEnd(int index) {
    const DrawState& s = draws_;
    range_.end = drawIndexOfIssue(s, combo2_->itemText(index), range_.end);
    setPeriodLabel();
    steps_ = computeSteps(s, range_);
    fillDistributionGrid(grid_->grid(), s, range_, steps_);
    // The 10-period picture keeps counting the 10 draws that end at the range's end, under
    // its own caption "10期".
    drawFrequencyPicture(pictures_[3]->canvas(), s, range_.end, Picture10);
}

void Form27::百位() {
    label7_->setText(positionChartLegend());
    drawPositionChart(trend_->canvas(), draws_, position_);
    // The column headers stay in view as the rows scroll under them.
    trend_->setFrozenTop(headerPixels(trend_->canvas(), positionChartSpec(draws_, position_)));
    // The view is reset after every redraw, so each newly chosen position opens at its newest
    // rows.
    ShowBmp();
}

void Form27::ShowBmp() {
    // The chart opens at its left edge and at its foot, where the newest draws are.
    hScroll_->setValue(0);
    vScroll_->setValue(vScroll_->maximum());
    trend_->canvas().setLeft(0);
    // The canvas is also placed directly, because valueChanged does not fire when the values were
    // already 0 and the maximum.
    trend_->canvas().setTop(-vScroll_->value());
    // Steps are in canvas twips: one arrow click moves 2000 twips down and one page click moves
    // 4000.
    vScroll_->setSingleStep(2000);
    vScroll_->setPageStep(4000);
    hScroll_->setSingleStep(1000);
    hScroll_->setPageStep(2000);
}
