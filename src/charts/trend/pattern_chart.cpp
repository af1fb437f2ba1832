/*
 * Builds the pattern chart's spec: fixed grid lines and header texts, row texts with the draw key
 * and the number, and nine column groups. Every group reads one field of the DrawPattern that
 * drawPattern computes from a draw's three digits. The row and match lambdas hold a pointer to the
 * DrawState, so the spec must not outlive that state. The order of the mark strings and header
 * texts follows the order of the pattern tables in drawPattern, so the three must change together.
 */
#include "charts/trend/pattern_chart.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const Color Grey = Color::rgb(200, 200, 200);
const Color Black = Color::black();
const Color Green = Color::rgb(0, 100, 0);

std::vector<GridLine> patternLines() {
    // The lines at 0 and 3.2 bound the key and number columns. The loop then separates the sixteen
    // pattern columns, two units apart, from 5.1 to 39.1. The 39.2 bound leaves slack so float
    // drift from adding 2 repeatedly cannot drop the last line.
    std::vector<GridLine> v = {{0, Black, 0}, {3.2, Black, 0}};
    for (double x = 5.1; x <= 39.2; x += 2)
        v.push_back({x, Black, 0});
    // Grey lines at base + 0.1 through base + 8.1 split each ten-digit block. They start at y = 2,
    // leaving the block's title row unbroken.
    for (int base : {40, 50, 60})
        for (int i = 0; i <= 8; ++i)
            v.push_back({base + i + 0.1, Grey, 2});
    addGridLines(v, {49.1, 59.1, 69.1, 71.1, 79.1, 82.1, 90.1, 93.1}, Black, 0);
    addGridLines(v, {73.1, 75.1, 77.1, 84.1, 86.1, 88.1}, Grey, 1);
    addGridLines(v, {80.1, 81.1, 91.1, 92.1}, Grey, 2);
    return v;
}

std::vector<PlacedText> patternHeaders() {
    std::vector<PlacedText> h = {
        {1, 1.1, u"期号"_s},        {3.3, 1.1, u"奖号"_s},           {21.3, 1.1, u"奖号"_s},
        {42.7, 1.1, u"最大数"_s},   {52.7, 1.1, u"中间数"_s},        {62.7, 1.1, u"最小数"_s},
        {69.3, 1.1, u"奖号"_s},     {73.3, 0.1, u"后2星大小单选"_s}, {79.3, 0.1, u"2星大小"_s},
        {79.1, 1.1, u"大数个数"_s}, {83.3, 0.1, u"后2星单双单选"_s}, {90.3, 0.1, u"2星单双"_s},
        {90.1, 1.1, u"单数个数"_s}};
    const QStringList oeText = {u"奇奇偶"_s, u"奇偶奇"_s, u"偶奇奇"_s, u"偶偶奇"_s,
                                u"偶奇偶"_s, u"奇偶偶"_s, u"奇奇奇"_s, u"偶偶偶"_s};
    const QStringList bsText = {u"大大大"_s, u"大大小"_s, u"小大大"_s, u"大小大"_s,
                                u"小大小"_s, u"大小小"_s, u"小小大"_s, u"小小小"_s};
    // Each three-character pattern name is written one character per header row, so it reads
    // downward over its column.
    for (int i = 0; i < 8; ++i)
        for (int r = 0; r < 3; ++r) {
            h.push_back({5.7 + 2 * i, 0.1 + r, QString(oeText[i][r])});
            h.push_back({23.7 + 2 * i, 0.1 + r, QString(bsText[i][r])});
        }
    // The digits 0..9 go on the third header row above the largest, middle and smallest blocks.
    for (int d = 0; d < 10; ++d) {
        h.push_back({39.0 + d, 2.1, QString::number(d)});
        h.push_back({49.0 + d, 2.1, QString::number(d)});
        h.push_back({59.0 + d, 2.1, QString::number(d)});
    }
    const QStringList sizeText = {u"大大"_s, u"大小"_s, u"小大"_s, u"小小"_s};
    const QStringList parityText = {u"单单"_s, u"单双"_s, u"双单"_s, u"双双"_s};
    // The two-character back-digit names are written downward over header rows 1 and 2.
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 2; ++r) {
            h.push_back({71.7 + 2 * i, 1.1 + r, QString(sizeText[i][r])});
            h.push_back({82.7 + 2 * i, 1.1 + r, QString(parityText[i][r])});
        }
    for (int i = 0; i < 3; ++i) {
        h.push_back({79.4 + i, 2.1, QString::number(i)});
        h.push_back({90.4 + i, 2.1, QString::number(i)});
    }
    return h;
}

// Circles for the values of `match` from `first` on, with labels of their own size and place.
struct LabelPlace {
    // offset is the label's x left of the centre, dy its y below the row top, size its font size,
    // and omissionDx the x of the omission count from the centre.
    double offset, dy, size, omissionDx;
};
// One column per colour, one unit apart, and the label is the matched value itself, so value i
// lands in column i. Example: a largest digit of 7 marks the column at 39.6 + 7 = 46.6 with "7".
OmissionGroup labelledCircles(double first, const std::vector<Color>& colours, LabelPlace at,
                              std::function<int(int)> match) {
    OmissionGroup g;
    for (std::size_t i = 0; i < colours.size(); ++i)
        g.columns.push_back(
            {first + double(i), colours[i], at.offset, {}, at.dy, at.size, at.omissionDx});
    g.match = match;
    g.label = [match](int k) { return QString::number(match(k)); };
    return g;
}

