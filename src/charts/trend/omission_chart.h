#pragma once
// The omission chart: one row per draw, one column per value of a statistic; a matching
// cell carries a mark, every other cell the rows since the column last matched; lines join
// the marks of consecutive rows within each group. Each chart fills a spec; this draws it.

#include "core/draw_state.h"
#include "surfaces/canvas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct ChartFont {
    double size = 10;
    bool bold = false;
    Color color = Color::black();
};

struct PlacedText {
    PlacedText(double x_, double y_, QString text_, std::optional<Color> color_ = {},
               std::optional<bool> bold_ = {})
        : x(x_), y(y_), text(std::move(text_)), color(color_), bold(bold_) {}
    double x = 0, y = 0;
    QString text;
    std::optional<Color> color; // row texts: the row font's colour when not set
    std::optional<bool> bold;
};

struct GridLine {
    double x = 0;
    Color color = Color::rgb(200, 200, 200);
    double fromY = 0;
};

struct OmissionColumn {
    OmissionColumn(double centre_, Color color_, double labelOffset_, QString symbol_ = {},
                   std::optional<double> labelDy_ = {}, std::optional<double> labelSize_ = {},
                   std::optional<double> omissionDx_ = {})
        : centre(centre_), color(color_), labelOffset(labelOffset_), symbol(std::move(symbol_)),
          labelDy(labelDy_), labelSize(labelSize_), omissionDx(omissionDx_) {}
    double centre = 0;
    Color color = Color::rgb(255, 0, 0);
    double labelOffset = 0.45;
    QString symbol; // non-empty: printed instead of a circle
    // Where this column differs from the chart's defaults.
    std::optional<double> labelDy;    // label y below the row top (else 0.1)
    std::optional<double> labelSize;  // label font size (else the label font's)
    std::optional<double> omissionDx; // count x from the centre (else the chart's)
};

struct OmissionGroup {
    std::vector<OmissionColumn> columns;
    // The column draw k matches and the label its mark carries.
    std::function<int(int k)> match;
    std::function<QString(int k)> label;
};

struct OmissionChartSpec {
    double scaleX1 = 0, scaleY1 = 0, scaleX2 = 45, scaleY2 = 130;
    int headerRows = 2;
    int depth = 121;
    double gridX1 = 0, gridX2 = 27.1;
    std::optional<double> firstLineX1; // the line at y = 0 starts here (else gridX1)
    double gridBottom = 130;
    std::vector<GridLine> verticals;
    std::vector<PlacedText> headerTexts;
    // The row texts of draw k, with their x (printed at the row top + 0.1).
    std::function<std::vector<PlacedText>(int k)> rowTexts;
    std::vector<OmissionGroup> groups;
    ChartFont headerFont{10, false, Color::black()};
    ChartFont rowFont{12, true, Color::black()};
    ChartFont labelFont{12, true, Color::white()};
    ChartFont omissionFont{10, false, Color::rgb(220, 220, 220)};
    double omissionDx = -0.35, omissionDy = 0.3;
    double circleRadius = 0.4;
    ChartFont symbolFont{9, true, Color::rgb(0, 100, 0)};
    int joinWidth = 2;
};

// The first draw column a chart of depth D shows: N - D when that exists (0 is the empty
// slot before the first draw), else the first draw; never outside 0..N.
int firstChartColumn(const DrawState& s, int depth);

void drawOmissionChart(Canvas& c, const DrawState& s, const OmissionChartSpec& spec);
// How many pixels of canvas `c` the chart's header rows take (what a window keeps in view
// while the rows scroll).
int headerPixels(const Canvas& c, const OmissionChartSpec& spec);

// ---- the column groups and grid lines the charts share ----

// Circles at the given centres, their colours taken in turn; the mark's label stands
// labelOffset left of the centre.
OmissionGroup circleGroup(std::vector<double> centres, std::vector<Color> colours,
                          double labelOffset, std::function<int(int k)> match,
                          std::function<QString(int k)> label);
// `count` red or blue circles from `first` on, one unit apart, for the values 0..count-1 of
// `value`, each labelled with its value.
OmissionGroup valueGroup(double first, int count, Color colour, double labelOffset,
                         std::function<int(int k)> value);
// Two circles (blue, red) at x and x + 1: the first for the draws whose value `holds`, the
// second for the others; labelled `yes` or `no` (奇/偶, 大/小, 质/合).
OmissionGroup splitGroup(double x, std::function<int(int k)> value, std::function<bool(int)> holds,
                         const QString& yes, const QString& no);
// Columns whose mark is a symbol (▲●, ◆◇) in one colour, not a circle.
OmissionGroup symbolGroup(std::vector<double> centres, const QStringList& marks, Color colour,
                          double omissionDx, std::function<int(int k)> match);
// Vertical lines of one colour starting at fromY.
void addGridLines(std::vector<GridLine>& lines, std::initializer_list<double> xs, Color colour,
                  double fromY);
