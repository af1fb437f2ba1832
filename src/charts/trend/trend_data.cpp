/*
 * Classifies each draw as group-six, group-three, triple, half straight or full straight using a
 * table built once for 000..999. It fills a grid whose rows show each class's omission and are
 * written only when viewed, and it computes the per-draw values for the sum chart. classify's
 * vectors are indexed by draw number, so dataListRows needs a classification built from the same
 * state.
 */
#include "charts/trend/trend_data.h"

#include "core/text_number.h"
#include <QStringList>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

bool isFullStraight(const DigitTriple& x) {
    std::array<int, 3> d = {x.h, x.t, x.u};
    std::sort(d.begin(), d.end());
    // Example: 3, 5, 4 sorts to 3, 4, 5 and is straight; 4, 4, 5 has a gap of 0 and is not.
    return d[1] - d[0] == 1 && d[2] - d[1] == 1;
}

bool isHalfStraight(const DigitTriple& x) {
    // Full straights are excluded, so no draw has both straight classes. Example: 2, 3, 9 is half
    // because 2 and 3 are adjacent.
    if (isFullStraight(x)) return false;
    return std::abs(x.h - x.t) == 1 || std::abs(x.h - x.u) == 1 || std::abs(x.t - x.u) == 1;
}

namespace {
struct Classes {
    char groupSix, groupThree, triple, halfStraight, fullStraight;
};
Classes classesOf(const DigitTriple& x) {
    // groupThree is whatever is neither group-six nor three equal digits.
    const bool three = x.h == x.t && x.t == x.u;
    return {triple::isGroupSix(x), !three && !triple::isGroupSix(x), three, isHalfStraight(x),
            isFullStraight(x)};
}
// The classes of each number 000-999, worked out once: a history of thousands of draws then
// costs one lookup a draw.
const std::array<Classes, 1000>& classTable() {
    static const std::array<Classes, 1000> table = [] {
        std::array<Classes, 1000> t{};
        for (int v = 0; v < 1000; ++v)
            t[std::size_t(v)] = classesOf({v / 100, v / 10 % 10, v % 10});
        return t;
    }();
    return table;
}
} // namespace

TrendClassification classify(const DrawState& s) {
    TrendClassification c;
    // n = DrawCount + 1 so index k reaches DrawCount. Slot 0 and draws before DrawFirst stay 0.
    const auto n = std::size_t(std::max(0, s.DrawCount) + 1);
    for (auto* v : {&c.groupSix, &c.groupThree, &c.triple, &c.halfStraight, &c.fullStraight})
        v->assign(n, 0);
    const auto& table = classTable();
    for (int k = std::max(1, s.DrawFirst); k <= s.DrawCount; ++k) {
        const DigitTriple x = s.windowTriple(k);
        // A digit outside 0..9 (a file written by hand) is classed as the number itself is.
        const bool digits = std::min({x.h, x.t, x.u}) >= 0 && std::max({x.h, x.t, x.u}) <= 9;
        // The table index is h*100 + t*10 + u, so 4, 7, 2 reads entry 472.
        const Classes e = digits ? table[std::size_t(x.h * 100 + x.t * 10 + x.u)] : classesOf(x);
        const auto i = std::size_t(k);
        c.groupSix[i] = e.groupSix;
        c.groupThree[i] = e.groupThree;
        c.triple[i] = e.triple;
        c.halfStraight[i] = e.halfStraight;
        c.fullStraight[i] = e.fullStraight;
    }
    return c;
}

