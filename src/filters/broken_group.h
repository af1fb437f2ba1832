#pragma once
// Broken groups: a definition splits digits into groups; a candidate breaks a group when it
// holds none of its digits.

#include "core/digits.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

using BrokenCounts = std::array<bool, 4>; // allowed broken counts 0..3 ("断0".."断3")

// A set of digits: bit d for digit d.
using DigitMask = std::uint16_t;
// The digits a candidate shows (a two-digit entry: its tens and units).
DigitMask digitsOf(const DigitTriple& x);

// One line of a definition: the digits of its first three groups. A group that is missing,
// or names no digit, is empty, and no candidate hits it.
using BrokenLine = std::array<DigitMask, 3>;

struct BrokenDefinition {
    std::vector<BrokenLine> lines; // each non-empty line of the text
};

// The delimiter is the first of "-", "*", "," and " " found in the first line; every line is
// split with it. Without one, each line is a single group. Further groups of a line do not
// count.
BrokenDefinition parseBrokenDefinition(const QString& text);

// Broken count of one line: 3 minus the groups the candidate hits (so a line with fewer than
// three groups counts its missing groups as broken).
int brokenCount(const BrokenLine& groups, DigitMask candidate);

// duanzu: true when every line's broken count is allowed (or no count is allowed at all).
bool duanzu(const BrokenDefinition& def, const BrokenCounts& allowed, const DigitTriple& x);

// The definition text split at "-" has three or more fields and one of the first three is
// empty: the filter keeps every entry.
bool definitionKeepsAll(const QString& text);

// "推荐": the definition built from the mirror pairs of the latest draw's digits.
QString recommendBrokenDefinition(int h, int t, int u);
