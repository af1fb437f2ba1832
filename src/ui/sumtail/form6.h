#pragma once
// Form6: the sum-tail window: four sum-tail tables and the follow-on statistics. A load
// fills the table on screen at once and the others from the same draws when they are
// first looked at, so opening and refreshing cost one table, not five.

#include "core/draw_state.h"
#include "ui/window_context.h"

#include <QWidget>
#include <array>

class GridView;
class QTabWidget;

class Form6 : public QWidget {
    Q_OBJECT
public:
    explicit Form6(const WindowContext& ctx);
    // Fills all five tables from the loaded draws (also what opening the window does).
    void Form_Load();
    // Tab "合尾", from the draws loaded now.
    void em09_fbt();
    void embs_fbt();
    void emsg_fbt();
    void embg_fbt();
    void hwtj();
    // A tab's table, filled if it was waiting to be.
    GridView& grid(int tab);
    QTabWidget& tabs() { return *tabs_; }

private:
    void fillIfStale(int tab);

    WindowContext ctx_;
    DrawSnapshot draws_;          // the draws of the last Form_Load
    std::array<bool, 5> stale_{}; // tables still to be filled from draws_
    QTabWidget* tabs_;
    std::array<GridView*, 5> grids_{};
};
