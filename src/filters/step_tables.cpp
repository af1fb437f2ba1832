/*
 * Turns a filter step into a 1000-bit table of passing numbers and applies that table to candidate
 * lists. stepTable builds the table from the step's test, or straight from the history for
 * RemoveLast. keepByTable drops three-digit entries by table lookup and hands two-digit entries to
 * the step's own test. tableTest wraps both in one test for the narrowing pass. SchemeReplayer
 * keeps one hash of tables per step, keyed by historyKey, so a replay on many histories builds a
 * table only when a step meets a key it has not seen before. replay computes the latest indicators
 * once and shares them with every key.
 */
#include "filters/step_tables.h"

#include "filters/broken_group.h"
#include "filters/filter_rows.h"
#include "filters/history_filters.h"
#include "filters/workspace.h"
#include "indicators/indicators.h"

#include <algorithm>
#include <optional>

namespace {
// Ten characters, '1' where the row marks a digit. A row marking digits 2 and 5 gives
// "0010010000", so equal rows give equal keys.
QByteArray rowKey(const DigitRow& row) {
    QByteArray k(10, '0');
    for (std::size_t i = 0; i < 10; ++i)
        if (row[i]) k[qsizetype(i)] = '1';
    return k;
}
DigitTriple latestOf(const DrawState& s) {
    return s.DrawCount > 0 ? s.windowTriple(s.DrawCount) : DigitTriple{};
}
// A triple's value as a table index: 3, 0, 7 gives 307. This is the same order tableOf uses when
// it splits v back into v / 100, v / 10 % 10 and v % 10.
int valueOf(const DigitTriple& x) {
    return x.h * 100 + x.t * 10 + x.u;
}
} // namespace

QByteArray historyKey(const FilterStep& step, const DrawState& history,
                      const LatestIndicators* indicators) {
    // The indicators are computed at most once, and only if a branch asks for them; a set supplied
    // by the caller is used as is.
    std::optional<LatestIndicators> computed;
    const auto latest = [&]() -> const LatestIndicators& {
        if (indicators) return *indicators;
        if (!computed) computed = computeIndicators(history);
        return *computed;
    };
    switch (step.kind) {
    case StepKind::Digit:
        // A digit step from the latest draw keys on the row indicatorPreset gives for step.row, or
        // on an empty DigitRow when it gives none.
        if (step.source == StepSource::Latest)
            return rowKey(indicatorPreset(latest(), step.row).value_or(DigitRow{}));
        if (step.source == StepSource::Recommended)
            return rowKey(recommendedDan(history, step.dan));
        // Any other digit source leaves all histories sharing one key, so one table serves them
        // all.
        return {};
    case StepKind::Sum:
        // Keys on the sum range of the last ten draws, e.g. "8-21".
        if (step.source == StepSource::Latest)
            return QByteArray::number(latest().sumLow) + '-' + QByteArray::number(latest().sumHigh);
        return {};
    case StepKind::Pyramid: { // the digits it keeps numbers of
        QByteArray k;
        // Only the latest triple is read, so histories whose latest triple yields the same pyramid
        // digits share one table.
        for (int d : pyramidDigits(latestOf(history), step.n))
            k += char('0' + d);
        return k;
    }
    case StepKind::BrokenGroup: // the definition 推荐 gives
        if (step.source != StepSource::Latest) return {};
        // Keys on the definition text built from history digits 3, 4 and 5 of the latest draw.
        return recommendBrokenDefinition(history.DrawHistory.digit(3, history.DrawCount),
                                         history.DrawHistory.digit(4, history.DrawCount),
                                         history.DrawHistory.digit(5, history.DrawCount))
            .toUtf8();
    // These kinds give one shared key. RemoveLast tables are never looked up by key, because
    // tableFor rebuilds them each time.
    case StepKind::RemoveLast: // the last N draws: see SchemeReplayer::tableFor
    case StepKind::Count:
    case StepKind::Residue:
    case StepKind::Form:
    case StepKind::Pair:
    case StepKind::DanGroup:
        return {};
    }
    return {};
}

// Sets all 1000 bits, then clears the values of draws DrawCount - n + 1 through DrawCount. n is
// capped at DrawCount, and n of 0 or less clears nothing. With 5 draws and n = 3, draws 3, 4 and 5
// are cleared.
NumberTable withoutLastDraws(int n, const DrawState& history) {
    NumberTable t;
    t.set();
    n = std::min(n, history.DrawCount);
    for (int k = std::max(1, history.DrawCount - n + 1); n > 0 && k <= history.DrawCount; ++k)
        t.reset(std::size_t(history.DrawHistory.digit(3, k) * 100 +
                            history.DrawHistory.digit(4, k) * 10 +
                            history.DrawHistory.digit(5, k)));
    return t;
}

