#pragma once
// The candidate list of the main window and the operations of its number panel: generate
// all, the filter pass every filter runs through, undo, straight-to-group, group six/three,
// taking over a pasted list, and the number box text they all write.

#include "core/draw_state.h"

#include <QString>
#include <QStringList>
#include <functional>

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

class CandidatePanel {
public:
    explicit CandidatePanel(DrawState& state) : s_(state) {}

    // 000..999; the undo copy stays as it was.
    PanelView generateAll();
    // The common filter pass: save the undo copy (reloading the box first when the filter
    // reads it), keep the entries for which `keep` holds, in order.
    PanelView filterPass(const QString& box, bool fromBox, const EntryTest& keep,
                         PassCaption caption = PassCaption::CommaBlank, bool saveUndo = true);
    PanelView undo();
    PanelView straightToGroup(const QString& box);
    PanelView keepGroupSix(const QString& box) { return keepForm(box, true); }
    PanelView keepGroupThree(const QString& box) { return keepForm(box, false); }
    // 更新_Click: every three-digit (else two-digit) string found in the box, ascending.
    PanelView takeOver(const QString& box);

    // "第" next issue "期 " ...
    QString issuePrefix() const;

private:
    PanelView keepForm(const QString& box, bool groupSix);
    PanelView show(const QString& caption) const;
    DrawState& s_;
};

// A short summary of the list for the statistics tab: counts by form, sum and span range.
QString candidateSummary(const CandidateList& list);

// The file "保存" writes: "<next issue> <LotteryName>" in the program folder, one element of
// the box per line (CR LF). Written to a temporary file and renamed, so it is never half
// written. Returns the path, or "" when it could not be written.
QString saveNumberFile(const DrawState& s, const QString& programFolder, const QString& box,
                       QString* why = nullptr);