std::vector<OmissionGroup> patternGroups(const DrawState& s) {
    const DrawState* st = &s;
    // pat recomputes the whole pattern on each call, and each group calls it for its own field.
    const auto pat = [st](int k) { return drawPattern(st->windowTriple(k)); };
    const Color blue = Color::blue(), red = Color::red();
    // digits makes ten same-coloured columns for 0..9; counts makes three columns, blue, red,
    // blue, for 0..2.
    const auto digits = [&](double base, Color colour, std::function<int(int)> match) {
        return labelledCircles(base, std::vector<Color>(10, colour), {0.6, 0.1, 12.0, -0.6}, match);
    };
    const auto counts = [&](double base, std::function<int(int)> match) {
        return labelledCircles(base, {blue, red, blue}, {0.2, 0.15, 9.0, -0.5}, match);
    };
    return {
        symbolGroup(
            {5.7, 7.7, 9.7, 11.7, 13.7, 15.7, 17.7, 19.7},
            {u"▲▲●"_s, u"▲●▲"_s, u"●▲▲"_s, u"●●▲"_s, u"●▲●"_s, u"▲●●"_s, u"▲▲▲"_s, u"●●●"_s}, Green,
            -0.1, [pat](int k) { return pat(k).oddEven; }),
        symbolGroup(
            {23.7, 25.7, 27.7, 29.7, 31.7, 33.7, 35.7, 37.7},
            {u"◆◆◆"_s, u"◆◆◇"_s, u"◇◆◆"_s, u"◆◇◆"_s, u"◇◆◇"_s, u"◆◇◇"_s, u"◇◇◆"_s, u"◇◇◇"_s}, Green,
            -0.1, [pat](int k) { return pat(k).bigSmall; }),
        digits(39.6, blue, [pat](int k) { return pat(k).largest; }),
        digits(49.6, red, [pat](int k) { return pat(k).middle; }),
        digits(59.6, blue, [pat](int k) { return pat(k).smallest; }),
        symbolGroup({72, 74, 76, 78}, {u"●●"_s, u"●○"_s, u"○●"_s, u"○○"_s}, Green, -0.4,
                    [pat](int k) { return pat(k).backSize; }),
        counts(79.7, [pat](int k) { return pat(k).backBig; }),
        symbolGroup({83, 85, 87, 89}, {u"●●"_s, u"●○"_s, u"○●"_s, u"○○"_s}, Green, -0.4,
                    [pat](int k) { return pat(k).backParity; }),
        counts(90.7, [pat](int k) { return pat(k).backOdd; }),
    };
}
} // namespace

DrawPattern drawPattern(const DigitTriple& x) {
    DrawPattern p;
    const auto odd = [](int d) { return d % 2 == 1; };
    const auto big = [](int d) { return d >= 5; };
    // The columns' patterns in their order; true = odd / big.
    static const std::array<std::array<bool, 3>, 8> oe = {
        {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {0, 0, 0}}};
    static const std::array<std::array<bool, 3>, 8> bs = {
        {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}}};
    // Each table lists all eight true/false combinations once, so exactly one i matches each field
    // for digits 0..9. Example: 3, 8, 4 is odd, even, even, giving oddEven 5; it is small, big,
    // small, giving bigSmall 4.
    for (int i = 0; i < 8; ++i) {
        const auto& o = oe[std::size_t(i)];
        if (o[0] == odd(x.h) && o[1] == odd(x.t) && o[2] == odd(x.u)) p.oddEven = i;
        const auto& b = bs[std::size_t(i)];
        if (b[0] == big(x.h) && b[1] == big(x.t) && b[2] == big(x.u)) p.bigSmall = i;
    }
    // Sorting fills smallest, middle and largest; a repeated digit fills two slots, so 5, 5, 2
    // gives 2, 5, 5.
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
    // The x scale runs to 130 and the y scale to 200, one unit per row, with three header rows.
    spec.scaleX2 = 130;
    spec.scaleY2 = 200;
    spec.headerRows = 3;
    spec.depth = 121;
    spec.gridX1 = 0;
    spec.gridX2 = 195.1;
    spec.firstLineX1 = 3;
    spec.verticals = patternLines();
    spec.headerTexts = patternHeaders();
    const DrawState* st = &s;
    spec.rowTexts = [st](int k) {
        const QString number = st->windowTriple(k).text();
        // Group-three draws are printed red in all three number columns.
        const Color c = triple::isGroupThree(st->windowTriple(k)) ? Color::red() : Black;
        // The key text drops its first two characters and keeps at most eight.
        return std::vector<PlacedText>{{0, 0, st->DrawWindow.text(0, k).mid(2, 8), Black, false},
                                       {3.5, 0, number, c, true},
                                       {21.5, 0, number, c, true},
                                       {69.5, 0, number, c, true}};
    };
    spec.groups = patternGroups(s);
    spec.headerFont = {12, false, Black};
    spec.rowFont = {12, true, Black};
    spec.labelFont = {12, true, Color::white()};
    spec.symbolFont = {9, true, Green};
    spec.omissionFont = {9, false, Color::rgb(220, 220, 220)};
    spec.omissionDy = 0.3;
    spec.circleRadius = 0.42;
    spec.joinWidth = 1;
    return spec;
}
