#include "filters/digit_filters.h"

#include <array>

using namespace Qt::StringLiterals;

std::span<const DigitFilterDef> digitFilters() {
    using P = DigitProperty;
    static const std::array<DigitFilterDef, 20> defs = {{
        {u"百位"_s, u"定位"_s, u"Check6"_s, P::Hundreds, true, false},
        {u"十位"_s, u"定位"_s, u"Check7"_s, P::Tens, true, false},
        {u"个位"_s, u"定位"_s, u"Check8"_s, P::Units, true, false},
        {u"和值尾"_s, u"条件1"_s, u"Check5"_s, P::SumTail, true, false},
        {u"跨   度"_s, u"条件1"_s, u"Check2"_s, P::Span, true, false},
        {u"二码合尾"_s, u"条件1"_s, u"Check1"_s, P::PairTails, true, false},
        {u"交集保留"_s, u"条件1"_s, u"Check3"_s, P::PairTails, true, true},
        {u"胆  码"_s, u"条件1"_s, u"Check4"_s, P::AnyDigit, true, true},
        {u"杀胆码"_s, u"条件1"_s, u"Check20"_s, P::AnyDigit, false, true},
        {u"百加十不等于"_s, u"条件2"_s, u"Check9"_s, P::HtSum, false, false},
        {u"十加个不等于"_s, u"条件2"_s, u"Check10"_s, P::TuSum, false, false},
        {u"百加个不等于"_s, u"条件2"_s, u"Check11"_s, P::HuSum, false, false},
        {u"百十差不等于"_s, u"条件4"_s, u"Check21"_s, P::HtDiff, false, false},
        {u"十个差不等于"_s, u"条件4"_s, u"Check22"_s, P::TuDiff, false, false},
        {u"百个差不等于"_s, u"条件4"_s, u"Check23"_s, P::HuDiff, false, false},
        {u"百十积不等于"_s, u"条件4"_s, u"Check24"_s, P::HtProduct, false, false},
        {u"十个积不等于"_s, u"条件4"_s, u"Check25"_s, P::TuProduct, false, false},
        {u"百个积不等于"_s, u"条件4"_s, u"Check26"_s, P::HuProduct, false, false},
        {u"两码差"_s, u"条件4"_s, u"Check27"_s, P::AnyDiff, true, false},
        {u"平均值过滤"_s, u"条件5"_s, u"Check30"_s, P::RoundedMean, true, false},
    }};
    return defs;
}

const DigitFilterDef* findDigitFilter(const QString& caption) {
    for (const DigitFilterDef& d : digitFilters())
        if (d.caption == caption) return &d;
    return nullptr;
}

bool digitFilterMatches(DigitProperty p, const DigitTriple& x, const DigitRow& row) {
    const auto on = [&](int v) { return v >= 0 && v < 10 && row[std::size_t(v)]; };
    using namespace triple;
    switch (p) {
    case DigitProperty::SumTail:
        return on(sumTail(x));
    case DigitProperty::Span:
        return on(span(x));
    case DigitProperty::PairTails:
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
    return false;
}
