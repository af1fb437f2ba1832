#pragma once
// Broken groups: a definition splits digits into groups; a candidate breaks a group when it
// holds none of its digits.

#include "core/digits.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

using BrokenCounts = std::array<bool, 4>; // allowed broken counts 0..3 ("断0".."断3")

struct BrokenDefinition {
    std::vector<QStringList> lines; // each non-empty line: its groups (first three count)
};

// The delimiter is the first of "-", "*", "," and " " found in the first line; every line is
// split with it. Without one, each line is a single group.
BrokenDefinition parseBrokenDefinition(const QString& text);

// Broken count of one line: 3 minus the groups (of the first three) the candidate hits. A
// line with fewer than three groups counts its missing groups as broken.
int brokenCount(const QStringList& groups, const QString& candidate);

// duanzu: true when every line's broken count is allowed (or no count is allowed at all).
bool duanzu(const BrokenDefinition& def, const BrokenCounts& allowed, const QString& candidate);

// The definition text split at "-" has three or more fields and one of the first three is
// empty: the filter keeps every entry.
bool definitionKeepsAll(const QString& text);

// "推荐": the definition built from the mirror pairs of the latest draw's digits.
QString recommendBrokenDefinition(int h, int t, int u);
