/*
 * Produces decimal values for NumberGenerator. Begin orders the bounds, compiles the rule's
 * pattern once, and either builds a step-1 sequence for LH/HL or caches the bounds' truncated
 * integers and fraction digits for random draws. Draw stores NextValue and Render formats it with
 * the set's separators, so Begin must succeed before Draw or Render runs.
 */
#include "generation/number_generator.h"

#include <charconv>
#include <cmath>

#include "generation/generation_error.h"
#include "generation/random_helpers.h"

namespace qz {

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
  // The sign comes from the integer part alone, so a draw whose integer part is 0 is never
  // negative.
  p.negative = p.integer < 0;
  if (p.integer < 0) p.integer = -p.integer;
  return RandomDecimalValue(p);
}

void NumberGenerator::Render(const DrawnValue& v, std::string& out) const {
  out.clear();
  pattern_->FormatTo(out, v.real, formats_.decimal, formats_.thousands);
}

}  // namespace qz
