/*
 * Draws the sum chart straight onto a canvas as a line through the last draws' values. It also
 * builds the span chart's spec from the shared value-chart layout, adding a prime/composite split
 * and a small/middle/large group.
 */
#include "charts/trend/sum_span_charts.h"

#include "charts/trend/value_chart.h"

using namespace Qt::StringLiterals;

void drawSumChart(Canvas& c, const DrawState& s, const SumChartValues& v, int option,
                  int& trendSpan) {
    const int N = s.DrawCount;
    c.setVisible(false);
    c.cls();
    c.setDrawWidth(1);
    c.setDrawStyle(2);
    // The caller's trend span is set to 135, the number of steps back from N that the chart plots.
    trendSpan = 135;
    // The scale puts max + 1 at the top and min - 6 at the bottom, so larger values sit higher.
    const double top = v.max + 1, bottom = v.min - 6;
    c.scale(0, top, 500, bottom);
    const auto value = [&](int k) {
        return k >= 0 && k < int(v.value.size()) ? v.value[std::size_t(k)] : 0.0;
    };
    // Example: N 100 gives max(-35, 1) = 1; N 300 gives 165; N 0 gives 0, and nothing is plotted.
    const int first = std::max(N - 135, std::min(1, N)); // only draws that exist
    const Color grey = Color::rgb(200, 200, 200);
    // A grey horizontal line marks each shown draw's value.
    for (int k = first; k <= N && N > 0; ++k)
        c.line(0, value(k), 500, value(k), grey);
    for (int k = s.DrawFirst, i = 0; k <= N; ++k, ++i)
        c.line(i * 3, v.min, i * 3, v.max, grey);
    c.setDrawStyle(0);
    for (int dy : {6, 13, 20})
        c.line(0, v.min + dy, 500, v.min + dy, Color::rgb(0, 100, 0));
    c.setFillStyle(0);
    c.setFillColor(Color::blue());
    if (N <= 0) {
        c.setVisible(true);
        return;
    }
    const double d = option == 0 ? 0.5 : 0.3;
    // Draw N sits at x = 408 whatever the number of loaded draws.
    double x = 3.0 * (first - (N - 135));
    const auto label = [&](double at, double p) {
        c.setForeColor(Color::white());
        c.setFontBold(true);
        c.setFontSize(12);
        c.setCurrentX(at - 5.5);
        c.setCurrentY(p + d);
        c.printValue(QString::number(p));
    };
    for (int k = first; k <= N; ++k) {
        // For draw 1, value(0) is read; sumChartValues leaves that slot 0.
        const double p = value(k - 1), q = value(k);
        c.setDrawWidth(2);
        c.setForeColor(Color::blue());
        c.circle(x + 3, q, 2, Color::blue());
        c.setForeColor(Color::qb(12));
        c.line(x, p, x + 3, q);
        x += 3;
        label(x, p);
    }
    x += 3;
    label(x, value(N));
    c.setVisible(true);
}

int spanValue(const DigitTriple& x, int option) {
    // Option 1 is the tens-units gap, e.g. 3, 9 gives 6; any other option uses triple::span.
    return option == 1 ? std::abs(x.t - x.u) : triple::span(x);
}

OmissionChartSpec spanChartSpec(const DrawState& s, int depth, int option) {
    const Color grey = Color::rgb(200, 200, 200);
    ValueChartLayout layout{u"奖号-跨度"_s, u"号 码 跨 度"_s, Color::rgb(200, 0, 0), 27.1, {}, {}};
    addGridLines(layout.moreLines, {19.1, 21.1, 23.1, 25.1, 26.1}, grey, 1);
    addGridLines(layout.moreLines, {20.1, 22.1, 24.1, 27.1}, grey, 0);
    layout.moreHeaders = {{22.5, 0.1, u"质合"_s},   {22.3, 1.1, u"质"_s}, {23.3, 1.1, u"合"_s},
                          {25, 0.1, u"小 中 大"_s}, {24.3, 1.1, u"小"_s}, {25.3, 1.1, u"中"_s},
                          {26.3, 1.1, u"大"_s}};
    const DrawState* st = &s;
    const auto v = [st, option](int k) { return spanValue(st->windowTriple(k), option); };
    // valueChartSpec builds the base spec from the layout and v; the two extra groups are appended
    // after its groups.
    OmissionChartSpec spec = valueChartSpec(s, depth, layout, v);
    spec.groups.push_back(splitGroup(
        22.6, v, [](int x) { return digit::isPrime(x); }, u"质"_s, u"合"_s));
    spec.groups.push_back(circleGroup(
        {24.6, 25.6, 26.6}, {Color::blue(), Color::red(), Color::rgb(255, 0, 255)}, 0.22,
        [v](int k) { return v(k) <= 2   ? 0
                            : v(k) <= 6 ? 1
                                        : 2; },
        [v](int k) { return v(k) <= 2   ? u"小"_s
                            : v(k) <= 6 ? u"中"_s
                                        : u"大"_s; }));
    return spec;
}
