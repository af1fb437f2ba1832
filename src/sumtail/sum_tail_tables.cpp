/*
 * Builds the sum-tail and statistics tables from the loaded draws. A sum-tail table is filled in
 * two stages: an omission pass walks the draws once, records each draw's digit pairs and every
 * tail's omission, and totals the hits; the grid then gets a row source that formats a draw's row
 * only when that row is read. The statistics table follows the same pattern with per-draw flags
 * and a success rate. sumTailResult and dueSumTails repeat the omission pass without a grid, so
 * the due tails can be computed with no window open.
 */
#include "sumtail/sum_tail_tables.h"

#include "core/text_number.h"

#include <QStringList>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
constexpr Color Red = Color::rgb(255, 0, 0);
constexpr Color Grey = Color::rgb(200, 200, 200);
constexpr Color Green = Color::rgb(0, 200, 0);
constexpr Color Magenta = Color::rgb(255, 0, 255);

// A centred cell, in the given colours.
CellFormat centred(std::optional<Color> fore = {}, std::optional<Color> back = {}) {
    // The parameters take the fore colour first, but the format stores the back colour before the
    // fore colour.
    return {CellFormat::Centre, back, fore, false};
}

// The draw's digit pairs that the rule looks at, as (a, b) with a <= b.
int pairsOf(const DigitTriple& x, PairRule rule, std::array<std::pair<int, int>, 3>& out) {
    // The smaller digit comes first, so a pair's text has the same "ab" form as the entries of the
    // pair table.
    const auto ordered = [](int a, int b) { return std::pair{std::min(a, b), std::max(a, b)}; };
    switch (rule) {
    case PairRule::HundredsTens:
        out[0] = ordered(x.h, x.t);
        return 1;
    case PairRule::TensUnits:
        out[0] = ordered(x.t, x.u);
        return 1;
    case PairRule::HundredsUnits:
        out[0] = ordered(x.h, x.u);
        return 1;
    // AnyTwo uses all three pairs. For the draw 3 7 5 these are (3,7), (5,7) and (3,5), which give
    // the tails 0, 2 and 8.
    case PairRule::AnyTwo:
        break;
    }
    out[0] = ordered(x.h, x.t);
    out[1] = ordered(x.t, x.u);
    out[2] = ordered(x.h, x.u);
    return 3;
}
} // namespace

QString pairTableText(int row, int tail) {
    static const char* const table[6][10] = {
        {"19", "29", "39", "49", "59", "69", "79", "89", "08", "09"},
        {"28", "38", "48", "58", "68", "78", "06", "07", "17", "18"},
        {"37", "47", "57", "67", "04", "05", "24", "16", "26", "27"},
        {"46", "56", "02", "03", "13", "23", "15", "25", "35", "36"},
        {"55", "01", "11", "12", "22", "14", "88", "34", "44", "45"},
        {"00", "", "66", "", "77", "", "33", "", "99", ""},
    };
    // Rows run from 1 to 6 and are stored from index 0; out-of-range arguments give an empty
    // string. In every column, each pair's digit sum ends in that column's tail (row 1, tail 0 is
    // "19").
    if (row < 1 || row > 6 || tail < 0 || tail > 9) return {};
    return QString::fromLatin1(table[row - 1][tail]);
}

