#pragma once
// The 012-residue chart (Tz_ZS1): how many digits of each draw fall in each residue class.

#include "charts/trend/omission_chart.h"

#include <array>

// C0, C1, C2: how many of the counted digits are in each residue class.
std::array<int, 3> residueCounts(const DigitTriple& x, int option);
OmissionChartSpec residueChartSpec(const DrawState& s, int option);
