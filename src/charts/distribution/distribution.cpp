/*
 * Computes what the distribution window shows: an issue range, digit-frequency bar pictures, a
 * grid of per-position omission counts with statistics and recommendation rows, and a per-position
 * trend chart. openingRange and drawIndexOfIssue turn issue texts into draw indices. computeSteps
 * derives the killed digits and step candidates from a range. fillDistributionGrid writes the grid
 * through a DistributionWriter, whose omission and hit tallies build up row by row, so draw rows
 * go oldest first and the footer comes last. positionChartSpec describes the trend chart for
 * drawOmissionChart, and drawPositionChart prints forecastLabels beneath it.
 */
#include "charts/distribution/distribution.h"

#include "core/text_number.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
// Takes the draw index first and the position second, the reverse of DrawWindow.digit's argument
// order; positionGroups reads DrawWindow.digit directly and so passes them the other way round.
int digitAt(const DrawState& s, int k, int position) {
    return s.DrawWindow.digit(position, k);
}
} // namespace

// Example: with L = 25 the end is 25 and the start is the index of the draw whose issue matches
// draw 15's text, normally 15. Because the start comes from a lookup, it falls back to 0 when that
// issue lies before DrawFirst and nothing else matches.
DistributionRange openingRange(const DrawState& s) {
    const int L = s.DrawCount;
    const int periods = L > 9 ? 10 : L;
    DistributionRange r;
    r.start = L - periods;
    r.end = L;
    // The start list shows the issue of draw L - periods; with 9 draws or fewer that is the
    // empty slot 0, which matches no draw, and the start stays 0.
    r.start = drawIndexOfIssue(s, s.DrawWindow.text(0, L - periods), 0);
    return r;
}

// Only draws max(1, DrawFirst)..DrawCount are searched, and keys are compared to the parsed number
// with exact double equality. A later match overwrites an earlier one, and empty text returns
// `previous` without scanning.
int drawIndexOfIssue(const DrawState& s, const QString& text, int previous) {
    if (text.isEmpty()) return previous;
    const double v = leadingNumber(QStringView(text));
    int found = previous;
    for (int i = std::max(1, s.DrawFirst); i <= s.DrawCount; ++i)
        if (s.DrawWindow.value(0, i) == v) found = i;
    return found;
}

// Each draw in max(1, end - k + 1)..min(end, DrawCount) adds its three digits, so the counts sum
// to three times the draws in that window: end 4 with k 10 counts draws 1..4, 12 digits. Values
// outside 0..9 are clamped and counted as 0 or 9.
std::array<int, 10> digitFrequency(const DrawState& s, int end, int k) {
    std::array<int, 10> f{};
    for (int i = std::max(1, end - k + 1); i <= std::min(end, s.DrawCount); ++i)
        for (int p = 1; p <= 3; ++p)
            ++f[std::size_t(std::clamp(digitAt(s, i, p), 0, 9))];
    return f;
}

// Every bar starts at -foot and rises by its count, so on the -5..5 vertical scale a count of n
// gives a bar n units tall. The digit is printed under the bar and the count above it.
void drawFrequencyPicture(Canvas& c, const DrawState& s, int end, const FrequencyPicture& p) {
    const std::array<int, 10> f = digitFrequency(s, end, p.draws);
    c.setVisible(true);
    c.cls();
    c.scale(0, 5, 5.0 * s.DigitValues, -5);
    // A small font: the digit labels stand in the 0.3 units below the bars' feet.
    c.setFontSize(7);
    c.setFontBold(false);
    for (int d = 0; d < 10; ++d) {
        // Bars are 2 units wide on a 4.5-unit pitch: digit 3 spans x 14.5..16.5.
        const double x = 1 + 4.5 * d;
        const int n = f[std::size_t(d)];
        c.box(x, -p.foot, x + 2, n - p.foot, Color::rgb(255, 0, 0), true);
        c.setForeColor(Color::black());
        c.setCurrentX(x + 2 - p.digitDx);
        // Below the bar's foot, but never past the picture's lower edge (the 10-draw picture
        // leaves only 0.2 units there).
        const double labelY = std::max(-p.foot, -5 + c.textHeight());
        c.setCurrentY(labelY);
        c.printValue(numberText(d));
        // The count stands above the bar, measured from where the digit left the cursor
        // (as if the digit stood at the foot: a label raised to fit moves no count).
        const double afterDigit = c.currentY() - labelY - p.foot;
        c.setCurrentX(x - p.countDx);
        c.setCurrentY(n + afterDigit + 0.8);
        // An empty count leaves no "0" above a bar that has no height.
        c.printValue(n > 0 ? numberText(n) : QString());
    }
}

