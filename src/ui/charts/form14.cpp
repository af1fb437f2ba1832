#include "ui/charts/form14.h"

#include "ui/close_on_escape.h"
#include "ui/screen_fit.h"

#include "charts/trend/group_six_chart.h"
#include "charts/trend/pattern_chart.h"
#include "charts/trend/residue_chart.h"
#include "charts/trend/sum_span_charts.h"
#include "charts/trend/tail_chart.h"
#include "charts/trend/trend_navigation.h"
#include "core/app_title.h"
#include "core/draw_state.h"
#include "core/session.h"
#include "platform/platform_services.h"
#include "ui/surfaces/qt_canvas.h"
#include "ui/surfaces/qt_fonts.h"
#include "ui/surfaces/qt_grid.h"
#include "ui/surfaces/wheel_scroll.h"
#include "ui/window_context.h"
#include "update/update_job.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int Twips = int(Canvas::TwipsPerPixel);

// A simple arrow picture for the move buttons.
QIcon arrowIcon(Qt::ArrowType dir) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    QPainterPath path;
    switch (dir) {
    case Qt::UpArrow:
        path.addPolygon(
            QPolygonF({{16, 4}, {28, 20}, {20, 20}, {20, 28}, {12, 28}, {12, 20}, {4, 20}}));
        break;
    case Qt::DownArrow:
        path.addPolygon(
            QPolygonF({{16, 28}, {28, 12}, {20, 12}, {20, 4}, {12, 4}, {12, 12}, {4, 12}}));
        break;
    case Qt::LeftArrow:
        path.addPolygon(
            QPolygonF({{4, 16}, {20, 4}, {20, 12}, {28, 12}, {28, 20}, {20, 20}, {20, 28}}));
        break;
    default:
        path.addPolygon(
            QPolygonF({{28, 16}, {12, 4}, {12, 12}, {4, 12}, {4, 20}, {12, 20}, {12, 28}}));
        break;
    }
    p.drawPath(path);
    return QIcon(pm);
}
} // namespace

// A chart tab: its caption, viewport and canvas sizes (twips), background, scroll bars,
// option captions, what draws it and where its view starts.
struct Form14::ChartPageDef {
    int tab;
    QString caption;
    int viewportW, viewportH, canvasW, canvasH;
    Color back;
    bool hBar, vBar;
    QStringList options;
    void (Form14::*draw)();
    StartAt start;
};

Form14::Form14(const WindowContext& ctx) : QWidget(nullptr), ctx_(ctx) {
    closeOnEscape(this);
    keepOnScreen(this);
    setObjectName(u"Form14"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(11880 / Twips, 8085 / Twips);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"SSTab1"_s);
    dataList_ = new GridView;
    dataList_->setObjectName(u"MSFlexGrid1"_s);
    tabs_->addTab(dataList_, u"数据分布"_s);
    for (const ChartPageDef& def : chartPages())
        buildChartPage(def);
    pages_[4].options[0]->setChecked(true);

    buildNotes();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tabs_, 1);
    layout->addWidget(buildMoveButtons());

    setWindowTitle(AppTitle);
    loadDraws();
    connect(tabs_, &QTabWidget::currentChanged, this, &Form14::tabChanged);
    // The charts read the shared tables on every tab switch: after a reload the window takes
    // the new draws as a whole, as if opened again, instead of mixing old and new.
    connect(&ctx_.session, &Session::drawsLoaded, this, [this] {
        loadDraws();
        if (tabs_->currentIndex() != 0) tabChanged(tabs_->currentIndex());
    });
}

void Form14::buildNotes() {
    // The tab-1 note in its viewport.
    auto* note = new QLabel(u"说明：上面为组选六走势下面为组选三走势"_s, pages_[1].viewport);
    note->setObjectName(u"Label2"_s);
    note->setStyleSheet(u"color: rgb(64,0,0);"_s);
    note->move(120 / Twips, 120 / Twips);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);

    // "组选3" near the lower level of the group-six canvas.
    label3_ = new QLabel(u"组选3"_s, pages_[1].canvas);
    QLabel* label3 = label3_;
    label3->setObjectName(u"Label3"_s);
    label3->setFont(songFont(10.5, true));
    label3->setStyleSheet(u"color: rgb(64,0,0);"_s);
    label3->setGeometry(9480 / Twips, 6600 / Twips, 2055 / Twips, 255 / Twips);
}

