#pragma once
// The number format pattern and its renderer, the one used by dialog summaries, generators
// and exports: "0" and "#" placeholders, the decimal point, grouping with the thousands
// separator, "E+ E- e+ e-" exponents, quoted literals, up to three ";" sections, rounding
// half away from zero; the empty pattern gives the shortest decimal form. The separators
// come from the active format set, never from the C library's locale.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/format_set.h"

namespace qz {

// Appends the rendering of value to out (no other allocation on the hot path).
void FormatNumberTo(std::string& out, double value, std::string_view pattern, char decimal,
                    char thousands);
std::string FormatNumber(double value, std::string_view pattern, const FormatSet& formats);

// The shortest decimal text that reads back to value, with the given decimal separator and no
// grouping ("1.5", "-0.25", "3"); very large or small magnitudes use an exponent ("1E+21").
void AppendShortestDecimal(std::string& out, double value, char decimal);
std::string ShortestDecimal(double value, char decimal = '.');

// A pattern parsed once, for loops that render many values with the same pattern.
class NumberPattern {
 public:
  explicit NumberPattern(std::string_view pattern);
  void FormatTo(std::string& out, double value, char decimal, char thousands) const;

  struct Digits;  // a value's decimal digits (defined where they are made)

 private:
  struct Token {
    enum class Kind : std::uint8_t { Literal, IntDigit, Point, FracDigit, Exponent };
    Kind kind;
    std::uint16_t index = 0;   // placeholder number (IntDigit, FracDigit)
    std::uint32_t offset = 0;  // Literal: its text in literals_
    std::uint32_t length = 0;
  };
  // One ";" section.
  struct Section {
    std::vector<Token> tokens;
    int int_count = 0;   // integer placeholders
    int min_int = 0;     // integer digits always printed (from the first "0" on)
    int frac_count = 0;  // decimal places shown
    int min_frac = 0;    // decimal places always printed (up to the last "0")
    bool grouping = false;
    bool scientific = false;
    bool empty = true;  // no text at all: another section stands in
    char exp_char = 'E';
    char exp_sign = '+';
    int exp_digits = 0;
  };
  void Compile(Section& section, std::string_view text);
  void Render(std::string& out, const Section& s, bool negative, const Digits& d, char decimal,
              char thousands) const;

  std::string literals_;
  Section sections_[3];
  int section_count_ = 0;
};

}  // namespace qz
