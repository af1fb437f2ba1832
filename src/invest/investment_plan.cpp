/*
 * Reads the plan boxes, computes one row per period (multiple, stake, cumulative stake, income,
 * net and yield) and formats rows and headers for the grid. computePlan carries the multiple, the
 * cumulative stake and the last yield from one period to the next. It raises the multiple only
 * when the yield would fall below Y and some higher multiple can reach it.
 */
#include "invest/investment_plan.h"

#include "core/text_number.h"

#include <cmath>

using namespace Qt::StringLiterals;

PlanInputs readPlanInputs(const QString& p, const QString& b, const QString& m, const QString& w,
                          const QString& y) {
    PlanInputs in;
    const double periods = leadingNumber(QStringView(p));
    // The period count is capped at 100000, and int() drops any fraction. A count of 0 or below
    // gives an empty plan.
    in.periods = periods > 100000 ? 100000 : int(periods);
    in.bets = leadingNumber(QStringView(b));
    in.startMultiple = leadingNumber(QStringView(m));
    in.prize = leadingNumber(QStringView(w));
    in.yield = leadingNumber(QStringView(y));
    return in;
}

QString plainNumber(double v) {
    // A whole value below 9e15 prints without a fraction (20.0 as "20"); anything else prints with
    // 15 significant digits.
    if (std::abs(v - std::round(v)) < 1e-9 && std::abs(v) < 9e15)
        return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'g', 15);
}

// Two decimals, then the zero before the point is removed: 0.5 gives ".50%" and -0.25 gives
// "-.25%".
QString yieldText(double percent) {
    QString t = QString::number(percent, 'f', 2);
    // "##.00": no leading zero before the point.
    if (t.startsWith(u"0."_s))
        t.remove(0, 1);
    else if (t.startsWith(u"-0."_s))
        t.remove(1, 1);
    return t + u'%';
}

QStringList PlanRow::texts() const {
    return {QString::number(period), plainNumber(multiple), plainNumber(stake),
            plainNumber(cumulative), plainNumber(income),   plainNumber(net),
            yieldText(yield)};
}

QStringList planHeaders() {
    return {u"期数"_s,       u"倍数"_s,   u"本期投入额"_s, u"累计投入额"_s,
            u"本期收入额"_s, u"净收益"_s, u"收益率"_s};
}

namespace {
constexpr double MaxMultiple = 1e15;

// With nothing staked no ratio can be taken, so the previous period's yield is kept.
double yieldOf(double income, double cumulative, double previous) {
    return cumulative != 0 ? (income - cumulative) * 100 / cumulative : previous;
}
} // namespace

std::vector<PlanRow> computePlan(const PlanInputs& in) {
    std::vector<PlanRow> rows;
    double m = in.startMultiple;
    double C = 0;
    double r = 0;
    const double B = in.bets, W = in.prize, Y = in.yield;
    // The yield a growing multiple tends to; at or below Y no multiple reaches Y.
    const bool reachable = B > 0 && W > 0 && (W - 2 * B) * 100 / (2 * B) > Y;
    for (int k = 1; k <= in.periods; ++k) {
        // Each period stakes 2B at the current multiple, and a win pays W times that multiple.
        double s = m * B * 2;
        C += s;
        double w = W * m;
        r = yieldOf(w, C, r);
        PlanRow row;
        if (r < Y) {
            if (!reachable) {
                row.reachable = false;
            } else {
                const double C0 = C - s;
                // The smallest multiple above m whose yield reaches Y, found directly:
                // W m' >= (1 + Y/100)(C0 + 2 B m').
                const double f = 1 + Y / 100;
                // Solving W m' >= f (C0 + 2B m') gives m' >= f C0 / (W - 2B f). reachable means W
                // > 2B f, so the divisor is positive.
                const double target = f * C0 / (W - 2 * B * f);
                // The raise is at least 1. For m = 1 and target 4.3, ceil(3.3) = 4, so next is 5.
                double next = m + std::max(1.0, std::ceil(target - m - 1e-9));
                const auto reaches = [&](double mm) {
                    const double c = C0 + mm * B * 2;
                    return yieldOf(W * mm, c, r) >= Y;
                };
                // Rounding can put the direct answer one step off either way.
                for (int i = 0; i < 3 && next - 1 > m && reaches(next - 1); ++i)
                    next -= 1;
                for (int i = 0; i < 3 && !reaches(next); ++i)
                    next += 1;
                if (next > MaxMultiple || !reaches(next)) {
                    // Past what whole numbers in the arithmetic can hold: not reachable.
                    row.reachable = false;
                    // The period keeps the m, s, C, w and r computed before the raise, so it shows
                    // the yield the current multiple gives.
                    goto keep;
                }
                // The raised multiple replaces this period's stake, and C is rebuilt from C0 so
                // the dropped stake is not counted.
                m = next;
                s = m * B * 2;
                C = C0 + s;
                w = W * m;
                r = yieldOf(w, C, r);
            }
        }
    keep:
        row.period = k;
        row.multiple = m;
        row.stake = s;
        row.cumulative = C;
        row.income = w;
        row.net = w - C;
        row.yield = r;
        rows.push_back(row);
    }
    return rows;
}
