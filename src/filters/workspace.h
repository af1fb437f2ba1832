#pragma once
// The number list being narrowed: the list, its one undo copy and the scheme the clicks since
// the start make up. The main window runs every click through it, and a scheme replay (in the
// main window, the backtest and the command line) runs its steps through the same pass, so the
// two cannot drift apart.

#include "filters/candidates.h"
#include "filters/filter_step.h"
#include "filters/scheme.h"

#include <optional>

class CandidateWorkspace {
public:
    const CandidateList& list() const { return list_; }
    const CandidateList& previous() const { return previous_; }
    // The recording: set by 单选全排列, 更新 and a scheme applied, extended by each step that
    // changed the list, ended by a click a scheme cannot replay.
    const std::optional<Scheme>& recording() const { return recording_; }

    // 单选全排列: 000..999; the undo copy stays as it was. A new recording from all.
    PanelView generateAll();
    // 更新: every three-digit (else two-digit) string of the box, ascending. A new recording
    // from the box.
    PanelView takeOver(const QString& box, const DrawState& history);
    // One filter step: the undo copy saved (after reloading the box when the step reads it,
    // or when `boxEdited`: the user changed the box, so the step narrows what it shows), then
    // the narrowing pass with the step's test on the history. Recorded when it changed the
    // list; a list reloaded from an edited box ends the recording, which could not replay it.
    PanelView run(const FilterStep& step, const DrawState& history, const QString& box,
                  PassCaption caption = PassCaption::CommaBlank, bool saveUndo = true,
                  bool boxEdited = false);
    // The same pass with any test (not recorded).
    PanelView filterPass(const QString& box, bool fromBox, const EntryTest& keep,
                         PassCaption caption, bool saveUndo, double nextIssue);
    // The undo copy back; the last recorded step goes with it.
    PanelView undo();
    // 单选转组选, 组六, 组三: the box's list reshaped; these end the recording.
    PanelView straightToGroup(const QString& box);
    PanelView keepGroupSix(const QString& box, const DrawState& history) {
        return keepForm(box, true, history);
    }
    PanelView keepGroupThree(const QString& box, const DrawState& history) {
        return keepForm(box, false, history);
    }
    // A saved scheme replayed from its start on the history, with the current list as the undo
    // copy; further steps extend it.
    PanelView applyScheme(const Scheme& s, const DrawState& history);

    // The replay alone, without box texts: the scheme's start, then one step at a time.
    void startFrom(const Scheme& s);
    void narrow(const FilterStep& step, const DrawState& history);

private:
    PanelView keepForm(const QString& box, bool groupSix, const DrawState& history);
    PanelView show(const QString& caption) const;

    CandidateList list_;
    CandidateList previous_;
    std::optional<Scheme> recording_;
};

// "第" next issue "期 ".
QString issuePrefix(const DrawState& history);

// The list a scheme's clicks give on a history: its start, then each step as the main window
// runs it.
CandidateList replayScheme(const Scheme& s, const DrawState& history);
// One step on a list.
CandidateList applyStep(const CandidateList& list, const FilterStep& step,
                        const DrawState& history);