// `kept` loses up to four digits taken from the end draw: (h + u), (t + u) and 2u, each mod 10,
// plus the sum of characters 4 and 5 of its issue text mod 10. Coinciding values remove fewer than
// four. For draw 3 5 8, the digits 1, 3 and 6 are removed before the issue term is applied.
StepTables computeSteps(const DrawState& s, const DistributionRange& r) {
    StepTables t;
    t.kept.fill(true);
    const int e = r.end;
    const int h = digitAt(s, e, 1), tt = digitAt(s, e, 2), u = digitAt(s, e, 3);
    const QString key = s.DrawWindow.text(0, e);
    // A character that is missing or that digitOf reports as negative counts as 0.
    const auto ch = [&](int i) { return i < key.size() ? std::max(0, digitOf(key[i])) : 0; };
    for (int killed : {(h + u) % 10, (tt + u) % 10, (u + u) % 10, (ch(4) + ch(5)) % 10})
        t.kept[std::size_t(killed)] = false;
    for (int p = 1; p <= 3; ++p) {
        std::array<bool, 19> seen{};
        for (int i = std::max(r.start, 1); i <= std::min(r.end, s.DrawCount); ++i)
            seen[std::size_t(digitAt(s, i, p) - digitAt(s, i - 1, p) + 9)] = true;
        for (int step = -9; step <= 9; ++step) {
            if (!seen[std::size_t(step + 9)]) continue;
            // Each step seen in the range is applied to the end draw's digit, and only results in
            // 0..9 are kept. With end digit 4 and steps {-2, +1, +7}, the candidates are 2 and 5,
            // while 11 is dropped. Index 10 is never filled.
            const int d = digitAt(s, e, p) + step;
            if (d >= 0 && d <= 9) t.candidates[std::size_t(p)][std::size_t(d)] = d;
        }
    }
    return t;
}

namespace {
constexpr Color Red = Color::rgb(255, 0, 0), Grey = Color::rgb(200, 200, 200),
                Blue = Color::rgb(0, 0, 255), Band = Color::rgb(0, 100, 200);

// Writes the distribution grid: its header, a row per draw with the omissions so far, and
// the "推荐" and "统计" rows.
class DistributionWriter {
public:
    explicit DistributionWriter(Grid& g) : g_(g) {}
    void header();
    void drawRow(int row, const DrawState& s, int i);
    void footer(int recRow, int statsRow, const StepTables& t);

private:
    void put(int row, int col, const QString& text, std::optional<Color> fore = {},
             std::optional<Color> back = {}) {
        g_.setCell(row, col, text, {CellFormat::Centre, back, fore, false});
    }
    void positionCells(int row, const DigitTriple& x);
    void statistics(int row, const DigitTriple& x);

