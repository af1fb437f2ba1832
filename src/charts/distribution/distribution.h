#pragma once
// The distribution window's logic: the issue range, the frequency pictures, the
// distribution grid with its recommendation row, and the position trend chart.

#include "charts/trend/omission_chart.h"
#include "core/draw_state.h"
#include "surfaces/canvas.h"
#include "surfaces/grid.h"

#include <array>
#include <optional>

struct DistributionRange {
    int start = 0;                              // RangeStart: draw index
    int end = 0;                                // RangeEnd
    int periods() const { return end - start; } // PeriodCount
};
// The opening range: the last 10 periods (or all draws when there are 9 or fewer).
DistributionRange openingRange(const DrawState& s);
// The index of the draw whose issue key equals the number of the text (last match), or
// `previous` when none does.
int drawIndexOfIssue(const DrawState& s, const QString& text, int previous);

// How often each digit occurs among the three digits of the K draws that end at `end`
// (only draws that exist are counted).
std::array<int, 10> digitFrequency(const DrawState& s, int end, int k);

struct FrequencyPicture {
    int draws;      // K
    double foot;    // B
    double digitDx; // DX
    double countDx; // CX
};
// DisPlay_zft3, _zft5, _zft8 and DisPlay_zft (10 draws).
inline constexpr FrequencyPicture Picture3{3, 4.7, 2, 1};
inline constexpr FrequencyPicture Picture5{5, 4.7, 2.4, 0.5};
inline constexpr FrequencyPicture Picture8{8, 4.7, 2.4, 0.5};
inline constexpr FrequencyPicture Picture10{10, 4.8, 1.8, 0.5};
void drawFrequencyPicture(Canvas& c, const DrawState& s, int end, const FrequencyPicture& p);

struct StepTables {
    // StepCandidates(p, d), p = 1..3 (index 0 unused), d = 0..10.
    std::array<std::array<std::optional<int>, 11>, 4> candidates;
    std::array<bool, 10> kept{}; // KeptDigits: false for the four killed digits
};
// tj.
StepTables computeSteps(const DrawState& s, const DistributionRange& r);
// DisPlay_fbt. With the start after the end: the header, recommendation and statistics rows.
void fillDistributionGrid(Grid& g, const DrawState& s, const DistributionRange& r,
                          const StepTables& t);

// Cold (0), warm (1) or hot (2) for draw k at the position: how many of this draw and the
// 12 before it hold the same digit. Draws before the thirteenth are cold.
int heatClass(const DrawState& s, int k, int position);
// The position trend chart (百位) as an omission chart, and its forecast labels.
OmissionChartSpec positionChartSpec(const DrawState& s, int position);
std::array<QString, 10> forecastLabels(const DrawState& s, int position);
void drawPositionChart(Canvas& c, const DrawState& s, int position);
QString positionChartLegend();
