/*
 * Holds one constexpr TypeInfo row for each of the 25 data types and answers lookups against it.
 * TypeInfoOf indexes the table by the type's ordinal, TypeName reads a row's name, and
 * TypeFromName searches the rows by name. DefaultWidthFor turns a row's width rule and a Format
 * text into the width that Reset Default Width applies. The table must stay in enum order, because
 * the lookup by ordinal depends on row N describing ordinal N.
 */
#include "profile/data_types.h"

#include <array>

namespace qz {

namespace {
using T = TSelectTypez;
using W = WidthRule;
using V = ValueClass;
using S = SortAs;
// Error kinds: 101 Bits, 102 Binary, 103 Char, 104 Number, 105 Date, 106 Datetime, 107 Time,
// 108 Hexdecimal, 109 Integer, 110 Logical, 111 Mixed, 112 Scientific.
constexpr bool kTrim = true, kChart = true;
// Row order must match the TSelectTypez ordinals, and each row's first field names its own
// position. kTrim and kChart are plain true values that fill the last two flags (trimmable,
// chartable) so a row reads by meaning. The ten types with WidthRule::Unchanged are also the only
// rows with width_dialog_allowed false. Error kinds are shared by some types: Currencies,
// FloatPoint, Number and Numb2Word all use 104.
constexpr std::array<TypeInfo, kTypeCount> kTypes = {{
    {T::Bits, "Bits", "Bits 0 - 1", W::Fixed, 1, true, 101, V::Number, "Text", S::Text, false,
     false},
    {T::Binary, "Binary", "Binary Numbers", W::Fixed, 31, true, 102, V::Text, "Text", S::Binary,
     false, false},
    {T::Characters, "Characters", "ASCII Characters", W::Fixed, 1, true, 103, V::Text, "Text",
     S::Text, false, false},
    {T::Currencies, "Currencies", "Numbers", W::FormatLength, 0, true, 104, V::Number, "Currency",
     S::Float, false, kChart},
    {T::Dates, "Dates", "Dates", W::FormatLength, 0, true, 105, V::Number, "Date", S::Date, false,
     false},
    {T::DateTimes, "DateTimes", "DateTime", W::FormatLength, 0, true, 106, V::Number, "DateTime",
     S::DateTime, false, false},
    {T::FloatPoint, "FloatPoint", "Numbers", W::FormatLength, 0, true, 104, V::Number, "Float",
     S::Float, false, kChart},
    {T::Hexdecimals, "Hexdecimals", "Hexdecimal", W::Fixed, 8, true, 108, V::Text, "Text", S::Hex,
     false, false},
    {T::Integers, "Integers", "Integers", W::IntegerLetter, 0, true, 109, V::Number, "Integer",
     S::Integer, false, kChart},
    {T::Logical, "Logical", "Logical Values", W::Fixed, 3, true, 110, V::Text, "Logical", S::Text,
     false, false},
    {T::LongInteger, "LongInteger", "Integers", W::IntegerLetter, 0, true, 109, V::Number,
     "Integer", S::Integer, false, kChart},
    {T::Mixed, "Mixed", "Mixed Strings", W::FormatLength, 0, true, 111, V::Text, "Text", S::Float,
     kTrim, false},
    {T::Number, "Number", "Numbers", W::FormatLength, 0, true, 104, V::Number, "Float", S::Float,
     false, kChart},
    {T::Scientific, "Scientific", "Scientific Numbers", W::FormatLength, 0, true, 112, V::Number,
     "Text", S::Float, kTrim, kChart},
    {T::Times, "Times", "Times", W::FormatLength, 0, true, 107, V::Number, "Time", S::Time, false,
     false},
    {T::TextObject, "TextObject", "TextObject Data", W::Unchanged, 0, false, 109, V::Text, "Text",
     S::Text, kTrim, false},
    {T::ScanFiles, "ScanFiles", "Scan System for Matching File Specs", W::Unchanged, 0, false, 109,
     V::Text, "Text", S::Text, kTrim, false},
    {T::Roman, "Roman", "Roman Numerals", W::Unchanged, 0, false, 109, V::Text, "Text", S::Text,
     kTrim, false},
    {T::Fraction, "Fraction", "Fractions", W::Unchanged, 0, false, 109, V::Text, "Text", S::Text,
     kTrim, false},
    {T::Credit, "Credit", "Credit Cards", W::Unchanged, 0, false, 109, V::Text, "Text", S::Text,
     kTrim, false},
    {T::LargeNo, "LargeNo", "Large Numbers", W::Unchanged, 0, false, 109, V::Text, "Text", S::Text,
     kTrim, false},
    {T::ISODates, "ISODates", "ISO Dates", W::Unchanged, 0, false, 109, V::Text, "Text", S::Text,
     kTrim, false},
    {T::Masks, "Masks", "Country / Mask Data", W::Unchanged, 0, false, 109, V::Text, "Text",
     S::Text, kTrim, false},
    {T::Numb2Word, "Numb2Word", "Numbers to Words", W::Unchanged, 0, false, 104, V::Text, "Text",
     S::Text, kTrim, false},
    {T::Crypto, "Crypto", "Ascii Cryptography Data Table", W::Unchanged, 0, false, 109, V::Number,
     "Unknown", S::Text, false, kChart},
}};
}  // namespace

// The ordinal is used directly as the array index, so the value must be one of the 25 enumerators
// (0..24).
const TypeInfo& TypeInfoOf(TSelectTypez type) {
  return kTypes[static_cast<int>(type)];
}

const char* TypeName(TSelectTypez type) {
  return TypeInfoOf(type).name;
}

// Linear search with an exact, case-sensitive comparison against each row's name. Names are
// distinct in the table, so at most one row can match.
std::optional<TSelectTypez> TypeFromName(std::string_view name) {
  for (const TypeInfo& t : kTypes)
    if (name == t.name) return t.type;
  return std::nullopt;
}

// Fixed returns the table width, for example Hexdecimals gives 8. FormatLength returns the byte
// length of the Format, so "dd/mm/yyyy" gives 10 and an empty Format gives 0. Unchanged gives no
// width and no warning.
DefaultWidth DefaultWidthFor(TSelectTypez type, std::string_view format) {
  const TypeInfo& info = TypeInfoOf(type);
  switch (info.width_rule) {
    case W::Fixed:
      return {info.default_width, false};
    case W::FormatLength:
      return {static_cast<int>(format.size()), false};
    case W::Unchanged:
      return {std::nullopt, false};
    case W::IntegerLetter:
      // Only the first letter counts, so "Long" and "L" both give 11. An empty Format, or any
      // other first letter such as lowercase "l", falls through to "no width" with the warning
      // flag set.
      if (!format.empty()) {
        switch (format[0]) {
          case 'B':
            return {3, false};
          case 'I':
            return {6, false};
          case 'L':
            return {11, false};
          case 'S':
            return {4, false};
          case 'W':
            return {5, false};
          default:
            break;
        }
      }
      return {std::nullopt, true};
  }
  // Reached only by a width_rule value outside the four enumerators. It is treated like Unchanged.
  return {std::nullopt, false};
}

}  // namespace qz
