#pragma once
// Draws added by hand and histories imported from a file: every draw is checked against the
// lottery's shape before anything reaches its data file, and lines are written exactly as
// the online update writes them.

#include "core/lottery.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The shape of a lottery's draws.
int issueLength(LotteryKind kind);                // 11, 10 or 7 digits
QList<int> acceptedDigitCounts(LotteryKind kind); // 5 for the five-digit kinds, 3 (P3: 3 or 5)

// Why an issue or a digit text is not valid for the lottery ("" when it is).
QString issueProblem(LotteryKind kind, const QString& issue);
QString digitsProblem(LotteryKind kind, const QString& digits);

// The data line for a draw, as the online update writes it (without the line end).
QByteArray drawLine(LotteryKind kind, const QString& issue, const QString& digits);

struct AddResult {
    enum Outcome { Appended, Inserted, Duplicate, Invalid, WriteFailed } outcome = Invalid;
    QString message; // what the user is told
};
// Adds one draw: a newer issue is appended; an older missing one is inserted in issue order
// (the file is rewritten through a temporary file); a stored issue is refused. A file at
// its line limit keeps its newest lines, the new draw included, after a dated backup.
AddResult addDraw(LotteryKind kind, const QString& dataFile, const QString& issue,
                  const QString& digits, const QDateTime& now = QDateTime::currentDateTime());

struct ImportedDraw {
    QString issue, digits;
};
struct ParsedImport {
    std::vector<ImportedDraw> draws; // valid draws of this lottery, in file order
    QStringList skipped;             // "第N行：reason"
    int otherShape = 0;              // lines that read as draws of another shape
};
// Reads "2025217 894", "2025217,894", "2025217 8 9 4", "2025217,8,9,4", with or without a
// header line or a date column.
ParsedImport parseImport(LotteryKind kind, const QByteArray& content);

struct ImportResult {
    bool refused = false; // nothing written
    bool written = false;
    int added = 0, alreadyThere = 0, dropped = 0; // dropped: oldest lines past the line limit
    int conflicts = 0; // stored issues the file gives other digits for: the stored draw kept
    QStringList skipped;
    QString backupPath;
    QString summary; // what the user is told
};
// Merges the file's draws with the stored ones by issue (no duplicates, issue order), after
// a dated backup of the old file; the new file replaces the old one in one rename.
ImportResult importHistory(LotteryKind kind, const QString& dataFile, const QString& importFile,
                           const QDateTime& now = QDateTime::currentDateTime());
