#include "export/reduce_number.h"

namespace qz {

NumberReducer::NumberReducer(const ReduceChars& chars, bool digits_only) {
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    bool keep = (ch >= '0' && ch <= '9') || ch == chars.decimal;
    if (!digits_only) {
      keep = keep || ch == ' ' || ch == 'A' || ch == 'M' || ch == 'P' || ch == 'a' || ch == 'm' ||
             ch == 'p' || ch == chars.date_separator || ch == chars.time_separator;
    }
    keep_[c] = keep ? 1 : 0;
  }
  // A separator the reduction drops (or a high or zero byte) stands in as "0", a digit.
  const char separators[3] = {chars.decimal, chars.date_separator, chars.time_separator};
  for (int i = 0; i < 3; ++i) {
    const auto c = static_cast<unsigned char>(separators[i]);
    plain_[i] = lanes::Spread(c != 0 && c < 0x80 && keep_[c] ? separators[i] : '0');
  }
}

namespace {

bool IsNegative(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '-') return true;
  return text.size() >= 2 && text.front() == '(' && text.back() == ')';
}

template <typename Keep>
void Reduce(std::string_view text, std::string& out, Keep keep) {
  if (IsNegative(text)) out += '-';
  for (char c : text)
    if (keep(c)) out += c;
}

}  // namespace

void ReduceNumberTo(std::string_view text, const ReduceChars& chars, std::string& out) {
  Reduce(text, out, [&](char c) {
    if (c >= '0' && c <= '9') return true;
    switch (c) {
      case ' ': case 'A': case 'M': case 'P': case 'a': case 'm': case 'p': return true;
      default: return c == chars.decimal || c == chars.date_separator || c == chars.time_separator;
    }
  });
}

std::string ReduceNumber(std::string_view text, const ReduceChars& chars) {
  std::string out;
  ReduceNumberTo(text, chars, out);
  return out;
}

void ReduceDigitsTo(std::string_view text, const ReduceChars& chars, std::string& out) {
  Reduce(text, out, [&](char c) { return (c >= '0' && c <= '9') || c == chars.decimal; });
}

std::string ReduceDigits(std::string_view text, const ReduceChars& chars) {
  std::string out;
  ReduceDigitsTo(text, chars, out);
  return out;
}

}  // namespace qz
