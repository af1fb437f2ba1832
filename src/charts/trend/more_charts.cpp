/*
 * Builds OmissionChartSpec descriptions for the sum-tail, residue-count and pattern omission
 * charts, and draws a group-six trend. Each spec sets its scale, vertical grid lines and header
 * texts. Its row-text and group lambdas read draws by index through a pointer to the DrawState, so
 * a spec must not outlive that state. tailValue, residueCounts and drawPattern reduce a
 * DigitTriple to the values whose numbers select each group's matched column.
 */
#include "charts/trend/more_charts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
const Color Grey = Color::rgb(200, 200, 200);
const Color Black = Color::black();
const Color Blue = Color::blue();
const Color Red = Color::red();

// Adds one column per centre, with colours reused cyclically (i % size), so a one-colour list
// paints every column the same.
OmissionGroup circles(std::vector<double> centres, std::vector<Color> colours, double labelOffset,
                      std::function<int(int)> match, std::function<QString(int)> label) {
    OmissionGroup g;
    for (std::size_t i = 0; i < centres.size(); ++i)
        g.columns.push_back({centres[i], colours[i % colours.size()], labelOffset, {}, {}, {}, {}});
    g.match = std::move(match);
    g.label = std::move(label);
    return g;
}
} // namespace

// Option 1 adds tens and units, 2 adds hundreds and tens, 3 adds hundreds and units, and any other
// option uses triple::sumTail. For 3 5 8, option 1 gives 13 % 10 = 3.
int tailValue(const DigitTriple& x, int option) {
    switch (option) {
    case 1:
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
    OmissionChartSpec spec;
    spec.scaleX2 = 45;
    spec.scaleY2 = 130;
    spec.headerRows = 2;
    spec.depth = depth;
    spec.gridX1 = 0;
    spec.gridX2 = 22.1;
    spec.verticals = {{0, Grey, 0},
                      {3, Grey, 0},
                      {5.1, Black, 0},
                      {6.1, Grey, 1},
                      {7.1, Grey, 1},
                      {8.1, Black, 0},
                      {9.1, Grey, 1},
                      {10.1, Grey, 1},
                      {11.1, Grey, 1},
                      {12.1, Grey, 1},
                      {13.1, Color::rgb(100, 0, 0), 1},
                      {14.1, Grey, 1},
                      {15.1, Grey, 1},
                      {16.1, Grey, 1},
                      {17.1, Grey, 1},
                      {18.1, Black, 0},
                      {19.1, Grey, 1},
                      {21.1, Grey, 1},
                      {20.1, Grey, 0},
                      {22.1, Grey, 0}};
    spec.headerTexts = {{1, 1.1, u"期号"_s},
                        {3.1, 1.1, u"奖号-合值"_s},
                        {5.6, 0.1, u"除三余数"_s},
                        {5.5, 1.1, u"0"_s},
                        {6.5, 1.1, u"1"_s},
                        {7.5, 1.1, u"2"_s},
                        {11, 0.1, u"号 码 和 数 尾"_s},
                        {18.5, 0.1, u"奇偶"_s},
                        {18.3, 1.1, u"奇"_s},
                        {19.3, 1.1, u"偶"_s},
                        {20.5, 0.1, u"大小"_s},
                        {20.3, 1.1, u"大"_s},
                        {21.3, 1.1, u"小"_s}};
    for (int j = 0; j < 10; ++j)
        spec.headerTexts.push_back({8.5 + j, 1.1, QString::number(j)});
    const DrawState* st = &s;
    // Row text reads like "358-3" for option 1.
    const auto t = [st, option](int k) { return tailValue(st->windowTriple(k), option); };
    spec.rowTexts = [st, t](int k) {
        return std::vector<PlacedText>{
            {0.3, 0, st->DrawWindow.text(0, k), {}, {}},
            {3.2, 0, st->windowTriple(k).text() + u'-' + QString::number(t(k)), {}, {}}};
    };
    // The groups are the tail mod 3 (columns 5.6..7.6), the tail itself (8.6..17.6), odd/even (0 =
    // odd) and big/small (0 = tail >= 5).
    spec.groups = {
        circles(
            {5.6, 6.6, 7.6}, {Blue}, 0.45, [t](int k) { return t(k) % 3; },
            [t](int k) { return QString::number(t(k) % 3); }),
        circles({8.6, 9.6, 10.6, 11.6, 12.6, 13.6, 14.6, 15.6, 16.6, 17.6}, {Red}, 0.45, t,
                [t](int k) { return QString::number(t(k)); }),
        circles(
            {18.6, 19.6}, {Blue, Red}, 0.22, [t](int k) { return t(k) % 2 == 1 ? 0 : 1; },
            [t](int k) { return t(k) % 2 == 1 ? u"奇"_s : u"偶"_s; }),
        circles(
            {20.6, 21.6}, {Blue, Red}, 0.22, [t](int k) { return t(k) >= 5 ? 0 : 1; },
            [t](int k) { return t(k) >= 5 ? u"大"_s : u"小"_s; }),
    };
    return spec;
}

// Option 0 counts all three digits; any other option skips the hundreds, so the counts sum to 2.
// For 3 5 8 with option 0 the residues are 0, 2, 2, giving {1, 0, 2}.
std::array<int, 3> residueCounts(const DigitTriple& x, int option) {
    std::array<int, 3> c{};
    if (option == 0) ++c[std::size_t(x.h % 3)];
    ++c[std::size_t(x.t % 3)];
    ++c[std::size_t(x.u % 3)];
    return c;
}

OmissionChartSpec residueChartSpec(const DrawState& s, int option) {
    OmissionChartSpec spec;
    spec.scaleX2 = 45;
    spec.scaleY2 = 130;
    spec.headerRows = 2;
    spec.depth = 120;
    spec.gridX1 = 5;
    spec.gridX2 = 45;
    spec.verticals = {{5, Grey, 0},    {8, Grey, 0},    {10, Black, 0},   {11.1, Grey, 1},
                      {12.1, Grey, 1}, {13.1, Grey, 1}, {14.1, Black, 0}, {15.1, Grey, 1},
                      {16.1, Grey, 1}, {17.1, Grey, 1}, {18.1, Black, 0}, {19.1, Grey, 1},
                      {20.1, Grey, 1}, {21.1, Grey, 1}, {22.1, Black, 0}};
    spec.headerTexts = {{6, 1.1, u"期号"_s},
                        {8.4, 1.1, u"奖号"_s},
                        {11.5, 0.1, u"0路个数"_s},
                        {15.5, 0.1, u"1路个数"_s},
                        {19.5, 0.1, u"2路个数"_s}};
    for (int j = 0; j < 4; ++j) {
        spec.headerTexts.push_back({10.5 + j, 1.1, QString::number(j)});
        spec.headerTexts.push_back({14.5 + j, 1.1, QString::number(j)});
        spec.headerTexts.push_back({18.5 + j, 1.1, QString::number(j)});
    }
    const DrawState* st = &s;
    spec.rowTexts = [st](int k) {
        return std::vector<PlacedText>{{5, 0, st->DrawWindow.text(0, k), {}, {}},
                                       {8.4, 0, st->windowTriple(k).text(), {}, {}}};
    };
    const std::array<Color, 3> colours = {Blue, Red, Blue};
    // Residues 0, 1 and 2 get four-column groups at 10.6, 14.6 and 18.6, and the match value is
    // the count itself. For 3 5 8, the residue-0 group hits column 1 and the residue-2 group hits
    // column 2.
    for (int r = 0; r < 3; ++r) {
        const double base = 10.6 + 4 * r;
        const auto count = [st, option, r](int k) {
            return residueCounts(st->windowTriple(k), option)[std::size_t(r)];
        };
        spec.groups.push_back(circles({base, base + 1, base + 2, base + 3},
                                      {colours[std::size_t(r)]}, 0.15, count,
                                      [count](int k) { return QString::number(count(k)); }));
    }
    spec.rowFont = {10, true, Black};
    spec.omissionFont = {10, false, Grey};
    spec.omissionDy = 0.2;
    spec.joinWidth = 1;
    return spec;
}

DrawPattern drawPattern(const DigitTriple& x) {
    DrawPattern p;
    const auto odd = [](int d) { return d % 2 == 1; };
    const auto big = [](int d) { return d >= 5; };
    // The columns' patterns in their order; true = odd / big.
    static const std::array<std::array<bool, 3>, 8> oe = {
        {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {0, 0, 0}}};
    static const std::array<std::array<bool, 3>, 8> bs = {
        {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}}};
    for (int i = 0; i < 8; ++i) {
        const auto& o = oe[std::size_t(i)];
        if (o[0] == odd(x.h) && o[1] == odd(x.t) && o[2] == odd(x.u)) p.oddEven = i;
        const auto& b = bs[std::size_t(i)];
        if (b[0] == big(x.h) && b[1] == big(x.t) && b[2] == big(x.u)) p.bigSmall = i;
    }
    std::array<int, 3> d = {x.h, x.t, x.u};
    std::sort(d.begin(), d.end());
    p.smallest = d[0];
    p.middle = d[1];
    p.largest = d[2];
    // 大大, 大小, 小大, 小小 and 单单, 单双, 双单, 双双.
    p.backSize = (big(x.t) ? 0 : 2) + (big(x.u) ? 0 : 1);
    p.backBig = int(big(x.t)) + int(big(x.u));
    p.backParity = (odd(x.t) ? 0 : 2) + (odd(x.u) ? 0 : 1);
    p.backOdd = int(odd(x.t)) + int(odd(x.u));
    p.pair = triple::isGroupThree(x);
    return p;
}

