/*
 * Carries the list being narrowed, its single undo copy and the recording of replayable steps
 * through each main-window action. Every action replaces list_; most first copy it into previous_;
 * and each one starts, extends, trims or ends recording_. Scheme replays (applyScheme,
 * replayScheme, applyStep) go through startFrom and narrow, which use the same table pass that run
 * uses through tableTest.
 */
#include "filters/workspace.h"

#include "core/text_number.h"
#include "filters/step_tables.h"

#include <array>

using namespace Qt::StringLiterals;

QString issuePrefix(const DrawState& history) {
    return u"第"_s + wholeText(history.nextIssue()) + u"期 "_s;
}

PanelView CandidateWorkspace::show(const QString& caption) const {
    return {numberListText(list_), caption};
}

// previous_ is left as it was, so an undo after this returns the list from before.
PanelView CandidateWorkspace::generateAll() {
    list_ = allNumbers();
    recording_ = Scheme{};
    return show(countCaption(u"单选号码, "_s, list_.count()));
}

PanelView CandidateWorkspace::takeOver(const QString& box, const DrawState& history) {
    previous_ = list_;
    list_ = takeOverBox(box);
    // The recording starts from the box's text, so a replay takes over the same text again.
    recording_ = Scheme{};
    recording_->startAll = false;
    recording_->startBox = box;
    return show(countCaption(issuePrefix(history) + history.LotteryName + u" 共"_s, list_.count()));
}

PanelView CandidateWorkspace::filterPass(const QString& box, bool fromBox, const EntryTest& keep,
                                         PassCaption caption, bool saveUndo, double nextIssue) {
    // The box is reloaded before the undo copy is taken, so undo returns the reloaded list rather
    // than the list before the reload.
    if (fromBox) list_ = reloadFromBox(box);
    if (saveUndo) previous_ = list_;
    list_ = keptEntries(list_, keep);
    return show(countCaption(passCaptionHead(caption, nextIssue), list_.count()));
}

PanelView CandidateWorkspace::run(const FilterStep& step, const DrawState& history,
                                  const QString& box, PassCaption caption, bool saveUndo,
                                  bool boxEdited) {
    const bool readsBox = stepReadsBox(step);
    // A step that does not read the box, run on an edited box, narrows a list no scheme can start
    // from, so the recording ends.
    if (boxEdited && !readsBox) recording_.reset();
    const CandidateList before = list_;
    PanelView v = filterPass(box, readsBox || boxEdited, tableTest(step, history), caption,
                             saveUndo, history.nextIssue());
    // Only a step that changed the list is recorded. The copy taken before the pass decides this.
    if (recording_ && !(list_ == before)) recording_->steps.push_back(step);
    return v;
}

PanelView CandidateWorkspace::undo() {
    // There is one undo level: previous_ stays, so a second undo gives the same list again.
    list_ = previous_;
    if (recording_ && !recording_->steps.empty()) recording_->steps.pop_back();
    return show(countCaption(u"单选号码, "_s, list_.count()));
}

PanelView CandidateWorkspace::straightToGroup(const QString& box) {
    list_ = reloadFromBox(box);
    previous_ = list_;
    std::array<bool, 1000> present{};
    // Each entry is sorted into ascending digits by three compare-swaps (7, 3, 5 becomes 3, 5, 7)
    // and its value is marked. Entries with the same digits collapse into one mark.
    for (DigitTriple x : list_.entries) {
        if (x.h > x.t) std::swap(x.h, x.t);
        if (x.h > x.u) std::swap(x.h, x.u);
        if (x.t > x.u) std::swap(x.t, x.u);
        present[std::size_t(x.h * 100 + x.t * 10 + x.u)] = true;
    }
    CandidateList result;
    // Walking a <= b <= c emits each marked group once, in ascending value.
    for (int a = 0; a < 10; ++a)
        for (int b = a; b < 10; ++b)
            for (int c = b; c < 10; ++c)
                if (present[std::size_t(a * 100 + b * 10 + c)]) result.entries.push_back({a, b, c});
    list_ = std::move(result);
    recording_.reset();
    return show(countCaption(u"组选号码, "_s + u" 共"_s, list_.count()));
}

PanelView CandidateWorkspace::keepForm(const QString& box, bool groupSix,
                                       const DrawState& history) {
    previous_ = list_;
    list_ = keptEntries(reloadFromBox(box), [groupSix](const DigitTriple& x) {
        // True keeps the entries that are group six; false keeps the rest.
        return triple::isGroupSix(x) == groupSix;
    });
    recording_.reset();
    return show(countCaption(issuePrefix(history) + u" 共"_s, list_.count()));
}

void CandidateWorkspace::startFrom(const Scheme& s) {
    // A start from all reads no box; otherwise the saved box text is taken over again.
    list_ = s.startAll ? allNumbers() : takeOverBox(s.startBox);
}

void CandidateWorkspace::narrow(const FilterStep& step, const DrawState& history) {
    keepByTable(list_, stepTable(step, history), step, history);
}

PanelView CandidateWorkspace::applyScheme(const Scheme& s, const DrawState& history) {
    // The list from before the replay becomes the undo copy, so one undo leaves the whole scheme.
    const CandidateList before = list_;
    startFrom(s);
    for (const FilterStep& step : s.steps)
        narrow(step, history);
    previous_ = before;
    // The applied scheme becomes the recording, so later steps extend it.
    recording_ = s;
    return show(u"方案 %1, "_s.arg(s.name) + u" 共"_s + QString::number(list_.count()) + u"注"_s);
}

// A scratch workspace, so a replay never touches the main window's list.
CandidateList replayScheme(const Scheme& s, const DrawState& history) {
    CandidateWorkspace w;
    w.startFrom(s);
    for (const FilterStep& step : s.steps)
        w.narrow(step, history);
    return w.list();
}

CandidateList applyStep(const CandidateList& list, const FilterStep& step,
                        const DrawState& history) {
    CandidateList kept = list;
    keepByTable(kept, stepTable(step, history), step, history);
    return kept;
}
