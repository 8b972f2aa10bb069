#pragma once
// Mixed: a decimal number through a number pattern, or a "Multi" value of random letters
// from a pool and a random whole number.
#include <optional>
#include <string>

#include "generation/number_format.h"
#include "generation/orderings.h"
#include "generation/value_generator.h"

namespace qz {

// One "Multi" value: Start's length of letters drawn from Start, and Low + Random(High)
// (redrawn from Random(Low) + Low below Low, lowered to High); numbers first when requested.
void MakeMultiValue(RandomSource& random, const std::string& pool, std::int64_t low,
                    std::int64_t high, bool numbers_first, std::string& out);

class MixedGenerator : public ValueGenerator {
 public:
  explicit MixedGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Next(std::string& out) override;

 private:
  enum class Mode { Multi, Random, Sequence };
  GenerationContext ctx_;
  Mode mode_ = Mode::Random;
  std::optional<NumberPattern> pattern_;
  double lo_ = 0, hi_ = 0;
  std::string pool_;
  std::int64_t low_ = 0, high_ = 0;
  bool numbers_first_ = false;
  std::optional<WrapSequence<double>> sequence_;
};

}  // namespace qz
