#pragma once
// The candidate list and the pieces the number panel is made of: the list's box text and
// back, the one narrowing pass every filter runs through, the captions, the summary and the
// saved number file. CandidateWorkspace (filters/workspace.h) holds the list being narrowed.

#include "core/draw_state.h"

#include <QString>
#include <QStringList>
#include <functional>

// The candidate list of the number filters: positions 1..count hold triples.
struct CandidateList {
    std::vector<DigitTriple> entries; // entries[0] is position 1
    int count() const { return int(entries.size()); }
    friend bool operator==(const CandidateList&, const CandidateList&) = default;
};

// Each entry's digits followed by one blank: "012 345 ".
QString numberListText(const CandidateList& list);
// The box text split into its entries: trimmed, split at every single blank; each element's
// first three characters are its digits (missing or non-digit characters read as 0).
CandidateList reloadFromBox(const QString& box);
// 更新_Click's reading of a box: every three-digit number found in it, ascending (else every
// two-digit one).
CandidateList takeOverBox(const QString& box);
// The elements of the box text as the reload sees them (used by save).
QStringList boxElements(const QString& box);

struct PanelView {
    QString box;
    QString caption;
};

enum class PassCaption {
    CommaBlank,  // "单选号码, " + " 共" N "注"
    Comma,       // "单选号码," + " 共" N "注"
    IssueBlank,  // next issue + " " + " 共" N "注"
    BrokenGroup, // "第" next issue "期," "共" N "注"
};

using EntryTest = std::function<bool(const DigitTriple&)>;

// The narrowing pass: the entries of the list for which `keep` holds, in order. Every filter
// of the main window, a scheme replay and a backtest narrow through it.
CandidateList keptEntries(const CandidateList& list, const EntryTest& keep);

// All 1000 numbers 000..999, in order.
CandidateList allNumbers();

// The caption head of a filter pass ("单选号码, " " 共" ...), for the next issue.
QString passCaptionHead(PassCaption caption, double nextIssue);
// head + N + "注".
QString countCaption(const QString& head, int n);

// A short summary of the list for the statistics tab: counts by form, sum and span range.
QString candidateSummary(const CandidateList& list);

// The file "保存" writes: "<next issue> <LotteryName>" in the program folder, one element of
// the box per line (CR LF). Written to a temporary file and renamed, so it is never half
// written. Returns the path, or "" when it could not be written.
QString saveNumberFile(const DrawState& s, const QString& programFolder, const QString& box,
                       QString* why = nullptr);
