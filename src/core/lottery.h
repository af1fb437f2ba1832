#pragma once
// The six supported lotteries and what the program needs to know about each: one row per
// lottery, read by the loaders, the update, hand entry and import alike.

#include <QList>
#include <QString>
#include <array>

// The history files of the five-digit kinds and of SSL hold at most this many lines.
inline constexpr int MaxHistoryLines = 20000;

enum class LotteryKind { CQSSC, XJSSC, JXSSC, D3, P3, SSL };

// The main window's "线路一" / "线路二": which source CQSSC is fetched from.
enum class SourceLine { One, Two };

// How a history line carries its digits.
enum class HistoryLayout {
    Joined,    // issue, blank, the digits written together (CQSSC, JXSSC, SSL)
    Separated, // issue, blank, digits with one separator character between them (XJSSC)
    Fields,    // issue, then each digit as its own field (3D, P3)
};

// What an update asks for when the data file holds no draw.
enum class StartingIssue {
    None,          // an empty last_num
    DatePlus001,   // today's date yyyyMMdd + "001": the form of an eleven-digit issue
    YearPlus001,   // the year + "001": the form of a seven-digit issue
    FiveDaysAgo01, // the date five days ago + "01": the form of a ten-digit issue
};

struct LotteryInfo {
    LotteryKind kind;
    QString code;           // identifier: "CQSSC", "3D", ...
    QString caption;        // caption of its button on the main window
    QString name;           // LotteryName while it is selected
    int digits;             // digits per draw (DrawDigits)
    QString fileName;       // data file inside the DATA folder
    int digitValues;        // DigitValues set by its loader
    int keyFirst;           // issue key: characters keyFirst..keyLast of the issue (1-based);
    int keyLast;            // keyFirst == 0 means the whole issue
    int issueLength;        // digits of a stored issue
    QList<int> digitCounts; // digit counts accepted by hand entry and import
    HistoryLayout layout;
    int lineLimit;           // most lines its data file may hold; 0: no limit
    QString historyScript;   // the service's history request ("" when fetched as XML)
    QString latestIssuePath; // latest-issue file of the background check ("" for none)
    StartingIssue startingIssue;
};

inline constexpr std::array<LotteryKind, 6> AllLotteries = {LotteryKind::CQSSC, LotteryKind::XJSSC,
                                                            LotteryKind::JXSSC, LotteryKind::D3,
                                                            LotteryKind::P3,    LotteryKind::SSL};

const LotteryInfo& lotteryInfo(LotteryKind kind);
inline bool isSsc(LotteryKind k) {
    return k == LotteryKind::CQSSC || k == LotteryKind::XJSSC || k == LotteryKind::JXSSC;
}
