#pragma once
// The sum-tail chart (hsw_zs): the tail of each draw's sum, or of two of its digits.

#include "charts/trend/omission_chart.h"

// The tail of a draw by the Option1 choice: 3星, 23, 12, 13.
int tailValue(const DigitTriple& x, int option);
OmissionChartSpec tailChartSpec(const DrawState& s, int depth, int option);
