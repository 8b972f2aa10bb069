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

// Keeps the space, the digits, the letters A M P a m p and the decimal, date and time
// separators (so dates and times stay readable); drops currency symbols, grouping, signs.
// Appends to out.
void ReduceNumberTo(std::string_view text, const ReduceChars& chars, std::string& out);
std::string ReduceNumber(std::string_view text, const ReduceChars& chars = {});

// Keeps only the digits and the decimal separator (fixed-width output). Appends to out.
void ReduceDigitsTo(std::string_view text, const ReduceChars& chars, std::string& out);
std::string ReduceDigits(std::string_view text, const ReduceChars& chars = {});

}  // namespace qz
