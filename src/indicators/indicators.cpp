/*
 * Derives what the main window shows about the latest draw from the draw state. This covers the
 * caption, the digit displays, the preset filter rows, the sum range of the last ten draws, and
 * ratio texts for the last three and last two draws. positionForecast builds per-position digit
 * groups from three input digits through the run, group and position helpers. fillRecentGrid lays
 * out the recent-draw grid and gives it a row source that writes each draw row on demand from a
 * shared copy of the draw state.
 */
#include "indicators/indicators.h"

#include <memory>

#include "core/text_number.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace {
// The digits (x + k) mod 10 for the given k, written together.
QString run(int x, std::initializer_list<int> ks) {
    // Each k gives one digit: x = 7 with {0, 3, 6, 9} gives "7036".
    QString s;
    for (int k : ks)
        s += QChar(u'0' + (x + k) % 10);
    return s;
}

// r picks two of the three step-3 runs from x. 1 gives the +0 and +2 runs, 2 gives the +0 and +1
// runs, and any other value gives the +1 and +2 runs.
QString group(int x, int r) {
    switch (r) {
    case 1:
        return run(x, {0, 3, 6, 9}) + u'-' + run(x, {2, 5, 8});
    case 2:
        return run(x, {0, 3, 6, 9}) + u'-' + run(x, {1, 4, 7});
    default:
        return run(x, {1, 4, 7}) + u'-' + run(x, {2, 5, 8});
    }
}

// For x = 2 and selector 4: the run gives "571", then group(2, 1) gives "2581-470", so the result
// is "571-2581-470".
QString position(int x, int selector) {
    return run(x, {3, 5, 9}) + u'-' + group(x, selector % 3);
}

// Runs from draw max(1, L - n + 1) to L. With fewer than n draws loaded it returns fewer triples;
// with none loaded it returns none.
std::vector<DigitTriple> lastDraws(const DrawState& s, int n) {
    std::vector<DigitTriple> v;
    for (int k = std::max(1, s.DrawCount - n + 1); k <= s.DrawCount; ++k)
        v.push_back(s.windowTriple(k));
    return v;
}
} // namespace

PositionForecast positionForecast(const QString& input) {
    const auto at = [&](int i) {
        // A position past the end, or a character digitOf rejects with a negative value, becomes
        // 0.
        const int d = i < input.size() ? digitOf(input[i]) : -1;
        return d < 0 ? 0 : d;
    };
    const int A = at(0), B = at(1), C = at(2);
    // Hundreds and tens take the units digit as selector, while units takes the tens digit.
    return {position(A, C), position(B, C), position(C, B)};
}

LatestIndicators computeIndicators(const DrawState& s) {
    LatestIndicators r;
    const int L = s.DrawCount;
    const DigitTriple x = L > 0 ? s.windowTriple(L) : DigitTriple{};
    const QString issue = L > 0 ? s.DrawHistory.text(0, L) : QString();
    // With nothing loaded there is no latest draw: no issue, no digits, no calculator input.
    r.latestCaption = L > 0 ? u"第"_s + issue + u"期"_s : QString();
    // Five-digit kinds show history rows 1 to 5. Three-digit kinds hide the first two displays and
    // show the three window digits.
    if (s.DrawDigits == 5) {
        for (int i = 0; i < 5; ++i) {
            r.displays[std::size_t(i)] = s.DrawHistory.text(i + 1, L);
            r.displayVisible[std::size_t(i)] = true;
        }
    } else {
        r.displays = {QString(), QString(), s.DrawWindow.text(1, L), s.DrawWindow.text(2, L),
                      s.DrawWindow.text(3, L)};
        r.displayVisible = {false, false, true, true, true};
    }
    r.calculatorInput = L > 0 ? x.text() : QString();
    // The dan row and the ht, tu and hu rows are marked at the triple's two-digit sums, so the dan
    // row has up to three marks.
    r.danRow[std::size_t(triple::htSum(x))] = true;
    r.danRow[std::size_t(triple::tuSum(x))] = true;
    r.danRow[std::size_t(triple::huSum(x))] = true;
    // All sum tails are kept, except that for a five-digit kind with a draw loaded, history row 2
    // mod 10 is dropped.
    r.sumTailRow.fill(true);
    if (s.DrawDigits == 5 && L > 0)
        r.sumTailRow[std::size_t(s.DrawHistory.digit(2, L) % 10)] = false;
    r.intersectRow[std::size_t(x.h)] = true;
    r.intersectRow[std::size_t(x.t)] = true;
    r.intersectRow[std::size_t(x.u)] = true;
    // These presets are fixed and read nothing from the draw: pair tails 0, 2 and 4, and spans 3
    // through 8.
    r.pairTailRow[0] = r.pairTailRow[2] = r.pairTailRow[4] = true;
    for (int d = 3; d <= 8; ++d)
        r.spanRow[std::size_t(d)] = true;
    r.htRow[std::size_t(triple::htSum(x))] = true;
    r.tuRow[std::size_t(triple::tuSum(x))] = true;
    r.huRow[std::size_t(triple::huSum(x))] = true;
    // sumLow starts at 27 and sumHigh at 0, so with no draws the range stays 27-0.
    for (const DigitTriple& d : lastDraws(s, 10)) {
        r.sumLow = std::min(r.sumLow, triple::sum(d));
        r.sumHigh = std::max(r.sumHigh, triple::sum(d));
    }
    const auto three = lastDraws(s, 3);
    const auto two = lastDraws(s, 2);
    r.lastThree = ratioTexts(three);
    r.lastTwo = ratioTexts(two);
    return r;
}

QString drawNumberText(const DrawState& s, int k) {
    if (s.DrawDigits == 3)
        return s.DrawWindow.text(1, k) + s.DrawWindow.text(2, k) + s.DrawWindow.text(3, k);
    QString t;
    for (int r = 1; r <= 5; ++r)
        t += s.DrawHistory.text(r, k);
    return t;
}

void fillRecentGrid(Grid& g, const DrawState& s) {
    const int L = s.DrawCount;
    g.setVisible(false);
    g.clear();
    g.setCols(3);
    g.setRows(L + 1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setColWidth(0, 1100);
    g.setColWidth(1, 800);
    g.setColWidth(2, 900);
    CellFormat centred;
    centred.alignment = CellFormat::Centre;
    g.setCell(0, 0, u"期数"_s, centred);
    g.setCell(0, 1, u"号码"_s, centred);
    g.setCell(0, 2, u"合尾"_s, centred);
    // The draw rows are written when they are looked at, from a copy of the few values
    // they show: thousands of draws cost nothing until scrolled to.
    auto draws = std::make_shared<DrawState>();
    draws->DrawDigits = s.DrawDigits;
    draws->DrawCount = L;
    draws->DrawWindow = s.DrawWindow;
    draws->DrawHistory = s.DrawHistory;
    g.setRowSource(1, L, [draws](int r, RowCells& cells) {
        // Ignores any row outside 1..DrawCount.
        if (r < 1 || r > draws->DrawCount) return;
        cells.text[0] = draws->DrawHistory.text(0, r);
        cells.text[1] = drawNumberText(*draws, r);
        cells.text[2] = triple::pairTailsText(draws->windowTriple(r));
        for (CellFormat& f : cells.format)
            f.alignment = CellFormat::Centre;
    });
    g.setVisible(true);
}
