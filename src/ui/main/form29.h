#pragma once
// Form29: the main window: lottery choice, latest-draw indicators, the number filters and
// the candidate panel, and the menus that open every other window.

#include "core/lottery.h"
#include "filters/candidates.h"
#include "filters/scheme.h"
#include "filters/workspace.h"
#include "indicators/indicators.h"
#include "ui/window_context.h"

#include <QMainWindow>
#include <array>
#include <optional>

class FilterPanel;
class GridView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLCDNumber;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTimer;

class Form29 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form29(const WindowContext& ctx);
    ~Form29() override;

    // The start-up sequence: load the default lottery, fill the lists, refresh.
    void startUp();
    // Choosing a lottery (as its button does): the session loads it and starts its update.
    void chooseLottery(LotteryKind kind);
    // csh: the indicator refresh of the latest draws (also presets filter rows).
    void csh();
    // Display: fills RecentGrid alone.
    void Display();
    void setCaption();
    // "合尾报警": the due sum tails become the "二码合尾" boxes.
    void sumTailAlarm();
    // The tails due after the last 合尾报警 or 手动更新 (omission 3 or more).
    const std::array<bool, 10>& dueTails() const { return dueTails_; }
    // "手动更新".
    void manualUpdate();
    // One tick of the 10-second timer: a background check when "自动更新数据" is checked.

    LotteryKind selectedLottery() const;
    // The progress bar under the update frame, in percent.
    void setProgress(double percent);
    QPlainTextEdit* numberBox() const { return numberBox_; }
    GridView* recentGrid() const { return recentGrid_; }

    // Public entry points other windows call.
    void 单选全排列_Click();
    void 更新_Click();
    FilterPanel& filterPanel() const { return *filters_; }

    // Filter schemes: the steps recorded since "单选全排列" (or a reload of the box), saving
    // them under a name, and replaying a saved one on the current draws.
    const std::optional<Scheme>& recordedScheme() const { return work_.recording(); }
    // The list being narrowed, its undo copy and the recording.
    const CandidateWorkspace& workspace() const { return work_; }
    void saveSchemeAsked();
    void loadSchemeAsked();
    void applyScheme(const Scheme& s);
    SchemeStore schemeStore() const;
    // Tests answer the scheme dialogs through these instead of running them.
    std::function<QString()> schemeNameHook_;
    std::function<void(class QDialog&)> schemeDialogHook_;

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void onDrawsLoaded();
    void buildMenus();
    QWidget* buildLotteryFrame();
    QWidget* buildUpdateFrame();
    QWidget* buildLatestPanel();
    QWidget* buildButtonColumn();
    QWidget* buildNumberPanel();
    QWidget* buildIndicatorPanel();
    void showPanel(const PanelView& v);
    void restoreLastChoice();
    void buildStatusBar();
    void showUpdatePhase();
    void showDataStatus();
    void rememberChoice();
    void runStep(const FilterStep& step, PassCaption caption, bool saveUndo);
    void recomputeSumTails(bool allTables);
    void calculate();
    void openWeb(const QString& path);
    void showAbout();
    void saveNumbers();

    WindowContext ctx_;
    CandidateWorkspace work_;
    std::array<QRadioButton*, 6> lotteryButtons_{};
    QRadioButton* front_ = nullptr;
    QRadioButton* back_ = nullptr;
    QCheckBox* autoUpdate_ = nullptr;
    QComboBox* lineList_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* updateStatus_ = nullptr;
    QLabel* dataStatus_ = nullptr;
    QLabel* latestCaption_ = nullptr;
    std::array<QLCDNumber*, 5> digital_{};
    GridView* recentGrid_ = nullptr;
    std::array<QLabel*, 5> ratio3_{};
    std::array<QLabel*, 5> ratio2_{};
    QLineEdit* calcInput_ = nullptr;
    QLineEdit* calcH_ = nullptr;
    QLineEdit* calcT_ = nullptr;
    QLineEdit* calcU_ = nullptr;
    FilterPanel* filters_ = nullptr;
    bool pagesScheduled_ = false;
    bool startingUp_ = false;
    // The number box edited since the list was last shown in it (typed, pasted, imported):
    // the next filter narrows what the box shows, not the list behind it.
    bool boxEdited_ = false;
    bool fillingBox_ = false;
    QGroupBox* numberFrame_ = nullptr;
    QPlainTextEdit* numberBox_ = nullptr;
    std::array<bool, 10> dueTails_{}; // the last 合尾报警's due tails
};
