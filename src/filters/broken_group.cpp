/*
 * Turns broken-group definition text into per-line digit masks and tests candidates against them.
 * Each line keeps at most three group masks. A candidate's digits are turned into one mask, and
 * the number of groups it misses is looked up in the allowed counts. The recommended definition is
 * built as text from the latest draw's digits, so it goes through the same parser.
 */
#include "filters/broken_group.h"

#include "core/text_number.h"

using namespace Qt::StringLiterals;

BrokenDefinition parseBrokenDefinition(const QString& text) {
    BrokenDefinition def;
    QString normalized = text;
    normalized.replace(u"\r\n"_s, u"\n"_s);
    const QStringList lines = normalized.split(u'\n');
    QChar delimiter;
    if (!lines.isEmpty()) {
        // The delimiter is chosen once, from the first line, in this priority order: a first line
        // "1-2 3" uses "-". That delimiter then splits every line.
        for (QChar d : {u'-', u'*', u',', u' '})
            if (lines.first().contains(d)) {
                delimiter = d;
                break;
            }
    }
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        const QStringList groups = delimiter.isNull() ? QStringList{line} : line.split(delimiter);
        BrokenLine masks{};
        for (qsizetype g = 0; g < std::min<qsizetype>(3, groups.size()); ++g)
            for (QChar c : groups[g])
                if (const int d = digitOf(c); d >= 0) masks[std::size_t(g)] |= DigitMask(1u << d);
        def.lines.push_back(masks);
    }
    return def;
}

DigitMask digitsOf(const DigitTriple& x) {
    // A two-star entry leaves out its hundreds digit. Example: 112 gives bits 1 and 2, mask
    // 0x0006, because the repeated 1 sets one bit.
    return DigitMask((x.twoStar ? 0u : 1u << x.h) | 1u << x.t | 1u << x.u);
}

int brokenCount(const BrokenLine& groups, DigitMask candidate) {
    return 3 - int((groups[0] & candidate) != 0) - int((groups[1] & candidate) != 0) -
           int((groups[2] & candidate) != 0);
}

bool duanzu(const BrokenDefinition& def, const BrokenCounts& allowed, const DigitTriple& x) {
    // With no count allowed the filter is switched off and keeps every candidate.
    if (!allowed[0] && !allowed[1] && !allowed[2] && !allowed[3]) return true;
    const DigitMask digits = digitsOf(x);
    for (const BrokenLine& groups : def.lines)
        if (!allowed[std::size_t(brokenCount(groups, digits))]) return false;
    return true;
}

bool definitionKeepsAll(const QString& text) {
    const QStringList f = text.split(u'-');
    return f.size() >= 3 && (f[0].isEmpty() || f[1].isEmpty() || f[2].isEmpty());
}

QString recommendBrokenDefinition(int h, int t, int u) {
    const auto mirrorPair = [](int d) {
        // Pairs each digit with the digit five away, smaller one first: 7 gives "27", and 2 also
        // gives "27".
        const int m = (d + 5) % 10;
        return QString::number(std::min(d, m)) + QString::number(std::max(d, m));
    };
    const QStringList own = {mirrorPair(h), mirrorPair(t), mirrorPair(u)};
    QStringList kept;
    // Pairs are taken in this fixed list order, not the draw's order, so P and Q are the first two
    // matches. They are empty when fewer pairs match.
    for (const QString& e : {u"05"_s, u"49"_s, u"16"_s, u"38"_s, u"27"_s, u"05"_s})
        if (own.contains(e)) kept.append(e);
    const QString P = kept.value(0), Q = kept.value(1);
    const auto ch = [](const QString& s, int i) {
        return i < s.size() ? QString(s[i]) : QString();
    };
    // Example: draw 0 4 1 gives own {05,49,16}, P = "05" and Q = "49". So X = "09", Y = "45", used
    // = {0,5,4,9}, and the result is "09-45-123678".
    const QString X = ch(P, 0) + ch(Q, 1);
    const QString Y = ch(Q, 0) + ch(P, 1);
    const auto value = [&](const QString& c) {
        // An empty character counts as 0, so when P or Q is missing, digit 0 is marked used and
        // left out of R.
        return c.isEmpty() ? 0 : std::max(0, digitOf(c[0]));
    };
    const std::array<int, 4> used = {value(ch(P, 0)), value(ch(P, 1)), value(ch(Q, 0)),
                                     value(ch(Q, 1))};
    QString R;
    for (int d = 0; d < 10; ++d)
        if (std::find(used.begin(), used.end(), d) == used.end()) R += QChar(u'0' + d);
    return X + u'-' + Y + u'-' + R;
}
