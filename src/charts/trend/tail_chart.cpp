/*
 * Computes a draw's tail value by option and builds the tail chart's spec from the shared
 * value-chart layout, with two extra grid lines at each edge.
 */
#include "charts/trend/tail_chart.h"

#include "charts/trend/value_chart.h"

using namespace Qt::StringLiterals;

int tailValue(const DigitTriple& x, int option) {
    switch (option) {
    case 1:
        // Example: tens 7 and units 8 give 15, tail 5. Any option other than 1..3 uses
        // triple::sumTail.
        return (x.t + x.u) % 10;
    case 2:
        return (x.h + x.t) % 10;
    case 3:
        return (x.h + x.u) % 10;
    default:
        return triple::sumTail(x);
    }
}

OmissionChartSpec tailChartSpec(const DrawState& s, int depth, int option) {
    const Color grey = Color::rgb(200, 200, 200);
    ValueChartLayout layout{
        u"奖号-合值"_s, u"号 码 和 数 尾"_s, Color::rgb(100, 0, 0), 22.1, {}, {}};
    addGridLines(layout.moreLines, {19.1, 21.1}, grey, 1);
    addGridLines(layout.moreLines, {20.1, 22.1}, grey, 0);
    const DrawState* st = &s;
    return valueChartSpec(s, depth, layout,
                          [st, option](int k) { return tailValue(st->windowTriple(k), option); });
}
