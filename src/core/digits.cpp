/*
 * Builds display texts for digit triples: the triple itself, its three pair sum tails, and five
 * ratio texts tallying each digit property over every digit of several draws.
 */
#include "core/digits.h"

using namespace Qt::StringLiterals;

QString DigitTriple::text() const {
    QString s;
    // A two-star entry skips the hundreds digit: tens 3 and units 7 give "37", not "037".
    if (!twoStar) s += QChar(u'0' + h);
    s += QChar(u'0' + t);
    s += QChar(u'0' + u);
    return s;
}

QString triple::pairTailsText(const DigitTriple& x) {
    const auto p = pairTails(x);
    return QString(QChar(u'0' + p[0])) + QChar(u'0' + p[1]) + QChar(u'0' + p[2]);
}

RatioTexts ratioTexts(std::span<const DigitTriple> draws) {
    int odd = 0, even = 0, big = 0, small = 0, prime = 0, composite = 0;
    std::array<int, 3> res{};
    std::array<int, 3> bands{}; // small, middle, big
    for (const DigitTriple& x : draws) {
        for (int d : {x.h, x.t, x.u}) {
            (digit::isOdd(d) ? odd : even)++;
            (digit::isBig(d) ? big : small)++;
            (digit::isPrime(d) ? prime : composite)++;
            res[std::size_t(digit::residue(d))]++;
            bands[std::size_t(digit::band(d))]++;
        }
    }
    const auto n = [](int v) { return QString::number(v); };
    // The 大中小 text reads bands from Big down to Small, the reverse of their index order.
    return {u"单双比："_s + n(odd) + u':' + n(even), u"大小比："_s + n(big) + u':' + n(small),
            u"质合比："_s + n(prime) + u':' + n(composite),
            u"012路比："_s + n(res[0]) + u':' + n(res[1]) + u':' + n(res[2]),
            u"大中小比："_s + n(bands[2]) + u':' + n(bands[1]) + u':' + n(bands[0])};
}
