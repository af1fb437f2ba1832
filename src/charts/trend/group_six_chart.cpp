/*
 * Draws the group-six trend for the last `depth` draws: four dashed reference lines, then for each
 * draw that exists a circle at its groupSix flag, joined to the next draw's flag by a line two
 * units to the right.
 */
#include "charts/trend/group_six_chart.h"

void drawGroupSixChart(Canvas& c, const DrawState& s, const TrendClassification& classes, int depth,
                       int trendSpan) {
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
    // Example: with N = 50 and depth 120, the first draw is 1 and x starts at 2 * 71 = 142. The
    // last segment then ends at 240, where a full window's would.
    double x = 2.0 * (first - (N - depth));
    for (int k = first; N > 0; ++k) {
        if (trendSpan > N - 1 || k >= N) break;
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
