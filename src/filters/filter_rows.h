#pragma once
// The filter panel's rows of check boxes, in one catalogue: each row's key (its name in scheme
// files and the widget name of its boxes, "Check6"), its button caption and page, what it
// tests (a digit property, or how many digits of a class for the count rows; the dan groups'
// rows of match counts test neither), whether its matches are kept, whether it reads the
// number box, and the latest draw's preset it takes. Inside the program a row is a FilterRow;
// its key appears only in files and widget names.

#include "filters/digit_filters.h"
#include "filters/pattern_filters.h"
#include "indicators/indicators.h"

#include <QString>
#include <optional>
#include <span>

enum class FilterRow {
    PairTails,     // Check1 二码合尾
    Span,          // Check2 跨度
    Intersect,     // Check3 交集保留
    Dan,           // Check4 胆码
    SumTail,       // Check5 和值尾
    Hundreds,      // Check6 百位
    Tens,          // Check7 十位
    Units,         // Check8 个位
    HtSum,         // Check9 百加十不等于
    TuSum,         // Check10 十加个不等于
    HuSum,         // Check11 百加个不等于
    OddCount,      // Check13 奇数个数
    BigCount,      // Check14 大数个数
    PrimeCount,    // Check15 质数个数
    Residue0Count, // Check16 0路个数
    Residue1Count, // Check17 1路个数
    Residue2Count, // Check18 2路个数
    KillDan,       // Check20 杀胆码
    HtDiff,        // Check21 百十差不等于
    TuDiff,        // Check22 十个差不等于
    HuDiff,        // Check23 百个差不等于
    HtProduct,     // Check24 百十积不等于
    TuProduct,     // Check25 十个积不等于
    HuProduct,     // Check26 百个积不等于
    AnyDiff,       // Check27 两码差
    Mean,          // Check30 平均值过滤
    DanGroup1,     // Check28 胆组过滤1: the match counts kept
    DanGroup2,     // Check29 胆组过滤2
};
inline constexpr std::size_t FilterRowCount = std::size_t(FilterRow::DanGroup2) + 1;

struct FilterRowDef {
    FilterRow row;
    QString key;     // "Check6": the scheme files' name of the row and its widgets' name
    QString caption; // the button caption, blanks included
    QString page;    // the filter panel tab it stands on
    std::optional<DigitProperty> property;        // a row of ten digit boxes: what it tests
    std::optional<DigitClass> counts;             // a row of four count boxes: what it counts
    bool keep = true;                             // keep the matches (else remove them)
    bool fromBox = false;                         // reads the number box instead of the list
    DigitRow LatestIndicators::*preset = nullptr; // the latest draw's preset, if any
};

// Every row, in the order the panel shows them within a page.
std::span<const FilterRowDef> filterRows();
const FilterRowDef& rowDef(FilterRow row);
// The row of a scheme file's key; nullopt for a key that names none.
std::optional<FilterRow> rowFromKey(const QString& key);
// The latest draw's preset of a row; nullopt for a row that has none.
std::optional<DigitRow> indicatorPreset(const LatestIndicators& ind, FilterRow row);
