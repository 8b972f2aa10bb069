#pragma once
// Currencies, FloatPoint, Number and Scientific values: a random decimal between Start and
// Stop (sign kept) or sequences with step 1, each rendered through the rule's number format
// pattern with the active set's separators.
#include <optional>

#include "generation/number_format.h"
#include "generation/orderings.h"
#include "generation/value_generator.h"

namespace qz {

class NumberGenerator final : public SplitGeneratorBase<NumberGenerator> {
 public:
  explicit NumberGenerator(const GenerationContext& ctx)
      : random_(ctx.random), formats_(ctx.formats) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override { v.real = NextValue(); }
  void Render(const DrawnValue& v, std::string& out) const override;
  // The next value before formatting (what Next renders).
  double NextValue();

 private:
  RandomSource& random_;
  const FormatSet& formats_;
  GenPath path_ = GenPath::None;
  double lo_ = 0, hi_ = 0;
  std::int64_t int_lo_ = 0, int_hi_ = 0, frac_lo_ = 0, frac_hi_ = 0;  // Int and F of the bounds
  std::optional<NumberPattern> pattern_;
  std::optional<WrapSequence<double>> sequence_;
};

}  // namespace qz
