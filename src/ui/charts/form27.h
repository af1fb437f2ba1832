#pragma once
// Form27: the distribution window: an issue range, the distribution grid, four frequency
// pictures and the position trend chart.

#include "charts/distribution/distribution.h"
#include "ui/window_context.h"

#include <QWidget>
#include <array>

class CanvasWidget;
class GridView;
class QComboBox;
class QLabel;
class QLayout;
class QRadioButton;
class QScrollBar;
class QTabWidget;

class Form27 : public QWidget {
    Q_OBJECT
public:
    explicit Form27(const WindowContext& ctx);

    const DistributionRange& range() const { return range_; }
    int chartPosition() const { return position_; }
    GridView& grid() { return *grid_; }
    CanvasWidget& picture(int k) { return *pictures_[std::size_t(k)]; } // 3, 5, 8, 10 draws
    QTabWidget& tabs() { return *tabs_; }
    void pickStart(int index); // Combo1
    void pickEnd(int index);   // Combo2
    void 百位();

private:
    void ShowBmp();
    void setPeriodLabel();
    QLayout* buildRangeBar();
    QWidget* buildPicturesPage();
    QWidget* buildTrendPage();
    void open();

    WindowContext ctx_;
    // The draws as they were when the window opened: it does not follow later loads (a new
    // lottery, an update) until it is opened again.
    const DrawSnapshot snap_;
    const DrawState& draws_;
    DistributionRange range_;
    StepTables steps_;
    int position_ = 1;
    QComboBox* combo1_;
    QComboBox* combo2_;
    QLabel* label5_;
    std::array<QRadioButton*, 3> options_{};
    QTabWidget* tabs_;
    GridView* grid_;
    std::array<CanvasWidget*, 4> pictures_{};
    CanvasWidget* trend_;
    QScrollBar* hScroll_;
    QScrollBar* vScroll_;
    QLabel* label7_;
};
