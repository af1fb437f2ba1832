#pragma once
// The layout the sum-tail chart and the span chart share: one value of each draw (its sum
// tail, its span) in columns "期号", the number with its value, the value's residue 0-2, the
// value 0-9, "奇偶" and "大小". Each chart adds its own columns after these.

#include "charts/trend/omission_chart.h"

struct ValueChartLayout {
    QString numberTitle;  // "奖号-合值"
    QString valuesTitle;  // "号 码 和 数 尾", over the ten value columns
    Color middleLine;     // the line after value 4
    double gridX2 = 22.1; // the right edge of the grid
    // The chart's own lines and header texts; the header texts go before the value digits.
    std::vector<GridLine> moreLines;
    std::vector<PlacedText> moreHeaders;
};

OmissionChartSpec valueChartSpec(const DrawState& s, int depth, const ValueChartLayout& layout,
                                 std::function<int(int k)> value);
