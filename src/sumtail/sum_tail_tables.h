#pragma once
// The sum-tail tables: for every loaded draw, which two-digit sum tails it produced and how
// long each tail has been absent; and the statistics of three follow-on rules.

#include "core/draw_state.h"
#include "surfaces/grid.h"

#include <array>

enum class PairRule { AnyTwo, HundredsTens, TensUnits, HundredsUnits };

struct SumTailResult {
    std::array<int, 10> omission{}; // draws since the tail last appeared, to the latest draw
    std::array<int, 10> hits{};     // draws in which it appeared
};

// Fills a sum-tail grid (12 columns, DrawCount + 8 rows) by the pair rule.
SumTailResult fillSumTailTable(Grid& g, const DrawState& s, PairRule rule);
// The tails due: omission 3 or more.
std::array<bool, 10> recommendedTails(const SumTailResult& r);
// What fillSumTailTable returns, without a table.
SumTailResult sumTailResult(const DrawState& s, PairRule rule);
// RecommendedTails of the loaded draws: the "合尾" table's due tails, without a window.
std::array<bool, 10> dueSumTails(const DrawState& s);

// The alarm's message: "当前推荐合尾:" and each due tail followed by a blank.
QString alarmText(const std::array<bool, 10>& due);

// The statistics grid (7 columns, DrawCount + 2 rows). Returns the number of successes.
int fillStatistics(Grid& g, const DrawState& s);
// "#.0" followed by "%": 37.5 gives "37.5%", 0.5 gives ".5%", 0 gives ".0%".
QString rateText(double percent);

// The pair table: row 1..6 of column t (a <= b as "ab"; "" where the column has none).
QString pairTableText(int row, int tail);
