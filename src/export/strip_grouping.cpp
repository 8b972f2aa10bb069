/*
 * Keeps every character but parentheses, minus signs and the thousands separator, then marks a
 * negative value again in the chosen negative form.
 */
#include "export/strip_grouping.h"

namespace qz {

std::string StripGrouping(std::string_view text, const GroupingChars& chars) {
  // A leading minus or enclosing parentheses marks a negative; "12-" is not one and comes out as
  // "12".
  const bool negative = (!text.empty() && text.front() == '-') ||
                        (text.size() >= 2 && text.front() == '(' && text.back() == ')');
  std::string out;
  out.reserve(text.size() + 2);
  if (negative) out += chars.negative_parentheses ? '(' : '-';
  for (char c : text)
    if (c != '(' && c != ')' && c != '-' && c != chars.thousands) out += c;
  if (negative && chars.negative_parentheses) out += ')';
  return out;
}

}  // namespace qz
