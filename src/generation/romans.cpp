/*
 * Converts a number in 1..3999 to a Roman numeral, with one table lookup for each decimal digit
 * below the thousands.
 */
#include "generation/romans.h"

#include "generation/generation_error.h"

namespace qz {

namespace {
constexpr const char* kHundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
constexpr const char* kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
constexpr const char* kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
}  // namespace

std::string ToRoman(long long n) {
  if (n < 1 || n > 3999)
    throw GenerationError("Error convert " + std::to_string(n) + " to roman value");
  // The thousands become repeated M. For 1994: one M, then hundreds 9 gives CM, tens 9 gives XC
  // and units 4 gives IV, so MCMXCIV.
  std::string out(static_cast<std::size_t>(n / 1000), 'M');
  out += kHundreds[n / 100 % 10];
  out += kTens[n / 10 % 10];
  out += kUnits[n % 10];
  return out;
}

}  // namespace qz
