#pragma once
// Country masks: named edit masks (postcodes, telephone numbers, identity numbers) that the
// Masks type fills with drawn digits and letters.
//
// A mask is "pattern;save-literals;blank". In the pattern "0"-"9" and "L" are positions the
// generator fills; "A", "a", "C", "c", "l" and "#" are data positions it leaves blank; "!",
// ">" and "<" are directives; "\" makes the next character a literal; "/" and ":" print as
// the date and time separators; anything else is a literal.
#include <string>
#include <string_view>

#include "generation/value_generator.h"

namespace qz {

// The mask's characters up to its first ";".
std::string_view MaskPattern(std::string_view mask);

// The data characters placed into the mask's data positions from left to right, literals at
// their places, missing data as spaces; then the case directives (only ">" upper case, only
// "<" lower case, both: the first one wins, "<>" none). A mask with more than one ">" or
// more than one "<" changes no case and sets *multiple_cases (when given).
std::string FormatMask(std::string_view mask, std::string_view data, char date_separator = '/',
                       char time_separator = ':', bool* multiple_cases = nullptr);

// The number of characters a mask's value takes.
int MaskDataSize(std::string_view mask);

// The bounds of a range text "low,high[;low,high]": a part starting with a letter bounds the
// letter positions, any other part the digit positions (the i-th character of each bound
// bounds the i-th position of its kind).
struct MaskRange {
  std::string letter_low, letter_high;
  std::string digit_low, digit_high;
  bool HasLetters() const { return !letter_low.empty() || !letter_high.empty(); }
  bool HasDigits() const { return !digit_low.empty() || !digit_high.empty(); }
};
MaskRange ParseMaskRange(std::string_view text);

// The number of letter ("L") and digit positions the generator fills.
struct MaskPositions {
  int letters = 0;
  int digits = 0;
};
MaskPositions CountMaskPositions(std::string_view mask);

// The range text of the mask dialog's boxes: characters low + "," + high + ";" + numbers
// low + "," + high; a part given alone is followed by ";". "" when all four are empty.
std::string BuildMaskRange(const std::string& chars_low, const std::string& chars_high,
                           const std::string& nums_low, const std::string& nums_high);
// Whether the generator can draw from the boxes: each part given with both bounds of equal
// length, letters A-Z or a-z in the character part, digits in the number part, no high
// character below its low one.
bool MaskRangeUsable(const std::string& chars_low, const std::string& chars_high,
                     const std::string& nums_low, const std::string& nums_high);

// The range text a Masks rule draws with: its Range cell, or, for rows that keep it in Start
// (and Stop), the text found there.
std::string MaskRangeOfRule(const FormatRule& rule);

// Registers the Masks generator.
void RegisterMaskGenerator(GeneratorRegistry& registry);

}  // namespace qz
