#include "charts/trend/trend_data.h"

#include "core/text_number.h"
#include <QStringList>
#include <cstdlib>

using namespace Qt::StringLiterals;

bool isFullStraight(const DigitTriple& x) {
    std::array<int, 3> d = {x.h, x.t, x.u};
    std::sort(d.begin(), d.end());
    return d[1] - d[0] == 1 && d[2] - d[1] == 1;
}

bool isHalfStraight(const DigitTriple& x) {
    if (isFullStraight(x)) return false;
    return std::abs(x.h - x.t) == 1 || std::abs(x.h - x.u) == 1 || std::abs(x.t - x.u) == 1;
}

TrendClassification classify(const DrawState& s) {
    TrendClassification c;
    const auto n = std::size_t(std::max(0, s.DrawCount) + 1);
    for (auto* v : {&c.groupSix, &c.groupThree, &c.triple, &c.halfStraight, &c.fullStraight})
        v->assign(n, 0);
    for (int k = std::max(1, s.DrawFirst); k <= s.DrawCount; ++k) {
        const DigitTriple x = s.windowTriple(k);
        const auto i = std::size_t(k);
        const bool three = x.h == x.t && x.t == x.u;
        c.triple[i] = three;
        c.groupSix[i] = triple::isGroupSix(x);
        c.groupThree[i] = !three && !triple::isGroupSix(x);
        c.fullStraight[i] = isFullStraight(x);
        c.halfStraight[i] = isHalfStraight(x);
    }
    return c;
}

void fillDataList(Grid& g, const DrawState& s, const TrendClassification& c) {
    const int N = s.DrawCount;
    g.setVisible(false);
    g.clear();
    g.setScrollBars(3);
    g.setCols(11);
    g.setRows(N + 2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList heads = {u"期数"_s,    u"开奖号码"_s, u"二码合尾"_s, u"组选6"_s,
                               u"组选3"_s,   u"豹子"_s,     u"半顺号"_s,   u"全顺号"_s,
                               u"3星和值"_s, u"2星和值"_s,  u"跨度"_s};
    for (int col = 0; col < 11; ++col) {
        g.setTextMatrix(0, col, heads[col]);
        g.setRow(0);
        g.setCol(col);
        g.setCellAlignment(3);
        g.setColWidth(col, col == 10 ? 1200 : 1000);
    }
    constexpr Color Red = Color::rgb(255, 0, 0), Blue = Color::rgb(0, 0, 255),
                    Grey = Color::rgb(200, 200, 200);
    struct ClassColumn {
        const std::vector<char>* flags;
        QString label;
        Color color;
        int omission = 0;
    };
    std::array<ClassColumn, 5> classes = {{{&c.groupSix, u"组选6"_s, Color::black()},
                                           {&c.groupThree, u"组选3"_s, Blue},
                                           {&c.triple, u"豹子"_s, Red},
                                           {&c.halfStraight, u"半顺号"_s, Blue},
                                           {&c.fullStraight, u"全顺号"_s, Red}}};
    const auto put = [&](int r, int col, const QString& text, std::optional<Color> fore,
                         bool bold) {
        g.setRow(r);
        g.setCol(col);
        g.setText(text);
        g.setCellAlignment(3);
        if (fore) g.setCellForeColor(*fore);
        g.setCellFontBold(bold);
    };
    for (int k = std::max(1, s.DrawFirst); k <= N; ++k) {
        const DigitTriple x = s.windowTriple(k);
        put(k, 0, s.DrawWindow.text(0, k), std::nullopt, false);
        put(k, 1, numberText(x.h) + u' ' + numberText(x.t) + u' ' + numberText(x.u) + u' ', Red,
            true);
        const auto pt = triple::pairTails(x);
        put(k, 2, numberText(pt[0]) + u' ' + numberText(pt[1]) + u' ' + numberText(pt[2]), Blue,
            true);
        for (std::size_t i = 0; i < classes.size(); ++i) {
            ClassColumn& cc = classes[i];
            if ((*cc.flags)[std::size_t(k)]) {
                cc.omission = 0;
                put(k, 3 + int(i), cc.label, cc.color, true);
            } else {
                ++cc.omission;
                put(k, 3 + int(i), numberText(cc.omission), Grey, true);
            }
        }
        put(k, 8, numberText(triple::sum(x)), Red, true);
        put(k, 9, numberText(x.t + x.u), Blue, true);
        put(k, 10, numberText(triple::span(x)), std::nullopt, true);
    }
    g.setVisible(true);
}

SumChartValues sumChartValues(const DrawState& s, int option) {
    SumChartValues v;
    const int N = std::max(0, s.DrawCount);
    v.value.assign(std::size_t(N + 2), 0.0);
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
