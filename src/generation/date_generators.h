#pragma once
// The generators of Dates, DateTimes and Times. Each serves the build store column and the
// direct export's single values from the same Begin/Next.
#include <cstdint>
#include <optional>
#include <string>

#include "generation/date_format.h"
#include "generation/field_attributes.h"
#include "generation/orderings.h"
#include "generation/value_generator.h"
#include "platform/system_facts.h"

namespace qz {

// Dates: random picks never giving Start when Start < Stop; sequences one day apart between
// the earlier and the later date. Sets the active date order from Format.
// Its values, for Unique: every day from the earlier to the later date.
class DatesGenerator final : public SplitGeneratorBase<DatesGenerator>, public IndexedValues {
 public:
  explicit DatesGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override;
  void Render(const DrawnValue& v, std::string& out) const override;
  std::uint64_t SpaceSize() const override;
  bool DrawsInOrder() const override { return sequence_.has_value(); }
  void ValueAt(std::uint64_t index, std::string& out) override;

 private:
  GenerationContext ctx_;
  std::string format_;
  std::optional<DatePattern> pattern_;  // format_, read once per run
  GenPath path_ = GenPath::None;
  std::int64_t lo_ = 0, hi_ = 0;
  std::int64_t first_ = 0, last_ = 0;  // the earlier and the later date
  std::optional<WrapSequence<std::int64_t>> sequence_;
};

// DateTimes: random date-times between the two (cut to whole seconds); sequences step one
// day from Start, ascending on Order "LH" alone. Sets the active date order from Format.
// Its values, for Unique: every whole second between the two (random), or the sequence's days.
class DateTimesGenerator final : public SplitGeneratorBase<DateTimesGenerator>,
                                 public IndexedValues {
 public:
  explicit DateTimesGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override;
  void Render(const DrawnValue& v, std::string& out) const override;
  std::uint64_t SpaceSize() const override;
  bool DrawsInOrder() const override { return sequence_.has_value(); }
  void ValueAt(std::uint64_t index, std::string& out) override;

 private:
  // The random decimal between lo_ and hi_, drawn again while it falls outside them.
  DateTimeValue DrawInRange();

  GenerationContext ctx_;
  std::string format_;
  std::optional<DatePattern> pattern_;  // format_, read once per run
  GenPath path_ = GenPath::None;
  DateTimeValue lo_ = 0, hi_ = 0;
  std::optional<WrapSequence<std::int64_t>> sequence_;  // in milliseconds
};

// Times: random times in steps of 1/10000 day from Start; sequences by hour, minute or
// second between the two times on today's date (from the given clock).
// Its values, for Unique: the random steps of 1/10000 day, or the sequence's times.
class TimesGenerator final : public SplitGeneratorBase<TimesGenerator>, public IndexedValues {
 public:
  TimesGenerator(const GenerationContext& ctx, const SystemFacts& clock)
      : ctx_(ctx), clock_(clock) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override;
  void Render(const DrawnValue& v, std::string& out) const override;
  std::uint64_t SpaceSize() const override;
  bool DrawsInOrder() const override { return sequence_.has_value(); }
  void ValueAt(std::uint64_t index, std::string& out) override;

 private:
  GenerationContext ctx_;
  const SystemFacts& clock_;
  std::string format_;
  std::optional<DatePattern> pattern_;  // format_, read once per run
  GenPath path_ = GenPath::None;
  std::int64_t start_ms_ = 0;
  std::int64_t random_limit_ = 0;  // M: offsets are Random(M) ten-thousandths of a day
  std::optional<WrapSequence<std::int64_t>> sequence_;  // in milliseconds
};

// The step of a Times Order ("LH-1" one minute): one hour unless its fourth character is
// 1 (minute) or 2 (second). In milliseconds.
std::int64_t TimesStepMs(std::string_view order);

// Registers Dates, DateTimes, Times and ISODates.
void RegisterDateGenerators(GeneratorRegistry& registry);

}  // namespace qz
