/*
 * Holds what is known about each lottery in one table that is built once, on the first call, and
 * hands out its rows by kind.
 */
#include "core/lottery.h"

using namespace Qt::StringLiterals;

const LotteryInfo& lotteryInfo(LotteryKind kind) {
    // 3D and P3 have keyFirst 0, so their issue key is the whole issue; the SSC kinds key on
    // characters 5..11, and SSL on 5..10.
    static const std::array<LotteryInfo, 6> table = {{
        {LotteryKind::CQSSC, u"CQSSC"_s, u"重庆时时彩"_s, u"重庆时时彩"_s, 5, u"data.txt"_s, 9, 5,
         11},
        {LotteryKind::XJSSC, u"XJSSC"_s, u"新疆"_s, u"新疆时时彩"_s, 5, u"data_xj.txt"_s, 10, 5,
         11},
        {LotteryKind::JXSSC, u"JXSSC"_s, u"江西时时彩"_s, u"江西时时彩"_s, 5, u"data_jx.txt"_s, 9,
         5, 11},
        {LotteryKind::D3, u"3D"_s, u"福彩3D"_s, u"福彩3D"_s, 3, u"data_3D.txt"_s, 10, 0, 0},
        {LotteryKind::P3, u"P3"_s, u"体彩排3"_s, u"体彩排列3"_s, 3, u"data_P3.txt"_s, 10, 0, 0},
        {LotteryKind::SSL, u"SSL"_s, u"上海时时乐"_s, u"上海时时乐"_s, 3, u"data_ssl.txt"_s, 10, 5,
         10},
    }};
    // The rows follow the order of LotteryKind, so the enum's value is the row index. A new kind
    // needs its row at the same position.
    return table[static_cast<std::size_t>(kind)];
}
