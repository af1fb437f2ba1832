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

struct DigitFilterDef {
    QString caption; // the button caption, blanks included
    QString tab;     // the filter panel tab it stands on
    QString row;     // the check-box row's name ("Check5")
    DigitProperty property;
    bool keep;    // keep the matches (else remove them)
    bool fromBox; // reads the number box instead of the list
};

std::span<const DigitFilterDef> digitFilters();
const DigitFilterDef* findDigitFilter(const QString& caption);

// True when a value of the property is checked in the row.
bool digitFilterMatches(DigitProperty p, const DigitTriple& x, const DigitRow& row);
