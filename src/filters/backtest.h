#pragma once
// The honest backtest of a scheme: for each tested draw the scheme is replayed on the history
// that came before it only, and the kept list is scored against the draw; the summary sets
// the hits against what random sets of the same sizes would get.

#include "core/data_files.h"
#include "filters/scheme.h"
#include "filters/step_tables.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Prizes of one bet, in 元 (a bet costs 2 元).
struct Prizes {
    double straight = 1040; // 直选
    double group3 = 346;    // 组三
    double group6 = 173;    // 组六
};
// The defaults: 福彩3D and 排列3 (and 上海时时乐) 1040/346/173; 时时彩 three digits 1000/320/160.
Prizes defaultPrizes(LotteryKind kind);

struct BacktestRow {
    QString issue;
    DigitTriple draw;
    int kept = 0;
    bool straightHit = false; // the draw is in the list
    bool groupHit = false;    // a number of the draw's group (its digits in any order) is
    double cost = 0;          // 2 元 a kept number
    double prize = 0;         // the straight prize when hit
    double pStraight = 0;     // a random set of that size holds the draw
    double pGroup = 0;        // a random set of that size holds a number of its group
};

struct BacktestSummary {
    int draws = 0;
    int straightHits = 0, groupHits = 0;
    double meanKept = 0;
    double cost = 0, prize = 0, net = 0;
    int longestMiss = 0; // most draws in a row without a straight hit
    double expectedStraight = 0, expectedGroup = 0;
    double pValueStraight = 1, pValueGroup = 1; // P(at least that many hits) by chance
    QString verdict;                            // in plain Chinese
};

struct BacktestRequest {
    LotteryKind kind = LotteryKind::D3;
    bool backThree = true;
    int draws = 100; // the last N draws of the file are tested
    Prizes prizes;
};

// The whole history of a lottery for a backtest: every line of its file.
DrawState loadWholeHistory(const DataFolder& folder, LotteryKind kind, bool backThree);

class Backtest {
public:
    // `history` holds every draw of the lottery (loadWholeHistory); N is bounded by it.
    Backtest(Scheme scheme, DrawState history, const BacktestRequest& request);
    // Tests up to `count` more draws; true when every draw is done.
    bool run(int count);
    bool finished() const { return next_ > history_.DrawCount; }
    int done() const { return int(rows_.size()); }
    int total() const { return total_; }
    const std::vector<BacktestRow>& rows() const { return rows_; }
    BacktestSummary summary() const;
    const Scheme& scheme() const { return scheme_; }
    const BacktestRequest& request() const { return request_; }

private:
    Scheme scheme_;
    SchemeReplayer replayer_; // the scheme's steps as tables, kept across the tested draws
    DrawState history_;
    BacktestRequest request_;
    int first_ = 1, next_ = 1, total_ = 0;
    std::vector<BacktestRow> rows_;
};

// Why a backtest of the last `draws` draws cannot run on this history ("" when it can):
// fewer than 10 draws asked, or too few draws stored.
QString backtestProblem(int draws, const DrawState& history, LotteryKind kind);

// One tested draw as the table shows it: issue, draw, kept, 直选, 组选, cost, prize.
QStringList backtestRowTexts(const BacktestRow& r);

// P(X >= k) for X the number of successes of independent trials with chances p.
double atLeastProbability(const std::vector<double>& p, int k);
// The chance that a random set of `kept` of the 1000 numbers holds one of `m` given numbers.
double randomSetHolds(int kept, int m);

// The per-draw table and the summary as CSV text (UTF-8), and as an .xlsx workbook.
// The per-draw table and the summary as CSV for spreadsheets: UTF-8 with a byte-order mark,
// the drawn numbers written as text (="068") so they keep their leading zeros.
QByteArray backtestCsv(const Backtest& b);
bool backtestXlsx(const Backtest& b, const QString& path, QString* error);
// The summary as lines of plain text, for the window and the command line.
QStringList summaryLines(const Backtest& b);

class Canvas;
// The picture of a backtest: the kept count of every tested draw as a bar (0..1000 numbers),
// a red mark above the bars of straight hits and a blue one above group-only hits.
void drawBacktestChart(Canvas& c, const std::vector<BacktestRow>& rows);
