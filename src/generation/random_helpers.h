#pragma once
// Random helpers shared by several types, with their exact rules.
#include <array>
#include <cstdint>

#include "generation/random_source.h"

namespace qz {

// Ranged integer with spread (the Integers dialog's "Values"): mode 0 Mixed, 1 Negative,
// 2 Positive.
std::int64_t RandomSpread(RandomSource& random, int mode, std::int64_t lo, std::int64_t hi);

// Date pick: lo + Random(hi - lo) + 1, clamped to [lo, hi]; lo is never drawn when hi > lo.
std::int64_t RandomDatePick(RandomSource& random, std::int64_t lo, std::int64_t hi);

// Character in a range: a + Random(b) until a <= value <= b. Bounds are taken in order,
// so a hand-edited rule with b < a cannot loop forever.
int RandomCharInRange(RandomSource& random, int a, int b);

// Random decimal between two numbers: integer part I = Int(lo) + Random(Int(hi) - Int(lo)),
// fraction digits D = F(lo) + Random(F(hi) - F(lo)); the value is the text I "." D read as a
// number. Without keep_sign a negative I loses its minus sign.
struct RandomDecimalParts {
  std::int64_t integer = 0;
  std::int64_t fraction_digits = 0;
  bool negative = false;  // the value's sign (the minus of I, kept or not)
};
RandomDecimalParts RandomDecimal(RandomSource& random, double lo, double hi, bool keep_sign);
// The number whose text is I, the decimal point, then D.
double RandomDecimalValue(const RandomDecimalParts& parts);
// F(x): the fraction digits of x as a whole number (the first 9 when there are more than 10).
std::int64_t FractionDigits(double x);

// Random size: Random(4) picks one of four maxima, the value is Random(max).
inline constexpr std::array<std::int64_t, 4> kBinaryMaxima = {2147483646, 255, 65354, 32766};
inline constexpr std::array<std::int64_t, 4> kHexMaxima = {2147483646, 9999, 65355, 32767};
std::int64_t RandomSized(RandomSource& random, const std::array<std::int64_t, 4>& maxima);

}  // namespace qz
