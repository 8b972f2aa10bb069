#pragma once
// Numbers as English words.
#include <string>

namespace qz {

inline constexpr double kWordsMax = 4294967295.99;

// The words of x's integer part and, with a fraction, " and " + hundredths + "/100";
// x must lie in 1..4294967295.99, else GenerationError "<x> Invalid number range 1..4294967295.99".
std::string NumberToWords(double x);

}  // namespace qz
