#pragma once
// Integers and LongInteger values: random with the spread of the rule's Values mode, or
// sequences with step 1. Byte and Word rules store Range "Rand2" and run their sequences
// from Order alone, so "LH" and "HL" select a sequence whatever Range says.
#include <optional>

#include "generation/field_attributes.h"
#include "generation/orderings.h"
#include "generation/skip_values.h"
#include "generation/value_generator.h"

namespace qz {

// Its values, for Unique: every integer from the lower to the higher of Start and Stop.
class IntegerGenerator final : public SplitGeneratorBase<IntegerGenerator>,
                               public IndexedValues,
                               public SkippableGenerator {
 public:
  explicit IntegerGenerator(const GenerationContext& ctx) : random_(ctx.random) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override;
  void Render(const DrawnValue& v, std::string& out) const override;
  std::uint64_t SpaceSize() const override;
  bool DrawsInOrder() const override { return sequence_.has_value(); }
  void ValueAt(std::uint64_t index, std::string& out) override;
  std::optional<std::uint64_t> DrawsPerValue() const override;
  void SkipValues(std::uint64_t n) override;

 private:
  RandomSource& random_;
  GenPath path_ = GenPath::None;
  int mode_ = 0;
  std::int64_t lo_ = 0, hi_ = 0;
  std::optional<WrapSequence<std::int64_t>> sequence_;
};

// The Values mode of an Integers Range: the number after the first four characters
// ("Rand2" gives 2), 0 when there is none.
int IntegerRangeMode(std::string_view range);

}  // namespace qz
