#pragma once
// The broken-group tool: its own number list shrunk by up to ten conditions, each of three
// sub-groups with the broken counts it allows, optionally tolerant.

#include "core/digits.h"

#include <QString>
#include <array>
#include <vector>

struct ToolCondition {
    std::array<QString, 3> groups; // the sub-group texts as typed
    std::array<bool, 3> allowed{}; // allowed broken counts 0, 1, 2
    bool tolerant = false;         // "容错"
    // Active when all three sub-group boxes hold some text (blanks count).
    bool active() const {
        return !groups[0].isEmpty() && !groups[1].isEmpty() && !groups[2].isEmpty();
    }
};
using ToolConditions = std::array<ToolCondition, 10>; // rows A..J

// Sub-groups with no digit of the entry (0..3); two-star entries use tens and units only.
int brokenCount(const ToolCondition& c, const DigitTriple& x);
// DDZ1..DDZ10 (three-star) and DDZ1_2..DDZ10_2 (two-star): one test for every row.
bool conditionHolds(const ToolCondition& c, const DigitTriple& x);

// "组号": 000..999, or 00..99 as two-star entries.
std::vector<DigitTriple> allToolNumbers(bool threeStar);
// SXGL (three-star) and EXGL (two-star): the entries that stay. Two-star tests and keeps
// the first two digits of a three-digit entry.
std::vector<DigitTriple> shrink(const std::vector<DigitTriple>& entries, const ToolConditions& rows,
                                int low, int high, bool threeStar);
// "导入" and the box read back: the elements split at blanks; an element's first three
// characters are its digits (a missing or non-digit character counts 0), so "1" reads 100.
std::vector<DigitTriple> toolEntries(const QString& box);
// The box's elements as they stand, each followed by a blank (what "导入" shows).
QString toolBoxElements(const QString& box);
// The box text: each entry's digits and a blank.
QString toolBoxText(const std::vector<DigitTriple>& entries);
// "复制断组号码": each row's three texts joined by "-", CR LF after each row.
QString conditionsText(const ToolConditions& rows);
