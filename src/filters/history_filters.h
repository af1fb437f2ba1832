#pragma once
// Filters that use the draw history: the last N draws, the pyramid kills, the recommended
// dan digits and the dan-group counts.

#include "core/digits.h"
#include "core/draw_state.h"
#include "filters/pattern_filters.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// True when the candidate equals one of the last n draws (DrawHistory rows 3..5).
bool inLastDraws(const DrawState& s, int n, const DigitTriple& x);

// The latest draw's digits, then every digit 0..9 it lacks, ascending.
std::vector<int> pyramidSequence(const DigitTriple& latest);
// The six digits of pyramid button 1, 2 or 3.
std::vector<int> pyramidDigits(const DigitTriple& latest, int button);

// The four dan-digit recommendations of "推荐胆码", in the order the list shows them.
enum class DanRule { LaoZhou, Poison, Double, Triple };
inline constexpr std::array<DanRule, 4> AllDanRules = {DanRule::LaoZhou, DanRule::Poison,
                                                       DanRule::Double, DanRule::Triple};
// Its caption ("老周三胆", "数阵毒胆", "数阵双胆", "数阵三胆"), and back.
QString danRuleName(DanRule rule);
std::optional<DanRule> danRuleFromName(const QString& name);

// The dan-digit row for a recommendation.
DigitRow recommendedDan(const DrawState& s, DanRule rule);

// A dan group as typed ("123456789"), read once: how many of its characters name each digit
// (a character that is not a digit names 0, so "a5" holds 0 and 5).
using DanGroup = std::array<int, 10>;
DanGroup danGroup(const QString& text);
// How many characters of the group equal one of the candidate's digits.
int danGroupCount(const DanGroup& group, const DigitTriple& x);
