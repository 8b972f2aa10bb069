/*
 * Strict text-to-number conversions for rule cells: each trims spaces and tabs at both ends, drops
 * one leading '+', parses with std::from_chars and throws GenerationError quoting the untrimmed
 * text unless the whole rest is consumed.
 */
#include "generation/generation_error.h"

#include <charconv>
#include <cmath>

namespace qz {

namespace {
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::int64_t StrToInt64(std::string_view text) {
  std::string_view t = Trimmed(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Also rejects out-of-range values and trailing text: " 12 " gives 12, while "12x" and "" throw.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    throw GenerationError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

double StrToFloat(std::string_view text, char decimal) {
  std::string t(Trimmed(text));
  if (decimal != '.')
    for (char& c : t)
      if (c == decimal) c = '.';
  std::string_view v = t;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // from_chars accepts "inf" and "nan", so the isfinite test keeps them out.
  if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(d))
    throw GenerationError("'" + std::string(text) + "' is not a valid floating point value");
  return d;
}

}  // namespace qz