QWidget* Form14::buildMoveButtons() {
    auto* frame3 = new QWidget;
    frame3->setObjectName(u"Frame3"_s);
    auto* fl = new QVBoxLayout(frame3);
    struct Move {
        QString name;
        Qt::ArrowType dir;
        QString style;
        void (Form14::*action)();
        QString tip; // what it moves, and on which tabs it shows
    };
    const std::array<Move, 4> moves = {{
        {u"up"_s, Qt::UpArrow, u"background: rgb(0,255,0);"_s, &Form14::up,
         u"少画一期（和值尾走势、跨度走势）"_s},
        {u"down"_s, Qt::DownArrow, u"background: rgb(0,255,0);"_s, &Form14::down,
         u"多画一期（和值尾走势、跨度走势）"_s},
        {u"left"_s, Qt::LeftArrow, u"background: rgb(0,0,255);"_s, &Form14::left,
         u"分析期数减一（3星组选走势、和值走势）"_s},
        {u"right"_s, Qt::RightArrow, u"background: rgb(0,0,255);"_s, &Form14::right,
         u"分析期数加一（3星组选走势、和值走势）"_s},
    }};
    for (const Move& m : moves) {
        auto* b = new QToolButton;
        b->setObjectName(m.name);
        b->setIcon(arrowIcon(m.dir));
        b->setIconSize(QSize(28, 28));
        b->setFixedSize(735 / Twips,
                        (m.dir == Qt::LeftArrow || m.dir == Qt::RightArrow ? 615 : 495) / Twips);
        b->setStyleSheet(m.style);
        b->setAutoRaise(false);
        b->setToolTip(m.tip);
        fl->addWidget(b);
        connect(b, &QToolButton::clicked, this, m.action);
        if (m.dir == Qt::UpArrow) upButton_ = b;
        if (m.dir == Qt::DownArrow) downButton_ = b;
    }
    // Up and down move only the sum-tail and span charts.
    upButton_->setEnabled(false);
    downButton_->setEnabled(false);
    fl->addStretch();
    return frame3;
}

void Form14::loadDraws() {
    // The charts, the list and the classes all come from this one snapshot.
    draws_ = ctx_.session.snapshot();
    // Opening: in this order.
    sums_ = sumChartValues(*draws_, 0);
    groupSixDepth_ = tailDepth_ = spanDepth_ = 121;
    trendSpan_ = 121;
    // The move buttons keep the depths within 21..N: with fewer draws loaded they start at N,
    // so that the first press already shows a change.
    tailDepth_ = spanDepth_ = openingDepth(draws_->DrawCount);
    classes_ = classify(*draws_);
    fillDataList(dataList_->grid(), *draws_, classes_);
    // The newest draw in view, once the list has its size on screen.
    QTimer::singleShot(0, dataList_, [list = dataList_] { list->scrollToLastRow(); });
}

