/*
 * Turns a saved filter step into a candidate test, converts steps to and from scheme-file JSON,
 * and describes a step in one line. stepTest dispatches on the step's kind to a builder. The
 * builder settles the step's values once, from stored values, the latest draw's preset or a
 * recommended dan set worked out from the given history. It then captures them in a closure that
 * filters each candidate later. stepFromJson reads the kind name, then the source, then the kind's
 * fields with range checks, and refuses the whole step with a reason at the first bad field.
 * stepToJson writes only the fields its kind uses.
 */
#include "filters/filter_step.h"

#include "filters/broken_group.h"
#include "filters/digit_filters.h"
#include "filters/history_filters.h"
#include "filters/pattern_filters.h"
#include "indicators/indicators.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct KindName {
    StepKind kind;
    const char16_t* name;
};
// One name table serves both directions: kindName writes the "filter" field and stepFromJson
// matches it back.
constexpr KindName KindNames[] = {
    {StepKind::Digit, u"digit"},
    {StepKind::Sum, u"sum"},
    {StepKind::Count, u"count"},
    {StepKind::Residue, u"residue"},
    {StepKind::Form, u"form"},
    {StepKind::Pair, u"pair"},
    {StepKind::RemoveLast, u"removeLast"},
    {StepKind::Pyramid, u"pyramid"},
    {StepKind::DanGroup, u"danGroup"},
    {StepKind::BrokenGroup, u"brokenGroup"},
};

QString kindName(StepKind k) {
    for (const KindName& n : KindNames)
        if (n.kind == k) return QString::fromUtf16(n.name);
    return {};
}

// Values outside 0..N-1 are dropped: boxes<4>({1,3,7}) ticks only 1 and 3.
template <std::size_t N> std::array<bool, N> boxes(const std::vector<int>& values) {
    std::array<bool, N> b{};
    for (int v : values)
        if (v >= 0 && std::size_t(v) < N) b[std::size_t(v)] = true;
    return b;
}

bool hasPreset(FilterRow row) {
    return rowDef(row).preset != nullptr;
}

// A step's source as a scheme file writes it ("" for values stored in the step).
QString sourceText(const FilterStep& s) {
    switch (s.source) {
    case StepSource::Stored:
        return {};
    case StepSource::Latest:
        return u"latest"_s;
    case StepSource::Recommended:
        // Written as the "推荐:" prefix followed by the rule's name; readSource splits the two apart
        // again.
        return u"推荐:"_s + danRuleName(s.dan);
    }
    return {};
}

// Reads a source; false for a text that names none.
bool readSource(const QString& text, FilterStep& s) {
    if (text.isEmpty()) {
        s.source = StepSource::Stored;
        return true;
    }
    if (text == u"latest"_s) {
        s.source = StepSource::Latest;
        return true;
    }
    if (!text.startsWith(u"推荐:"_s)) return false;
    // mid(3) skips the three characters of the "推荐:" prefix. A name that is no rule refuses the
    // text.
    const auto rule = danRuleFromName(text.mid(3));
    if (!rule) return false;
    s.source = StepSource::Recommended;
    s.dan = *rule;
    return true;
}

DigitTriple latestOf(const DrawState& s) {
    // With no draws the default triple is used.
    return s.DrawCount > 0 ? s.windowTriple(s.DrawCount) : DigitTriple{};
}

} // namespace

bool stepReadsBox(const FilterStep& step) {
    // Broken-group steps always read the box. Digit steps read it only for rows marked fromBox,
    // such as 交集保留 and 胆码.
    if (step.kind == StepKind::BrokenGroup) return true;
    if (step.kind != StepKind::Digit) return false;
    return rowDef(step.row).fromBox;
}

