#include "generation/number_generator.h"

#include <charconv>

#include "generation/generation_error.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {
// The number whose text is I, the point, then D; built on the stack, as this runs per value.
double DecimalOfParts(const RandomDecimalParts& p) {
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
  return true;
}

double NumberGenerator::NextValue() {
  if (sequence_) return sequence_->Next();
  return DecimalOfParts(RandomDecimal(random_, lo_, hi_, true));
}

void NumberGenerator::Next(std::string& out) {
  double v = NextValue();
  out.clear();
  pattern_->FormatTo(out, v, formats_.decimal, formats_.thousands);
}

}  // namespace qz
