/*
 * Picks items from the comma-split Format list: Draw stores an item index in whole, drawn at
 * random or cycling forward or backward, and Render copies that item.
 */
#include "generation/logical_generator.h"

#include "platform/split_text.h"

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

void LogicalGenerator::Draw(DrawnValue& v) {
  std::size_t count = items_.size();
  std::size_t i;
  if (path_ == GenPath::Random) {
    i = static_cast<std::size_t>(ctx_.random.Random(static_cast<std::int64_t>(count)));
  } else {
    // The counter wraps per value, so three items in descending order give indexes 2, 1, 0, 2, ...
    if (k_ >= count) k_ = 0;
    i = path_ == GenPath::Ascending ? k_ : count - 1 - k_;
    ++k_;
  }
  v.whole = static_cast<std::int64_t>(i);
}

void LogicalGenerator::Render(const DrawnValue& v, std::string& out) const {
  out = items_[static_cast<std::size_t>(v.whole)];
}

}  // namespace qz
