#pragma once
// The random sequence and the random decimal written out again from their rules, so tests
// can work out the values a seeded run must give without asking the program's own helpers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qz::test {

// seed := seed * 134775813 + 1 (mod 2^32); Random(n) is the upper half of the 64-bit product
// of the seed and n, n taken as an unsigned 32-bit number.
struct ReferenceRandom {
  std::uint32_t seed = 0;
  std::int64_t Random(std::int64_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
  }
};

// The shortest "%.*g" text of x that reads back to x.
inline std::string ShortestText(double x) {
  char buf[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*f", precision, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  std::string text = buf;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// F(x): the digits after the point of x's shortest decimal text, as a number (the first 9
// when there are more than 10).
inline std::int64_t ReferenceFraction(double x) {
  std::string text = ShortestText(std::fabs(x));
  auto point = text.find('.');
  if (point == std::string::npos) return 0;
  std::string digits = text.substr(point + 1);
  if (digits.size() > 10) digits = digits.substr(0, 9);
  return std::stoll(digits);
}

// The random decimal between lo and hi: I = Int(lo) + Random(Int(hi) - Int(lo)),
// D = |F(lo) + Random(F(hi) - F(lo))|, the value is the text I "." D read back; without
// keep_sign a negative I loses its minus. The bounds are split once.
class ReferenceDecimal {
 public:
  ReferenceDecimal(double lo, double hi, bool keep_sign)
      : int_lo_(static_cast<std::int64_t>(std::trunc(lo))),
        int_hi_(static_cast<std::int64_t>(std::trunc(hi))),
        f_lo_(ReferenceFraction(lo)),
        f_hi_(ReferenceFraction(hi)),
        keep_sign_(keep_sign) {}
  double Draw(ReferenceRandom& r) const {
    const std::int64_t i = int_lo_ + r.Random(int_hi_ - int_lo_);
    std::int64_t d = f_lo_ + r.Random(f_hi_ - f_lo_);
    if (d < 0) d = -d;
    const std::string text =
        (i < 0 && keep_sign_ ? "-" : "") + std::to_string(i < 0 ? -i : i) + "." + std::to_string(d);
    return std::strtod(text.c_str(), nullptr);
  }

 private:
  std::int64_t int_lo_, int_hi_, f_lo_, f_hi_;
  bool keep_sign_;
};

inline double ReferenceRandomDecimal(ReferenceRandom& r, double lo, double hi, bool keep_sign) {
  return ReferenceDecimal(lo, hi, keep_sign).Draw(r);
}

}  // namespace qz::test