    Grid& g_;
    // Indexed [position 1..3][digit], with row 0 unused: the number of rows written since the
    // digit last hit that position. It starts at 0 for the first row, not from earlier draws.
    std::array<std::array<int, 10>, 4> omission_{};
    // Hits per position and digit over the rows written so far, shown in the statistics row.
    std::array<std::array<int, 10>, 4> counts_{};
};

void DistributionWriter::header() {
    // widthTwips / 38 is used when it exceeds 1, otherwise 300. The same width goes to the 40
    // digit columns.
    const int W = std::max(1, g_.widthTwips() / 38) > 1 ? g_.widthTwips() / 38 : 300;
    put(0, 0, u"期数"_s);
    put(0, 1, u"开奖号码"_s);
    put(0, 2, u"三"_s);
    put(0, 3, u"六"_s);
    g_.setColWidth(1, 1200);
    g_.setColWidth(2, 400);
    g_.setColWidth(3, 400);
    for (int d = 0; d < 10; ++d)
        for (int base : {4, 14, 24, 41}) {
            put(0, base + d, numberText(d));
            g_.setColWidth(base + d, W);
        }
    const QStringList tail = {u"和值"_s,   u"跨度"_s,     u"奇偶比"_s,  u"奇偶分布"_s,
                              u"大小比"_s, u"大小分布"_s, u"质合分布"_s};
    for (int i = 0; i < 7; ++i) {
        put(0, 34 + i, tail[i]);
        g_.setColWidth(34 + i, (i == 3 || i == 5 || i == 6) ? 1000 : 600);
    }
}

void DistributionWriter::drawRow(int row, const DrawState& s, int i) {
    const DigitTriple x = s.windowTriple(i);
    put(row, 0, s.DrawWindow.text(0, i));
    put(row, 1, numberText(x.h) + u' ' + numberText(x.t) + u' ' + numberText(x.u) + u' ', Red,
        Color::white());
    // Any draw that triple::isGroupSix rejects is marked in column 2.
    if (triple::isGroupSix(x))
        put(row, 3, u"六"_s, Color::black());
    else
        put(row, 2, u"三"_s, Color::black());
    positionCells(row, x);
    statistics(row, x);
    for (int d = 0; d < 10; ++d)
        if (x.h == d || x.t == d || x.u == d) put(row, 41 + d, numberText(d), Blue);
}

// For each position, the hit digit's cell resets its omission and turns red, while every other
// digit's count goes up by one. A digit missed in three rows in a row shows 1, 2 and 3.
void DistributionWriter::positionCells(int row, const DigitTriple& x) {
    const std::array<int, 3> digits = {x.h, x.t, x.u};
    for (int p = 1; p <= 3; ++p) {
        const int hit = digits[std::size_t(p - 1)];
        // The hundreds and units columns stand on a band of colour.
        const std::optional<Color> band = p == 2 ? std::nullopt : std::optional<Color>(Band);
        for (int d = 0; d < 10; ++d) {
            const int col = 4 + 10 * (p - 1) + d;
            auto& om = omission_[std::size_t(p)][std::size_t(d)];
            if (d == hit) {
                om = 0;
                ++counts_[std::size_t(p)][std::size_t(d)];
                put(row, col, numberText(d), Color::white(), Red);
            } else {
                ++om;
                put(row, col, numberText(om), Grey, band);
            }
        }
    }
}

void DistributionWriter::statistics(int row, const DigitTriple& x) {
    const auto ratio = [](int a, int b) {
        return u" "_s + numberText(a) + u": "_s + numberText(b);
    };
    int odd = 0, big = 0;
    QString oe, bs, pc;
    for (int d : {x.h, x.t, x.u}) {
        odd += digit::isOdd(d);
        big += digit::isBig(d);
        oe += digit::isOdd(d) ? u"奇"_s : u"偶"_s;
        bs += digit::isBig(d) ? u"大"_s : u"小"_s;
        pc += digit::isPrime(d) ? u"质"_s : u"合"_s;
    }
    // Same order as the header's seven statistic titles; the ratios read like " 2: 1".
    const QStringList values = {numberText(triple::sum(x)),
                                numberText(triple::span(x)),
                                ratio(odd, 3 - odd),
                                oe,
                                ratio(big, 3 - big),
                                bs,
                                pc};
    for (int c = 0; c < 7; ++c)
        put(row, 34 + c, values[c], Color::black(), Color::white());
}

void DistributionWriter::footer(int recRow, int statsRow, const StepTables& t) {
    put(statsRow, 0, u"统计"_s);
    put(recRow, 0, u"推荐"_s);
    for (int p = 1; p <= 3; ++p)
        for (int d = 0; d < 10; ++d) {
            const int col = 4 + 10 * (p - 1) + d;
            // Digits that never hit leave their statistics cell empty, as do digits that have no
            // candidate in the recommendation row.
            if (const int n = counts_[std::size_t(p)][std::size_t(d)]; n > 0)
                put(statsRow, col, numberText(n), Grey);
            if (const auto& c = t.candidates[std::size_t(p)][std::size_t(d)])
                put(recRow, col, numberText(*c), Red);
        }
    for (int d = 0; d < 10; ++d)
        if (t.kept[std::size_t(d)]) put(recRow, 41 + d, numberText(d), Red);
}
} // namespace

