#pragma once
// Decimal numbers as fractions by continued fractions.
#include <cstdint>
#include <string>

namespace qz {

struct Fraction {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
};

// Continued-fraction terms down to a remainder of 0.0001 (at most 100 terms); -1/-1 when the
// numerator or denominator would exceed 2147483647.
Fraction ToFraction(double x);
// numerator + "/" + denominator.
std::string FractionText(double x);

}  // namespace qz
