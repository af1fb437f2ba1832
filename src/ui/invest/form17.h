#pragma once
// Form17: the investment plan calculator.

#include "invest/investment_plan.h"
#include "ui/window_context.h"

#include <QWidget>
#include <array>

class GridView;
class QLabel;
class QLineEdit;

class Form17 : public QWidget {
    Q_OBJECT
public:
    explicit Form17(const WindowContext& ctx);
    // "确定": computes the plan into the grid.
    void computeIntoGrid();
    // Writes the plan shown to the file; a failure is shown in a message box.
    bool exportTo(const QString& path);
    const std::vector<PlanRow>& plan() const { return plan_; }
    GridView& grid() { return *grid_; }

private:
    void showPlan();
    void exportAsked();
    void startCalculator();

    WindowContext ctx_;
    std::array<QLineEdit*, 5> inputs_{};
    GridView* grid_;
    QLabel* note_;
    QLabel* exportNote_; // where the last export went
    std::vector<PlanRow> plan_;
};
