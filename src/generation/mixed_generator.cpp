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
  if (n > high) n = high;
  return n;
}

}  // namespace

void MakeMultiValue(RandomSource& random, const std::string& pool, std::int64_t low,
                    std::int64_t high, bool numbers_first, std::string& out) {
  // Written in place over out's old value, which is mostly of the same length.
  std::size_t at = 0;
  if (numbers_first) {
    PutDecimal(out, 0, MultiNumber(random, low, high));
    at = out.size();
  }
  out.resize(at + pool.size());
  random.RandomPicks(pool.data(), pool.size(), pool.size(), out.data() + at);
  if (!numbers_first) PutDecimal(out, out.size(), MultiNumber(random, low, high));
}

bool MixedGenerator::Begin(const FormatRule& rule, std::int64_t) {
  if (rule.format == "Multi") {
    try {
      auto bar = rule.stop.find('|');
      if (bar == std::string::npos)
        throw GenerationError("'" + rule.stop + "' is not a valid integer value");
      low_ = StrToInt64(std::string_view(rule.stop).substr(0, bar));
      high_ = StrToInt64(std::string_view(rule.stop).substr(bar + 1));
    } catch (const GenerationError& e) {
      throw GenerationError(std::string(e.what()) + " in MultiMix");
    }
    mode_ = Mode::Multi;
    pool_ = rule.start;
    numbers_first_ = rule.range == "1";
    return true;
  }
  GenPath path = SelectPath(rule.range, rule.order);
  if (path == GenPath::None) return false;
  double a = StrToFloat(rule.start, ctx_.formats.decimal);
  double b = StrToFloat(rule.stop, ctx_.formats.decimal);
  lo_ = std::min(a, b);
  hi_ = std::max(a, b);
  pattern_.emplace(rule.format);
  if (path == GenPath::Random) {
    mode_ = Mode::Random;
  } else {
    mode_ = Mode::Sequence;
    sequence_.emplace(lo_, hi_, 1.0, path == GenPath::Descending);
  }
  return true;
}

void MixedGenerator::Next(std::string& out) {
  double value;
  switch (mode_) {
    case Mode::Multi:
      MakeMultiValue(ctx_.random, pool_, low_, high_, numbers_first_, out);
      return;
    case Mode::Random: {
      // The integer part lies in Trunc(lo) + 1 .. Trunc(lo) + Trunc(hi), as the rule has it.
      std::int64_t i = static_cast<std::int64_t>(std::trunc(lo_)) + 1 +
                       ctx_.random.Random(static_cast<std::int64_t>(std::trunc(hi_)));
      RandomDecimalParts parts;
      parts.negative = i < 0;
      parts.integer = i < 0 ? -i : i;
      parts.fraction_digits = RandomSized(ctx_.random, kHexMaxima);
      value = RandomDecimalValue(parts);
      break;
    }
    default:
      value = sequence_->Next();
      break;
  }
  out.clear();
  pattern_->FormatTo(out, value, ctx_.formats.decimal, ctx_.formats.thousands);
}

}  // namespace qz
