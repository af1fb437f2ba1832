/*
 * Builds the omission-chart spec that the value charts share. It sets fixed grid lines and
 * headers, appends the layout's own lines and headers, and adds the ten digit headers. Its row
 * texts and column groups all read the `value` callback for draw k.
 */
#include "charts/trend/value_chart.h"

using namespace Qt::StringLiterals;

OmissionChartSpec valueChartSpec(const DrawState& s, int depth, const ValueChartLayout& layout,
                                 std::function<int(int k)> value) {
    const Color grey = Color::rgb(200, 200, 200), black = Color::black();
    OmissionChartSpec spec;
    spec.scaleX2 = 45;
    spec.scaleY2 = 130;
    spec.headerRows = 2;
    spec.depth = depth;
    spec.gridX1 = 0;
    spec.gridX2 = layout.gridX2;
    auto& v = spec.verticals;
    addGridLines(v, {0, 3}, grey, 0);
    addGridLines(v, {5.1}, black, 0);
    addGridLines(v, {6.1, 7.1}, grey, 1);
    addGridLines(v, {8.1}, black, 0);
    addGridLines(v, {9.1, 10.1, 11.1, 12.1}, grey, 1);
    addGridLines(v, {13.1}, layout.middleLine, 1);
    addGridLines(v, {14.1, 15.1, 16.1, 17.1}, grey, 1);
    addGridLines(v, {18.1}, black, 0);
    v.insert(v.end(), layout.moreLines.begin(), layout.moreLines.end());
    auto& h = spec.headerTexts;
    h = {{1, 1.1, u"期号"_s},
         {3.1, 1.1, layout.numberTitle},
         {5.6, 0.1, u"除三余数"_s},
         {5.5, 1.1, u"0"_s},
         {6.5, 1.1, u"1"_s},
         {7.5, 1.1, u"2"_s},
         {11, 0.1, layout.valuesTitle},
         {18.5, 0.1, u"奇偶"_s},
         {18.3, 1.1, u"奇"_s},
         {19.3, 1.1, u"偶"_s},
         {20.5, 0.1, u"大小"_s},
         {20.3, 1.1, u"大"_s},
         {21.3, 1.1, u"小"_s}};
    h.insert(h.end(), layout.moreHeaders.begin(), layout.moreHeaders.end());
    for (int j = 0; j < 10; ++j)
        h.push_back({8.5 + j, 1.1, QString::number(j)});
    // rowTexts keeps only a pointer to `s`, so the DrawState must outlive the returned spec, while
    // `value` is copied into each lambda.
    const DrawState* st = &s;
    spec.rowTexts = [st, value](int k) {
        return std::vector<PlacedText>{
            {0.3, 0, st->DrawWindow.text(0, k)},
            {3.2, 0, st->windowTriple(k).text() + u'-' + QString::number(value(k))}};
    };
    // Each group marks one column per row from the same value. A value of 7 marks residue 1 in the
    // columns from 5.6, digit 7 in the columns from 8.6, odd at 18.6, and big at 20.6 because 7 >=
    // 5.
    spec.groups = {
        valueGroup(5.6, 3, Color::blue(), 0.45, [value](int k) { return value(k) % 3; }),
        valueGroup(8.6, 10, Color::red(), 0.45, value),
        splitGroup(
            18.6, value, [](int x) { return x % 2 == 1; }, u"奇"_s, u"偶"_s),
        splitGroup(
            20.6, value, [](int x) { return x >= 5; }, u"大"_s, u"小"_s),
    };
    return spec;
}
