#pragma once
// The omission chart: one row per draw, one column per value of a statistic; a matching
// cell carries a mark, every other cell the rows since the column last matched; lines join
// the marks of consecutive rows within each group. Each chart fills a spec; this draws it.

#include "core/draw_state.h"
#include "surfaces/canvas.h"

#include <QString>
#include <functional>
#include <vector>

struct ChartFont {
    double size = 10;
    bool bold = false;
    Color color = Color::black();
};

struct PlacedText {
    double x = 0, y = 0;
    QString text;
};

struct GridLine {
    double x = 0;
    Color color = Color::rgb(200, 200, 200);
    double fromY = 0;
};

struct OmissionColumn {
    double centre = 0;
    Color color = Color::rgb(255, 0, 0);
    double labelOffset = 0.45;
    QString symbol; // non-empty: printed instead of a circle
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
    int joinWidth = 2;
};

// The first draw column a chart of depth D shows: N - D when that exists (0 is the empty
// slot before the first draw), else the first draw; never outside 0..N.
int firstChartColumn(const DrawState& s, int depth);

void drawOmissionChart(Canvas& c, const DrawState& s, const OmissionChartSpec& spec);
