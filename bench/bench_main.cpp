// Hot paths on real data: loading histories and running a filter over 1000 numbers.

#include "charts/trend/group_six_chart.h"
#include "charts/trend/pattern_chart.h"
#include "charts/trend/residue_chart.h"
#include "charts/trend/tail_chart.h"
#include "charts/trend/trend_data.h"
#include "core/loaders.h"
#include "filters/backtest.h"
#include "filters/candidates.h"
#include "filters/digit_filters.h"
#include "filters/filter_rows.h"
#include "filters/workspace.h"
#include "indicators/indicators.h"
#include "sumtail/sum_tail_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

static void LoadFull3D(benchmark::State& st) {
    const DataFolder sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
    DrawState s;
    for (auto _ : st) {
        // Each pass reloads into the same DrawState, so the draw counter set after the loop
        // reports the count from the last load.
        loadDraws(s, sample, {LotteryKind::D3, true, 200, {}});
        // DoNotOptimize keeps the load from being dropped, since its result is otherwise never
        // read.
        benchmark::DoNotOptimize(s.DrawCount);
    }
    st.counters["draws"] = s.DrawCount;
}
BENCHMARK(LoadFull3D)->Unit(benchmark::kMillisecond);

static void LoadCqssc20000(benchmark::State& st) {
    QTemporaryDir tmp;
    // The history is written once, before the timed loop, so only loading is measured;
    // QTemporaryDir removes the folder when the function returns.
    QDir(tmp.path()).mkpath(u"DATA"_s);
    const DataFolder folder(tmp.filePath(u"DATA"_s));
    QFile f(folder.filePath(u"data.txt"_s));
    f.open(QIODevice::WriteOnly);
    // One line per draw, MaxHistoryLines of them, with consecutive issue numbers starting at
    // 20100101001.
    for (int i = 0; i < MaxHistoryLines; ++i)
        f.write(QByteArray::number(20100101001LL + i) + ' ' +
                QByteArray::number(10000 + i * 7 % 90000) + "\r\n");
    f.close();
    DrawState s;
    for (auto _ : st) {
        loadDraws(s, folder, {LotteryKind::CQSSC, true, MaxHistoryLines, {}});
        benchmark::DoNotOptimize(s.DrawCount);
    }
    st.counters["draws"] = s.DrawCount;
}
BENCHMARK(LoadCqssc20000)->Unit(benchmark::kMillisecond);

// One box-reading filter pass over the full list, including the box rewrite.
static void FilterPass1000(benchmark::State& st) {
    CandidateWorkspace p;
    // The full candidate list, generated once outside the loop, is the input to every pass.
    const QString all = p.generateAll().box;
    const FilterRowDef& d = rowDef(FilterRow::Dan);
    DigitRow row{};
    // The Dan row has only digits 3 and 5 set; every other digit stays false from the
    // value-initialised row.
    row[3] = row[5] = true;
    for (auto _ : st) {
        // A triple survives when its match against the row equals the row definition's keep flag,
        // so the same lambda serves both keeping rows and removing rows.
        const PanelView v = p.filterPass(
            all, d.fromBox,
            [&](const DigitTriple& x) { return digitFilterMatches(*d.property, x, row) == d.keep; },
            PassCaption::CommaBlank, true, 1);
        benchmark::DoNotOptimize(v.box.size());
    }
}
BENCHMARK(FilterPass1000)->Unit(benchmark::kMicrosecond);

// Opening the sum-tail window on the full 3D history: the four sum-tail tables and the
// statistics; the alarm is the first of them.
static void SumTailTablesFull3D(benchmark::State& st) {
    const DataFolder sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
    DrawState s;
    // Loading happens once, outside the timed loop, so only the tables and statistics are
    // measured.
    loadDraws(s, sample, {LotteryKind::D3, true, 200, {}});
    for (auto _ : st) {
        // The five grids are created fresh in each iteration, so no fill starts from the rows of
        // an earlier pass.
        std::array<Grid, 5> grids;
        fillSumTailTable(grids[0], s, PairRule::AnyTwo);
        fillSumTailTable(grids[1], s, PairRule::HundredsTens);
        fillSumTailTable(grids[2], s, PairRule::TensUnits);
        fillSumTailTable(grids[3], s, PairRule::HundredsUnits);
        fillStatistics(grids[4], s);
        benchmark::DoNotOptimize(grids[4].rows());
    }
    st.counters["draws"] = s.DrawCount;
}
BENCHMARK(SumTailTablesFull3D)->Unit(benchmark::kMillisecond);

static void SumTailAlarmFull3D(benchmark::State& st) {
    const DataFolder sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
    DrawState s;
    loadDraws(s, sample, {LotteryKind::D3, true, 200, {}});
    // Unlike the table benchmark, this grid is created once and refilled in every iteration.
    Grid g;
    for (auto _ : st) {
        const auto due = recommendedTails(fillSumTailTable(g, s, PairRule::AnyTwo));
        benchmark::DoNotOptimize(due);
    }
}
BENCHMARK(SumTailAlarmFull3D)->Unit(benchmark::kMillisecond);

