#pragma once
// The number reductions of exported number-class values. Both keep a minus sign: a text that
// begins with "-", or with "(" and ends with ")", gets a "-" in front of the result.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "export/byte_lanes.h"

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
    const char* s = text.data();
    const char* const end = s + text.size();
    if (!text.empty() &&
        (text.front() == '-' || (text.size() >= 2 && text.front() == '(' && text.back() == ')'))) {
      *p++ = '-';
      if (*s == '-' && !keep_['-']) ++s;  // the sign is written; the character itself goes
    }
    // Most numbers are digits and separators only: those go through eight or four at a
    // time. The first character that goes, or that the quick test does not know, ends it.
    const std::size_t n = static_cast<std::size_t>(end - s);
    if (n >= 8) {
      while (end - s >= 8 && AllPlain(lanes::Load8(s))) {
        std::memcpy(p, s, 8);
        p += 8;
        s += 8;
      }
      // The last few again as the final eight, overlapping what went through already.
      if (s != end && end - s < 8 && AllPlain(lanes::Load8(end - 8))) {
        std::memcpy(p - (8 - (end - s)), end - 8, 8);
        return static_cast<std::size_t>(p + (end - s) - out);
      }
    } else if (n >= 4 && AllPlain(lanes::LoadShort(s, n))) {
      lanes::CopyShort(p, s, n);
      return static_cast<std::size_t>(p + n - out);
    }
    for (; s < end; ++s) {
      *p = *s;
      p += keep_[static_cast<unsigned char>(*s)];
    }
    return static_cast<std::size_t>(p - out);
  }
  // True when c can be left in a reduced text.
  bool Keeps(char c) const { return c == '-' || keep_[static_cast<unsigned char>(c)] != 0; }

 private:
  // True when every byte of w is a digit or a kept separator.
  bool AllPlain(std::uint64_t w) const {
    if (w & lanes::kHighs) return false;
    return (lanes::Digits(w) | lanes::Equal(w, plain_[0]) | lanes::Equal(w, plain_[1]) |
            lanes::Equal(w, plain_[2])) == lanes::kHighs;
  }

  unsigned char keep_[256];
  std::uint64_t plain_[3];  // the kept separators, spread over the lanes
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
