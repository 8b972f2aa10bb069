#include "generation/number_generator.h"

#include <charconv>
#include <cmath>

#include "generation/generation_error.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {
// The number whose text is I, the point, then D; built on the stack, as this runs per value.
double DecimalOfParts(const RandomDecimalParts& p) {
  // I * 10^len(D) + D and 10^len(D) are exact below 2^53, so one division gives the double
  // nearest to the text, as reading the text would.
  std::uint64_t scale = 10;
  double scale_d = 10;
  while (scale <= static_cast<std::uint64_t>(p.fraction_digits)) {
    scale *= 10;
    scale_d *= 10;
  }
  constexpr std::uint64_t kExact = 1ull << 53;
  auto whole = static_cast<std::uint64_t>(p.integer);
  auto digits = static_cast<std::uint64_t>(p.fraction_digits);
  if (p.integer >= 0 && p.fraction_digits >= 0 && whole < kExact / scale &&
      whole * scale + digits < kExact) {
    double v = static_cast<double>(whole * scale + digits) / scale_d;
    return p.negative ? -v : v;
  }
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
}  // namespace

bool NumberGenerator::Begin(const FormatRule& rule, std::int64_t) {
  path_ = SelectPath(rule.range, rule.order);
  if (path_ == GenPath::None) return false;
  double start = StrToFloat(rule.start, formats_.decimal);
  double stop = StrToFloat(rule.stop, formats_.decimal);
  lo_ = start < stop ? start : stop;
  hi_ = start < stop ? stop : start;
  pattern_.emplace(rule.format);
  sequence_.reset();
  if (path_ != GenPath::Random) sequence_.emplace(lo_, hi_, 1.0, path_ == GenPath::Descending);
  int_lo_ = static_cast<std::int64_t>(std::trunc(lo_));
  int_hi_ = static_cast<std::int64_t>(std::trunc(hi_));
  frac_lo_ = FractionDigits(lo_);
  frac_hi_ = FractionDigits(hi_);
  return true;
}

double NumberGenerator::NextValue() {
  if (sequence_) return sequence_->Next();
  // The random decimal with its sign kept, its bounds split once per run rather than per
  // value (the same draws as RandomDecimal).
  RandomDecimalParts p;
  p.integer = int_lo_ + random_.Random(int_hi_ - int_lo_);
  p.fraction_digits = frac_lo_ + random_.Random(frac_hi_ - frac_lo_);
  if (p.fraction_digits < 0) p.fraction_digits = -p.fraction_digits;
  p.negative = p.integer < 0;
  if (p.integer < 0) p.integer = -p.integer;
  return DecimalOfParts(p);
}

void NumberGenerator::Next(std::string& out) {
  double v = NextValue();
  out.clear();
  pattern_->FormatTo(out, v, formats_.decimal, formats_.thousands);
}

}  // namespace qz