OmissionChartSpec patternChartSpec(const DrawState& s) {
    OmissionChartSpec spec;
    spec.scaleX2 = 130;
    spec.scaleY2 = 200;
    spec.headerRows = 3;
    spec.depth = 121;
    spec.gridX1 = 0;
    spec.gridX2 = 195.1;
    spec.firstLineX1 = 3;
    spec.verticals = {{0, Black, 0}, {3.2, Black, 0}};
    for (double x = 5.1; x <= 39.2; x += 2)
        spec.verticals.push_back({x, Black, 0});
    for (int base : {40, 50, 60})
        for (int i = 0; i <= 8; ++i)
            spec.verticals.push_back({base + i + 0.1, Grey, 2});
    for (double x : {49.1, 59.1, 69.1, 71.1, 79.1, 82.1, 90.1, 93.1})
        spec.verticals.push_back({x, Black, 0});
    for (double x : {73.1, 75.1, 77.1, 84.1, 86.1, 88.1})
        spec.verticals.push_back({x, Grey, 1});
    for (double x : {80.1, 81.1, 91.1, 92.1})
        spec.verticals.push_back({x, Grey, 2});

    auto& h = spec.headerTexts;
    h = {{1, 1.1, u"期号"_s},        {3.3, 1.1, u"奖号"_s},           {21.3, 1.1, u"奖号"_s},
         {42.7, 1.1, u"最大数"_s},   {52.7, 1.1, u"中间数"_s},        {62.7, 1.1, u"最小数"_s},
         {69.3, 1.1, u"奖号"_s},     {73.3, 0.1, u"后2星大小单选"_s}, {79.3, 0.1, u"2星大小"_s},
         {79.1, 1.1, u"大数个数"_s}, {83.3, 0.1, u"后2星单双单选"_s}, {90.3, 0.1, u"2星单双"_s},
         {90.1, 1.1, u"单数个数"_s}};
    const QStringList oeText = {u"奇奇偶"_s, u"奇偶奇"_s, u"偶奇奇"_s, u"偶偶奇"_s,
                                u"偶奇偶"_s, u"奇偶偶"_s, u"奇奇奇"_s, u"偶偶偶"_s};
    const QStringList bsText = {u"大大大"_s, u"大大小"_s, u"小大大"_s, u"大小大"_s,
                                u"小大小"_s, u"大小小"_s, u"小小大"_s, u"小小小"_s};
    for (int i = 0; i < 8; ++i)
        for (int r = 0; r < 3; ++r) {
            // One character per header row, so each three-character pattern stands vertically in
            // its column.
            h.push_back({5.7 + 2 * i, 0.1 + r, QString(oeText[i][r])});
            h.push_back({23.7 + 2 * i, 0.1 + r, QString(bsText[i][r])});
        }
    for (int d = 0; d < 10; ++d) {
        h.push_back({39.0 + d, 2.1, QString::number(d)});
        h.push_back({49.0 + d, 2.1, QString::number(d)});
        h.push_back({59.0 + d, 2.1, QString::number(d)});
    }
    const QStringList sizeText = {u"大大"_s, u"大小"_s, u"小大"_s, u"小小"_s};
    const QStringList parityText = {u"单单"_s, u"单双"_s, u"双单"_s, u"双双"_s};
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 2; ++r) {
            // Two-character labels stand on header rows 1 and 2.
            h.push_back({71.7 + 2 * i, 1.1 + r, QString(sizeText[i][r])});
            h.push_back({82.7 + 2 * i, 1.1 + r, QString(parityText[i][r])});
        }
    for (int i = 0; i < 3; ++i) {
        h.push_back({79.4 + i, 2.1, QString::number(i)});
        h.push_back({90.4 + i, 2.1, QString::number(i)});
    }

    const DrawState* st = &s;
    const auto pat = [st](int k) { return drawPattern(st->windowTriple(k)); };
    spec.rowTexts = [st, pat](int k) {
        const QString number = st->windowTriple(k).text();
        const Color c = pat(k).pair ? Red : Black;
        // Drops the issue text's first two characters; group-three draws are printed in red.
        return std::vector<PlacedText>{{0, 0, st->DrawWindow.text(0, k).mid(2, 8), Black, false},
                                       {3.5, 0, number, c, true},
                                       {21.5, 0, number, c, true},
                                       {69.5, 0, number, c, true}};
    };
    const auto symbols = [](std::vector<double> centres, QStringList marks, double omissionDx,
                            std::function<int(int)> match) {
        OmissionGroup g;
        for (std::size_t i = 0; i < centres.size(); ++i)
            g.columns.push_back({centres[i],
                                 Color::rgb(0, 100, 0),
                                 0.56,
                                 marks[qsizetype(i)],
                                 0.15,
                                 {},
                                 omissionDx});
        g.match = std::move(match);
        return g;
    };
    const auto digits = [&](double base, Color colour, std::function<int(int)> match) {
        OmissionGroup g;
        for (int d = 0; d < 10; ++d)
            g.columns.push_back({base + d, colour, 0.6, {}, 0.1, 12.0, -0.6});
        g.match = match;
        g.label = [match](int k) { return QString::number(match(k)); };
        return g;
    };
    const auto counts = [](double base, std::function<int(int)> match) {
        OmissionGroup g;
        const std::array<Color, 3> colours = {Blue, Red, Blue};
        for (int i = 0; i < 3; ++i)
            g.columns.push_back({base + i, colours[std::size_t(i)], 0.2, {}, 0.15, 9.0, -0.5});
        g.match = match;
        g.label = [match](int k) { return QString::number(match(k)); };
        return g;
    };
    // Each group's match value is the column index: pattern numbers 0..7, digits 0..9, patterns
    // 0..3 and counts 0..2.
    spec.groups = {
        symbols({5.7, 7.7, 9.7, 11.7, 13.7, 15.7, 17.7, 19.7},
                {u"▲▲●"_s, u"▲●▲"_s, u"●▲▲"_s, u"●●▲"_s, u"●▲●"_s, u"▲●●"_s, u"▲▲▲"_s, u"●●●"_s},
                -0.1, [pat](int k) { return pat(k).oddEven; }),
        symbols({23.7, 25.7, 27.7, 29.7, 31.7, 33.7, 35.7, 37.7},
                {u"◆◆◆"_s, u"◆◆◇"_s, u"◇◆◆"_s, u"◆◇◆"_s, u"◇◆◇"_s, u"◆◇◇"_s, u"◇◇◆"_s, u"◇◇◇"_s},
                -0.1, [pat](int k) { return pat(k).bigSmall; }),
        digits(39.6, Blue, [pat](int k) { return pat(k).largest; }),
        digits(49.6, Red, [pat](int k) { return pat(k).middle; }),
        digits(59.6, Blue, [pat](int k) { return pat(k).smallest; }),
        symbols({72, 74, 76, 78}, {u"●●"_s, u"●○"_s, u"○●"_s, u"○○"_s}, -0.4,
                [pat](int k) { return pat(k).backSize; }),
        counts(79.7, [pat](int k) { return pat(k).backBig; }),
        symbols({83, 85, 87, 89}, {u"●●"_s, u"●○"_s, u"○●"_s, u"○○"_s}, -0.4,
                [pat](int k) { return pat(k).backParity; }),
        counts(90.7, [pat](int k) { return pat(k).backOdd; }),
    };
    spec.headerFont = {12, false, Black};
    spec.rowFont = {12, true, Black};
    spec.labelFont = {12, true, Color::white()};
    spec.symbolFont = {9, true, Color::rgb(0, 100, 0)};
    spec.omissionFont = {9, false, Color::rgb(220, 220, 220)};
    spec.omissionDy = 0.3;
    spec.circleRadius = 0.42;
    spec.joinWidth = 1;
    return spec;
}

