#include "generation/date_generators.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "generation/iso_date_generator.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {

// Values in whole milliseconds, so that sequences reach their last value exactly.
std::int64_t ToMs(DateTimeValue v) {
  return static_cast<std::int64_t>(std::llround(v * static_cast<double>(kMsPerDay)));
}
DateTimeValue FromMs(std::int64_t ms) {
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

// The decimal digits of x (0 <= x < 1) after "0." up to the fourth, padded with zeros on the
// right: 0.375 gives 3750, 0.5 gives 5000.
std::int64_t FourFractionDigits(double x) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (ec != std::errc()) return 0;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  auto point = text.find('.');
  std::int64_t v = 0;
  for (std::size_t k = 1; k <= 4; ++k) {
    std::size_t at = point == std::string_view::npos ? text.size() : point + k;
    v = v * 10 + (at < text.size() ? text[at] - '0' : 0);
  }
  return v;
}

// The value of a random decimal's parts without going through text: I + 0.D.
double DecimalPartsValue(const RandomDecimalParts& p) {
  double scale = 1;
  for (std::int64_t d = p.fraction_digits; d > 0; d /= 10) scale *= 10;
  double v = static_cast<double>(p.integer) + static_cast<double>(p.fraction_digits) / scale;
  return p.negative ? -v : v;
}

}  // namespace

std::int64_t TimesStepMs(std::string_view order) {
  char digit = order.size() >= 4 ? order[3] : '0';
  if (digit == '1') return 60000;
  if (digit == '2') return 1000;
  return 3600000;
}

bool DatesGenerator::Begin(const FormatRule& rule, std::int64_t) {
  ctx_.date_order = DateOrderOfFormat(rule.format);
  format_ = rule.format;
  pattern_.emplace(format_);
  path_ = SelectPath(rule.range, rule.order);
  sequence_.reset();
  if (path_ == GenPath::None) return false;
  auto start =
      static_cast<std::int64_t>(ReadRuleDate(rule.start, format_, ctx_.date_order, ctx_.formats));
  auto stop =
      static_cast<std::int64_t>(ReadRuleDate(rule.stop, format_, ctx_.date_order, ctx_.formats));
  first_ = std::min(start, stop);
  last_ = std::max(start, stop);
  if (path_ == GenPath::Random) {
    lo_ = start;
    hi_ = stop;
  } else {
    sequence_.emplace(std::min(start, stop), std::max(start, stop), 1,
                      path_ == GenPath::Descending);
  }
  return true;
}

void DatesGenerator::Draw(DrawnValue& v) {
  v.whole = sequence_ ? sequence_->Next() : RandomDatePick(ctx_.random, lo_, hi_);
}

void DatesGenerator::Render(const DrawnValue& v, std::string& out) const {
  out.clear();
  pattern_->FormatDayTo(out, v.whole, ctx_.formats);
}

bool DateTimesGenerator::Begin(const FormatRule& rule, std::int64_t) {
  ctx_.date_order = DateOrderOfFormat(rule.format);
  format_ = rule.format;
  pattern_.emplace(format_);
  PathRules rules;
  rules.ascending_on_order = true;
  path_ = SelectPath(rule.range, rule.order, rules);
  sequence_.reset();
  if (path_ == GenPath::None) return false;
  DateTimeValue start = ReadRuleDateTime(rule.start, format_, ctx_.date_order, ctx_.formats);
  DateTimeValue stop = ReadRuleDateTime(rule.stop, format_, ctx_.date_order, ctx_.formats);
  if (path_ == GenPath::Random) {
    lo_ = std::min(start, stop);
    hi_ = std::max(start, stop);
  } else if (path_ == GenPath::Ascending) {
    sequence_.emplace(ToMs(start), ToMs(stop), kMsPerDay, false);
  } else {
    // Counts down from Start while not below Stop: Start is the sequence's high end.
    sequence_.emplace(ToMs(stop), ToMs(start), kMsPerDay, true);
  }
  return true;
}

void DateTimesGenerator::Draw(DrawnValue& drawn) {
  DateTimeValue v;
  if (sequence_) {
    v = FromMs(sequence_->Next());
  } else {
    v = DrawInRange();
    DayAndTime dt = SplitDateTime(v);
    v = JoinDateTime(dt.day, dt.ms / 1000 * 1000);  // whole seconds
  }
  drawn.real = v;
}

DateTimeValue DateTimesGenerator::DrawInRange() {
  // The random decimal's fraction is a time of day of its own and can fall before Start's
  // time on Start's day (or after Stop's on Stop's): such a draw is drawn again, so values
  // spread over the range instead of piling up on a bound.
  constexpr int kDraws = 64;
  DateTimeValue v = lo_;
  for (int i = 0; i < kDraws; ++i) {
    // Dates before 30 December 1899 keep their sign, or they would land after it.
    v = DecimalPartsValue(RandomDecimal(ctx_.random, lo_, hi_, lo_ < 0));
    if (v >= lo_ && v <= hi_) return v;
  }
  // A rule whose draws can hardly land inside: the last draw, folded into the range.
  if (hi_ <= lo_) return lo_;
  return lo_ + std::fmod(std::fabs(v - lo_), hi_ - lo_);
}

