#include "generation/number_rule_width.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "generation/number_format.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {

// How many decimal places a random value between lo and hi can have: those of the bounds'
// fraction digits, or ten when the fraction draw runs backwards (F(hi) < F(lo)).
int RandomPlaces(double lo, double hi) {
  const std::int64_t f_lo = FractionDigits(lo), f_hi = FractionDigits(hi);
  if (f_hi < f_lo) return 10;
  return f_hi == 0 ? 0 : static_cast<int>(std::to_string(f_hi).size());
}

}  // namespace

std::size_t LongestNumberText(std::string_view pattern, double a, double b,
                              const FormatSet& formats) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  // A pattern rounds to its own places; ten ones cover every place it can show.
  const int places = pattern.empty() ? RandomPlaces(lo, hi) : 10;
  double filler = 0;
  for (int i = 0; i < places; ++i) filler = filler / 10 + 0.1;
  std::size_t longest = 0;
  auto measure = [&](double v) {
    longest = std::max(longest, FormatNumber(v, pattern, formats).size());
  };
  measure(lo);
  measure(hi);
  if (lo <= 0 && hi >= 0) measure(0);
  for (double bound : {lo, hi}) {
    const double whole = std::trunc(bound);
    measure(std::copysign(std::fabs(whole) + filler, bound));
  }
  return longest;
}

}  // namespace qz
