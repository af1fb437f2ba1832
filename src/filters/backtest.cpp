#include "filters/backtest.h"

#include "core/loaders.h"
#include "core/text_number.h"
#include "core/xlsx_file.h"
#include "filters/workspace.h"
#include "surfaces/canvas.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

Prizes defaultPrizes(LotteryKind kind) {
    if (isSsc(kind)) return {1000, 320, 160};
    return {1040, 346, 173};
}

DrawState loadWholeHistory(const DataFolder& folder, LotteryKind kind, bool backThree) {
    DrawState s;
    LoadRequest r;
    r.kind = kind;
    r.backThree = backThree;
    r.analysisSpan = std::numeric_limits<int>::max(); // every line: bounded by the file
    r.resetOverLimit = false; // a backtest reads the file, it never resets it
    loadDraws(s, folder, r);
    return s;
}

double randomSetHolds(int kept, int m) {
    if (kept <= 0 || m <= 0) return 0;
    if (kept + m > 1000) return 1;
    // 1 - C(1000 - m, kept) / C(1000, kept)
    double none = 1;
    for (int j = 0; j < m; ++j)
        none *= double(1000 - kept - j) / double(1000 - j);
    return 1 - none;
}

namespace {
// P(at least m of the trials succeed), trial i with probability p[i] (or 1 - p[i] when
// `failures`: at least m fail). The distribution of the count is followed one trial at a
// time up to m - 1; reaching m is absorbing, so the tail is added up as it is reached (no
// 1 - sum, which would lose a tiny tail) and the work is the trials times m.
double atLeast(const std::vector<double>& p, std::size_t m, bool failures) {
    std::vector<double> dist(m + 1, 0.0); // dist[m]: m or more so far
    dist[0] = 1;
    std::size_t n = 0;
    for (double q : p) {
        if (failures) q = 1 - q;
        ++n;
        dist[m] += dist[m - 1] * q;
        for (std::size_t j = std::min(n, m - 1); j > 0; --j)
            dist[j] = dist[j] * (1 - q) + dist[j - 1] * q;
        dist[0] *= 1 - q;
    }
    return dist[m];
}
} // namespace

double atLeastProbability(const std::vector<double>& p, int k) {
    if (k <= 0) return 1;
    const std::size_t n = p.size();
    if (std::size_t(k) > n) return 0;
    // At least k successes is at most n - k failures: followed on whichever side is shorter.
    const std::size_t failuresAllowed = n - std::size_t(k);
    if (std::size_t(k) <= failuresAllowed + 1)
        return std::min(1.0, atLeast(p, std::size_t(k), false));
    return std::clamp(1.0 - atLeast(p, failuresAllowed + 1, true), 0.0, 1.0);
}

QString backtestProblem(int draws, const DrawState& history, LotteryKind kind) {
    if (draws < 10) return u"回测期数至少为10期。"_s;
    if (history.DrawCount < 11)
        return u"%1的开奖数据不足，无法回测。"_s.arg(lotteryInfo(kind).name);
    // Each tested draw needs the draws before it: the oldest one cannot be tested.
    if (draws > history.DrawCount - 1)
        return u"历史只有 %1 期，最多可回测 %2 期"_s.arg(history.DrawCount)
            .arg(history.DrawCount - 1);
    return {};
}

Backtest::Backtest(Scheme scheme, DrawState history, const BacktestRequest& request)
    : scheme_(std::move(scheme)), replayer_(scheme_), history_(std::move(history)),
      request_(request) {
    const int N = history_.DrawCount;
    total_ = std::clamp(request_.draws, 0, std::max(0, N - 1)); // each needs a draw before it
    first_ = next_ = N - total_ + 1;
    rows_.reserve(std::size_t(total_));
}

