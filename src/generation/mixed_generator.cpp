/*
 * Implements the Mixed generator, which Begin sets up from a rule in one of three modes: a "Multi"
 * value of pool letters and a whole number, a random decimal, or a stepped decimal sequence. Draw
 * takes the random or sequence state for one value into a DrawnValue, and Render turns that value
 * into text without touching the random source. For Multi, Draw keeps the seed the letter picks
 * start from and steps the source past them, and Render replays the same picks from that seed.
 * Begin must run before Draw and Render, which use the optionals it fills.
 */
#include "generation/mixed_generator.h"

#include <charconv>
#include <cmath>

#include "generation/generation_error.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {

// Low + Random(High), redrawn as Random(Low) + Low below Low, lowered to High.
std::int64_t MultiNumber(RandomSource& random, std::int64_t low, std::int64_t high) {
  std::int64_t n = low + random.Random(high);
  if (n < low) n = random.Random(low) + low;
  // A sum past high is capped, so with low 5 and high 10 a draw of 8 gives 13 and then 10.
  if (n > high) n = high;
  return n;
}

}  // namespace

MultiRule::MultiRule(std::string pool_text, std::int64_t low_value, std::int64_t high_value,
                     bool numbers_go_first)
    : pool(std::move(pool_text)),
      low(low_value),
      high(high_value),
      numbers_first(numbers_go_first),
      picks(RandomSource::JumpOf(pool.size())) {}

void MultiRule::Draw(RandomSource& random, DrawnValue& v) const {
  // The letters are drawn before the number whichever comes first in the value.
  v.seed = random.Seed();
  random.Advance(picks);
  v.whole = MultiNumber(random, low, high);
}

void MultiRule::Render(const DrawnValue& v, std::string& out) const {
  // Sized once and written in place over out's old value, which is mostly of the same length.
  const std::size_t digits = DecimalLength(v.whole);
  out.resize(pool.size() + digits);
  char* const text = out.data();
  char* const number = numbers_first ? text : text + pool.size();
  // digits is the width DecimalLength gives, so the number fills its slot exactly; with pool "AB",
  // 42 and numbers first the text is "42" followed by two picked letters.
  std::to_chars(number, number + digits, v.whole);
  RandomSource picks_from(v.seed);
  // pool.size() letters picked from pool fill the slot the number leaves free.
  picks_from.RandomPicks(pool.data(), pool.size(), pool.size(),
                         numbers_first ? text + digits : text);
}

void MakeMultiValue(RandomSource& random, const std::string& pool, std::int64_t low,
                    std::int64_t high, bool numbers_first, std::string& out) {
  MultiRule rule(pool, low, high, numbers_first);
  DrawnValue v;
  rule.Draw(random, v);
  rule.Render(v, out);
}

bool MixedGenerator::Begin(const FormatRule& rule, std::int64_t) {
  multi_.reset();
  if (rule.format == "Multi") {
    std::int64_t low = 0, high = 0;
    try {
      // Stop holds "low|high", e.g. "3|20" gives low 3 and high 20. A missing bar is reported with
      // the wording of a bad integer, and every error here gets " in MultiMix" appended.
      auto bar = rule.stop.find('|');
      if (bar == std::string::npos)
        throw GenerationError("'" + rule.stop + "' is not a valid integer value");
      low = StrToInt64(std::string_view(rule.stop).substr(0, bar));
      high = StrToInt64(std::string_view(rule.stop).substr(bar + 1));
    } catch (const GenerationError& e) {
      throw GenerationError(std::string(e.what()) + " in MultiMix");
    }
    mode_ = Mode::Multi;
    // The number goes first only when Range is exactly "1".
    multi_.emplace(rule.start, low, high, rule.range == "1");
    return true;
  }
  GenPath path = SelectPath(rule.range, rule.order);
  // A rule SelectPath finds no path for is declined by returning false.
  if (path == GenPath::None) return false;
  double a = StrToFloat(rule.start, ctx_.formats.decimal);
  double b = StrToFloat(rule.stop, ctx_.formats.decimal);
  // Start and Stop may come in either order; lo_ is always the smaller.
  lo_ = std::min(a, b);
  hi_ = std::max(a, b);
  pattern_.emplace(rule.format);
  if (path == GenPath::Random) {
    mode_ = Mode::Random;
  } else {
    mode_ = Mode::Sequence;
    // The sequence steps by 1.0 between lo_ and hi_, counting down on the descending path.
    sequence_.emplace(lo_, hi_, 1.0, path == GenPath::Descending);
  }
  return true;
}

void MixedGenerator::Draw(DrawnValue& v) {
  switch (mode_) {
    case Mode::Multi:
      multi_->Draw(ctx_.random, v);
      return;
    case Mode::Random: {
      // The integer part lies in Trunc(lo) + 1 .. Trunc(lo) + Trunc(hi), as the rule has it.
      std::int64_t i = static_cast<std::int64_t>(std::trunc(lo_)) + 1 +
                       ctx_.random.Random(static_cast<std::int64_t>(std::trunc(hi_)));
      // With lo 2.7 and hi 5.2 the integer part is 2 + 1 + Random(5).
      RandomDecimalParts parts;
      // The parts keep sign and magnitude apart, so a negative integer is split into its sign and
      // its absolute value.
      parts.negative = i < 0;
      parts.integer = i < 0 ? -i : i;
      parts.fraction_digits = RandomSized(ctx_.random, kHexMaxima);
      v.real = RandomDecimalValue(parts);
      return;
    }
    default:
      v.real = sequence_->Next();
      return;
  }
}

void MixedGenerator::Render(const DrawnValue& v, std::string& out) const {
  if (mode_ == Mode::Multi) {
    multi_->Render(v, out);
    return;
  }
  // FormatTo appends, so the old text must go first.
  out.clear();
  pattern_->FormatTo(out, v.real, ctx_.formats.decimal, ctx_.formats.thousands);
}

}  // namespace qz
