#pragma once
// The group-six trend (z6_zs): the two-level trend of the latest draws.

#include "charts/trend/trend_data.h"
#include "surfaces/canvas.h"

// Nothing past the first point while the trend window's TrendSpan is N - 1 or more.
void drawGroupSixChart(Canvas& c, const DrawState& s, const TrendClassification& classes, int depth,
                       int trendSpan);
