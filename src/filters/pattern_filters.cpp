/*
 * Implements the shape tests on a candidate triple: whether each digit is in a class and how many
 * digits fall in it, the 012-residue pattern number, the per-position form classes read from
 * combo-box texts, and lookups in the pair table. Texts and tables are first turned into plain
 * arrays (formClasses, the box arrays), and the match functions then only index them. formItems
 * fixes the order of the form texts, and formClass relies on that order to cast an index to
 * FormClass.
 */
#include "filters/pattern_filters.h"

using namespace Qt::StringLiterals;

bool inClass(int d, DigitClass c) {
    switch (c) {
    case DigitClass::Odd:
        return digit::isOdd(d);
    case DigitClass::Big:
        return digit::isBig(d);
    case DigitClass::Prime:
        return digit::isPrime(d);
    case DigitClass::Residue0:
        // The residue classes test d mod 3, so 0, 3, 6 and 9 are residue 0.
        return d % 3 == 0;
    case DigitClass::Residue1:
        return d % 3 == 1;
    case DigitClass::Residue2:
        return d % 3 == 2;
    }
    return false;
}

int classCount(const DigitTriple& x, DigitClass c) {
    return int(inClass(x.h, c)) + int(inClass(x.t, c)) + int(inClass(x.u, c));
}

bool countMatches(const DigitTriple& x, DigitClass c, const CountRow& row) {
    // classCount is 0..3, so the four boxes of CountRow cover every count.
    return row[std::size_t(classCount(x, c))];
}

int residuePattern(const DigitTriple& x) {
    // Each residue becomes one decimal digit, so 147 gives 111, and the largest pattern, 222,
    // still fits PatternBoxes with its 223 entries.
    return x.h % 3 * 100 + x.t % 3 * 10 + x.u % 3;
}

bool patternMatches(const DigitTriple& x, const PatternBoxes& boxes) {
    return boxes[std::size_t(residuePattern(x))];
}

std::array<int, 27> residuePatterns() {
    std::array<int, 27> p{};
    std::size_t i = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c)
                p[i++] = a * 100 + b * 10 + c;
    return p;
}

const std::array<QString, 6>& formItems() {
    static const std::array<QString, 6> items = {u"奇"_s, u"偶"_s, u"大"_s,
                                                 u"小"_s, u"质"_s, u"合"_s};
    return items;
}

std::optional<FormClass> formClass(const QString& text) {
    const auto& items = formItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return FormClass(i);
    return std::nullopt;
}

namespace {
bool inForm(int d, std::optional<FormClass> f) {
    // A position whose text named no class fails every digit, so formMatches then rejects all
    // candidates.
    if (!f) return false;
    switch (*f) {
    case FormClass::Odd:
        return digit::isOdd(d);
    case FormClass::Even:
        return !digit::isOdd(d);
    case FormClass::Big:
        return digit::isBig(d);
    case FormClass::Small:
        return !digit::isBig(d);
    case FormClass::Prime:
        return digit::isPrime(d);
    case FormClass::Composite:
        return !digit::isPrime(d);
    }
    return false;
}
} // namespace

FormClasses formClasses(const std::array<QString, 3>& texts) {
    return {formClass(texts[0]), formClass(texts[1]), formClass(texts[2])};
}

bool formMatches(const DigitTriple& x, const FormClasses& classes) {
    return inForm(x.h, classes[0]) && inForm(x.t, classes[1]) && inForm(x.u, classes[2]);
}

bool pairMatches(const DigitTriple& x, const PairBoxes& boxes) {
    const auto has = [&](int a, int b) {
        // The smaller digit goes first, so candidate 730 looks up the pairs 37, 70 and 30 as boxes
        // 37, 7 and 3.
        return boxes[std::size_t(std::min(a, b) * 10 + std::max(a, b))];
    };
    return has(x.h, x.t) || has(x.h, x.u) || has(x.t, x.u);
}

std::array<int, 6> pairColumn(int tail, int* count) {
    // The columns as the table shows them (heading 5 lists 78 before 69).
    static const std::array<std::array<int, 6>, 10> columns = {{
        {0, 19, 28, 37, 46, 55},
        {1, 29, 38, 47, 56, -1},
        {2, 11, 39, 48, 57, 66},
        {3, 12, 49, 58, 67, -1},
        {4, 13, 22, 59, 68, 77},
        {5, 14, 23, 78, 69, -1},
        {6, 15, 24, 33, 79, 88},
        {7, 16, 25, 34, 89, -1},
        {8, 17, 26, 35, 44, 99},
        {9, 18, 27, 36, 45, -1},
    }};
    // Column t holds the pairs whose digit sum ends in t: 19, 28 and 55 all sum to 10, so they
    // fall under heading 0. Odd headings have five pairs, padded with -1, and even headings six,
    // 55 in all. count is written through, so it must point to an int; it gets 5 when the last
    // slot is the -1 pad.
    const auto& col = columns[std::size_t(tail % 10)];
    *count = col[5] < 0 ? 5 : 6;
    return col;
}