namespace {
using Test = std::function<bool(const DigitTriple&)>;

Test digitTest(const FilterStep& step, const DrawState& history) {
    const FilterRowDef& d = rowDef(step.row);
    // A row without a digit property keeps every candidate here.
    if (!d.property) return [](const DigitTriple&) { return true; };
    DigitRow row = boxes<10>(step.values);
    // A Latest source replaces the stored values with the row's preset from the history's
    // indicators. A row without a preset gives an unticked row, which matches nothing.
    if (step.source == StepSource::Latest)
        row = indicatorPreset(computeIndicators(history), step.row).value_or(DigitRow{});
    else if (step.source == StepSource::Recommended)
        row = recommendedDan(history, step.dan);
    const DigitProperty p = *d.property;
    const bool keep = d.keep;
    // The property, keep flag and row are copied into the closure, so the test does not depend on
    // the step staying alive.
    return [p, keep, row](const DigitTriple& x) { return digitFilterMatches(p, x, row) == keep; };
}

Test sumTest(const FilterStep& step, const DrawState& history) {
    // Both bounds are inclusive: low 10 and high 12 keep sums 10, 11 and 12.
    int low = step.low, high = step.high;
    if (step.source == StepSource::Latest) {
        const LatestIndicators ind = computeIndicators(history);
        low = ind.sumLow;
        high = ind.sumHigh;
    }
    return [low, high](const DigitTriple& x) {
        const int sum = triple::sum(x);
        return low <= sum && sum <= high;
    };
}

Test removeLastTest(const FilterStep& step, const DrawState& history) {
    // n is capped at the number of draws there are.
    const int n = std::min(step.n, history.DrawCount);
    // The history is copied in: the test outlives the caller's state.
    auto last = std::make_shared<std::vector<DigitTriple>>();
    // Collects the newest n draws, oldest first. With DrawCount 100 and n 3, k runs 98, 99, 100.
    // Columns 3, 4 and 5 go into hundreds, tens and units.
    for (int k = std::max(1, history.DrawCount - n + 1); k <= history.DrawCount; ++k)
        last->push_back({history.DrawHistory.digit(3, k), history.DrawHistory.digit(4, k),
                         history.DrawHistory.digit(5, k)});
    return [last, n](const DigitTriple& x) {
        // n of 0 or less keeps everything.
        if (n <= 0) return true;
        return std::none_of(last->begin(), last->end(), [&](const DigitTriple& d) {
            return d.h == x.h && d.t == x.t && d.u == x.u;
        });
    };
}

Test brokenGroupTest(const FilterStep& step, const DrawState& history) {
    QString text = step.text;
    // A Latest source replaces the stored text with the recommendation for the newest draw's
    // digits, recomputed each time the test is built.
    if (step.source == StepSource::Latest)
        text = recommendBrokenDefinition(history.DrawHistory.digit(3, history.DrawCount),
                                         history.DrawHistory.digit(4, history.DrawCount),
                                         history.DrawHistory.digit(5, history.DrawCount));
    // A definition that keeps every entry skips parsing entirely.
    if (definitionKeepsAll(text)) return [](const DigitTriple&) { return true; };
    // The definition is parsed once, when the test is built, and the closure owns it.
    return [def = parseBrokenDefinition(text), allowed = boxes<4>(step.values)](
               const DigitTriple& x) { return duanzu(def, allowed, x); };
}

// A test that keeps the numbers for which `matches` equals `keep` (保留 / 除去).
template <typename Boxes, typename Match> Test keepOrRemove(Boxes b, bool keep, Match matches) {
    return [b, keep, matches](const DigitTriple& x) { return matches(x, b) == keep; };
}
} // namespace

std::function<bool(const DigitTriple&)> stepTest(const FilterStep& step, const DrawState& history) {
    switch (step.kind) {
    case StepKind::Digit:
        return digitTest(step, history);
    case StepKind::Sum:
        return sumTest(step, history);
    case StepKind::Count: {
        // readRow ensures count steps loaded from JSON name a count row. Odd is used only when the
        // row has no class.
        const DigitClass cls = rowDef(step.row).counts.value_or(DigitClass::Odd);
        const CountRow allowed = boxes<4>(step.values);
        return [cls, allowed](const DigitTriple& x) { return countMatches(x, cls, allowed); };
    }
    case StepKind::Residue:
        // Residue pattern values go up to 222, so the row has 223 boxes.
        return keepOrRemove(boxes<223>(step.values), step.keep, patternMatches);
    case StepKind::Form:
        return keepOrRemove(formClasses(step.forms), step.keep, formMatches);
    case StepKind::Pair:
        return keepOrRemove(boxes<100>(step.values), step.keep, pairMatches);
    case StepKind::RemoveLast:
        return removeLastTest(step, history);
    case StepKind::Pyramid: {
        // The pyramid digits come from the newest draw when the test is built. A candidate is kept
        // when it holds any of them.
        const std::vector<int> digits = pyramidDigits(latestOf(history), step.n);
        return [digits](const DigitTriple& x) {
            return std::any_of(digits.begin(), digits.end(),
                               [&](int d) { return d == x.h || d == x.t || d == x.u; });
        };
    }
    case StepKind::DanGroup: {
        const DanGroup group = danGroup(step.text.trimmed());
        const CountRow allowed = boxes<4>(step.values);
        return [group, allowed](const DigitTriple& x) {
            const int n = danGroupCount(group, x);
            // A match count above 3 has no box and is never kept.
            return n <= 3 && allowed[std::size_t(n)];
        };
    }
    case StepKind::BrokenGroup:
        return brokenGroupTest(step, history);
    }
    // Reached only for a value outside the enum; such a step keeps every candidate.
    return [](const DigitTriple&) { return true; };
}