namespace {
// Builds the whole 3D history once for the benchmarks below, which call it before their timed
// loops.
DrawState full3D() {
    const DataFolder sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
    DrawState s;
    loadDraws(s, sample, {LotteryKind::D3, true, 200, {}});
    return s;
}
} // namespace

// The recent-draw grid and the trend window's data list on every 3D draw.
static void RecentGridFull3D(benchmark::State& st) {
    const DrawState s = full3D();
    for (auto _ : st) {
        Grid g;
        fillRecentGrid(g, s);
        benchmark::DoNotOptimize(g.rows());
    }
}
BENCHMARK(RecentGridFull3D)->Unit(benchmark::kMillisecond);

static void TrendDataListFull3D(benchmark::State& st) {
    const DrawState s = full3D();
    for (auto _ : st) {
        Grid g;
        fillDataList(g, s, classify(s));
        benchmark::DoNotOptimize(g.rows());
    }
}
BENCHMARK(TrendDataListFull3D)->Unit(benchmark::kMillisecond);

// One omission chart (the pattern chart, the widest) into the recording canvas.
static void PatternChartCalls(benchmark::State& st) {
    const DrawState s = full3D();
    for (auto _ : st) {
        // A new canvas is created in each iteration, so its recorded calls hold only one chart's
        // drawing.
        RecordingCanvas c;
        c.setSize(40000, 60000);
        drawOmissionChart(c, s, patternChartSpec(s));
        benchmark::DoNotOptimize(c.calls.size());
    }
}
BENCHMARK(PatternChartCalls)->Unit(benchmark::kMillisecond);

// A ten-step scheme, history rules among them, backtested over the last 1000 draws of 3D
// and over the whole 3D history.
namespace {
// Builds ten steps in a fixed order: four digit steps, then sum, remove-last, pyramid, count,
// broken-group and pair.
Scheme tenSteps() {
    Scheme s;
    s.name = QStringLiteral("bench");
    // Steps made by this helper read from Stored values unless another source is given; only the
    // Hundreds step keeps that default.
    const auto digit = [](FilterRow row, std::vector<int> v,
                          StepSource source = StepSource::Stored) {
        FilterStep f;
        f.kind = StepKind::Digit;
        f.row = row;
        f.values = std::move(v);
        f.source = source;
        return f;
    };
    s.steps.push_back(digit(FilterRow::Hundreds, {0, 1, 2, 3, 4, 5, 6, 7}));
    s.steps.push_back(digit(FilterRow::Span, {}, StepSource::Latest));
    s.steps.push_back(digit(FilterRow::SumTail, {}, StepSource::Latest));
    s.steps.push_back(digit(FilterRow::Dan, {}, StepSource::Recommended)); // 老周三胆
    FilterStep sum;
    sum.kind = StepKind::Sum;
    sum.source = StepSource::Latest;
    s.steps.push_back(sum);
    FilterStep last;
    last.kind = StepKind::RemoveLast;
    last.n = 30;
    s.steps.push_back(last);
    FilterStep pyramid;
    pyramid.kind = StepKind::Pyramid;
    pyramid.n = 2;
    s.steps.push_back(pyramid);
    FilterStep count;
    count.kind = StepKind::Count;
    count.row = FilterRow::OddCount;
    count.values = {1, 2};
    s.steps.push_back(count);
    FilterStep broken;
    broken.kind = StepKind::BrokenGroup;
    broken.source = StepSource::Latest;
    broken.values = {1, 2};
    s.steps.push_back(broken);
    FilterStep pair;
    pair.kind = StepKind::Pair;
    // keep = false makes this a removing step for the pairs 0, 11 and 22.
    pair.keep = false;
    pair.values = {0, 11, 22};
    s.steps.push_back(pair);
    return s;
}
} // namespace

static void Backtest3D(benchmark::State& st) {
    const DataFolder sample(QStringLiteral(SANMA_SAMPLE_DATA_DIR));
    // The history is loaded once; every iteration backtests over this same state.
    const DrawState h = loadWholeHistory(sample, LotteryKind::D3, true);
    BacktestRequest r;
    r.kind = LotteryKind::D3;
    // An argument of 1000 backtests 1000 draws, and an argument of 0 backtests every loaded draw.
    r.draws = st.range(0) > 0 ? int(st.range(0)) : h.DrawCount;
    for (auto _ : st) {
        // The Backtest is rebuilt from a fresh scheme in each iteration, so no run carries state
        // into the next.
        Backtest b(tenSteps(), h, r);
        b.run(r.draws);
        benchmark::DoNotOptimize(b.summary().straightHits);
    }
    // The counter is capped at one below the history length: with 5000 draws, the whole-history
    // run reports 4999, while the 1000 run reports 1000.
    st.counters["draws"] = std::min(r.draws, h.DrawCount - 1);
}
// Registers two runs of Backtest3D, one for the last 1000 draws and one for the whole history.
BENCHMARK(Backtest3D)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
