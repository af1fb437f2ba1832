#pragma once
// The loaded draws: what a load made of a data file. The session publishes each load as a new
// immutable snapshot (DrawSnapshot); windows, charts and filters read it and never write it.
// Column k of the draw tables is the k-th loaded draw, oldest first; column DrawCount is the
// latest draw. Row 0 is the issue, rows 1.. the digits.

#include "core/digits.h"
#include "core/lottery.h"

#include <QString>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// Rows 0..5 by columns 0..capacity of numbers; a cell may be empty (never written, or a
// malformed line left it so). Stored column by column, because every reader walks draws. A
// copy shares the cells until one of them is written, so copying a snapshot to rename it, or
// to load into it, costs nothing.
class DrawTable {
public:
    static constexpr int RowCount = 6;

    void resize(int lastColumn) {
        cells_ =
            std::make_shared<std::vector<double>>(std::size_t(lastColumn + 1) * RowCount, Empty);
    }
    int lastColumn() const { return cells_ ? int(cells_->size() / RowCount) - 1 : -1; }

    bool isEmpty(int row, int col) const { return std::isnan(raw(row, col)); }
    // The value of a cell; an empty cell (or one outside the table) reads as 0.
    double value(int row, int col) const {
        const double v = raw(row, col);
        return std::isnan(v) ? 0.0 : v;
    }
    int digit(int row, int col) const { return int(value(row, col)); }
    // The cell as text: empty cells give "", numbers their whole-number text.
    QString text(int row, int col) const;
    void set(int row, int col, double v) {
        if (!inside(row, col)) return;
        if (cells_.use_count() > 1) cells_ = std::make_shared<std::vector<double>>(*cells_);
        (*cells_)[index(row, col)] = v;
    }
    void clear(int row, int col) { set(row, col, Empty); }

private:
    static constexpr double Empty = std::numeric_limits<double>::quiet_NaN();
    bool inside(int row, int col) const {
        return row >= 0 && row < RowCount && col >= 0 && col <= lastColumn();
    }
    std::size_t index(int row, int col) const { return std::size_t(col) * RowCount + row; }
    double raw(int row, int col) const {
        return inside(row, col) ? (*cells_)[index(row, col)] : Empty;
    }
    std::shared_ptr<std::vector<double>> cells_;
};

// The selection (lottery, 前三/后三) lives in the Session alone; the loaded draws say which
// lottery they are through LotteryName and DrawDigits.
struct DrawState {
    QString LotteryName = lotteryInfo(LotteryKind::CQSSC).name;
    int DrawDigits = 5;
    int DigitValues = 10;
    int DigitMin = 0;
    int DigitMax = 9;
    DrawTable DrawWindow;
    DrawTable DrawHistory;
    int DrawFirst = 1;
    int DrawCount = 0;
    int FileLineCount = 0;

    // The analysed triple of draw column k (DrawWindow rows 1..3).
    DigitTriple windowTriple(int k) const {
        return {DrawWindow.digit(1, k), DrawWindow.digit(2, k), DrawWindow.digit(3, k)};
    }
    // The whole issue of the latest draw plus 1; 1 with nothing loaded.
    double nextIssue() const { return DrawCount > 0 ? DrawHistory.value(0, DrawCount) + 1 : 1; }
};

// One load's draws, shared by whoever reads them; a reload publishes a new one, so a reader
// holding this pointer keeps a consistent history however long it takes.
using DrawSnapshot = std::shared_ptr<const DrawState>;
