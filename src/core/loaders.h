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

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Loaded;
    QString backupPath; // with ResetForUpdate: where the full history now is
};

// Loads the lottery's data file from the folder into the state. `now` names the backup
// when the file is over the line limit.
LoadResult loadDraws(DrawState& state, const DataFolder& folder, const LoadRequest& request,
                     const QDateTime& now = QDateTime::currentDateTime());

// Same, from lines already read (the file at filePath is only touched for the line limit).
LoadResult loadDrawLines(DrawState& state, const TextLines& lines, const QString& filePath,
                         const LoadRequest& request, const QDateTime& now);

// Splits a trimmed data line at every single blank.
std::vector<QByteArrayView> splitFields(QByteArrayView line);
