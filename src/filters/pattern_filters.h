#pragma once
// Filters on the shape of a candidate: counts of digits in a class, the 012-residue
// pattern, a per-position form pattern and the 55-pair table.

#include "core/digits.h"

#include <QString>
#include <array>
#include <optional>

enum class DigitClass { Odd, Big, Prime, Residue0, Residue1, Residue2 };
bool inClass(int d, DigitClass c);
int classCount(const DigitTriple& x, DigitClass c); // 0..3

using CountRow = std::array<bool, 4>; // boxes 0..3
bool countMatches(const DigitTriple& x, DigitClass c, const CountRow& row);

// (h mod 3)(t mod 3)(u mod 3) read as a decimal number: 258 gives 222, 036 gives 0.
int residuePattern(const DigitTriple& x);
using PatternBoxes = std::array<bool, 223>; // indexed by the pattern number
bool patternMatches(const DigitTriple& x, const PatternBoxes& boxes);
// The 27 pattern numbers, in the order of the boxes (000, 001, 002, 010, ..., 222).
std::array<int, 27> residuePatterns();

// The form classes of the three combo boxes: "奇", "偶", "大", "小", "质", "合".
enum class FormClass { Odd, Even, Big, Small, Prime, Composite };
std::optional<FormClass> formClass(const QString& text); // nullopt: matches no digit
const std::array<QString, 6>& formItems();
// The classes of the three positions, read once from the combo boxes' texts (nullopt: a text
// that names no class, and matches no digit).
using FormClasses = std::array<std::optional<FormClass>, 3>;
FormClasses formClasses(const std::array<QString, 3>& texts);
// True when all three digits belong to the classes of their positions.
bool formMatches(const DigitTriple& x, const FormClasses& classes);

// The pair table: box 10a + b for every a <= b.
using PairBoxes = std::array<bool, 100>;
bool pairMatches(const DigitTriple& x, const PairBoxes& boxes);
// The pairs of the column under heading `tail`, top to bottom (as indexes 10a + b).
std::array<int, 6> pairColumn(int tail, int* count);