namespace {
// The table of a step whose test is made: the last N draws as N bits (N draws against each
// of 1000 numbers would be N thousand comparisons), any other step by its test.
NumberTable tableOf(const FilterStep& step, const DrawState& history, const EntryTest& test) {
    // The test is not used here, which is why stepTable passes an empty EntryTest for RemoveLast.
    if (step.kind == StepKind::RemoveLast) return withoutLastDraws(step.n, history);
    NumberTable t;
    // Each v is split into hundreds, tens and units (307 into 3, 0, 7), and its bit is set when
    // the test keeps that triple.
    for (int v = 0; v < 1000; ++v)
        if (test({v / 100, v / 10 % 10, v % 10})) t.set(std::size_t(v));
    return t;
}
} // namespace

NumberTable stepTable(const FilterStep& step, const DrawState& history) {
    return tableOf(step, history,
                   step.kind == StepKind::RemoveLast ? EntryTest{} : stepTest(step, history));
}

void keepByTable(CandidateList& list, const NumberTable& table, const FilterStep& step,
                 const DrawState& history) {
    // A two-digit entry has no bit of its own in the table. It is judged by the step's test, built
    // on the first such entry and reused for the rest.
    std::function<bool(const DigitTriple&)> own; // made only if a two-digit entry needs it
    auto& e = list.entries;
    e.erase(std::remove_if(e.begin(), e.end(),
                           [&](const DigitTriple& x) {
                               // remove_if drops an entry when the lambda returns true, so a
                               // three-digit entry goes when its bit is clear.
                               if (!x.twoStar) return !table[std::size_t(valueOf(x))];
                               if (!own) own = stepTest(step, history);
                               return !own(x);
                           }),
            e.end());
}

EntryTest tableTest(const FilterStep& step, const DrawState& history) {
    // The step's test is made once: the table comes from it, and a two-digit entry is given
    // to it (the pass may outlive nothing of the caller's).
    EntryTest own = stepTest(step, history);
    // Each call of the returned test is one bit lookup, except for a two-digit entry, which runs
    // the captured test.
    return [table = tableOf(step, history, own), own](const DigitTriple& x) {
        return x.twoStar ? own(x) : table[std::size_t(valueOf(x))];
    };
}

// The start list is built once through a workspace's startFrom, and every replay copies it.
// tables_ starts with one empty cache per step.
SchemeReplayer::SchemeReplayer(Scheme scheme)
    : scheme_(std::move(scheme)), tables_(scheme_.steps.size()) {
    CandidateWorkspace w;
    w.startFrom(scheme_);
    start_ = w.list();
}

const NumberTable& SchemeReplayer::tableFor(std::size_t i, const DrawState& history,
                                            const LatestIndicators* indicators) {
    const FilterStep& step = scheme_.steps[i];
    // scratch_ is overwritten by the next RemoveLast step. replay hands each returned table to
    // keepByTable before calling tableFor again.
    if (step.kind == StepKind::RemoveLast) {
        // Made afresh: it costs N bits.
        scratch_ = withoutLastDraws(step.n, history);
        return scratch_;
    }
    // On a miss the table is built, counted in built_ and stored under the key. A later history
    // with the same key reuses it.
    QHash<QByteArray, NumberTable>& cache = tables_[i];
    const QByteArray key = historyKey(step, history, indicators);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    ++built_;
    return *cache.insert(key, stepTable(step, history));
}

CandidateList SchemeReplayer::replay(const DrawState& history) {
    // The latest draw's indicators, once for every step that reads them.
    std::optional<LatestIndicators> indicators;
    // Only a Digit or Sum step from the latest draw reads the indicators; a scheme without one
    // never computes them.
    for (const FilterStep& step : scheme_.steps)
        if ((step.kind == StepKind::Digit || step.kind == StepKind::Sum) &&
            step.source == StepSource::Latest) {
            indicators = computeIndicators(history);
            break;
        }
    // Each replay narrows a fresh copy of the start list in place, step by step.
    CandidateList list = start_;
    for (std::size_t i = 0; i < scheme_.steps.size(); ++i)
        keepByTable(list, tableFor(i, history, indicators ? &*indicators : nullptr),
                    scheme_.steps[i], history);
    return list;
}
