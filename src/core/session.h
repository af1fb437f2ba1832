#pragma once
// The session: what the user has selected (lottery, 前三/后三, source line, analysis span)
// and the load sequence that turns the selection into draws. Each load that succeeds
// publishes a new immutable snapshot of the draws and says so (drawsLoaded); windows read
// the snapshot, set the selection and listen, and none of them runs a loader or reads another
// window's controls.

#include "core/data_files.h"
#include "core/draw_state.h"
#include "core/loaders.h"

#include <QObject>

class Session : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultAnalysisSpan = 200;

    explicit Session(DataFolder folder, QObject* parent = nullptr);

    // The loaded draws. The reference is good until the next load; whoever keeps the draws
    // past that (a window showing them later, a worker) keeps the snapshot.
    const DrawState& draws() const { return *draws_; }
    DrawSnapshot snapshot() const { return draws_; }
    const DataFolder& folder() const { return folder_; }

    LotteryKind lottery() const { return lottery_; }
    bool backThree() const { return backThree_; }
    SourceLine sourceLine() const { return line_; }
    int analysisSpan() const { return span_; }
    // The selected lottery's data file.
    QString dataFile() const { return folder_.dataFile(lottery_); }

    // Choosing a lottery: its name and digit count, its load, then an update of it.
    void chooseLottery(LotteryKind kind);
    // The choice a start begins with (the one the user made last): the lottery and 前三/后三
    // set and the draws named, no load and no update (the start-up loads).
    void restoreChoice(LotteryKind kind, bool back);
    // 前三/后三: the selected lottery is loaded again with the new choice.
    void setBackThree(bool back);
    void setSourceLine(SourceLine line);
    // Takes effect at the next load.
    void setAnalysisSpan(int span);

    // Loads the selected lottery. Over its line limit the file is reset and an update is
    // asked for instead (the tables keep what they held). A span of 0 or less (a typed text
    // that is not a positive number) keeps the loaded draws and says why (loadRefused).
    LoadResult load();
    // The data window's range reload: the last span lines of the file within the range.
    LoadResult loadRange(const IssueRange& range);

signals:
    void selectionChanged();
    void analysisSpanChanged(int span);
    // A new snapshot was published (a load or a range reload).
    void drawsLoaded();
    // The selected lottery wants an online update (it was chosen, or its file was reset).
    void updateRequested();
    // A load was not done; the message says why, for the user.
    void loadRefused(const QString& message);
    // The end of the history was mended before it was read (a torn last line moved aside).
    void historyRepaired(const QString& message);

private:
    void nameDraws(LotteryKind kind);
    LoadRequest request() const;
    LoadResult run(const LoadRequest& r);

    DrawSnapshot draws_ = std::make_shared<const DrawState>();
    DataFolder folder_;
    LotteryKind lottery_ = LotteryKind::CQSSC;
    bool backThree_ = true;
    SourceLine line_ = SourceLine::One;
    int span_ = DefaultAnalysisSpan;
};
