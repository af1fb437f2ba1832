#pragma once
// What the main window shows about the latest draws, and the filter rows it presets from
// them, computed from the shared draw state.

#include "core/digits.h"
#include "core/draw_state.h"
#include "surfaces/grid.h"

#include <QString>
#include <array>

struct PositionForecast {
    QString hundreds, tens, units;
};
// The per-position calculator ("计算") on the first three characters of the input; a
// missing or non-digit character counts as 0.
PositionForecast positionForecast(const QString& input);

struct LatestIndicators {
    QString latestCaption;           // "第" issue "期"
    std::array<QString, 5> displays; // the seven-segment digit texts
    std::array<bool, 5> displayVisible{};
    RatioTexts lastThree, lastTwo;      // frames "近三期" and "近二期"
    QString calculatorInput;            // the latest triple, "307"
    DigitRow pairTailRow{};             // Check1 "二码合尾"
    DigitRow spanRow{};                 // Check2 "跨   度"
    DigitRow intersectRow{};            // Check3 "交集保留"
    DigitRow danRow{};                  // Check4 "胆  码"
    DigitRow sumTailRow{};              // Check5 "和值尾"
    DigitRow htRow{}, tuRow{}, huRow{}; // Check9, Check10, Check11
    int sumLow = 27, sumHigh = 0;       // smallest and largest sum of the last ten draws
};
LatestIndicators computeIndicators(const DrawState& s);

// The recent-draw grid: header "期数", "号码", "合尾" and one row per loaded draw.
void fillRecentGrid(Grid& grid, const DrawState& s);

// The number of a draw as the grids show it: the analysed triple for three-digit kinds,
// the five drawn digits for five-digit kinds.
QString drawNumberText(const DrawState& s, int column);
