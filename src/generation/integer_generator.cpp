/*
 * Generates integers between the lower and higher of Start and Stop. Begin picks the path from
 * Range and Order; Draw then takes either the next value of a step-1 wrapping sequence or a
 * RandomSpread draw with the Range's mode, and Render writes it in decimal. SpaceSize and ValueAt
 * expose the whole range by index.
 */
#include "generation/integer_generator.h"

#include <charconv>

#include "generation/generation_error.h"
#include "generation/random_helpers.h"

namespace qz {

int IntegerRangeMode(std::string_view range) {
  // "Rand" returns 0 without parsing; a suffix that is not an integer, as in "RandX", throws
  // through StrToInt64.
  if (range.size() <= 4) return 0;
  return static_cast<int>(StrToInt64(range.substr(4)));
}

bool IntegerGenerator::Begin(const FormatRule& rule, std::int64_t) {
  PathRules rules;
  rules.range_prefix = true;
  rules.ascending_on_order = true;
  rules.descending_on_order = true;
  path_ = SelectPath(rule.range, rule.order, rules);
  if (path_ == GenPath::None) return false;
  std::int64_t start = StrToInt64(rule.start);
  std::int64_t stop = StrToInt64(rule.stop);
  lo_ = start < stop ? start : stop;
  hi_ = start < stop ? stop : start;
  mode_ = IntegerRangeMode(rule.range);
  sequence_.reset();
  if (path_ != GenPath::Random) sequence_.emplace(lo_, hi_, 1, path_ == GenPath::Descending);
  return true;
}

void IntegerGenerator::Draw(DrawnValue& v) {
  v.whole = sequence_ ? sequence_->Next() : RandomSpread(random_, mode_, lo_, hi_);
}

std::optional<std::uint64_t> IntegerGenerator::DrawsPerValue() const {
  if (sequence_) return 0;
  // RandomSpread: modes 1 and 2 draw the value; any other first draws which bound to narrow.
  return mode_ == 1 || mode_ == 2 ? 1 : 2;
}

void IntegerGenerator::SkipValues(std::uint64_t n) {
  if (sequence_) sequence_->Skip(n);
}

void IntegerGenerator::Render(const DrawnValue& v, std::string& out) const {
  PutDecimal(out, 0, v.whole);
}

std::uint64_t IntegerGenerator::SpaceSize() const {
  const std::uint64_t span = static_cast<std::uint64_t>(hi_) - static_cast<std::uint64_t>(lo_);
  // The span covers all of uint64 only for lo = INT64_MIN and hi = INT64_MAX; span + 1 would wrap
  // to 0 there, so the count is capped.
  return span == ~0ull ? span : span + 1;
}

void IntegerGenerator::ValueAt(std::uint64_t index, std::string& out) {
  PutDecimal(out, 0, static_cast<std::int64_t>(static_cast<std::uint64_t>(lo_) + index));
}

}  // namespace qz
