#pragma once
// The sum-tail chart (hsw_zs), the 012-residue chart (Tz_ZS1), the pattern chart (dxds)
// and the group-six trend (z6_zs).

#include "charts/trend/omission_chart.h"
#include "charts/trend/trend_data.h"

// The tail of a draw by the Option1 choice: 3星, 23, 12, 13.
int tailValue(const DigitTriple& x, int option);
OmissionChartSpec tailChartSpec(const DrawState& s, int depth, int option);

// C0, C1, C2: how many of the counted digits are in each residue class.
std::array<int, 3> residueCounts(const DigitTriple& x, int option);
OmissionChartSpec residueChartSpec(const DrawState& s, int option);

struct DrawPattern {
    int oddEven = 0;  // column 0..7 of the odd/even patterns
    int bigSmall = 0; // column 0..7 of the big/small patterns
    int largest = 0, middle = 0, smallest = 0;
    int backSize = 0, backBig = 0, backParity = 0, backOdd = 0;
    bool pair = false;
};
DrawPattern drawPattern(const DigitTriple& x);
OmissionChartSpec patternChartSpec(const DrawState& s);

// z6_zs: the two-level trend of the latest draws.
void drawGroupSixChart(Canvas& c, const DrawState& s, const TrendClassification& classes,
                       int depth);
