#pragma once
// The filter panel of the main window: eight tabs of check-box rows, boxes and buttons. It
// reads its controls into a FilterStep and asks the window to run it; it never touches the
// candidate list itself.
//
// Only the first page is built with the panel; the others are built after the window's first
// paint, or as soon as a page is shown or anything reads them, so start-up does not wait for
// some six hundred widgets nobody sees yet. The presets of the latest draws are kept and
// given to rows built later.

#include "filters/candidates.h"
#include "filters/filter_rows.h"
#include "filters/filter_step.h"
#include "indicators/indicators.h"

#include <QTabWidget>
#include <array>
#include <optional>
#include <span>

class CheckRow;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct DrawState;
class Session;

class FilterPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit FilterPanel(const Session& session, QWidget* parent = nullptr);
    ~FilterPanel() override;

    // Builds every page not built yet; cheap once all are.
    void buildAllPages();
    bool allPagesBuilt() const;

    // The presets of the latest draws: rows Check1-Check5 and Check9-Check11, the sum range.
    // A recommendation held in "胆  码" is forgotten.
    void presetIndicators(const LatestIndicators& ind);
    // "合尾报警": the due tails become the "二码合尾" row.
    void setPairTails(const DigitRow& due);
    // The "统计" tab's summary of the current candidates.
    void showSummary(const CandidateList& c);
    // The broken-group definition box ("断组过滤") as typed.
    QString brokenDefinition();
    // What the digit filter's button does ("一键出号" runs three of them in turn).
    void runDigitFilter(const FilterRowDef& def);

signals:
    // A filter button was clicked: the step its controls describe, the caption of the pass
    // and whether the pass can be undone.
    void stepRequested(const FilterStep& step, PassCaption caption, bool saveUndo);

private:
    struct PageDef;
    static std::span<const PageDef> pageDefs();
    struct Page {
        QString tab;
        QGridLayout* layout = nullptr;
        bool built = false;
    };
    void buildPage(Page& page);
    void buildDigitRows(const QString& tab, QGridLayout* l);
    void buildPositionButtons(QGridLayout* l);
    void buildSumRange(QGridLayout* l);
    void buildRecommendRow(QGridLayout* l);
    void buildCountRows(QGridLayout* l);
    void buildPatternFrames(QGridLayout* l);
    void buildFormFrame(QGridLayout* l);
    void buildPairTable(QGridLayout* l);
    void buildDiffClearButton(QGridLayout* l);
    void buildHistoryRows(QGridLayout* l);
    void buildBrokenGroupRow(QGridLayout* l, int r);
    void buildStatistics(QGridLayout* l);
    QPushButton* filterButton(const FilterRowDef& def);
    void applyPresets();
    void request(const FilterStep& step, PassCaption caption, bool saveUndo = true);
    static std::vector<int> checkedIndexes(std::span<const bool> boxes);
    void runSumFilter();
    void removeLastDraws();
    void pyramidKill(int button);
    void danGroupFilter(int index);
    void brokenGroupFilter();
    QString latestBrokenDefinition() const;

    // The draws of the session as they are now (a reload replaces them).
    const DrawState& draws() const;
    const Session& session_;
    std::vector<Page> pages_;
    // The rows of check boxes built so far, by their row in the catalogue.
    CheckRow* row(FilterRow id) const { return rows_[std::size_t(id)]; }
    std::array<CheckRow*, FilterRowCount> rows_{};
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    std::array<QComboBox*, 3> combo8_{};
    std::array<QCheckBox*, 223> patternBoxes_{};
    std::array<QCheckBox*, 100> pairBoxes_{};
    QLineEdit* text5_ = nullptr;
    QLabel* label7_ = nullptr;
    std::array<QLineEdit*, 2> text24_{};
    QPlainTextEdit* text26_ = nullptr;
    // "断0".."断3": widgets Check17_4..Check17_7, after the 1路个数 row's boxes 0..3.
    CheckRow* brokenCounts_ = nullptr;
    QLabel* statsLabel_ = nullptr;
    QString summary_;
    std::optional<LatestIndicators> indicators_; // none until the first preset
    std::optional<DanRule> danRule_; // the recommendation last put into "胆  码" (Check4)
    DigitRow danRuleRow_{};          // and the row it gave
};
