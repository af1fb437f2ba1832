#pragma once
// One step of narrowing the number list, as plain values: which filter and what its
// controls held. The main window builds a step from its controls and runs it; a scheme keeps
// the steps and replays them; a backtest replays them on earlier histories. A value that
// came from the draw history is kept as that rule ("latest"), not as the values it gave, so
// a replay on another history computes it from that history.

#include "core/draw_state.h"

#include "filters/filter_rows.h"
#include "filters/history_filters.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

enum class StepKind {
    Digit,       // a row of the digit-condition table ("Check1".."Check30")
    Sum,         // 和值 low..high
    Count,       // 奇数个数 .. 2路个数 ("Check13".."Check18")
    Residue,     // 012路 保留/除去
    Form,        // 形态过滤 保留/除去
    Pair,        // 二码合尾 pair table 保留/除去
    RemoveLast,  // 除去 N 期历史开奖号码
    Pyramid,     // 金字塔 1..3 杀号
    DanGroup,    // 胆组过滤 1..2
    BrokenGroup, // 断组过滤
};

enum class StepSource {
    Stored,      // the step's own values
    Latest,      // the latest draw's preset (or the broken-group recommendation)
    Recommended, // a recommended dan set, FilterStep::dan
};

struct FilterStep {
    StepKind kind = StepKind::Digit;
    FilterRow row = FilterRow::Hundreds; // Digit, Count: the row
    bool keep = true;                    // Residue, Form, Pair: 保留 (else 除去)
    std::vector<int> values;             // checked boxes: digits, counts, patterns or pairs
    int low = 0, high = 27;              // Sum
    int n = 0;                           // RemoveLast: N; Pyramid: button 1..3; DanGroup: 0..1
    QString text;                        // DanGroup: the group; BrokenGroup: the definition
    std::array<QString, 3> forms;        // Form: the three position texts
    // Where the values come from: stored in the step, or from the history the step is run
    // on (the latest draw's preset of the row or sum range, the broken-group "推荐", or a
    // recommended dan set). In a scheme file: "from": "latest" / "推荐:老周三胆".
    StepSource source = StepSource::Stored;
    DanRule dan = DanRule::LaoZhou; // with StepSource::Recommended

    friend bool operator==(const FilterStep&, const FilterStep&) = default;
};

// The test a step applies to one candidate, with the history its history rules read.
std::function<bool(const DigitTriple&)> stepTest(const FilterStep& step, const DrawState& history);

// Whether the step reads the number box (the digit filters marked so, the broken group).
bool stepReadsBox(const FilterStep& step);

// The step as JSON, and back. A step that is not well formed (unknown filter or row, a value
// out of range) gives nullopt and says why.
QJsonObject stepToJson(const FilterStep& step);
std::optional<FilterStep> stepFromJson(const QJsonObject& o, QString* why);

// A short Chinese description of the step, for lists and reports.
QString stepText(const FilterStep& step);