// One row per draw index from start to end inclusive, then the header above and the recommendation
// and statistics rows below. Start 15 and end 25 give 11 draw rows (1..11), recommendation row 12
// and statistics row 13, 14 rows in all. The grid stays hidden while it fills.
void fillDistributionGrid(Grid& g, const DrawState& s, const DistributionRange& r,
                          const StepTables& t) {
    const int periods = r.periods();
    const int drawRows = std::max(0, periods + 1);
    g.setVisible(false);
    g.clear();
    g.setCols(51);
    g.setRows(drawRows + 3);
    g.setFixedRows(1);
    g.setFixedCols(2);
    DistributionWriter w(g);
    w.header();
    // A negative period count writes no draw rows, so the footer rows come straight after the
    // header.
    for (int i = r.start, row = 1; i <= r.end && periods >= 0; ++i, ++row)
        // No draw there: an empty row, nothing invented.
        if (i >= 1 && i <= s.DrawCount) w.drawRow(row, s, i);
    w.footer(drawRows + 1, drawRows + 2, t);
    g.setVisible(true);
}

// Counts draw k together with the 12 before it, so the count is at least 1. It needs k >= max(1,
// DrawFirst) + 12 so that all 13 draws exist. Example: a digit seen at k and twice more in the
// window gives n = 3, which is hot (2).
int heatClass(const DrawState& s, int k, int position) {
    if (k < std::max(1, s.DrawFirst) + 12) return 0;
    const int v = digitAt(s, k, position);
    int n = 0;
    for (int i = k - 12; i <= k; ++i)
        n += digitAt(s, i, position) == v;
    return n > 2 ? 2 : n == 2 ? 1 : 0;
}

std::array<QString, 10> forecastLabels(const DrawState& s, int position) {
    std::array<QString, 10> labels;
    for (int d = 0; d < 10; ++d) {
        int n = 0;
        for (int i = std::max(1, s.DrawCount - 12); i <= s.DrawCount; ++i)
            n += digitAt(s, i, position) == d;
        // The count covers the last 13 draws, and the +1 counts the next draw as if the digit came
        // up. Seen twice or more gives hot, once gives warm, never gives cold.
        labels[std::size_t(d)] = n + 1 > 2 ? u"热"_s : n + 1 == 2 ? u"温"_s : u"冷"_s;
    }
    return labels;
}

QString positionChartLegend() {
    return u"1 2 3 5 7为质数，0 4 6 8 "
           u"9为合数;近12期出现次数大于2次为热码，等于2次为温码，小于2次为冷码;"
           "0 1 2 3 4 为小数，5 6 7 8 9为大数;1 3 5 7 9为奇数，0 2 4 6 8为偶数;"
           "0 3 6 9为除3余0，1 4 7为除3余1，2 5 8为除3余2;0 1 2为小，3 4 5 6 为中，7 8 9 为大"_s;
}

namespace {
std::vector<OmissionGroup> positionGroups(const DrawState& s, int position) {
    const DrawState* st = &s;
    // The lambdas hold a pointer to `s`, so the returned groups, and the spec built from them,
    // must not outlive the state.
    const auto v = [st, position](int k) { return st->DrawWindow.digit(position, k); };
    const Color blue = Color::blue(), red = Color::red(), magenta = Color::rgb(255, 0, 255);
    return {
        valueGroup(5.6, 3, blue, 0.45, [v](int k) { return v(k) % 3; }),
        valueGroup(8.6, 10, red, 0.45, v),
        splitGroup(
            18.6, v, [](int x) { return x % 2 == 1; }, u"奇"_s, u"偶"_s),
        splitGroup(
            20.6, v, [](int x) { return x > 4; }, u"大"_s, u"小"_s),
        splitGroup(
            22.6, v, [](int x) { return digit::isPrime(x); }, u"质"_s, u"合"_s),
        circleGroup(
            {24.6, 25.6, 26.6}, {blue, magenta, red}, 0.22,
            [st, position](int k) { return heatClass(*st, k, position); },
            [st, position](int k) {
                const int h = heatClass(*st, k, position);
                return h == 2 ? u"热"_s : h == 1 ? u"温"_s : u"冷"_s;
            }),
        circleGroup(
            {27.6, 28.6, 29.6}, {blue, magenta, red}, 0.22,
            [v](int k) { return v(k) >= 7   ? 0
                                : v(k) >= 3 ? 1
                                            : 2; },
            [v](int k) { return v(k) >= 7   ? u"大"_s
                                : v(k) >= 3 ? u"中"_s
                                            : u"小"_s; }),
    };
}
} // namespace

