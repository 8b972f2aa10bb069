#pragma once
// Roman numerals.
#include <string>

namespace qz {

// The Roman numeral of n, 1 <= n <= 3999; throws GenerationError
// "Error convert <n> to roman value" outside that range.
std::string ToRoman(long long n);

}  // namespace qz