namespace {
// The header row and the six rows of the pair table, magenta under each tail.
void sumTailHeader(Grid& g) {
    g.setCell(0, 0, u"期数"_s, centred());
    g.setCell(0, 1, u"开奖号码"_s, centred());
    g.setColWidth(0, 1000);
    g.setColWidth(1, 1000);
    // Tail t goes in column t + 2, after the issue and number columns; rows 1 to 6 show the pairs
    // that produce that tail.
    for (int t = 0; t < 10; ++t) {
        g.setCell(0, t + 2, numberText(t), centred());
        g.setColWidth(t + 2, 400);
        for (int r = 1; r <= 6; ++r) {
            const QString p = pairTableText(r, t);
            // Odd tails have only five pairs, so their sixth-row cell stays blank.
            if (p.isEmpty()) continue;
            g.setCell(r, t + 2, p, centred(Color::white(), Magenta));
        }
    }
}

// What the omission pass leaves for each draw: its pairs and every tail's omission.
struct SumTailRow {
    double key = 0; // the issue key; its text is made with the row
    bool keyEmpty = true;
    DigitTriple x;
    int pairCount = 0;
    std::array<std::pair<int, int>, 3> pairs{};
    std::array<quint16, 10> omission{}; // 0 where the tail was hit
};

// The omission pass, walking the draws in order; the result holds the omissions after the
// newest draw and the hits of each tail.
std::vector<SumTailRow> sumTailRows(const DrawState& s, PairRule rule, SumTailResult& res) {
    std::vector<SumTailRow> rows;
    // The max(0, …) guard makes a range with DrawCount below DrawFirst reserve nothing; the loop
    // then adds no rows.
    rows.reserve(std::size_t(std::max(0, s.DrawCount - s.DrawFirst + 1)));
    for (int i = s.DrawFirst; i <= s.DrawCount; ++i) {
        SumTailRow d;
        d.keyEmpty = s.DrawWindow.isEmpty(0, i);
        d.key = s.DrawWindow.value(0, i);
        d.x = s.windowTriple(i);
        d.pairCount = pairsOf(d.x, rule, d.pairs);
        std::array<bool, 10> hit{};
        for (int p = 0; p < d.pairCount; ++p) {
            const auto [a, b] = d.pairs[std::size_t(p)];
            // Two pairs with the same tail mark it only once, so hits counts draws, not pairs.
            hit[std::size_t((a + b) % 10)] = true;
        }
        for (std::size_t t = 0; t < 10; ++t) {
            // The omission counters live in res and run across all the draws, so each row stores
            // the running value reached at that draw. A tail hit and then missed three times shows
            // 1, 2, 3.
            auto& om = res.omission[t];
            if (hit[t]) {
                om = 0;
                ++res.hits[t];
            } else {
                ++om;
            }
            // The row stores a quint16, so the count is capped at 65535; res keeps the full int
            // value.
            d.omission[t] = quint16(std::min(om, 65535));
        }
        rows.push_back(std::move(d));
    }
    return rows;
}

void sumTailCells(const SumTailRow& d, RowCells& c) {
    // Every cell is centred first; the loops below change only the colours.
    for (CellFormat& f : c.format)
        f.alignment = CellFormat::Centre;
    if (!d.keyEmpty) c.text[0] = wholeText(d.key);
    c.text[1] = d.x.text();
    c.format[1].fore = Red;
    for (std::size_t t = 0; t < 10; ++t) {
        // A tail hit in this draw gets no omission number; the pair loop below fills that cell.
        if (d.omission[t] == 0) continue;
        c.text[t + 2] = numberText(d.omission[t]);
        c.format[t + 2].fore = Grey;
    }
    // With AnyTwo, two pairs that share a tail write the same cell. The later one in the order
    // hundreds-tens, tens-units, hundreds-units wins.
    for (int p = 0; p < d.pairCount; ++p) {
        const auto [a, b] = d.pairs[std::size_t(p)];
        const std::size_t t = std::size_t((a + b) % 10) + 2;
        c.text[t] = numberText(a) + numberText(b);
        c.format[t].back = Red;
        c.format[t].fore = Color::white();
    }
}

// The hits of every tail, in green.
void sumTailHits(const std::array<int, 10>& hits, RowCells& c) {
    for (std::size_t t = 0; t < 10; ++t) {
        c.text[t + 2] = numberText(hits[t]);
        c.format[t + 2].alignment = CellFormat::Centre;
        c.format[t + 2].fore = Green;
    }
}
} // namespace

SumTailResult fillSumTailTable(Grid& g, const DrawState& s, PairRule rule) {
    const int F = s.DrawFirst, L = s.DrawCount;
    // The grid is hidden while it is cleared and rebuilt and shown again at the end.
    g.setVisible(false);
    g.setForeColor(Color::black());
    g.clear();
    g.setCols(12);
    // The first seven rows are fixed (the header and six pair rows). Draw i goes in row i + 6, so
    // with DrawFirst 1 the draws start directly below them. Row L + 7 holds the hit totals.
    g.setRows(L + 8);
    g.setFixedRows(7);
    g.setFixedCols(1);
    sumTailHeader(g);
    // The draw rows are written when they are looked at.
    SumTailResult res;
    // The rows are held through a shared pointer, so the source closure that the grid keeps keeps
    // them alive after this call returns.
    auto rows = std::make_shared<std::vector<SumTailRow>>(sumTailRows(s, rule, res));
    const std::array<int, 10> hits = res.hits;
    g.setRowSource(F + 6, L + 7, [rows, F, L, hits](int row, RowCells& c) {
        // The last row gets the hit totals that were copied into the closure when it was made.
        if (row == L + 7) return sumTailHits(hits, c);
        // Rows outside the draw range are left empty.
        const int k = row - 6 - F;
        if (k >= 0 && k < int(rows->size())) sumTailCells((*rows)[std::size_t(k)], c);
    });
    g.setVisible(true);
    return res;
}

std::array<bool, 10> recommendedTails(const SumTailResult& r) {
    std::array<bool, 10> due{};
    for (std::size_t t = 0; t < 10; ++t)
        due[t] = r.omission[t] >= 3;
    return due;
}

QString alarmText(const std::array<bool, 10>& due) {
    QString t = u"当前推荐合尾:"_s;
    // Each due tail is followed by a blank, including the last one.
    for (int i = 0; i < 10; ++i)
        if (due[std::size_t(i)]) t += numberText(i) + u' ';
    return t;
}

QString rateText(double percent) {
    QString t = QString::number(percent, 'f', 1);
    // Only a leading zero is removed: 0.5 becomes "0.5" and then ".5%".
    if (t.startsWith(u"0."_s)) t.remove(0, 1);
    return t + u'%';
}

