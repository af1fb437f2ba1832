#pragma once
// The technical analysis window's per-draw classification and its data list.

#include "core/draw_state.h"
#include "surfaces/grid.h"

#include <vector>

struct TrendClassification {
    // Indexed by draw column 0..N; index 0 is 0.
    std::vector<char> groupSix, groupThree, triple, halfStraight, fullStraight;
};

// calculate: every loaded draw's class.
TrendClassification classify(const DrawState& s);
bool isFullStraight(const DigitTriple& x);
bool isHalfStraight(const DigitTriple& x); // and not a full straight

// FillDataList: the grid of tab "数据分布".
void fillDataList(Grid& g, const DrawState& s, const TrendClassification& c);

// The sum chart's plotted values (SumChartValue) for an Option2 choice, with its range.
struct SumChartValues {
    std::vector<double> value; // indexes 0..N+1
    int max = 27, min = 0;
};
SumChartValues sumChartValues(const DrawState& s, int option);
