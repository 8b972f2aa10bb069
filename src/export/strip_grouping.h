#pragma once
// StripGrouping: the number form of the grid's "None (CSV only)" text export. Parentheses,
// minus signs and the thousands separator go; a negative value is marked again in the
// regional negative-currency form.
#include <string>
#include <string_view>

namespace qz {

struct GroupingChars {
  char thousands = ',';
  // The regional negative-currency format is the parentheses form: "(12)" instead of "-12".
  bool negative_parentheses = false;
};

std::string StripGrouping(std::string_view text, const GroupingChars& chars = {});

}  // namespace qz