QJsonObject stepToJson(const FilterStep& s) {
    QJsonObject o;
    o[u"filter"_s] = kindName(s.kind);
    const auto values = [&] {
        QJsonArray a;
        for (int v : s.values)
            a.append(v);
        return a;
    };
    switch (s.kind) {
    case StepKind::Digit:
        o[u"row"_s] = rowDef(s.row).key;
        // Values are written only for stored steps. Preset and recommended steps save just their
        // source and are recomputed when loaded.
        if (s.source == StepSource::Stored) o[u"values"_s] = values();
        break;
    case StepKind::Sum:
        if (s.source == StepSource::Stored) {
            o[u"low"_s] = s.low;
            o[u"high"_s] = s.high;
        }
        break;
    case StepKind::Count:
        o[u"row"_s] = rowDef(s.row).key;
        o[u"values"_s] = values();
        break;
    case StepKind::Residue:
    case StepKind::Pair:
        o[u"keep"_s] = s.keep;
        o[u"values"_s] = values();
        break;
    case StepKind::Form:
        o[u"keep"_s] = s.keep;
        o[u"forms"_s] = QJsonArray{s.forms[0], s.forms[1], s.forms[2]};
        break;
    case StepKind::RemoveLast:
    case StepKind::Pyramid:
        o[u"n"_s] = s.n;
        break;
    case StepKind::DanGroup:
        o[u"n"_s] = s.n;
        o[u"group"_s] = s.text;
        o[u"values"_s] = values();
        break;
    case StepKind::BrokenGroup:
        // A Latest definition is not saved; it is rebuilt from the newest draw each time.
        if (s.source == StepSource::Stored) o[u"definition"_s] = s.text;
        o[u"values"_s] = values();
        break;
    }
    // Stored steps get no "from" field. A missing field reads as an empty string, which readSource
    // takes as stored.
    if (s.source != StepSource::Stored) o[u"from"_s] = sourceText(s);
    return o;
}

namespace {
// Whole numbers in [lo, hi], no repeats; anything else refuses the step.
bool readValues(const QJsonObject& o, int lo, int hi, std::vector<int>& out, QString* why,
                const std::function<bool(int)>& allowed = {}) {
    if (!o.value(u"values"_s).isArray()) {
        *why = u"缺少 values 列表"_s;
        return false;
    }
    for (const QJsonValue& v : o.value(u"values"_s).toArray()) {
        // JSON numbers arrive as doubles. The floor test refuses fractions like 2.5, and isDouble
        // refuses strings and other types.
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d != std::floor(d) || d < lo || d > hi ||
            (allowed && !allowed(int(d)))) {
            *why = u"values 中有超出范围的值"_s;
            return false;
        }
        // Repeated values are dropped and first-seen order is kept: [3,1,3] becomes [3,1].
        if (std::find(out.begin(), out.end(), int(d)) == out.end()) out.push_back(int(d));
    }
    return true;
}
bool readInt(const QJsonObject& o, const QString& key, int lo, int hi, int& out, QString* why) {
    const QJsonValue v = o.value(key);
    // A missing or non-numeric key fails isDouble, so the step is refused with the range message.
    const double d = v.toDouble(-1e18);
    if (!v.isDouble() || d != std::floor(d) || d < lo || d > hi) {
        *why = key + u" 不在 %1 到 %2 之间"_s.arg(lo).arg(hi);
        return false;
    }
    out = int(d);
    return true;
}
} // namespace

