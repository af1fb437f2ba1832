#pragma once
// The digit-condition filters: each tests one property of a candidate against a row of ten
// check boxes and keeps or removes the matches.

#include "core/digits.h"

#include <QString>
#include <span>

enum class DigitProperty {
    SumTail,
    Span,
    PairTails,
    AnyDigit,
    Hundreds,
    Tens,
    Units,
    HtSum,
    TuSum,
    HuSum,
    HtDiff,
    TuDiff,
    HuDiff,
    HtProduct,
    TuProduct,
    HuProduct,
    AnyDiff,
    RoundedMean,
};

// True when a value of the property is checked in the row.
bool digitFilterMatches(DigitProperty p, const DigitTriple& x, const DigitRow& row);
