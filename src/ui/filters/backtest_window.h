#pragma once
// BacktestWindow: tests a saved filter scheme on the last N draws of a lottery, each draw on
// the history before it only; a long run goes in slices, shows its progress and can be
// cancelled while the other windows stay usable. The per-draw table and the summary go to
// .xlsx or CSV.

#include "filters/backtest.h"
#include "ui/window_context.h"

#include <QWidget>
#include <functional>
#include <memory>

class CanvasWidget;
class GridView;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;

class BacktestWindow : public QWidget {
    Q_OBJECT
public:
    explicit BacktestWindow(const WindowContext& ctx);
    ~BacktestWindow() override;

    void chooseScheme(const QString& name);
    void start();
    void cancel();
    bool running() const;
    const Backtest* result() const { return backtest_.get(); }
    QString summaryText() const;
    // Tests answer the save dialog through this instead of running it.
    std::function<QString(const QString& suffix)> savePathHook_;

signals:
    void finished();

protected:
    void showEvent(QShowEvent* e) override;
    // A run in progress stops with the window: nobody would see its result.
    void closeEvent(QCloseEvent* e) override;

private:
    QLayout* buildChoices();
    QLayout* buildExports();
    void refillSchemes();
    void slice();
    void showResult();
    void exportAs(bool xlsx);

    WindowContext ctx_;
    QComboBox* schemes_;
    QComboBox* lottery_;
    QRadioButton* front_;
    QRadioButton* back_;
    QLineEdit* draws_;
    QPushButton* start_;
    QPushButton* cancel_;
    QPushButton* xlsx_;
    QPushButton* csv_;
    QProgressBar* progress_;
    QLabel* summary_;
    CanvasWidget* chart_;
    GridView* table_;
    QScrollArea* chartArea_ = nullptr;
    QTimer* timer_;
    std::unique_ptr<Backtest> backtest_;
};
