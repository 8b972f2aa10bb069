#include "generation/random_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace qz {

namespace {
std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  if (v < lo) v = lo;  // raise first, then lower, as the rule says
  if (v > hi) v = hi;
  return v;
}
}  // namespace

std::int64_t RandomSpread(RandomSource& random, int mode, std::int64_t lo, std::int64_t hi) {
  switch (mode) {
    case 1:
      return Clamp(random.Random(-lo) + lo, lo, -lo);
    case 2:
      return Clamp(random.Random(hi) + lo, lo, hi);
    default:
      switch (random.Random(5)) {
        case 0:
          hi = hi / 2;
          break;  // C++ division truncates towards zero
        case 1:
          lo = lo / 2;
          break;
        case 2:
          lo = lo / 4;
          break;
        case 3:
          lo = lo / 6;
          break;
        default:
          lo = 0;
          break;
      }
      return Clamp(random.Random(hi) + lo, lo, hi);
  }
}

std::int64_t RandomDatePick(RandomSource& random, std::int64_t lo, std::int64_t hi) {
  return Clamp(lo + random.Random(hi - lo) + 1, lo, hi);
}

int RandomCharInRange(RandomSource& random, int a, int b) {
  if (b < a) std::swap(a, b);
  if (a == b) return a;
  for (;;) {
    auto v = a + random.Random(b);
    if (v >= a && v <= b) return static_cast<int>(v);
  }
}

std::int64_t FractionDigits(double x) {
  // The digits after the point of the number's shortest decimal text: 10.1 gives 1, not the
  // binary residue of 10.1 - 10.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
  if (ec != std::errc()) return 0;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  auto point = text.find('.');
  if (point == std::string_view::npos) return 0;
  std::string_view digits = text.substr(point + 1);
  if (digits.size() > 10) digits = digits.substr(0, 9);
  std::int64_t v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return v;
}

RandomDecimalParts RandomDecimal(RandomSource& random, double lo, double hi, bool keep_sign) {
  auto int_lo = static_cast<std::int64_t>(std::trunc(lo));
  auto int_hi = static_cast<std::int64_t>(std::trunc(hi));
  std::int64_t f_lo = FractionDigits(lo);
  std::int64_t f_hi = FractionDigits(hi);
  RandomDecimalParts p;
  p.integer = int_lo + random.Random(int_hi - int_lo);
  p.fraction_digits = f_lo + random.Random(f_hi - f_lo);
  if (p.fraction_digits < 0) p.fraction_digits = -p.fraction_digits;
  p.negative = p.integer < 0 && keep_sign;
  if (p.integer < 0) p.integer = -p.integer;
  return p;
}

double RandomDecimalValue(const RandomDecimalParts& p) {
  // Without the text where possible, as this runs per value: I * 10^len(D) + D and
  // 10^len(D) are exact below 2^53, so one division gives the double nearest to the text,
  // as reading the text would.
  constexpr std::uint64_t kExact = 1ull << 53;
  if (p.integer >= 0 && p.fraction_digits >= 0 && p.fraction_digits < 1000000000000000) {
    auto whole = static_cast<std::uint64_t>(p.integer);
    auto digits = static_cast<std::uint64_t>(p.fraction_digits);
    std::uint64_t scale = 10;
    double scale_d = 10;
    while (scale <= digits) {
      scale *= 10;
      scale_d *= 10;
    }
    if (whole < kExact / scale && whole * scale + digits < kExact) {
      double v = static_cast<double>(whole * scale + digits) / scale_d;
      return p.negative ? -v : v;
    }
  }
  // The text itself, built on the stack.
  char buf[48];
  char* const last = buf + sizeof buf;
  char* end = buf;
  if (p.negative) *end++ = '-';
  end = std::to_chars(end, last - 24, p.integer).ptr;  // at most 20 characters each
  *end++ = '.';
  end = std::to_chars(end, last, p.fraction_digits).ptr;
  double v = 0;
  std::from_chars(buf, end, v);
  return v;
}

std::int64_t RandomSized(RandomSource& random, const std::array<std::int64_t, 4>& maxima) {
  return random.Random(maxima[static_cast<std::size_t>(random.Random(4))]);
}

}  // namespace qz
