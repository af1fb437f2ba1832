/*
 * Draws an omission chart from a spec. It lays down the grid and the header texts, then one row
 * per draw from firstChartColumn to DrawCount. In each row, the matching column of each group gets
 * a mark and every other column gets its running count of rows since it last matched. The counters
 * are a local table zeroed on each call, so counts start at the first shown row rather than at the
 * first draw. The builder functions below make the column groups that the charts put into a spec.
 */
#include "charts/trend/omission_chart.h"

#include <cmath>

int headerPixels(const Canvas& c, const OmissionChartSpec& spec) {
    // rows is the vertical scale span in chart units, so pixelHeight / rows is pixels per unit.
    // Example: headerRows 2, a 1300-pixel canvas and a span of 130 give 20 pixels, rounded up. A
    // zero span returns 0 instead of dividing by zero.
    const double rows = std::abs(spec.scaleY2 - spec.scaleY1);
    if (rows <= 0) return 0;
    return int(std::ceil(spec.headerRows * c.pixelHeight() / rows));
}

int firstChartColumn(const DrawState& s, int depth) {
    // Example: DrawCount 200 and depth 121 give 79. DrawCount 50 gives -71, so it falls back to
    // min(1, 50) = 1. DrawCount 0 falls back to 0.
    const int first = s.DrawCount - depth;
    return first >= 0 ? first : std::min(1, s.DrawCount);
}

namespace {
void setFont(Canvas& c, const ChartFont& f) {
    c.setFontSize(f.size);
    c.setFontBold(f.bold);
    c.setForeColor(f.color);
}
void printAt(Canvas& c, double x, double y, const QString& t) {
    c.setCurrentX(x);
    c.setCurrentY(y);
    c.print(t);
}
// A mark's label: a number is written with its sign blank, as the label offsets assume.
void printLabelAt(Canvas& c, double x, double y, const QString& t) {
    c.setCurrentX(x);
    c.setCurrentY(y);
    c.printValue(t);
}
} // namespace

namespace {
void drawGridAndHeaders(Canvas& c, const OmissionChartSpec& spec) {
    // After scaling, one unit of y is one row. A grey line is drawn at every integer y from 0 to
    // gridBottom; only the top one may start at firstLineX1.
    c.scale(spec.scaleX1, spec.scaleY1, spec.scaleX2, spec.scaleY2);
    for (int y = 0; y <= int(spec.gridBottom); ++y)
        c.line(y == 0 ? spec.firstLineX1.value_or(spec.gridX1) : spec.gridX1, y, spec.gridX2, y,
               Color::rgb(200, 200, 200));
    // Each vertical runs from its own fromY down to gridBottom. A line starting at 1 or 2 leaves
    // the header rows above it unbroken, so a group title can span its columns.
    for (const GridLine& v : spec.verticals)
        c.line(v.x, v.fromY, v.x, spec.gridBottom, v.color);
    setFont(c, spec.headerFont);
    for (const PlacedText& t : spec.headerTexts)
        printAt(c, t.x, t.y, t.text);
}

// The mark of a matching cell: a circle with its label, or the column's symbol.
void drawMark(Canvas& c, const OmissionChartSpec& spec, const OmissionColumn& col, double top,
              const QString& label) {
    // A symbol column prints only its symbol in the symbol font; the label passed in is not used.
    if (!col.symbol.isEmpty()) {
        setFont(c, spec.symbolFont);
        printAt(c, col.centre - col.labelOffset, top + col.labelDy.value_or(0.1), col.symbol);
        return;
    }
    c.setDrawWidth(2);
    c.setFillStyle(0);
    c.setFillColor(col.color);
    // The circle sits half a row below the row top, in the middle of the row, and the label is
    // printed over it.
    c.circle(col.centre, top + 0.5, spec.circleRadius, col.color);
    // The width goes back to 1 so the omission counts and grid drawn afterwards are not drawn two
    // wide.
    c.setDrawWidth(1);
    setFont(c, ChartFont{col.labelSize.value_or(spec.labelFont.size), spec.labelFont.bold,
                         spec.labelFont.color});
    printLabelAt(c, col.centre - col.labelOffset, top + col.labelDy.value_or(0.1), label);
}

// Join draw k's marks to draw k+1's, under the next row's marks.
void drawJoins(Canvas& c, const OmissionChartSpec& spec, int k, double top) {
    c.setDrawWidth(spec.joinWidth);
    for (const OmissionGroup& g : spec.groups) {
        // match may return a column outside the group, such as -1 for a draw with no column; no
        // join is drawn for such a pair.
        const int a = g.match(k), b = g.match(k + 1);
        if (a < 0 || b < 0 || a >= int(g.columns.size()) || b >= int(g.columns.size())) continue;
        // Joins the centre of row k (top + 0.5) to the centre of row k + 1 (top + 1.5).
        c.line(g.columns[std::size_t(a)].centre, top + 0.5, g.columns[std::size_t(b)].centre,
               top + 1.5, Color::black());
    }
    c.setDrawWidth(1);
}
} // namespace

