#pragma once
// Form6: the sum-tail window: four sum-tail tables and the follow-on statistics.

#include <QWidget>
#include <array>

class SanmaApp;
class GridView;
class QTabWidget;

class Form6 : public QWidget {
    Q_OBJECT
public:
    explicit Form6(SanmaApp& app);
    // Fills all five tables from the loaded draws (also what opening the window does).
    void Form_Load();
    // Tab "合尾": also rebuilds RecommendedTails.
    void em09_fbt();
    void embs_fbt();
    void emsg_fbt();
    void embg_fbt();
    void hwtj();
    GridView& grid(int tab) { return *grids_[std::size_t(tab)]; }

private:
    SanmaApp& app_;
    QTabWidget* tabs_;
    std::array<GridView*, 5> grids_{};
};