void Form14::buildChartPage(const ChartPageDef& def) {
    const int tab = def.tab;
    ChartPage& p = pages_[std::size_t(tab)];
    auto* pageWidget = new QWidget;
    auto* grid = new QGridLayout(pageWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    p.viewport = new QWidget;
    p.viewport->setObjectName(u"Viewport_"_s + QString::number(tab));
    p.viewport->setMinimumSize(200, 150);
    p.viewport->resize(def.viewportW / Twips, def.viewportH / Twips);
    p.viewport->setAutoFillBackground(true);
    QPalette pal = p.viewport->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p.viewport->setPalette(pal);
    p.canvas = new CanvasWidget(p.viewport);
    p.canvas->setObjectName(u"Canvas_"_s + QString::number(tab));
    p.canvas->canvas().setBackColor(def.back);
    p.canvas->canvas().setSize(def.canvasW, def.canvasH);
    p.baseHeight = def.canvasH;
    p.usualViewportH = def.viewportH;
    p.viewport->installEventFilter(this);
    p.draw = def.draw;
    p.start = def.start;
    p.canvas->canvas().cls();
    grid->addWidget(p.viewport, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    const auto makeBar = [&](Qt::Orientation o, int extent) {
        auto* b = new QScrollBar(o);
        b->setRange(0, 32767);
        b->setSingleStep(extent / 20);
        b->setPageStep(extent / 10);
        return b;
    };
    if (def.vBar) {
        p.v = makeBar(Qt::Vertical, def.canvasH);
        p.v->setObjectName(u"VScroll_"_s + QString::number(tab));
        grid->addWidget(p.v, 0, 1);
        connect(p.v, &QScrollBar::valueChanged, this,
                [c = p.canvas](int v) { c->canvas().setTop(-v); });
        p.vBar = std::make_unique<QtScrollBar>(p.v);
    }
    if (def.hBar) {
        p.h = makeBar(Qt::Horizontal, def.canvasW);
        p.h->setObjectName(u"HScroll_"_s + QString::number(tab));
        grid->addWidget(p.h, 1, 0);
        connect(p.h, &QScrollBar::valueChanged, this,
                [c = p.canvas](int v) { c->canvas().setLeft(-v); });
        p.hBar = std::make_unique<QtScrollBar>(p.h);
    }
    new WheelToScrollBars(p.viewport, p.h, p.v);
    if (!def.options.empty()) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(pageWidget);
        for (int i = 0; i < def.options.size(); ++i) {
            auto* b = new QRadioButton(def.options[i]);
            b->setObjectName(u"Option"_s + QString::number(tab) + u'_' + QString::number(i));
            group->addButton(b, i);
            p.options.push_back(b);
            row->addWidget(b);
        }
        row->addStretch();
        grid->addLayout(row, 2, 0, 1, 2);
        connect(group, &QButtonGroup::idClicked, this,
                [this, tab](int id) { optionChosen(tab, id); });
    }
    tabs_->addTab(pageWidget, def.caption);
}

void Form14::optionChosen(int tab, int option) {
    // The sum chart's values depend on the option; the 012 chart is shown again in full, at
    // its newest rows.
    if (tab == 5) sums_ = sumChartValues(*draws_, option);
    (this->*pages_[std::size_t(tab)].draw)();
    if (tab == 3) {
        ShowBmp();
        showStart(pages_[3]);
    }
}

bool Form14::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize)
        for (int t = 1; t <= 6; ++t)
            if (pages_[std::size_t(t)].viewport == watched) fitToViewport(t);
    return QWidget::eventFilter(watched, e);
}

// A chart uses the room its viewport has. The charts that scroll only along the draws (the
// group-six and sum trends) have no vertical bar: taller than usual, they grow to the
// viewport's height; shorter, they shrink with it, so that their levels stay in view; they
// are drawn again at that size. A bar's end is where the canvas's end meets the viewport's,
// so nothing blank lies past the newest draw (32767 at most, as far as the bar reaches).
void Form14::fitToViewport(int tab) {
    ChartPage& p = pages_[std::size_t(tab)];
    Canvas& c = p.canvas->canvas();
    if (!p.v) {
        const int room = p.viewport->height() * Twips;
        const int height = room >= p.usualViewportH
                               ? std::max(p.baseHeight, room)
                               : int(std::int64_t(p.baseHeight) * room / p.usualViewportH);
        if (height != c.height()) {
            c.setSize(c.width(), height);
            if (tab == 1) // "组选3" stays by the lower level
                label3_->move(label3_->x(), int(6600.0 * height / p.baseHeight) / Twips);
            if (tabs_->currentIndex() == tab) (this->*p.draw)();
        }
    }
    const auto reach = [](int canvas, int viewport) {
        return std::clamp(canvas - viewport * Twips, 0, 32767);
    };
    if (p.h) p.h->setMaximum(reach(c.width(), p.viewport->width()));
    if (p.v) p.v->setMaximum(reach(c.height(), p.viewport->height()));
}

// Where a chart's view starts: the end that holds the newest draws.
void Form14::showStart(ChartPage& p) {
    if (p.start == StartAt::Right) p.h->setValue(32767);
    if (p.start == StartAt::Bottom) p.v->setValue(32767);
}

std::span<const Form14::ChartPageDef> Form14::chartPages() {
    using S = StartAt;
    static const std::array<ChartPageDef, 6> defs = {{
        {1,
         u"3星组选走势"_s,
         10335,
         6975,
         50000,
         8000,
         Color::white(),
         true,
         false,
         {},
         &Form14::z6_zs,
         S::Right},
        {2,
         u"和值尾走势"_s,
         10095,
         6975,
         20000,
         40000,
         Color::white(),
         false,
         true,
         {u"3星和尾"_s, u"23和尾"_s, u"12和尾"_s, u"13和尾"_s},
         &Form14::hsw_zs,
         S::Bottom},
        {3,
         u"012路走势"_s,
         10215,
         6975,
         20000,
         40000,
         Color::highlightText(),
         false,
         true,
         {u"3星012路个数"_s, u"2星012路个数"_s},
         &Form14::Tz_ZS1,
         S::Bottom},
        {4,
         u"跨度走势"_s,
         10215,
         6735,
         20000,
         40000,
         Color::windowBackground(),
         true,
         true,
         {u"3星跨度"_s, u"2星跨度"_s},
         &Form14::Kd_Zst,
         S::Bottom},
        {5,
         u"和值走势"_s,
         10455,
         6735,
         50000,
         8000,
         Color::windowBackground(),
         true,
         false,
         {u"3星和值"_s, u"2星和值"_s, u"2星差值"_s},
         &Form14::HZ_zs,
         S::Right},
        {6,
         u"大小奇偶走势"_s,
         10095,
         7095,
         40000,
         60000,
         Color::windowBackground(),
         true,
         true,
         {},
         &Form14::dxds,
         S::Bottom},
    }};
    return defs;
}

