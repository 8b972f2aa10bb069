#include "generation/frac_conv.h"

#include <cmath>
#include <vector>

namespace qz {

namespace {
constexpr std::int64_t kLimit = 2147483647;
}

Fraction ToFraction(double x) {
  bool negative = x < 0;
  x = std::fabs(x);
  if (!std::isfinite(x) || x > static_cast<double>(kLimit)) return {-1, -1};
  std::vector<std::int64_t> terms;
  terms.push_back(static_cast<std::int64_t>(std::trunc(x)));
  double r = x - std::trunc(x);
  while (r >= 0.0001 && terms.size() < 100) {
    r = 1 / r;
    terms.push_back(static_cast<std::int64_t>(std::trunc(r)));
    r -= std::trunc(r);
  }
  // A whole number keeps its sign too: -2 is -2/1, not 2/1.
  std::int64_t sign = negative ? -1 : 1;
  if (terms.size() == 1) return {sign * terms[0], 1};
  std::int64_t h = terms.back(), k = 1;
  for (auto t = terms.rbegin() + 1; t != terms.rend(); ++t) {
    // h only grows (every later term is at least 1), so the first overshoot is final.
    if (*t > kLimit) return {-1, -1};
    std::int64_t next_h = *t * h + k;
    k = h;
    h = next_h;
    if (h > kLimit || k > kLimit) return {-1, -1};
  }
  return {sign * h, k};
}

std::string FractionText(double x) {
  Fraction f = ToFraction(x);
  return std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

}  // namespace qz
