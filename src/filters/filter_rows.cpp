/*
 * Holds one static table with an entry for each filter-panel row. Rows are looked up in it by enum
 * value or by scheme-file key. A row's latest-draw preset is read through a pointer to a
 * LatestIndicators member. The table is built on the first call, and every lookup scans it in
 * order.
 */
#include "filters/filter_rows.h"

#include <array>

using namespace Qt::StringLiterals;

std::span<const FilterRowDef> filterRows() {
    using R = FilterRow;
    using P = DigitProperty;
    using C = DigitClass;
    using I = LatestIndicators;
    // One line a row, as the panel shows them.
    // clang-format off
    static const std::array<FilterRowDef, FilterRowCount> rows = {{
        {R::Hundreds, u"Check6"_s, u"百位"_s, u"定位"_s, P::Hundreds, {}, true, false, nullptr},
        {R::Tens, u"Check7"_s, u"十位"_s, u"定位"_s, P::Tens, {}, true, false, nullptr},
        {R::Units, u"Check8"_s, u"个位"_s, u"定位"_s, P::Units, {}, true, false, nullptr},
        {R::SumTail, u"Check5"_s, u"和值尾"_s, u"条件1"_s, P::SumTail, {}, true, false,
         &I::sumTailRow},
        {R::Span, u"Check2"_s, u"跨   度"_s, u"条件1"_s, P::Span, {}, true, false, &I::spanRow},
        {R::PairTails, u"Check1"_s, u"二码合尾"_s, u"条件1"_s, P::PairTails, {}, true, false,
         &I::pairTailRow},
        {R::Intersect, u"Check3"_s, u"交集保留"_s, u"条件1"_s, P::PairTails, {}, true, true,
         &I::intersectRow},
        {R::Dan, u"Check4"_s, u"胆  码"_s, u"条件1"_s, P::AnyDigit, {}, true, true, &I::danRow},
        {R::KillDan, u"Check20"_s, u"杀胆码"_s, u"条件1"_s, P::AnyDigit, {}, false, true, nullptr},
        {R::HtSum, u"Check9"_s, u"百加十不等于"_s, u"条件2"_s, P::HtSum, {}, false, false,
         &I::htRow},
        {R::TuSum, u"Check10"_s, u"十加个不等于"_s, u"条件2"_s, P::TuSum, {}, false, false,
         &I::tuRow},
        {R::HuSum, u"Check11"_s, u"百加个不等于"_s, u"条件2"_s, P::HuSum, {}, false, false,
         &I::huRow},
        {R::OddCount, u"Check13"_s, u"奇数个数"_s, u"条件2"_s, {}, C::Odd, true, false, nullptr},
        {R::BigCount, u"Check14"_s, u"大数个数"_s, u"条件2"_s, {}, C::Big, true, false, nullptr},
        {R::PrimeCount, u"Check15"_s, u"质数个数"_s, u"条件2"_s, {}, C::Prime, true, false,
         nullptr},
        {R::Residue0Count, u"Check16"_s, u"0路个数"_s, u"条件2"_s, {}, C::Residue0, true, false,
         nullptr},
        {R::Residue1Count, u"Check17"_s, u"1路个数"_s, u"条件2"_s, {}, C::Residue1, true, false,
         nullptr},
        {R::Residue2Count, u"Check18"_s, u"2路个数"_s, u"条件2"_s, {}, C::Residue2, true, false,
         nullptr},
        {R::HtDiff, u"Check21"_s, u"百十差不等于"_s, u"条件4"_s, P::HtDiff, {}, false, false,
         nullptr},
        {R::TuDiff, u"Check22"_s, u"十个差不等于"_s, u"条件4"_s, P::TuDiff, {}, false, false,
         nullptr},
        {R::HuDiff, u"Check23"_s, u"百个差不等于"_s, u"条件4"_s, P::HuDiff, {}, false, false,
         nullptr},
        {R::HtProduct, u"Check24"_s, u"百十积不等于"_s, u"条件4"_s, P::HtProduct, {}, false,
         false, nullptr},
        {R::TuProduct, u"Check25"_s, u"十个积不等于"_s, u"条件4"_s, P::TuProduct, {}, false,
         false, nullptr},
        {R::HuProduct, u"Check26"_s, u"百个积不等于"_s, u"条件4"_s, P::HuProduct, {}, false,
         false, nullptr},
        {R::AnyDiff, u"Check27"_s, u"两码差"_s, u"条件4"_s, P::AnyDiff, {}, true, false, nullptr},
        {R::Mean, u"Check30"_s, u"平均值过滤"_s, u"条件5"_s, P::RoundedMean, {}, true, false,
         nullptr},
        {R::DanGroup1, u"Check28"_s, u"胆组过滤1"_s, u"条件5"_s, {}, {}, true, false, nullptr},
        {R::DanGroup2, u"Check29"_s, u"胆组过滤2"_s, u"条件5"_s, {}, {}, true, false, nullptr},
    }};
    // clang-format on
    return rows;
}

const FilterRowDef& rowDef(FilterRow row) {
    for (const FilterRowDef& d : filterRows())
        if (d.row == row) return d;
    // Every FilterRow value is in the table, so this fallback is not reached for a valid row.
    return filterRows().front(); // every row is in the table
}

std::optional<FilterRow> rowFromKey(const QString& key) {
    // Keys compare exactly and case-sensitively, so "check6" names no row.
    for (const FilterRowDef& d : filterRows())
        if (d.key == key) return d.row;
    return std::nullopt;
}

std::optional<DigitRow> indicatorPreset(const LatestIndicators& ind, FilterRow row) {
    const FilterRowDef& d = rowDef(row);
    if (!d.preset) return std::nullopt;
    // Reads the member the entry points to from this indicators object: the Span row returns
    // ind.spanRow.
    return ind.*d.preset;
}