int Form14::selectedOption(int tab) const {
    const auto& opts = pages_[std::size_t(tab)].options;
    for (std::size_t i = 0; i < opts.size(); ++i)
        if (opts[i]->isChecked()) return int(i);
    return 0;
}

void Form14::HZ_zs() {
    drawSumChart(pages_[5].canvas->canvas(), *draws_, sums_, selectedOption(5), trendSpan_);
}

void Form14::Kd_Zst() {
    drawOmission(4, spanChartSpec(*draws_, spanDepth_, selectedOption(4)));
}

void Form14::hsw_zs() {
    drawOmission(2, tailChartSpec(*draws_, tailDepth_, selectedOption(2)));
}

void Form14::Tz_ZS1() {
    drawOmission(3, residueChartSpec(*draws_, selectedOption(3)));
}

void Form14::dxds() {
    drawOmission(6, patternChartSpec(*draws_));
}

// An omission chart on its tab's canvas; its column headers stay in view as the rows scroll.
void Form14::drawOmission(int tab, const OmissionChartSpec& spec) {
    CanvasWidget& w = *pages_[std::size_t(tab)].canvas;
    drawOmissionChart(w.canvas(), *draws_, spec);
    w.setFrozenTop(headerPixels(w.canvas(), spec));
}

void Form14::z6_zs() {
    drawGroupSixChart(pages_[1].canvas->canvas(), *draws_, classes_, groupSixDepth_, trendSpan_);
}

void Form14::ShowBmp() {
    std::array<ScrolledCanvas, 6> canvases;
    for (int t = 1; t <= 6; ++t) {
        ChartPage& p = pages_[std::size_t(t)];
        canvases[std::size_t(t - 1)] = {&p.canvas->canvas(), p.hBar.get(), p.vBar.get(), t == 6};
    }
    showBmp(canvases);
}

void Form14::tabChanged(int tab) {
    upButton_->setEnabled(tab == 2 || tab == 4);
    downButton_->setEnabled(tab == 2 || tab == 4);
    // Every tab draws its chart anew when it is selected: the charts out of sight let go of
    // their drawing.
    for (int t = 1; t <= 6; ++t)
        if (t != tab) pages_[std::size_t(t)].canvas->canvas().release();
    const auto selectFirst = [this](int t) {
        QRadioButton* first = pages_[std::size_t(t)].options.front();
        if (!first->isChecked()) {
            first->setChecked(true);
            if (t == 5) sums_ = sumChartValues(*draws_, 0);
        }
    };
    if (tab < 1 || tab > 6) return;
    ChartPage& p = pages_[std::size_t(tab)];
    if (!p.options.empty()) selectFirst(tab);
    (this->*p.draw)();
    ShowBmp();
    showStart(p);
}

void Form14::up() {
    const int tab = tabs_->currentIndex();
    if (tab == 2 && moveUp(tailDepth_)) hsw_zs();
    if (tab == 4 && moveUp(spanDepth_)) Kd_Zst();
}

void Form14::down() {
    const int tab = tabs_->currentIndex();
    const int n = draws_->DrawCount;
    if (tab == 2 && moveDown(tailDepth_, n)) hsw_zs();
    if (tab == 4 && moveDown(spanDepth_, n)) Kd_Zst();
}

void Form14::left() {
    if (!moveLeft(trendSpan_)) return;
    redrawTrend();
}

void Form14::right() {
    if (!moveRight(trendSpan_, draws_->DrawCount)) return;
    redrawTrend();
}

void Form14::redrawTrend() {
    if (tabs_->currentIndex() == 1) z6_zs();
    if (tabs_->currentIndex() == 5) HZ_zs();
}
