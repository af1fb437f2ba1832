#include "charts/trend/sum_span_charts.h"

using namespace Qt::StringLiterals;

void drawSumChart(Canvas& c, DrawState& s, const SumChartValues& v, int option) {
    const int N = s.DrawCount;
    c.setVisible(false);
    c.cls();
    c.setDrawWidth(1);
    c.setDrawStyle(2);
    s.TrendSpan = 135;
    const double top = v.max + 1, bottom = v.min - 6;
    c.scale(0, top, 500, bottom);
    const auto value = [&](int k) {
        return k >= 0 && k < int(v.value.size()) ? v.value[std::size_t(k)] : 0.0;
    };
    const int first = std::max(N - 135, std::min(1, N)); // only draws that exist
    const Color grey = Color::rgb(200, 200, 200);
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
    return option == 1 ? std::abs(x.t - x.u) : triple::span(x);
}

OmissionChartSpec spanChartSpec(const DrawState& s, int depth, int option) {
    OmissionChartSpec spec;
    spec.scaleX1 = 0;
    spec.scaleY1 = 0;
    spec.scaleX2 = 45;
    spec.scaleY2 = 130;
    spec.headerRows = 2;
    spec.depth = depth;
    spec.gridX1 = 0;
    spec.gridX2 = 27.1;
    const Color grey = Color::rgb(200, 200, 200), black = Color::black();
    spec.verticals = {{0, grey, 0},
                      {3, grey, 0},
                      {5.1, black, 0},
                      {6.1, grey, 1},
                      {7.1, grey, 1},
                      {8.1, black, 0},
                      {9.1, grey, 1},
                      {10.1, grey, 1},
                      {11.1, grey, 1},
                      {12.1, grey, 1},
                      {13.1, Color::rgb(200, 0, 0), 1},
                      {14.1, grey, 1},
                      {15.1, grey, 1},
                      {16.1, grey, 1},
                      {17.1, grey, 1},
                      {18.1, black, 0},
                      {19.1, grey, 1},
                      {21.1, grey, 1},
                      {23.1, grey, 1},
                      {25.1, grey, 1},
                      {26.1, grey, 1},
                      {20.1, grey, 0},
                      {22.1, grey, 0},
                      {24.1, grey, 0},
                      {27.1, grey, 0}};
    spec.headerTexts = {
        {1, 1.1, u"期号"_s},         {3.1, 1.1, u"奖号-跨度"_s}, {5.6, 0.1, u"除三余数"_s},
        {5.5, 1.1, u"0"_s},          {6.5, 1.1, u"1"_s},         {7.5, 1.1, u"2"_s},
        {11, 0.1, u"号 码 跨 度"_s}, {18.5, 0.1, u"奇偶"_s},     {18.3, 1.1, u"奇"_s},
        {19.3, 1.1, u"偶"_s},        {20.5, 0.1, u"大小"_s},     {20.3, 1.1, u"大"_s},
        {21.3, 1.1, u"小"_s},        {22.5, 0.1, u"质合"_s},     {22.3, 1.1, u"质"_s},
        {23.3, 1.1, u"合"_s},        {25, 0.1, u"小 中 大"_s},   {24.3, 1.1, u"小"_s},
        {25.3, 1.1, u"中"_s},        {26.3, 1.1, u"大"_s}};
    for (int j = 0; j < 10; ++j)
        spec.headerTexts.push_back({8.5 + j, 1.1, QString::number(j)});
    const DrawState* st = &s;
    const auto v = [st, option](int k) { return spanValue(st->windowTriple(k), option); };
    spec.rowTexts = [st, v](int k) {
        return std::vector<PlacedText>{
            {0.3, 0, st->DrawWindow.text(0, k)},
            {3.2, 0, st->windowTriple(k).text() + u'-' + QString::number(v(k))}};
    };
    const Color blue = Color::blue(), red = Color::red(), magenta = Color::rgb(255, 0, 255);
    OmissionGroup residue;
    for (int i = 0; i < 3; ++i)
        residue.columns.push_back({5.6 + i, blue, 0.45, {}});
    residue.match = [v](int k) { return v(k) % 3; };
    residue.label = [v](int k) { return QString::number(v(k) % 3); };
    OmissionGroup span;
    for (int j = 0; j < 10; ++j)
        span.columns.push_back({8.6 + j, red, 0.45, {}});
    span.match = [v](int k) { return v(k); };
    span.label = [v](int k) { return QString::number(v(k)); };
    const auto pairGroup = [&](double x, std::function<bool(int)> firstMatches, QString a,
                               QString b) {
        OmissionGroup g;
        g.columns = {{x, blue, 0.22, {}}, {x + 1, red, 0.22, {}}};
        g.match = [v, firstMatches](int k) { return firstMatches(v(k)) ? 0 : 1; };
        g.label = [v, firstMatches, a, b](int k) { return firstMatches(v(k)) ? a : b; };
        return g;
    };
    OmissionGroup parity = pairGroup(
        18.6, [](int x) { return x % 2 == 1; }, u"奇"_s, u"偶"_s);
    OmissionGroup size = pairGroup(
        20.6, [](int x) { return x >= 5; }, u"大"_s, u"小"_s);
    OmissionGroup prime = pairGroup(
        22.6, [](int x) { return digit::isPrime(x); }, u"质"_s, u"合"_s);
    OmissionGroup band;
    band.columns = {{24.6, blue, 0.22, {}}, {25.6, red, 0.22, {}}, {26.6, magenta, 0.22, {}}};
    band.match = [v](int k) { return v(k) <= 2 ? 0 : v(k) <= 6 ? 1 : 2; };
    band.label = [v](int k) { return v(k) <= 2 ? u"小"_s : v(k) <= 6 ? u"中"_s : u"大"_s; };
    spec.groups = {residue, span, parity, size, prime, band};
    spec.headerFont = {10, false, Color::black()};
    spec.rowFont = {12, true, Color::black()};
    spec.labelFont = {12, true, Color::white()};
    spec.omissionFont = {10, false, Color::rgb(220, 220, 220)};
    spec.omissionDx = -0.35;
    spec.omissionDy = 0.3;
    return spec;
}