namespace {
constexpr Color Red = Color::rgb(255, 0, 0), Blue = Color::rgb(0, 0, 255),
                Grey = Color::rgb(200, 200, 200);

void dataListHeader(Grid& g) {
    const QStringList heads = {u"期数"_s,    u"开奖号码"_s, u"二码合尾"_s, u"组选6"_s,
                               u"组选3"_s,   u"豹子"_s,     u"半顺号"_s,   u"全顺号"_s,
                               u"3星和值"_s, u"2星和值"_s,  u"跨度"_s};
    for (int col = 0; col < 11; ++col) {
        g.setTextMatrix(0, col, heads[col]);
        g.setRow(0);
        g.setCol(col);
        g.setCellAlignment(CellFormat::Centre);
        // The last column, the span, is set wider than the others.
        g.setColWidth(col, col == 10 ? 1200 : 1000);
    }
}

// The five class columns: a draw of the class shows its label in its colour, any other the
// draws since the class last came.
struct ClassLook {
    QString label;
    Color color;
};
const std::array<ClassLook, 5> ClassLooks = {{{u"组选6"_s, Color::black()},
                                              {u"组选3"_s, Blue},
                                              {u"豹子"_s, Red},
                                              {u"半顺号"_s, Blue},
                                              {u"全顺号"_s, Red}}};

// What a draw row shows, computed once per fill; the texts are made when the row is read.
struct DrawRow {
    double key = 0;
    bool keyEmpty = true;
    DigitTriple x;
    std::array<int, 5> omission{}; // 0 where the draw has the class
};

std::vector<DrawRow> dataListRows(const DrawState& s, const TrendClassification& c, int first) {
    const std::array<const std::vector<char>*, 5> flags = {&c.groupSix, &c.groupThree, &c.triple,
                                                           &c.halfStraight, &c.fullStraight};
    std::array<int, 5> omission{};
    std::vector<DrawRow> rows;
    // The max guard keeps the reserve at 0 when first is past DrawCount.
    rows.reserve(std::size_t(std::max(0, s.DrawCount - first + 1)));
    for (int k = first; k <= s.DrawCount; ++k) {
        DrawRow d;
        d.keyEmpty = s.DrawWindow.isEmpty(0, k);
        d.key = s.DrawWindow.value(0, k);
        d.x = s.windowTriple(k);
        for (std::size_t i = 0; i < flags.size(); ++i) {
            // A class resets to 0 on a draw that has it and otherwise adds 1, counting from first.
            // Example: flags 0, 1, 0, 0 give 1, 0, 1, 2.
            omission[i] = (*flags[i])[std::size_t(k)] ? 0 : omission[i] + 1;
            d.omission[i] = omission[i];
        }
        rows.push_back(d);
    }
    return rows;
}

void dataListCells(const DrawRow& d, RowCells& c) {
    const DigitTriple& x = d.x;
    const auto cell = [&](int col, const QString& text, std::optional<Color> fore, bool bold) {
        c.text[std::size_t(col)] = text;
        CellFormat& f = c.format[std::size_t(col)];
        f.alignment = CellFormat::Centre;
        f.fore = fore;
        f.bold = bold;
    };
    // A draw with an empty key gets a blank first cell.
    cell(0, d.keyEmpty ? QString() : wholeText(d.key), std::nullopt, false);
    cell(1, numberText(x.h) + u' ' + numberText(x.t) + u' ' + numberText(x.u) + u' ', Red, true);
    const auto pt = triple::pairTails(x);
    cell(2, numberText(pt[0]) + u' ' + numberText(pt[1]) + u' ' + numberText(pt[2]), Blue, true);
    for (std::size_t i = 0; i < 5; ++i) {
        if (d.omission[i] == 0)
            cell(3 + int(i), ClassLooks[i].label, ClassLooks[i].color, true);
        else
            cell(3 + int(i), numberText(d.omission[i]), Grey, true);
    }
    cell(8, numberText(triple::sum(x)), Red, true);
    cell(9, numberText(x.t + x.u), Blue, true);
    cell(10, numberText(triple::span(x)), std::nullopt, true);
}
} // namespace

// Rows are computed eagerly here, but their texts are made only when the grid reads a row from the
// source.
void fillDataList(Grid& g, const DrawState& s, const TrendClassification& c) {
    const int N = s.DrawCount;
    g.setVisible(false);
    g.clear();
    g.setScrollBars(3);
    g.setCols(11);
    g.setRows(N + 2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    dataListHeader(g);
    // The draw rows are written when they are looked at.
    const int first = std::max(1, s.DrawFirst);
    // The vector is shared with the callback so it lives as long as the grid keeps that callback.
    auto rows = std::make_shared<std::vector<DrawRow>>(dataListRows(s, c, first));
    g.setRowSource(first, N, [rows, first](int k, RowCells& cells) {
        // Draw k maps to index k - first; any draw outside the computed rows leaves its cells
        // untouched.
        const int at = k - first;
        if (at >= 0 && at < int(rows->size())) dataListCells((*rows)[std::size_t(at)], cells);
    });
    g.setVisible(true);
}

SumChartValues sumChartValues(const DrawState& s, int option) {
    SumChartValues v;
    const int N = std::max(0, s.DrawCount);
    // N + 2 entries, zeroed; slot 0 stays 0, and drawSumChart reads it as the value before draw 1.
    v.value.assign(std::size_t(N + 2), 0.0);
    // The option's largest value: two-digit sum 18 (9 + 9), two-digit span 9, three-digit sum 27.
    v.max = option == 1 ? 18 : option == 2 ? 9 : 27;
    v.min = 0;
    for (int k = std::max(1, s.DrawFirst); k <= N; ++k) {
        const DigitTriple x = s.windowTriple(k);
        v.value[std::size_t(k)] = option == 1   ? x.t + x.u
                                  : option == 2 ? std::abs(x.t - x.u)
                                                : triple::sum(x);
    }
    return v;
}
