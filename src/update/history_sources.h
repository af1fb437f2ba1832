#pragma once
// Where each lottery's recent draws are fetched from, and the parsers that append the new
// ones to its data file.

#include "core/lottery.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

struct SourceRequest {
    QString path;             // path and query
    bool outsideHost = false; // the Shanghai history lives on another host
    QString startingIssue;    // set when nothing is stored: used as the newest issue
};

// The newest stored issue: the first field of the data file's last draw line ("" if none).
QString newestStoredIssue(const QString& dataFile);
// For a lottery whose histories come in two forms (排列3: three digits, or the five of 排列5),
// the digit count of the newest stored draw; 0 for any other lottery, an empty file or a last
// line that is not a whole draw.
int storedDigitCount(LotteryKind kind, const QString& dataFile);

// The request for a lottery. `newestIssue` is the newest stored issue; `today` gives the
// starting issue (five days before it) when nothing is stored. Query values are
// percent-encoded.
SourceRequest buildRequest(LotteryKind kind, SourceLine line, const QString& newestIssue,
                           const QString& accountName, const QString& machineId,
                           const QDate& today);

// The issue an update asks from when the data file holds no draw ("" when it sends none).
// It has the form of the lottery's stored issues, so comparisons with them hold.
QString startingIssue(LotteryKind kind, const QDate& today);

// What a parser found in a body: the lines to append (each ended by CR LF, oldest first)
// and UpdateAppended as the parser leaves it.
struct ParsedHistory {
    bool updateAppended = false;
    QByteArray lines;
    int lineCount = 0;
};

// Parses a response body against the newest stored issue. Records whose issue or digits do
// not have the layout's form are skipped (the 3D parser stops at its first bad record).
ParsedHistory parseHistoryLines(LotteryKind kind, SourceLine line, QByteArrayView body,
                                const QString& newestIssue, const QDate& today);

struct ParseResult {
    bool updateAppended = false; // UpdateAppended as the parser leaves it
    int linesWritten = 0;
    QString error; // the lines could not be written: which file and why
};

// Appends parsed lines to the data file (created if missing) in one write.
ParseResult appendParsed(LotteryKind kind, const ParsedHistory& parsed, const QString& dataFile);

// parseHistoryLines, then appendParsed.
ParseResult parseHistory(LotteryKind kind, SourceLine line, QByteArrayView body,
                         const QString& dataFile, const QString& newestIssue, const QDate& today);

// The latest-issue file of the background check ("" for 3D and P3).
QString latestIssuePath(LotteryKind kind);

inline constexpr int CqsscLineOneMaxRecords = 1000;
inline constexpr int JxsscMaxRecords = 5000;
