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

// The "Multi" rule in two steps: Draw takes the number and steps the source over the letter
// picks, keeping the seed they start from; Render makes the same picks from that seed.
struct MultiRule {
  MultiRule(std::string pool, std::int64_t low, std::int64_t high, bool numbers_first);
  void Draw(RandomSource& random, DrawnValue& v) const;
  void Render(const DrawnValue& v, std::string& out) const;

  std::string pool;
  std::int64_t low = 0, high = 0;
  bool numbers_first = false;
  RandomJump picks;  // the draws of pool.size() picks
};

class MixedGenerator final : public SplitGeneratorBase<MixedGenerator> {
 public:
  explicit MixedGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override;
  void Render(const DrawnValue& v, std::string& out) const override;

 private:
  enum class Mode { Multi, Random, Sequence };
  GenerationContext ctx_;
  Mode mode_ = Mode::Random;
  std::optional<NumberPattern> pattern_;
  double lo_ = 0, hi_ = 0;
  std::optional<MultiRule> multi_;
  std::optional<WrapSequence<double>> sequence_;
};

}  // namespace qz
