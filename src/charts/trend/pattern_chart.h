#pragma once
// The pattern chart (dxds): odd/even and big/small patterns, the largest, middle and
// smallest digit, and the back two digits' size and parity.

#include "charts/trend/omission_chart.h"

struct DrawPattern {
    int oddEven = 0;  // column 0..7 of the odd/even patterns
    int bigSmall = 0; // column 0..7 of the big/small patterns
    int largest = 0, middle = 0, smallest = 0;
    int backSize = 0, backBig = 0, backParity = 0, backOdd = 0;
    bool pair = false;
};
DrawPattern drawPattern(const DigitTriple& x);
OmissionChartSpec patternChartSpec(const DrawState& s);