void DateTimesGenerator::Render(const DrawnValue& v, std::string& out) const {
  out.clear();
  pattern_->FormatTo(out, v.real, ctx_.formats);
}

bool TimesGenerator::Begin(const FormatRule& rule, std::int64_t) {
  format_ = rule.format;
  pattern_.emplace(format_);
  std::string_view direction = std::string_view(rule.order).substr(0, 2);
  path_ = SelectPath(rule.range, direction);
  sequence_.reset();
  if (path_ == GenPath::None) return false;
  std::int64_t start = ToMs(ReadRuleTime(rule.start, format_, ctx_.formats));
  std::int64_t stop = ToMs(ReadRuleTime(rule.stop, format_, ctx_.formats));
  if (path_ == GenPath::Random) {
    start_ms_ = start;
    std::int64_t span = stop - start;
    if (span < 0) span = -span;
    random_limit_ = FourFractionDigits(FromMs(span % kMsPerDay));
  } else {
    ClockTime now = clock_.LocalNow();
    std::int64_t today = EncodeDate(now.year, now.month, now.day).value_or(0) * kMsPerDay;
    sequence_.emplace(today + std::min(start, stop), today + std::max(start, stop),
                      TimesStepMs(rule.order), path_ == GenPath::Descending);
  }
  return true;
}

void TimesGenerator::Draw(DrawnValue& v) {
  std::int64_t ms;
  if (sequence_) {
    ms = sequence_->Next();
  } else {
    // r ten-thousandths of a day: 8.64 seconds each.
    ms = start_ms_ + ctx_.random.Random(random_limit_) * (kMsPerDay / 10000);
  }
  v.whole = ms;
}

void TimesGenerator::Render(const DrawnValue& v, std::string& out) const {
  out.clear();
  pattern_->FormatTo(out, FromMs(v.whole), ctx_.formats);
}

std::uint64_t DatesGenerator::SpaceSize() const {
  return static_cast<std::uint64_t>(last_ - first_) + 1;
}

void DatesGenerator::ValueAt(std::uint64_t index, std::string& out) {
  DrawnValue v;
  v.whole = first_ + static_cast<std::int64_t>(index);
  Render(v, out);
}

namespace {
std::int64_t SecondAtOrAfter(std::int64_t ms) {
  return ms >= 0 ? (ms + 999) / 1000 : -(-ms / 1000);
}
std::int64_t SecondAtOrBefore(std::int64_t ms) {
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
}  // namespace

std::uint64_t DateTimesGenerator::SpaceSize() const {
  if (sequence_) return sequence_->Count();
  // Whole seconds from the first at or after lo_ to the last at or before hi_.
  const std::int64_t first = SecondAtOrAfter(ToMs(lo_)), last = SecondAtOrBefore(ToMs(hi_));
  return last < first ? 0 : static_cast<std::uint64_t>(last - first) + 1;
}

void DateTimesGenerator::ValueAt(std::uint64_t index, std::string& out) {
  const std::int64_t first = SecondAtOrAfter(ToMs(lo_));
  DrawnValue v;
  v.real = FromMs((first + static_cast<std::int64_t>(index)) * 1000);
  Render(v, out);
}

std::uint64_t TimesGenerator::SpaceSize() const {
  if (sequence_) return sequence_->Count();
  // Random(0) gives 0: a rule of equal times has the one value.
  return random_limit_ <= 0 ? 1 : static_cast<std::uint64_t>(random_limit_);
}

void TimesGenerator::ValueAt(std::uint64_t index, std::string& out) {
  DrawnValue v;
  v.whole = start_ms_ + static_cast<std::int64_t>(index) * (kMsPerDay / 10000);
  Render(v, out);
}

void RegisterDateGenerators(GeneratorRegistry& registry) {
  registry.Register(TSelectTypez::Dates, [](const GenerationContext& ctx) {
    return std::make_unique<DatesGenerator>(ctx);
  });
  registry.Register(TSelectTypez::DateTimes, [](const GenerationContext& ctx) {
    return std::make_unique<DateTimesGenerator>(ctx);
  });
  registry.Register(TSelectTypez::Times, [](const GenerationContext& ctx) {
    return std::make_unique<TimesGenerator>(ctx, DateFacts());
  });
  registry.Register(TSelectTypez::ISODates, [](const GenerationContext& ctx) {
    return std::make_unique<IsoDatesGenerator>(ctx);
  });
}

}  // namespace qz