bool Backtest::run(int count) {
    const int N = history_.DrawCount;
    DrawState& h = history_;
    for (int i = 0; i < count && next_ <= N; ++i, ++next_) {
        const int t = next_;
        // Only the draws before t: every reader stops at DrawCount.
        h.DrawCount = t - 1;
        const CandidateList list = replayer_.replay(h);
        h.DrawCount = N;
        BacktestRow r;
        r.issue = h.DrawHistory.text(0, t);
        r.draw = h.windowTriple(t);
        r.kept = list.count();
        for (const DigitTriple& x : list.entries) {
            if (x.twoStar) continue;
            if (x.h == r.draw.h && x.t == r.draw.t && x.u == r.draw.u) r.straightHit = true;
            std::array<int, 3> a{x.h, x.t, x.u}, b{r.draw.h, r.draw.t, r.draw.u};
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a == b) r.groupHit = true;
        }
        r.cost = 2.0 * r.kept;
        r.prize = r.straightHit ? request_.prizes.straight : 0;
        std::array<int, 3> d{r.draw.h, r.draw.t, r.draw.u};
        std::sort(d.begin(), d.end());
        const int groupSize = d[0] == d[2] ? 1 : (d[0] == d[1] || d[1] == d[2]) ? 3 : 6;
        r.pStraight = double(r.kept) / 1000.0;
        r.pGroup = randomSetHolds(r.kept, groupSize);
        rows_.push_back(r);
    }
    return finished();
}

BacktestSummary Backtest::summary() const {
    BacktestSummary s;
    s.draws = int(rows_.size());
    std::vector<double> ps, pg;
    int miss = 0;
    double kept = 0;
    for (const BacktestRow& r : rows_) {
        s.straightHits += r.straightHit;
        s.groupHits += r.groupHit;
        kept += r.kept;
        s.cost += r.cost;
        s.prize += r.prize;
        s.expectedStraight += r.pStraight;
        s.expectedGroup += r.pGroup;
        ps.push_back(r.pStraight);
        pg.push_back(r.pGroup);
        miss = r.straightHit ? 0 : miss + 1;
        s.longestMiss = std::max(s.longestMiss, miss);
    }
    s.meanKept = s.draws ? kept / s.draws : 0;
    s.net = s.prize - s.cost;
    s.pValueStraight = atLeastProbability(ps, s.straightHits);
    s.pValueGroup = atLeastProbability(pg, s.groupHits);
    if (s.draws == 0) {
        s.verdict = u"没有可回测的期数。"_s;
    } else if (s.pValueStraight < 0.05) {
        s.verdict = u"直选命中次数显著多于随机选号（p = %1）。"_s.arg(s.pValueStraight, 0, 'g', 3);
    } else {
        s.verdict = u"与随机选号无显著差异（直选 p = %1）。"_s.arg(s.pValueStraight, 0, 'g', 3);
    }
    return s;
}

QStringList summaryLines(const Backtest& b) {
    const BacktestSummary s = b.summary();
    const auto pct = [&](int hits) {
        return s.draws ? QString::number(100.0 * hits / s.draws, 'f', 1) + u'%' : u"-"_s;
    };
    return {
        u"方案：%1，%2%3，回测最近%4期"_s
            .arg(b.scheme().name, lotteryInfo(b.request().kind).name,
                 isSsc(b.request().kind) ? (b.request().backThree ? u"后三"_s : u"前三"_s)
                                         : QString())
            .arg(s.draws),
        u"直选命中：%1期（%2），随机选号期望 %3期，p = %4"_s.arg(s.straightHits)
            .arg(pct(s.straightHits))
            .arg(s.expectedStraight, 0, 'f', 2)
            .arg(s.pValueStraight, 0, 'g', 3),
        u"组选命中：%1期（%2），随机选号期望 %3期，p = %4"_s.arg(s.groupHits)
            .arg(pct(s.groupHits))
            .arg(s.expectedGroup, 0, 'f', 2)
            .arg(s.pValueGroup, 0, 'g', 3),
        u"平均每期保留 %1注；投入 %2元，奖金 %3元，盈亏 %4元"_s.arg(s.meanKept, 0, 'f', 1)
            .arg(s.cost, 0, 'f', 0)
            .arg(s.prize, 0, 'f', 0)
            .arg(s.net, 0, 'f', 0),
        u"最长连续未中直选：%1期"_s.arg(s.longestMiss),
        u"结论："_s + s.verdict,
    };
}

QStringList backtestRowTexts(const BacktestRow& r) {
    return {r.issue,
            r.draw.text(),
            QString::number(r.kept),
            r.straightHit ? u"中"_s : QString(),
            r.groupHit ? u"中"_s : QString(),
            QString::number(r.cost, 'f', 0),
            QString::number(r.prize, 'f', 0)};
}

