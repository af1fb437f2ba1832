#pragma once
// Form14: the technical analysis window: the data list and the trend charts, each drawn
// once into its canvas when its tab is selected and scrolled inside its viewport.

#include "charts/trend/trend_data.h"
#include "ui/surfaces/qt_scroll.h"
#include "ui/window_context.h"

#include <QWidget>
#include <array>
#include <memory>
#include <span>

class CanvasWidget;
struct OmissionChartSpec;
class GridView;
class QLabel;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;

class Form14 : public QWidget {
    Q_OBJECT
public:
    explicit Form14(const WindowContext& ctx);

    // A chart tab: its viewport, canvas, scroll bars and option buttons.
    // Where a chart's view starts when its tab is selected: the newest draws at the right or
    // at the bottom.
    enum class StartAt { Top, Right, Bottom };
    struct ChartPage {
        QWidget* viewport = nullptr;
        CanvasWidget* canvas = nullptr;
        QScrollBar* h = nullptr;
        QScrollBar* v = nullptr;
        std::vector<QRadioButton*> options;
        std::unique_ptr<QtScrollBar> hBar, vBar; // the ScrollBar operations on h and v
        void (Form14::*draw)() = nullptr;        // draws the chart
        StartAt start = StartAt::Top;
        int baseHeight = 0;     // the canvas height (twips) in a window of the usual size
        int usualViewportH = 0; // the viewport height (twips) in a window of the usual size
    };
    const ChartPage& page(int tab) const { return pages_[std::size_t(tab)]; }
    ChartPage& page(int tab) { return pages_[std::size_t(tab)]; }
    GridView& dataList() { return *dataList_; }
    QTabWidget& tabs() { return *tabs_; }
    int tailChartDepth() const { return tailDepth_; }
    int spanChartDepth() const { return spanDepth_; }
    // TrendSpan: what the sum chart and the move buttons set.
    int trendSpan() const { return trendSpan_; }
    const TrendClassification& classification() const { return classes_; }

    void HZ_zs();
    void Kd_Zst();
    void hsw_zs();
    void Tz_ZS1();
    void dxds();
    void z6_zs();
    void ShowBmp();
    void up();
    void down();
    void left();
    void right();

private:
    void buildNotes();
    QWidget* buildMoveButtons();
    struct ChartPageDef;
    static std::span<const ChartPageDef> chartPages();
    void buildChartPage(const ChartPageDef& def);
    void optionChosen(int tab, int option);
    void showStart(ChartPage& p);
    void tabChanged(int tab);
    void loadDraws();
    void redrawTrend();
    int selectedOption(int tab) const;
    void drawOmission(int tab, const OmissionChartSpec& spec);
    void fitToViewport(int tab);
    bool eventFilter(QObject* watched, QEvent* e) override;

    WindowContext ctx_;
    QTabWidget* tabs_;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
    GridView* dataList_;
    QLabel* label3_ = nullptr;
    std::array<ChartPage, 7> pages_{};
    TrendClassification classes_;
    SumChartValues sums_;
    DrawSnapshot draws_ = std::make_shared<const DrawState>(); // the draws the charts show
    int trendSpan_ = 50;                                       // TrendSpan
    int groupSixDepth_ = 121;
    int tailDepth_ = 121;
    int spanDepth_ = 121;
};
