/*
 * Computes the history-based tests and recommendations: whether a candidate repeats one of the
 * last N draws, the pyramid kill digits taken from the latest draw, the four recommended dan-digit
 * rows, and the per-digit counts of a typed dan group. Each function reads only the DrawState and
 * values it is given and keeps no changing state, so the same call on an earlier history gives
 * that history's answer. The three 数阵 recommendations share bestSet, which scores candidate digit
 * sets over a window of the latest draws.
 */
#include "filters/history_filters.h"

#include "core/text_number.h"

#include <array>

using namespace Qt::StringLiterals;

bool inLastDraws(const DrawState& s, int n, const DigitTriple& x) {
    // Draws are numbered 1..DrawCount and the window is the last n of them, clipped at draw 1:
    // DrawCount 100 and n 5 scan draws 96..100. An n of 0 or less leaves the window empty, so
    // nothing matches.
    for (int k = std::max(1, s.DrawCount - n + 1); k <= s.DrawCount; ++k) {
        if (x.h == s.DrawHistory.digit(3, k) && x.t == s.DrawHistory.digit(4, k) &&
            x.u == s.DrawHistory.digit(5, k))
            return true;
    }
    return false;
}

std::vector<int> pyramidSequence(const DigitTriple& x) {
    // Repeated digits of the draw are kept, so a draw with a pair gives 11 entries and a triple
    // gives 12 instead of 10; 258 gives 2,5,8,0,1,3,4,6,7,9.
    std::vector<int> seq{x.h, x.t, x.u};
    for (int d = 0; d < 10; ++d)
        if (d != x.h && d != x.t && d != x.u) seq.push_back(d);
    return seq;
}

std::vector<int> pyramidDigits(const DigitTriple& latest, int button) {
    // One-based positions into the sequence for buttons 1..3. With latest 258, button 2 takes
    // positions 2,4,5,7,8,9 and gives 5,0,1,4,6,7.
    static const std::array<std::array<int, 6>, 3> picks = {
        {{1, 2, 3, 4, 5, 6}, {2, 4, 5, 7, 8, 9}, {3, 5, 6, 8, 9, 10}}};
    const std::vector<int> seq = pyramidSequence(latest);
    std::vector<int> out;
    // A button outside 1..3 is clamped, so 0 acts as button 1 and 7 as button 3.
    for (int pos : picks[std::size_t(std::clamp(button, 1, 3) - 1)])
        if (pos <= int(seq.size())) out.push_back(seq[std::size_t(pos - 1)]);
    return out;
}

namespace {
// The best of the digit sets over the latest `depth` draws: the first set with the highest
// count of draws that contain one of its digits. Every counted set is kept, however few
// draws are loaded. No draw: box 0.
template <typename Sets> DigitRow bestSet(const DrawState& s, int depth, const Sets& sets) {
    DigitRow row{};
    int bestCount = 0;
    const std::vector<int>* best = nullptr;
    for (const std::vector<int>& set : sets) {
        int count = 0;
        for (int k = std::max(1, s.DrawCount - depth + 1); k <= s.DrawCount; ++k) {
            const DigitTriple x = s.windowTriple(k);
            // Each draw in the window counts at most once for a set, however many of the set's
            // digits it holds; the break stops at the first hit.
            for (int d : set)
                if (d == x.h || d == x.t || d == x.u) {
                    ++count;
                    break;
                }
        }
        // Strict greater-than keeps the earliest set on a tie and never picks a set that scored 0.
        // So an empty window, or one no set touches, ends at box 0 alone.
        if (count > bestCount) {
            bestCount = count;
            best = &set;
        }
    }
    if (!best) {
        row[0] = true;
        return row;
    }
    for (int d : *best)
        row[std::size_t(d)] = true;
    return row;
}
} // namespace

QString danRuleName(DanRule rule) {
    switch (rule) {
    case DanRule::LaoZhou:
        return u"老周三胆"_s;
    case DanRule::Poison:
        return u"数阵毒胆"_s;
    case DanRule::Double:
        return u"数阵双胆"_s;
    case DanRule::Triple:
        return u"数阵三胆"_s;
    }
    return {};
}

std::optional<DanRule> danRuleFromName(const QString& name) {
    for (DanRule r : AllDanRules)
        if (danRuleName(r) == name) return r;
    return std::nullopt;
}

DigitRow recommendedDan(const DrawState& s, DanRule rule) {
    DigitRow row{};
    if (rule == DanRule::LaoZhou) {
        // With no draws the rule reads a default-constructed DigitTriple. The three sums index the
        // row, so equal sums leave fewer than three boxes set.
        const DigitTriple x = s.DrawCount > 0 ? s.windowTriple(s.DrawCount) : DigitTriple{};
        row[std::size_t(triple::htSum(x))] = true;
        row[std::size_t(triple::tuSum(x))] = true;
        row[std::size_t(triple::huSum(x))] = true;
        return row;
    }
    std::vector<std::vector<int>> sets;
    int depth = 0;
    // Poison scores the 10 single digits over 6 draws, Double all 100 ordered pairs (a equal to b
    // included) over 11 draws, and Triple the 120 ascending triples over 19 draws.
    if (rule == DanRule::Poison) {
        depth = 6;
        for (int d = 0; d < 10; ++d)
            sets.push_back({d});
    } else if (rule == DanRule::Double) {
        depth = 11;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                sets.push_back({a, b});
    } else {
        depth = 19;
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b)
                for (int c = b + 1; c < 10; ++c)
                    sets.push_back({a, b, c});
    }
    return bestSet(s, depth, sets);
}

DanGroup danGroup(const QString& text) {
    DanGroup g{};
    for (QChar c : text)
        ++g[std::size_t(std::max(0, digitOf(c)))];
    return g;
}

int danGroupCount(const DanGroup& group, const DigitTriple& x) {
    // Each digit once, however often the candidate holds it.
    int n = group[std::size_t(x.h)];
    // With group "1123", candidate 113 scores 2 for its first 1, skips the repeated 1, and adds 1
    // for the 3, giving 3.
    if (x.t != x.h) n += group[std::size_t(x.t)];
    if (x.u != x.h && x.u != x.t) n += group[std::size_t(x.u)];
    return n;
}
