#pragma once
// Logical: one item of a comma-separated list of truth words per value.
#include <string>
#include <vector>

#include "generation/orderings.h"
#include "generation/value_generator.h"

namespace qz {

class LogicalGenerator final : public SplitGeneratorBase<LogicalGenerator> {
 public:
  explicit LogicalGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  // Items are the pieces between commas as typed (no trimming, empty pieces count).
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Draw(DrawnValue& v) override;
  void Render(const DrawnValue& v, std::string& out) const override;

 private:
  GenerationContext ctx_;
  GenPath path_ = GenPath::None;
  std::vector<std::string> items_;
  std::size_t k_ = 0;
};

}  // namespace qz
