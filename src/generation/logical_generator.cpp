#include "generation/logical_generator.h"

#include "app/split_text.h"

namespace qz {

bool LogicalGenerator::Begin(const FormatRule& rule, std::int64_t) {
  PathRules rules;
  rules.random_ignores_order = true;
  path_ = SelectPath(rule.range, rule.order, rules);
  if (path_ == GenPath::None) return false;
  items_ = SplitText(rule.format, ",");
  k_ = 0;
  return true;
}

void LogicalGenerator::Next(std::string& out) {
  std::size_t count = items_.size();
  std::size_t i;
  if (path_ == GenPath::Random) {
    i = static_cast<std::size_t>(ctx_.random.Random(static_cast<std::int64_t>(count)));
  } else {
    if (k_ >= count) k_ = 0;
    i = path_ == GenPath::Ascending ? k_ : count - 1 - k_;
    ++k_;
  }
  out = items_[i];
}

}  // namespace qz
