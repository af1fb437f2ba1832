#pragma once
// The sum chart (HZ_zs) and the span chart (Kd_Zst).

#include "charts/trend/omission_chart.h"
#include "charts/trend/trend_data.h"

// HZ_zs: the line chart of SumChartValue over the draws N-135..N; sets the trend window's
// TrendSpan to 135.
void drawSumChart(Canvas& c, const DrawState& s, const SumChartValues& v, int option,
                  int& trendSpan);

// The span value of a draw: three-star (option 0) or two-star |b - c| (option 1).
int spanValue(const DigitTriple& x, int option);
// Kd_Zst's parameters for a depth and an Option3 choice.
OmissionChartSpec spanChartSpec(const DrawState& s, int depth, int option);
