#pragma once
// The number reductions of exported number-class values. Both keep a minus sign: a text that
// begins with "-", or with "(" and ends with ")", gets a "-" in front of the result.
#include <string>
#include <string_view>

namespace qz {

// The regional characters the reductions keep.
struct ReduceChars {
  char decimal = '.';
  char date_separator = '/';
  char time_separator = ':';
};

// A reduction with its character table built once, for the export's hot loop.
class NumberReducer {
 public:
  // digits_only: ReduceDigits; otherwise ReduceNumber.
  NumberReducer(const ReduceChars& chars, bool digits_only);
  // Writes the reduced text to out, which has room for text.size() + 1 bytes; returns its
  // length.
  std::size_t Reduce(std::string_view text, char* out) const {
    char* p = out;
    if (!text.empty() &&
        (text.front() == '-' || (text.size() >= 2 && text.front() == '(' && text.back() == ')')))
      *p++ = '-';
    for (char c : text) {
      *p = c;
      p += keep_[static_cast<unsigned char>(c)];
    }
    return static_cast<std::size_t>(p - out);
  }
  // True when c can be left in a reduced text.
  bool Keeps(char c) const { return c == '-' || keep_[static_cast<unsigned char>(c)] != 0; }

 private:
  unsigned char keep_[256];
};

// Keeps the space, the digits, the letters A M P a m p and the decimal, date and time
// separators (so dates and times stay readable); drops currency symbols, grouping, signs.
// Appends to out.
void ReduceNumberTo(std::string_view text, const ReduceChars& chars, std::string& out);
std::string ReduceNumber(std::string_view text, const ReduceChars& chars = {});

// Keeps only the digits and the decimal separator (fixed-width output). Appends to out.
void ReduceDigitsTo(std::string_view text, const ReduceChars& chars, std::string& out);
std::string ReduceDigits(std::string_view text, const ReduceChars& chars = {});

}  // namespace qz
