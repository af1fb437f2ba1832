#pragma once
// The six supported lotteries and what the program needs to know about each.

#include <QString>
#include <array>

enum class LotteryKind { CQSSC, XJSSC, JXSSC, D3, P3, SSL };

struct LotteryInfo {
    LotteryKind kind;
    QString code;     // identifier: "CQSSC", "3D", ...
    QString caption;  // caption of its button on the main window
    QString name;     // LotteryName while it is selected
    int digits;       // digits per draw (DrawDigits)
    QString fileName; // data file inside the DATA folder
    int digitValues;  // DigitValues set by its loader
    int keyFirst;     // issue key: characters keyFirst..keyLast of the issue (1-based);
    int keyLast;      // keyFirst == 0 means the whole issue
};

inline constexpr std::array<LotteryKind, 6> AllLotteries = {LotteryKind::CQSSC, LotteryKind::XJSSC,
                                                            LotteryKind::JXSSC, LotteryKind::D3,
                                                            LotteryKind::P3,    LotteryKind::SSL};

const LotteryInfo& lotteryInfo(LotteryKind kind);
inline bool isSsc(LotteryKind k) {
    return k == LotteryKind::CQSSC || k == LotteryKind::XJSSC || k == LotteryKind::JXSSC;
}
