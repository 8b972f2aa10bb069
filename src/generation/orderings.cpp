/*
 * Maps a rule's Range and Order to a path: random is checked first, then "LH" gives ascending and
 * "HL" descending under the PathRules; anything else yields None.
 */
#include "generation/orderings.h"

namespace qz {

GenPath SelectPath(std::string_view range, std::string_view order, const PathRules& rules) {
  bool is_rand = rules.range_prefix ? range.starts_with("Rand") : range == "Rand";
  bool is_sequ = rules.range_prefix ? range.starts_with("Sequ") : range == "Sequ";
  if (is_rand && (order.empty() || rules.random_ignores_order)) return GenPath::Random;
  if (order == "LH" && (is_sequ || rules.ascending_on_order)) return GenPath::Ascending;
  if (order == "HL" && (is_sequ || rules.descending_on_order)) return GenPath::Descending;
  return GenPath::None;
}

}  // namespace qz
