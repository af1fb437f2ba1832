/*
 * Filters the tool's number list by counting, for each active condition row, the sub-groups that
 * share no digit with an entry. That count is checked against the row's allowed flags, and the
 * entry's failed rows decide whether it stays. The other functions turn box text into entries and
 * back.
 */
#include "brokengroup/broken_group_tool.h"

#include "core/text_number.h"

#include <QStringList>

using namespace Qt::StringLiterals;

int brokenCount(const ToolCondition& c, const DigitTriple& x) {
    int broken = 0;
    for (const QString& raw : c.groups) {
        const QString g = raw.trimmed();
        int matches = 0;
        for (QChar ch : g) {
            // A character for which digitOf is negative counts as the digit 0.
            const int v = std::max(0, digitOf(ch));
            if (!x.twoStar && x.h == v) ++matches;
            if (x.t == v) ++matches;
            if (x.u == v) ++matches;
        }
        // Only zero versus nonzero matters: groups "12", "3", "4" against 1-2-5 give matches 2, 0,
        // 0, so broken is 2.
        if (matches == 0) ++broken;
    }
    return broken;
}

bool conditionHolds(const ToolCondition& c, const DigitTriple& x) {
    const int b = brokenCount(c, x);
    // A count of 3 has no allowed flag, so an entry with every group broken always fails the row.
    return b < 3 && c.allowed[std::size_t(b)];
}

std::vector<DigitTriple> allToolNumbers(bool threeStar) {
    std::vector<DigitTriple> v;
    if (threeStar) {
        for (int n = 0; n < 1000; ++n)
            v.push_back({n / 100, n / 10 % 10, n % 10});
    } else {
        // Two-star entries leave h at 0 and hold the number in tens and units: 47 gives 0-4-7.
        for (int n = 0; n < 100; ++n)
            v.push_back({0, n / 10, n % 10, true});
    }
    return v;
}

std::vector<DigitTriple> shrink(const std::vector<DigitTriple>& entries, const ToolConditions& rows,
                                int low, int high, bool threeStar) {
    // Counted over every row, active or not, and it picks the three-star rule for all entries.
    const bool anyTolerant =
        std::any_of(rows.begin(), rows.end(), [](const ToolCondition& c) { return c.tolerant; });
    std::vector<DigitTriple> kept;
    for (DigitTriple x : entries) {
        // A three-digit entry becomes 0-h-t with twoStar set: 3-4-5 is tested and kept as 34.
        if (!threeStar && !x.twoStar) x = {0, x.h, x.t, true};
        int violated = 0, tolerantViolated = 0;
        for (const ToolCondition& c : rows) {
            if (!c.active() || conditionHolds(c, x)) continue;
            ++violated;
            if (c.tolerant) ++tolerantViolated;
        }
        // Two-star: if no tolerant row failed, every active row must hold; otherwise only the
        // tolerant failures are checked against low..high.
        bool stays;
        // Three-star with any tolerant row ignores non-tolerant failures: low 0, high 1 and two
        // tolerant rows failing drops the entry.
        if (threeStar)
            stays =
                anyTolerant ? (low <= tolerantViolated && tolerantViolated <= high) : violated == 0;
        else
            stays = tolerantViolated == 0 ? violated == 0
                                          : (low <= tolerantViolated && tolerantViolated <= high);
        if (stays) kept.push_back(x);
    }
    return kept;
}

std::vector<DigitTriple> toolEntries(const QString& box) {
    std::vector<DigitTriple> v;
    const QStringList elements = box.split(u' ', Qt::SkipEmptyParts);
    v.reserve(std::size_t(elements.size()));
    for (const QString& e : elements) {
        // The first three characters are the digits; a missing one or a non-digit counts 0.
        const auto at = [&](qsizetype i) { return i < e.size() ? std::max(0, digitOf(e[i])) : 0; };
        // "7x" reads 7-0-0; characters past the third are ignored.
        v.push_back({at(0), at(1), at(2)});
    }
    return v;
}

QString toolBoxElements(const QString& box) {
    QString t;
    const QStringList elements = box.split(u' ', Qt::SkipEmptyParts);
    for (const QString& e : elements)
        t += e + u' ';
    return t;
}

QString toolBoxText(const std::vector<DigitTriple>& entries) {
    QString t;
    t.reserve(qsizetype(entries.size()) * 4);
    for (const DigitTriple& x : entries)
        t += x.text() + u' ';
    return t;
}

QString conditionsText(const ToolConditions& rows) {
    QString t;
    // Every row is written, an empty one as "--", so the text always has ten lines.
    for (const ToolCondition& c : rows)
        t += c.groups[0] + u'-' + c.groups[1] + u'-' + c.groups[2] + u"\r\n"_s;
    return t;
}