// The same drawing as the five-argument drawGroupSixChart, except the span limit comes from
// s.TrendSpan.
void drawGroupSixChart(Canvas& c, const DrawState& s, const TrendClassification& classes,
                       int depth) {
    const int N = s.DrawCount;
    c.cls();
    c.setDrawWidth(1);
    c.setDrawStyle(2);
    c.scale(0, 1.1, 300, -0.3);
    c.setForeColor(Color::black());
    for (int y : {3, 2, 1, 0})
        c.line(0, y, 300, y);
    const auto flag = [&](int k) {
        return k >= 0 && k < int(classes.groupSix.size()) ? double(classes.groupSix[std::size_t(k)])
                                                          : 0.0;
    };
    // Only the draws that exist; the newest stays at the same place on the canvas.
    const int first = std::max(N - depth, std::min(1, N));
    // When N < depth, x starts at 2 * (first - (N - depth)), which keeps the newest segment ending
    // at 2 * depth.
    double x = 2.0 * (first - (N - depth));
    for (int k = first; N > 0; ++k) {
        // The loop stops at k = N - 1, whose line reaches draw N's flag. A TrendSpan of N or more
        // draws nothing.
        if (s.TrendSpan > N - 1 || k >= N) break;
        const double p = flag(k), q = flag(k + 1);
        c.setDrawWidth(2);
        c.setForeColor(Color::qb(12));
        c.setFillStyle(0);
        c.setFillColor(Color::black());
        c.setDrawStyle(1);
        c.circle(x, p, 0.3, Color::black());
        c.line(x, p, x + 2, q);
        x += 2;
    }
}