namespace {
const QStringList Headers = {u"期号"_s, u"开奖号码"_s, u"保留注数"_s, u"直选"_s,
                             u"组选"_s, u"投入"_s,     u"奖金"_s};
QString csvField(const QString& f) {
    if (!f.contains(u',') && !f.contains(u'"') && !f.contains(u'\n')) return f;
    QString q = f;
    q.replace(u"\""_s, u"\"\""_s);
    return u'"' + q + u'"';
}
} // namespace

QByteArray backtestCsv(const Backtest& b) {
    QString out = Headers.join(u',') + u"\r\n"_s;
    for (const BacktestRow& r : b.rows()) {
        QStringList f;
        for (const QString& x : backtestRowTexts(r))
            f << csvField(x);
        // A drawn number is text: a spreadsheet would read 068 as the number 68.
        f[1] = u"=\""_s + f[1] + u'"';
        out += f.join(u',') + u"\r\n"_s;
    }
    out += u"\r\n"_s;
    for (const QString& line : summaryLines(b))
        out += csvField(line) + u"\r\n"_s;
    // The byte-order mark tells a spreadsheet the file is UTF-8 (the headers are Chinese).
    return "\xEF\xBB\xBF" + out.toUtf8();
}

bool backtestXlsx(const Backtest& b, const QString& path, QString* error) {
    XlsxFile file(path);
    lxw_workbook* wb = file.workbook();
    if (!wb) {
        if (error) *error = file.error();
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "回测");
    for (int c = 0; c < Headers.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), Headers[c].toUtf8().constData(), nullptr);
    lxw_row_t row = 1;
    for (const BacktestRow& r : b.rows()) {
        const QStringList f = backtestRowTexts(r);
        worksheet_write_string(ws, row, 0, f[0].toUtf8().constData(), nullptr);
        worksheet_write_string(ws, row, 1, f[1].toUtf8().constData(), nullptr);
        worksheet_write_number(ws, row, 2, r.kept, nullptr);
        worksheet_write_string(ws, row, 3, f[3].toUtf8().constData(), nullptr);
        worksheet_write_string(ws, row, 4, f[4].toUtf8().constData(), nullptr);
        worksheet_write_number(ws, row, 5, r.cost, nullptr);
        worksheet_write_number(ws, row, 6, r.prize, nullptr);
        ++row;
    }
    lxw_worksheet* sum = workbook_add_worksheet(wb, "汇总");
    lxw_row_t sr = 0;
    for (const QString& line : summaryLines(b))
        worksheet_write_string(sum, sr++, 0, line.toUtf8().constData(), nullptr);
    if (!file.finish()) {
        if (error) *error = file.error();
        return false;
    }
    return true;
}

void drawBacktestChart(Canvas& c, const std::vector<BacktestRow>& rows) {
    const int n = std::max(1, int(rows.size()));
    c.setBackColor(Color::white());
    c.cls();
    // x: one unit per draw; the scale's margin is a fixed number of pixels, whatever the
    // number of draws, so the first bars stand beside the scale. y: 0..1000 numbers upward.
    constexpr double LeftPx = 44, RightPx = 10;
    const double unitPx = std::max(1.0, (c.pixelWidth() - LeftPx - RightPx) / n);
    c.scale(-LeftPx / unitPx, 1100, n + RightPx / unitPx, -60);
    for (int y = 0; y <= 1000; y += 250) {
        c.line(0, y, n, y, Color::rgb(220, 220, 220));
        c.setFontSize(8);
        c.setForeColor(Color::rgb(90, 90, 90));
        c.setCurrentX(-(LeftPx - 4) / unitPx);
        c.setCurrentY(y + 25);
        c.printValue(QString::number(y));
    }
    c.line(0, 0, n, 0, Color::black());
    for (int i = 0; i < int(rows.size()); ++i) {
        const BacktestRow& r = rows[std::size_t(i)];
        if (r.kept > 0) c.box(i + 0.1, 0, i + 0.9, r.kept, Color::rgb(120, 150, 200), true);
        if (r.straightHit || r.groupHit) {
            const Color mark = r.straightHit ? Color::rgb(220, 0, 0) : Color::rgb(0, 90, 220);
            c.box(i + 0.05, 1020, i + 0.95, 1080, mark, true);
        }
    }
}
