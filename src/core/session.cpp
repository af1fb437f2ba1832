#include "core/session.h"

Session::Session(DataFolder folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {}

LoadRequest Session::request() const {
    LoadRequest r;
    r.kind = lottery_;
    r.backThree = backThree_;
    r.analysisSpan = span_;
    return r;
}

// The draws say at once which lottery they are to be, even if its load is refused.
void Session::nameDraws(LotteryKind kind) {
    auto named = std::make_shared<DrawState>(*draws_);
    named->LotteryName = lotteryInfo(kind).name;
    named->DrawDigits = lotteryInfo(kind).digits;
    draws_ = std::move(named);
}

void Session::chooseLottery(LotteryKind kind) {
    lottery_ = kind;
    nameDraws(kind);
    emit selectionChanged();
    load();
    emit updateRequested();
}

void Session::restoreChoice(LotteryKind kind, bool back) {
    lottery_ = kind;
    backThree_ = back;
    nameDraws(kind);
    emit selectionChanged();
}

void Session::setBackThree(bool back) {
    backThree_ = back;
    emit selectionChanged();
    load();
}

void Session::setSourceLine(SourceLine line) {
    if (line_ == line) return;
    line_ = line;
    emit selectionChanged();
}

void Session::setAnalysisSpan(int span) {
    if (span_ == span) return;
    span_ = span;
    emit analysisSpanChanged(span);
}

namespace {
// 3D and P3 load every line; the span matters only to the kinds with a line limit.
bool spanRefused(LotteryKind kind, int span) {
    return lotteryInfo(kind).lineLimit > 0 && span <= 0;
}
const QString SpanMessage =
    QStringLiteral("分析期数（总期数）必须是大于0的整数，请重新输入。当前数据保持不变。");
} // namespace

LoadResult Session::run(const LoadRequest& r) {
    if (spanRefused(lottery_, span_)) {
        emit loadRefused(SpanMessage);
        return {LoadOutcome::SpanRefused, {}, {}};
    }
    // The load fills a copy; only a whole load replaces what readers see.
    auto next = std::make_shared<DrawState>(*draws_);
    const LoadResult result = loadDraws(*next, folder_, r);
    if (result.outcome == LoadOutcome::Loaded) draws_ = std::move(next);
    if (const QString note = result.repair.message(r.kind); !note.isEmpty())
        emit historyRepaired(note);
    if (result.outcome == LoadOutcome::ResetForUpdate) emit updateRequested();
    if (result.outcome == LoadOutcome::Loaded) emit drawsLoaded();
    return result;
}

LoadResult Session::load() {
    return run(request());
}

LoadResult Session::loadRange(const IssueRange& range) {
    LoadRequest r = request(); // the selected lottery's file, by its own rules
    r.range = range;
    return run(r);
}
