#pragma once
// The number reduction of exported values written out one character at a time: currency
// symbols, thousands separators and sign characters go (one sign comes back as a leading
// minus), an exponent keeps its letter and sign, anything else makes the value text (nullopt).
#include <optional>
#include <string>
#include <string_view>

#include "export/reduce_number.h"

namespace qz::test {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The reduction rule, one character at a time.
inline std::optional<std::string> ReduceByTheRule(std::string_view t, const ReduceChars& ch,
                                                  bool digits_only) {
  auto is = [](char c, char sep) { return sep != '\0' && c == sep; };
  std::string body;
  bool negative = false, plus = false, exponent = false;
  std::size_t i = 0, end = t.size();
  if (!t.empty() && t[0] == '-') {
    negative = true;
    i = 1;
  } else if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    i = 1;
    --end;
  }
  const std::size_t begin = i;
  while (i < end) {
    const std::string_view rest = t.substr(i, end - i);
    if (!ch.currency.empty() && rest.starts_with(ch.currency)) {
      i += ch.currency.size();
      continue;
    }
    const char c = t[i];
    if (IsDigit(c) || is(c, ch.decimal)) {
      body += c;
    } else if (is(c, ch.date_separator) || is(c, ch.time_separator) || (c == ' ' && digits_only)) {
      if (!digits_only) body += c;
    } else if (!digits_only && std::string_view(" AMPamp").find(c) != std::string_view::npos) {
      body += c;
    } else if (is(c, ch.thousands)) {
    } else if (c == '-' || c == '+') {
      if (negative || plus) return std::nullopt;
      (c == '-' ? negative : plus) = true;
    } else if (c == 'E' || c == 'e') {
      std::size_t d = i + 1;
      if (d < end && (t[d] == '+' || t[d] == '-')) ++d;
      if (exponent || i == begin || !IsDigit(t[i - 1]) || d >= end || !IsDigit(t[d]))
        return std::nullopt;
      exponent = true;
      body += t.substr(i, d - i);
      i = d;
      continue;
    } else {
      return std::nullopt;
    }
    ++i;
  }
  return (negative ? "-" : "") + body;
}

}  // namespace qz::test
