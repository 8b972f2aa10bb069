#pragma once
// The number reductions of exported number-class values. A reduction drops only what does
// not carry the value: currency symbols, thousands separators and the sign characters (a
// minus, or accounting parentheses around the text, come back as one "-" in front). It never
// changes what a value means: the exponent of a scientific value stays (letter and sign), and
// a value holding anything else (month or day names, units, a percent sign, two signs)
// cannot be reduced; the writers then write it as text, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "export/byte_lanes.h"

namespace qz {

// The regional characters the reductions know.
struct ReduceChars {
  char decimal = '.';
  char date_separator = '/';
  char time_separator = ':';
  char thousands = ',';
  std::string currency = "$";
  std::string am = "AM";
  std::string pm = "PM";
};

// A reduction with its character table built once, for the export's hot loop; every writer
// reduces through it.
class NumberReducer {
 public:
  static constexpr std::size_t kNotReducible = static_cast<std::size_t>(-1);

  // digits_only: ReduceDigits (fixed width: digits, the decimal separator, a sign and an
  // exponent); otherwise ReduceNumber (also the space, the date and time separators and the
  // AM/PM markers, so dates and times stay readable).
  NumberReducer(const ReduceChars& chars, bool digits_only);

  // Writes the reduced text to out, which has room for text.size() + 1 bytes; returns its
  // length, or kNotReducible when the value must be written as text.
  std::size_t Reduce(std::string_view text, char* out) const {
    char* p = out;
    const char* s = text.data();
    const char* end = s + text.size();
    bool negative = false;
    if (!text.empty()) {
      if (text.front() == '-') {
        negative = true;
        ++s;
      } else if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        ++s;
        --end;
      }
    }
    if (negative) *p++ = '-';
    // Most numbers are digits and separators only: those go through eight or four at a
    // time. The first character the quick test does not know hands over to the full rule.
    const char* const begin = s;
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
    if (s == end) return static_cast<std::size_t>(p - out);
    return ReduceRest(begin, s, end, out, p, negative);
  }

  // The reduced text, or nullopt when the value must be written as text.
  std::optional<std::string> Reduce(std::string_view text) const;

  // True when c can be left in a reduced text.
  bool Keeps(char c) const;

 private:
  enum Kind : unsigned char { kKeep, kDrop, kMinus, kPlus, kExponent, kText };

  // True when every byte of w is a digit or a kept separator.
  bool AllPlain(std::uint64_t w) const {
    if (w & lanes::kHighs) return false;
    return (lanes::Digits(w) | lanes::Equal(w, plain_[0]) | lanes::Equal(w, plain_[1]) |
            lanes::Equal(w, plain_[2])) == lanes::kHighs;
  }

  // The full rule from s on; begin is where the number starts (after a leading sign), out
  // holds the result so far up to p.
  std::size_t ReduceRest(const char* begin, const char* s, const char* end, char* out, char* p,
                         bool negative) const;
  // Length of the currency symbol or AM/PM marker at s (kept tells which), 0 when none.
  std::size_t WordAt(const char* s, const char* end, bool& kept) const;

  bool digits_only_;
  std::string currency_, am_, pm_;
  Kind kind_[256];
  bool word_start_[256];
  std::uint64_t plain_[3];  // the kept separators, spread over the lanes
};

// ReduceNumber: the delimited, CSV, SQL and XML layouts. nullopt: write the value as text.
std::optional<std::string> ReduceNumber(std::string_view text, const ReduceChars& chars = {});
// ReduceDigits: the fixed-width layout. nullopt: write the value as text.
std::optional<std::string> ReduceDigits(std::string_view text, const ReduceChars& chars = {});

}  // namespace qz
