#pragma once
// A step's rule as a table of the 1000 numbers 000-999: built once for a rule, after which
// testing a candidate is one lookup of its value. Every narrowing pass goes through a table:
// a click in the main window, a scheme replayed, a backtest. A backtest replays the same
// scheme on thousands of histories; the rules that read the history (the latest draw's
// preset, a recommended dan set, the broken-group 推荐, the last N draws) mostly read the same
// values again, so each step keeps the table of every value it has met.

#include "filters/candidates.h"
#include "filters/scheme.h"

#include <QByteArray>
#include <QHash>
#include <bitset>
#include <vector>

struct DrawState;

// Bit v is set when the number with value v (hundreds * 100 + tens * 10 + units) passes.
using NumberTable = std::bitset<1000>;

// What of the history a step's test depends on, as a key: two histories with the same key
// give the step the same test ("" for a step that reads nothing of its history).
// `indicators`: the latest draw's indicators of that history, when the caller has them.
QByteArray historyKey(const FilterStep& step, const DrawState& history,
                      const struct LatestIndicators* indicators = nullptr);

// The step's test on the history, for every number.
NumberTable stepTable(const FilterStep& step, const DrawState& history);

// All numbers but the last N draws of the history.
NumberTable withoutLastDraws(int n, const DrawState& history);

// Keeps the candidates of `list` that pass: table lookups for three-digit entries; a
// two-digit entry (taken over from a box) is given to the step's own test.
void keepByTable(CandidateList& list, const NumberTable& table, const FilterStep& step,
                 const DrawState& history);
// The same as one test for the narrowing pass: the table is built here, once.
EntryTest tableTest(const FilterStep& step, const DrawState& history);

// Replays one scheme on history after history, as replayScheme does, each step through its
// tables.
class SchemeReplayer {
public:
    explicit SchemeReplayer(Scheme scheme);
    CandidateList replay(const DrawState& history);
    // How many tables were built (a measure of what the keys save).
    int tablesBuilt() const { return built_; }

private:
    const NumberTable& tableFor(std::size_t i, const DrawState& history,
                                const LatestIndicators* indicators);

    Scheme scheme_;
    CandidateList start_;
    std::vector<QHash<QByteArray, NumberTable>> tables_; // one cache per step
    NumberTable scratch_;                                // the last N draws' table
    int built_ = 0;
};