namespace {
// The 统计 table's flags of one draw, worked out when the table is filled; the row's texts
// are made when it is looked at.
struct StatRow {
    double issue;
    bool issueEmpty;
    DigitTriple x;
    bool dan, t024, fall;
};

StatRow statRow(const DrawState& s, int i) {
    const DigitTriple x = s.windowTriple(i);
    // For the first loaded draw, the previous triple comes from the slot before it.
    const DigitTriple p = s.windowTriple(i - 1); // column 0 is the empty slot: 000
    const auto tailsP = triple::pairTails(p);
    const auto tailsX = triple::pairTails(x);
    const auto has = [](const DigitTriple& d, int v) { return d.h == v || d.t == v || d.u == v; };
    // dan: one of the previous draw's pair tails appears as a digit of this draw.
    const bool dan = std::any_of(tailsP.begin(), tailsP.end(), [&](int t) { return has(x, t); });
    const bool t024 =
        std::any_of(tailsX.begin(), tailsX.end(), [](int t) { return t == 0 || t == 2 || t == 4; });
    // fall: this draw repeats at least one digit of the previous draw.
    const bool fall = has(x, p.h) || has(x, p.t) || has(x, p.u);
    // The issue here comes from DrawHistory, while the sum-tail rows read DrawWindow.
    return {s.DrawHistory.value(0, i), s.DrawHistory.isEmpty(0, i), x, dan, t024, fall};
}

void statCells(const StatRow& r, RowCells& c) {
    if (!r.issueEmpty) c.text[0] = wholeText(r.issue);
    c.text[1] = r.x.text();
    c.text[2] = triple::pairTailsText(r.x);
    c.format[0] = c.format[1] = c.format[2] = centred();
    const QString success = u"成功"_s;
    if (r.dan) {
        c.text[3] = success;
        c.format[3] = centred(Red);
    }
    if (r.t024) {
        c.text[4] = success;
        c.format[4] = centred(Color::rgb(0, 0, 255));
    }
    if (r.fall) {
        c.text[5] = success;
        c.format[5] = centred(Color::rgb(0, 25, 25));
    }
    // Column 6 marks success only when all three rules succeeded in the same draw.
    if (r.dan && r.t024 && r.fall) {
        c.text[6] = success;
        c.format[6] = centred(Color::rgb(0, 0, 255));
    }
}
} // namespace

int fillStatistics(Grid& g, const DrawState& s) {
    const int F = s.DrawFirst, L = s.DrawCount;
    g.setVisible(false);
    g.setForeColor(Color::black());
    g.clear();
    g.setCols(7);
    // Draw i goes in row i (rows F to L); row L + 1 holds the rate. The rate row is empty when the
    // rate is empty.
    g.setRows(L + 2);
    g.setFixedRows(1);
    g.setFixedCols(1);
    const QStringList heads = {u"期数"_s,    u"开奖号码"_s, u"合尾"_s, u"合尾进胆"_s,
                               u"合尾024"_s, u"上期落号"_s, u"统计"_s};
    for (int c = 0; c < 7; ++c) {
        g.setCell(0, c, heads[c], centred());
        g.setColWidth(c, 1000);
    }
    auto rows = std::make_shared<std::vector<StatRow>>();
    rows->reserve(std::size_t(std::max(0, L - F + 1)));
    int successes = 0;
    for (int i = F; i <= L; ++i) {
        const StatRow& r = rows->emplace_back(statRow(s, i));
        // Only draws that have a previous draw count towards the rate.
        if (r.dan && r.t024 && r.fall && i > F) ++successes;
    }
    // The rate over the draws that have a previous draw; with a single draw it stays empty.
    const QString rate = L - F > 0 ? rateText(100.0 * successes / (L - F)) : QString();
    g.setRowSource(F, L + 1, [rows, F, L, rate](int i, RowCells& c) {
        if (i == L + 1) {
            if (!rate.isEmpty()) {
                c.text[6] = rate;
                c.format[6] = centred();
            }
            return;
        }
        const std::size_t k = std::size_t(i - F);
        // Rows beyond the stored draws stay empty.
        if (k < rows->size()) statCells((*rows)[k], c);
    });
    g.setVisible(true);
    return successes;
}

// Runs the same omission pass as sumTailRows, without keeping rows or capping the counts, so its
// result equals fillSumTailTable's.
SumTailResult sumTailResult(const DrawState& s, PairRule rule) {
    SumTailResult res;
    std::array<std::pair<int, int>, 3> pairs{};
    for (int i = s.DrawFirst; i <= s.DrawCount; ++i) {
        std::array<bool, 10> hit{};
        const int count = pairsOf(s.windowTriple(i), rule, pairs);
        for (int p = 0; p < count; ++p)
            hit[std::size_t((pairs[std::size_t(p)].first + pairs[std::size_t(p)].second) % 10)] =
                true;
        for (std::size_t t = 0; t < 10; ++t) {
            if (hit[t]) {
                res.omission[t] = 0;
                ++res.hits[t];
            } else {
                ++res.omission[t];
            }
        }
    }
    return res;
}

std::array<bool, 10> dueSumTails(const DrawState& s) {
    return recommendedTails(sumTailResult(s, PairRule::AnyTwo));
}
