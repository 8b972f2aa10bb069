#pragma once
// The weighted list: values drawn by their weights. Range "Wght:" followed by whole-number
// weights separated by commas, Format the values separated by commas (the pieces exactly as
// typed, as a Logical list). Integers, LongInteger, Logical and Mixed rows take it; their
// other rules are left to their own generators, and a reader that does not know the rule
// finds no path in its Range and writes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generation/value_generator.h"

namespace qz {

inline constexpr std::string_view kWeightedRange = "Wght:";

// True when range selects the weighted list.
bool IsWeightedRange(std::string_view range);

// The Range text of weights ("Wght:70,20,10").
std::string WeightedRangeText(const std::vector<std::uint32_t>& weights);

// A value list with an alias table: one draw of Random(n * W) a value (n values, W the sum
// of the weights), so a seeded run stays the same whatever the list, and value i comes for
// exactly n * w_i of the n * W outcomes of that draw.
class WeightedList {
 public:
  // Throws GenerationError when the weights are not whole numbers, when their count differs
  // from the values', when all are 0, or when n * W does not fit one draw (2^32 - 1).
  WeightedList(std::vector<std::string> values, const std::vector<std::uint32_t>& weights);
  // The list of a rule's Format and Range.
  static WeightedList FromRule(const FormatRule& rule);

  std::size_t Size() const { return values_.size(); }
  // The value index an outcome x of the draw (0 <= x < Outcomes()) stands for.
  std::size_t Pick(std::uint64_t x) const {
    const std::size_t column = static_cast<std::size_t>(x / total_);
    return x % total_ < threshold_[column] ? column : alias_[column];
  }
  std::uint64_t Outcomes() const { return Size() * total_; }
  std::size_t Draw(RandomSource& random) const {
    return Pick(static_cast<std::uint64_t>(random.Random(static_cast<std::int64_t>(Outcomes()))));
  }
  const std::string& Value(std::size_t i) const { return values_[i]; }

 private:
  std::vector<std::string> values_;
  std::uint64_t total_ = 0;               // W
  std::vector<std::uint64_t> threshold_;  // of each column, out of W
  std::vector<std::size_t> alias_;
};

// Gives the weighted list to a type's generator: a rule with a "Wght:" Range is drawn here,
// any other goes to inner, whose two-step side is passed through.
std::unique_ptr<ValueGenerator> WithWeightedList(std::unique_ptr<ValueGenerator> inner,
                                                 const GenerationContext& ctx);

// Registers the weighted list on top of the generators already in registry for Integers,
// LongInteger, Logical and Mixed.
void RegisterWeightedLists(GeneratorRegistry& registry);

}  // namespace qz