namespace {
// The step's source is one the kind allows (values stored in the step always are).
bool ruleAllowed(const FilterStep& s, std::initializer_list<StepSource> allowed, QString* why) {
    // Stored values are always allowed. An empty list therefore accepts stored steps only.
    if (s.source == StepSource::Stored ||
        std::find(allowed.begin(), allowed.end(), s.source) != allowed.end())
        return true;
    *why = u"未知的来源“%1”"_s.arg(sourceText(s));
    return false;
}

// The row a step names: of the kind the step wants (digit or count), else why not.
bool readRow(const QJsonObject& o, FilterStep& s, bool digits, QString* why) {
    const QString key = o.value(u"row"_s).toString();
    const std::optional<FilterRow> row = rowFromKey(key);
    // A digit step needs a row with a property and a count step needs a row with a class:
    // "Check13" is refused as a digit row.
    if (!row || (digits ? !rowDef(*row).property : !rowDef(*row).counts)) {
        *why = u"未知的条件行“%1”"_s.arg(key);
        return false;
    }
    s.row = *row;
    return true;
}

bool readDigitStep(const QJsonObject& o, FilterStep& s, QString* why) {
    if (!readRow(o, s, true, why)) return false;
    // The latest draw's preset where the row has one; a recommended dan set on 胆码 only.
    const bool preset = hasPreset(s.row), dan = s.row == FilterRow::Dan;
    // A Latest source needs a row with a preset, and a Recommended source is accepted only on 胆码.
    if ((s.source == StepSource::Latest && !preset) ||
        (s.source == StepSource::Recommended && !dan)) {
        *why = u"未知的来源“%1”"_s.arg(sourceText(s));
        return false;
    }
    // Only stored steps carry values; preset and recommended steps read none.
    return s.source != StepSource::Stored || readValues(o, 0, 9, s.values, why);
}

bool readFormStep(const QJsonObject& o, FilterStep& s, QString* why) {
    const QJsonArray f = o.value(u"forms"_s).toArray();
    if (!ruleAllowed(s, {}, why) || f.size() != 3) {
        *why = u"形态过滤需要三个位置的形态"_s;
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        s.forms[std::size_t(i)] = f[i].toString();
        // Each position's form text may be at most 20 characters.
        if (s.forms[std::size_t(i)].size() > 20) {
            *why = u"形态文字过长"_s;
            return false;
        }
    }
    // keep defaults to true when the field is missing or not a boolean.
    s.keep = o.value(u"keep"_s).toBool(true);
    return true;
}

// A text field no longer than `limit` characters.
bool textWithin(const QString& text, qsizetype limit, const QString& tooLong, QString* why) {
    if (text.size() <= limit) return true;
    *why = tooLong;
    return false;
}

// The fields of a step whose kind is known, each checked against its range.
bool readStepFields(const QJsonObject& o, FilterStep& s, QString* why) {
    switch (s.kind) {
    case StepKind::Digit:
        return readDigitStep(o, s, why);
    case StepKind::Sum:
        return ruleAllowed(s, {StepSource::Latest}, why) &&
               (s.source != StepSource::Stored || (readInt(o, u"low"_s, 0, 27, s.low, why) &&
                                                   readInt(o, u"high"_s, 0, 27, s.high, why)));
    case StepKind::Count:
        return readRow(o, s, false, why) && ruleAllowed(s, {}, why) &&
               readValues(o, 0, 3, s.values, why);
    case StepKind::Residue: {
        const auto patterns = residuePatterns();
        s.keep = o.value(u"keep"_s).toBool(true);
        // Besides the 0..222 range, each value must be one of the known residue patterns.
        return ruleAllowed(s, {}, why) && readValues(o, 0, 222, s.values, why, [&](int v) {
                   return std::find(patterns.begin(), patterns.end(), v) != patterns.end();
               });
    }
    case StepKind::Pair:
        s.keep = o.value(u"keep"_s).toBool(true);
        return ruleAllowed(s, {}, why) &&
               readValues(o, 0, 99, s.values, why, [](int v) { return v / 10 <= v % 10; });
    case StepKind::Form:
        return readFormStep(o, s, why);
    case StepKind::RemoveLast:
        return ruleAllowed(s, {}, why) && readInt(o, u"n"_s, 0, 1000000, s.n, why);
    case StepKind::Pyramid:
        return ruleAllowed(s, {}, why) && readInt(o, u"n"_s, 1, 3, s.n, why);
    case StepKind::DanGroup:
        s.text = o.value(u"group"_s).toString();
        // n of 0 or 1 picks dan group 1 or 2 (stepText shows n+1), and the group text is capped at
        // 100 characters.
        return ruleAllowed(s, {}, why) && readInt(o, u"n"_s, 0, 1, s.n, why) &&
               readValues(o, 0, 3, s.values, why) && textWithin(s.text, 100, u"胆组过长"_s, why);
    case StepKind::BrokenGroup:
        if (!ruleAllowed(s, {StepSource::Latest}, why) || !readValues(o, 0, 3, s.values, why))
            return false;
        // Only a stored step reads its definition. A Latest step keeps an empty text until its
        // test rebuilds one.
        if (s.source == StepSource::Stored) s.text = o.value(u"definition"_s).toString();
        return textWithin(s.text, 2000, u"断组定义过长"_s, why);
    }
    return false;
}
} // namespace

