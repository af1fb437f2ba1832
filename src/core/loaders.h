#pragma once
// The loaders: one data file into the shared draw tables, by the rules of its lottery.

#include "core/data_files.h"
#include "core/draw_state.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct IssueRange {
    QString start; // issue texts, compared character by character
    QString end;
};

struct LoadRequest {
    LotteryKind kind = LotteryKind::CQSSC;
    bool backThree = true;
    int analysisSpan = 200;          // AnalysisSpan: how many of the last lines are analysed
    std::optional<IssueRange> range; // the data window's range reload
    bool resetOverLimit = true;      // false: a file over the line limit is read as it stands
};

enum class LoadOutcome {
    Loaded,         // tables and bounds replaced
    ResetForUpdate, // over the line limit: the file was moved to a backup and reset to one
                    // empty line; tables untouched; an online update should refill it
    TooLongKept,    // over the line limit but the backup could not be made: nothing changed
    SpanRefused,    // the analysis span is 0 or less: the tables keep what they held
};

// The end of a history after a crash of an old writer or another program: a last line
// without its line end is either a whole draw (it is given its line end) or a torn one (it is
// moved to a dated ".torn" file beside the history, never read as a draw or glued to the next).
struct TornRepair {
    enum Outcome { Intact, LineEndAdded, FragmentMoved, Failed } outcome = Intact;
    QByteArray fragment;  // with FragmentMoved: the torn text
    QString fragmentPath; // with FragmentMoved: where it now is
    QString error;        // with Failed: why the file was left as it was
    // What the user is told (only for FragmentMoved and Failed).
    QString message(LotteryKind kind) const;
};
TornRepair repairTornEnd(LotteryKind kind, const QString& filePath,
                         const QDateTime& now = QDateTime::currentDateTime());

// Whether a line (without its line end) is one whole draw in the lottery's file layout.
bool isWholeDrawLine(LotteryKind kind, QByteArrayView line);

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Loaded;
    QString backupPath; // with ResetForUpdate: where the full history now is
    TornRepair repair;  // what was mended at the end of the file before it was read
};

// Loads the lottery's data file from the folder into the state, its end mended first (see
// repairTornEnd). `now` names the backup when the file is over the line limit.
LoadResult loadDraws(DrawState& state, const DataFolder& folder, const LoadRequest& request,
                     const QDateTime& now = QDateTime::currentDateTime());

// Same, from lines already read (the file at filePath is only touched for the line limit).
LoadResult loadDrawLines(DrawState& state, const TextLines& lines, const QString& filePath,
                         const LoadRequest& request, const QDateTime& now);

// Splits a trimmed data line at every single blank.
std::vector<QByteArrayView> splitFields(QByteArrayView line);
// The same into a buffer the caller keeps from line to line.
void splitFieldsInto(QByteArrayView line, std::vector<QByteArrayView>& fields);
