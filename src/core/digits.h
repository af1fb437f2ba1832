#pragma once
// Digit and triple properties that the indicators, filters and charts all classify by.

#include <QString>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

// A row of ten check boxes, index = digit.
using DigitRow = std::array<bool, 10>;

struct DigitTriple {
    int h = 0;            // hundreds
    int t = 0;            // tens
    int u = 0;            // units
    bool twoStar = false; // taken over as a two-digit entry: no hundreds digit

    friend bool operator==(const DigitTriple&, const DigitTriple&) = default;
    // "037"; a two-star entry prints its tens and units only.
    QString text() const;
};

namespace digit {
inline bool isOdd(int d) {
    return d % 2 == 1;
}
inline bool isBig(int d) {
    return d > 4;
} // size: 5..9 big, 0..4 small
inline bool isPrime(int d) {
    return d == 1 || d == 2 || d == 3 || d == 5 || d == 7;
}
inline int residue(int d) {
    return d % 3;
} // 0路, 1路, 2路
enum class Band { Small, Middle, Big }; // 0..2, 3..6, 7..9
inline Band band(int d) {
    return d <= 2 ? Band::Small : (d <= 6 ? Band::Middle : Band::Big);
}
} // namespace digit

namespace triple {
inline int sum(const DigitTriple& x) {
    return x.h + x.t + x.u;
}
inline int sumTail(const DigitTriple& x) {
    return sum(x) % 10;
}
inline int span(const DigitTriple& x) {
    return std::max({x.h, x.t, x.u}) - std::min({x.h, x.t, x.u});
}
inline int htSum(const DigitTriple& x) {
    return (x.h + x.t) % 10;
}
inline int tuSum(const DigitTriple& x) {
    return (x.t + x.u) % 10;
}
inline int huSum(const DigitTriple& x) {
    return (x.h + x.u) % 10;
}
// The pair sum tails in their fixed order: h+t, h+u, t+u.
inline std::array<int, 3> pairTails(const DigitTriple& x) {
    return {htSum(x), huSum(x), tuSum(x)};
}
QString pairTailsText(const DigitTriple& x); // 589 gives "347"
inline int htDiff(const DigitTriple& x) {
    return std::abs(x.h - x.t);
}
inline int tuDiff(const DigitTriple& x) {
    return std::abs(x.t - x.u);
}
inline int huDiff(const DigitTriple& x) {
    return std::abs(x.h - x.u);
}
inline int htProduct(const DigitTriple& x) {
    return (x.h * x.t) % 10;
}
inline int tuProduct(const DigitTriple& x) {
    return (x.t * x.u) % 10;
}
inline int huProduct(const DigitTriple& x) {
    return (x.h * x.u) % 10;
}
inline bool isGroupSix(const DigitTriple& x) {
    return x.h != x.t && x.h != x.u && x.t != x.u;
}
inline bool isGroupThree(const DigitTriple& x) {
    return !isGroupSix(x);
}
// (h + t + u) / 3 rounded; the fraction is 0, 1/3 or 2/3, so no tie arises.
inline int roundedMean(const DigitTriple& x) {
    return (sum(x) + 1) / 3;
}
} // namespace triple

// The five ratio texts over several draws, e.g. "单双比：5:4".
struct RatioTexts {
    QString oddEven, bigSmall, primeComposite, residue, band;
};
RatioTexts ratioTexts(std::span<const DigitTriple> draws);