std::optional<FilterStep> stepFromJson(const QJsonObject& o, QString* why) {
    QString ignored;
    // Callers that pass no why still get the reasons written, into a local string that is then
    // discarded.
    if (!why) why = &ignored;
    FilterStep s;
    const QString name = o.value(u"filter"_s).toString();
    bool known = false;
    for (const KindName& n : KindNames)
        if (name == QString::fromUtf16(n.name)) {
            s.kind = n.kind;
            known = true;
        }
    if (!known) {
        *why = u"未知的过滤条件“%1”"_s.arg(name);
        return std::nullopt;
    }
    // A missing "from" reads as empty, which means stored values.
    if (const QString from = o.value(u"from"_s).toString(); !readSource(from, s)) {
        *why = u"未知的来源“%1”"_s.arg(from);
        return std::nullopt;
    }
    if (!readStepFields(o, s, why)) return std::nullopt;
    return s;
}

QString stepText(const FilterStep& s) {
    const auto list = [&] {
        QStringList t;
        for (int v : s.values)
            t << QString::number(v);
        return t.join(u' ');
    };
    const QString from = s.source == StepSource::Latest ? u"（按最新一期）"_s
                         : s.source == StepSource::Recommended
                             ? u"（"_s + danRuleName(s.dan) + u"）"_s
                             : QString();
    switch (s.kind) {
    case StepKind::Digit: {
        // simplified() collapses the caption's padding blanks, so "跨   度" reads "跨 度".
        return rowDef(s.row).caption.simplified() + u"："_s +
               (s.source == StepSource::Stored ? list() : from);
    }
    case StepKind::Sum:
        return s.source == StepSource::Stored ? u"和值 %1 至 %2"_s.arg(s.low).arg(s.high)
                                              : u"和值"_s + from;
    case StepKind::Count: {
        return rowDef(s.row).caption + u"："_s + list();
    }
    case StepKind::Residue:
        return (s.keep ? u"012路保留："_s : u"012路除去："_s) + list();
    case StepKind::Form:
        return (s.keep ? u"形态保留："_s : u"形态除去："_s) + s.forms[0] + s.forms[1] + s.forms[2];
    case StepKind::Pair:
        return (s.keep ? u"二码保留："_s : u"二码除去："_s) + list();
    case StepKind::RemoveLast:
        return u"除去最近%1期开奖号码"_s.arg(s.n);
    case StepKind::Pyramid:
        return u"金字塔%1杀号（按最新一期）"_s.arg(s.n);
    case StepKind::DanGroup:
        // n is 0-based, so n+1 gives the group number shown on the panel.
        return u"胆组过滤%1：%2，个数 %3"_s.arg(s.n + 1).arg(s.text, list());
    case StepKind::BrokenGroup:
        return u"断组过滤："_s +
               (s.source == StepSource::Stored ? s.text.simplified() : u"推荐"_s + from) +
               u"，断 "_s + list();
    }
    return {};
}