OmissionChartSpec positionChartSpec(const DrawState& s, int position) {
    OmissionChartSpec spec;
    spec.scaleX2 = 45;
    spec.scaleY2 = 133;
    spec.gridBottom = 133;
    spec.headerRows = 2;
    spec.depth = 123; // rows 1..124: the last 124 draws
    spec.gridX1 = 0;
    spec.gridX2 = 30.1;
    const Color grey = Color::rgb(200, 200, 200), black = Color::black();
    spec.verticals = {{0, grey, 0}, {3, grey, 0}};
    // Lines stand at x = 5.1 + k for k = 0..25. Black lines at 5.1, 8.1, 18.1, 20.1, 22.1, 24.1,
    // 27.1 and 30.1 close the groups, and the tinted line at 13.1 splits the ten digit columns
    // between 4 and 5.
    for (int k = 0; k <= 25; ++k) {
        const double x = 5.1 + k;
        const bool edge =
            k == 0 || k == 3 || k == 13 || k == 15 || k == 17 || k == 19 || k == 22 || k == 25;
        if (edge)
            spec.verticals.push_back({x, black, 0});
        else if (k == 8)
            spec.verticals.push_back({x, Color::rgb(200, 100, 100), 1});
        else
            spec.verticals.push_back({x, grey, 1});
    }
    auto& h = spec.headerTexts;
    h = {{1, 1.1, u"期号"_s},       {3.1, 1.1, u"开奖号码"_s},
         {5.6, 0.1, u"除三余数"_s}, {11, 0.1, u"第 "_s + numberText(position) + u" 位 号 码 "_s},
         {18.5, 0.1, u"奇偶"_s},    {20.5, 0.1, u"大小"_s},
         {22.5, 0.1, u"质合"_s},    {25, 0.1, u"冷温热"_s},
         {28, 0.1, u"大中小"_s}};
    for (int i = 0; i < 3; ++i)
        h.push_back({5.5 + i, 1.1, numberText(i)});
    for (int d = 0; d < 10; ++d)
        h.push_back({8.5 + d, 1.1, numberText(d)});
    const QStringList small = {u"奇"_s, u"偶"_s, u"大"_s, u"小"_s, u"质"_s, u"合"_s,
                               u"冷"_s, u"温"_s, u"热"_s, u"大"_s, u"中"_s, u"小"_s};
    const std::array<double, 12> smallX = {18.3, 19.3, 20.3, 21.3, 22.3, 23.3,
                                           24.3, 25.3, 26.3, 27.3, 28.3, 29.3};
    for (std::size_t i = 0; i < 12; ++i)
        h.push_back({smallX[i], 1.1, small[qsizetype(i)]});

    const DrawState* st = &s;
    spec.rowTexts = [st](int k) {
        return std::vector<PlacedText>{{-0.3, 0, st->DrawWindow.text(0, k)},
                                       {3.3, 0, st->windowTriple(k).text()}};
    };
    spec.groups = positionGroups(s, position);
    return spec;
}

void drawPositionChart(Canvas& c, const DrawState& s, int position) {
    drawOmissionChart(c, s, positionChartSpec(s, position));
    if (s.DrawCount <= 0) return;
    const auto labels = forecastLabels(s, position);
    c.setFontBold(true);
    c.setFontSize(12);
    c.setForeColor(Color::rgb(255, 0, 255));
    for (int d = 0; d < 10; ++d) {
        c.setCurrentX(8.5 + d);
        // Placed just below the chart, under the digit columns at x = 8.5 + d.
        c.setCurrentY(126.2);
        c.print(labels[std::size_t(d)]);
    }
}