void drawOmissionChart(Canvas& c, const DrawState& s, const OmissionChartSpec& spec) {
    // The canvas stays hidden while drawing and is shown again on both return paths.
    c.setVisible(false);
    c.cls();
    c.setDrawWidth(1);
    c.setDrawStyle(0);
    c.setForeColor(Color::black());
    drawGridAndHeaders(c, spec);
    // One counter per column of each group, in the same order as spec.groups, all starting at 0.
    std::vector<std::vector<int>> omission;
    for (const OmissionGroup& g : spec.groups)
        omission.emplace_back(g.columns.size(), 0);
    if (s.DrawCount <= 0) {
        c.setVisible(true);
        return; // no draw: the grid and the headers only
    }
    const int first = firstChartColumn(s, spec.depth);
    const int last = s.DrawCount;
    // r is the 1-based row under the header, so with headerRows 2 the first draw row has top 2.
    for (int k = first, r = 1; k <= last; ++k, ++r) {
        const double top = spec.headerRows + r - 1;
        setFont(c, spec.rowFont);
        if (spec.rowTexts)
            for (const PlacedText& t : spec.rowTexts(k)) {
                c.setForeColor(t.color.value_or(spec.rowFont.color));
                c.setFontBold(t.bold.value_or(spec.rowFont.bold));
                printAt(c, t.x, top + 0.1, t.text);
            }
        for (std::size_t gi = 0; gi < spec.groups.size(); ++gi) {
            const OmissionGroup& g = spec.groups[gi];
            const int hit = g.match(k);
            for (std::size_t ci = 0; ci < g.columns.size(); ++ci) {
                const OmissionColumn& col = g.columns[ci];
                // A hit outside 0..columns-1 marks no column, and every count in that group goes
                // up.
                if (int(ci) == hit) {
                    omission[gi][ci] = 0;
                    // A group without a label function gets an empty label.
                    drawMark(c, spec, col, top, g.label ? g.label(k) : QString());
                } else {
                    ++omission[gi][ci];
                    setFont(c, spec.omissionFont);
                    printAt(c, col.centre + col.omissionDx.value_or(spec.omissionDx),
                            top + spec.omissionDy, QString::number(omission[gi][ci]));
                }
            }
        }
        // Joins are drawn before the next row's marks, so those marks cover the line ends. The
        // last row has no next draw to join.
        if (k < last) drawJoins(c, spec, k, top);
        // rowTexts may have left another fore colour set, so it is reset at the end of each row.
        c.setForeColor(Color::black());
    }
    c.setVisible(true);
}

OmissionGroup circleGroup(std::vector<double> centres, std::vector<Color> colours,
                          double labelOffset, std::function<int(int k)> match,
                          std::function<QString(int k)> label) {
    OmissionGroup g;
    for (std::size_t i = 0; i < centres.size(); ++i)
        g.columns.push_back({centres[i], colours[i % colours.size()], labelOffset});
    g.match = std::move(match);
    g.label = std::move(label);
    return g;
}

OmissionGroup valueGroup(double first, int count, Color colour, double labelOffset,
                         std::function<int(int k)> value) {
    std::vector<double> centres;
    for (int i = 0; i < count; ++i)
        centres.push_back(first + i);
    // The label lambda keeps its own copy of value, made before value is moved into match, so both
    // callbacks stay usable.
    auto label = [value](int k) { return QString::number(value(k)); };
    return circleGroup(std::move(centres), {colour}, labelOffset, std::move(value),
                       std::move(label));
}

OmissionGroup splitGroup(double x, std::function<int(int k)> value, std::function<bool(int)> holds,
                         const QString& yes, const QString& no) {
    // Column 0 (blue) is taken when holds(value) is true and column 1 (red) otherwise, with the
    // label offset fixed at 0.22.
    return circleGroup(
        {x, x + 1}, {Color::blue(), Color::red()}, 0.22,
        [value, holds](int k) { return holds(value(k)) ? 0 : 1; },
        [value, holds, yes, no](int k) { return holds(value(k)) ? yes : no; });
}

OmissionGroup symbolGroup(std::vector<double> centres, const QStringList& marks, Color colour,
                          double omissionDx, std::function<int(int k)> match) {
    OmissionGroup g;
    for (std::size_t i = 0; i < centres.size(); ++i)
        g.columns.push_back({centres[i], colour, 0.56, marks[qsizetype(i)], 0.15, {}, omissionDx});
    g.match = std::move(match);
    return g;
}

void addGridLines(std::vector<GridLine>& lines, std::initializer_list<double> xs, Color colour,
                  double fromY) {
    for (double x : xs)
        lines.push_back({x, colour, fromY});
}
