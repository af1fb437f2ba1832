/*
 * Checks whether a candidate's value for one digit property is ticked in a row of ten boxes. Most
 * properties test one value. PairTails and AnyDiff match when any of their three pair values is
 * ticked, and AnyDigit when any position's digit is.
 */
#include "filters/digit_filters.h"

#include <array>

using namespace Qt::StringLiterals;

bool digitFilterMatches(DigitProperty p, const DigitTriple& x, const DigitRow& row) {
    // A value outside 0..9 matches no box instead of indexing past the row.
    const auto on = [&](int v) { return v >= 0 && v < 10 && row[std::size_t(v)]; };
    using namespace triple;
    switch (p) {
    case DigitProperty::SumTail:
        return on(sumTail(x));
    case DigitProperty::Span:
        return on(span(x));
    case DigitProperty::PairTails:
        // Any one of the three pair sums being ticked is enough: with only box 3 ticked, 120
        // matches through 1+2.
        return on(htSum(x)) || on(tuSum(x)) || on(huSum(x));
    case DigitProperty::AnyDigit:
        return on(x.h) || on(x.t) || on(x.u);
    case DigitProperty::Hundreds:
        return on(x.h);
    case DigitProperty::Tens:
        return on(x.t);
    case DigitProperty::Units:
        return on(x.u);
    case DigitProperty::HtSum:
        return on(htSum(x));
    case DigitProperty::TuSum:
        return on(tuSum(x));
    case DigitProperty::HuSum:
        return on(huSum(x));
    case DigitProperty::HtDiff:
        return on(htDiff(x));
    case DigitProperty::TuDiff:
        return on(tuDiff(x));
    case DigitProperty::HuDiff:
        return on(huDiff(x));
    case DigitProperty::HtProduct:
        return on(htProduct(x));
    case DigitProperty::TuProduct:
        return on(tuProduct(x));
    case DigitProperty::HuProduct:
        return on(huProduct(x));
    case DigitProperty::AnyDiff:
        return on(htDiff(x)) || on(tuDiff(x)) || on(huDiff(x));
    case DigitProperty::RoundedMean:
        return on(roundedMean(x));
    }
    // Reached only for a value outside the enum, which matches nothing.
    return false;
}
