/*
 * Counts each draw's digits by residue mod 3 and lays out the residue chart as three value groups,
 * one per residue class, each with columns for the counts 0..3.
 */
#include "charts/trend/residue_chart.h"

using namespace Qt::StringLiterals;

std::array<int, 3> residueCounts(const DigitTriple& x, int option) {
    std::array<int, 3> c{};
    // Option 0 also counts the hundreds digit; otherwise only the last two digits count, so the
    // three counts sum to 3 or 2. Example: 4, 7, 2 with option 0 has residues 1, 1, 2, giving {0,
    // 2, 1}.
    if (option == 0) ++c[std::size_t(x.h % 3)];
    ++c[std::size_t(x.t % 3)];
    ++c[std::size_t(x.u % 3)];
    return c;
}

OmissionChartSpec residueChartSpec(const DrawState& s, int option) {
    const Color grey = Color::rgb(200, 200, 200), black = Color::black();
    OmissionChartSpec spec;
    spec.scaleX2 = 45;
    spec.scaleY2 = 130;
    spec.headerRows = 2;
    spec.depth = 120;
    spec.gridX1 = 5;
    spec.gridX2 = 45;
    spec.verticals = {{5, grey, 0},    {8, grey, 0},    {10, black, 0},   {11.1, grey, 1},
                      {12.1, grey, 1}, {13.1, grey, 1}, {14.1, black, 0}, {15.1, grey, 1},
                      {16.1, grey, 1}, {17.1, grey, 1}, {18.1, black, 0}, {19.1, grey, 1},
                      {20.1, grey, 1}, {21.1, grey, 1}, {22.1, black, 0}};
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
        return std::vector<PlacedText>{{5, 0, st->DrawWindow.text(0, k)},
                                       {8.4, 0, st->windowTriple(k).text()}};
    };
    const std::array<Color, 3> colours = {Color::blue(), Color::red(), Color::blue()};
    // Group r sits at 10.6 + 4r and reads only count r. With option 1, the count column for 3
    // never matches.
    for (int r = 0; r < 3; ++r) {
        const auto count = [st, option, r](int k) {
            return residueCounts(st->windowTriple(k), option)[std::size_t(r)];
        };
        spec.groups.push_back(valueGroup(10.6 + 4 * r, 4, colours[std::size_t(r)], 0.15, count));
    }
    spec.rowFont = {10, true, black};
    spec.omissionFont = {10, false, grey};
    spec.omissionDy = 0.2;
    spec.joinWidth = 1;
    return spec;
}
