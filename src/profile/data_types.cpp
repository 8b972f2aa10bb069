#include "profile/data_types.h"

#include <array>

namespace qz {

namespace {
using T = TSelectTypez;
using W = WidthRule;
constexpr std::array<TypeInfo, kTypeCount> kTypes = {{
    {T::Bits, "Bits", "Bits 0 - 1", W::Fixed, 1, true},
    {T::Binary, "Binary", "Binary Numbers", W::Fixed, 31, true},
    {T::Characters, "Characters", "ASCII Characters", W::Fixed, 1, true},
    {T::Currencies, "Currencies", "Numbers", W::FormatLength, 0, true},
    {T::Dates, "Dates", "Dates", W::FormatLength, 0, true},
    {T::DateTimes, "DateTimes", "DateTime", W::FormatLength, 0, true},
    {T::FloatPoint, "FloatPoint", "Numbers", W::FormatLength, 0, true},
    {T::Hexdecimals, "Hexdecimals", "Hexdecimal", W::Fixed, 8, true},
    {T::Integers, "Integers", "Integers", W::IntegerLetter, 0, true},
    {T::Logical, "Logical", "Logical Values", W::Fixed, 3, true},
    {T::LongInteger, "LongInteger", "Integers", W::IntegerLetter, 0, true},
    {T::Mixed, "Mixed", "Mixed Strings", W::FormatLength, 0, true},
    {T::Number, "Number", "Numbers", W::FormatLength, 0, true},
    {T::Scientific, "Scientific", "Scientific Numbers", W::FormatLength, 0, true},
    {T::Times, "Times", "Times", W::FormatLength, 0, true},
    {T::TextObject, "TextObject", "TextObject Data", W::Unchanged, 0, false},
    {T::ScanFiles, "ScanFiles", "Scan System for Matching File Specs", W::Unchanged, 0, false},
    {T::Roman, "Roman", "Roman Numerals", W::Unchanged, 0, false},
    {T::Fraction, "Fraction", "Fractions", W::Unchanged, 0, false},
    {T::Credit, "Credit", "Credit Cards", W::Unchanged, 0, false},
    {T::LargeNo, "LargeNo", "Large Numbers", W::Unchanged, 0, false},
    {T::ISODates, "ISODates", "ISO Dates", W::Unchanged, 0, false},
    {T::Masks, "Masks", "Country / Mask Data", W::Unchanged, 0, false},
    {T::Numb2Word, "Numb2Word", "Numbers to Words", W::Unchanged, 0, false},
    {T::Crypto, "Crypto", "Ascii Cryptography Data Table", W::Unchanged, 0, false},
}};
}  // namespace

const TypeInfo& TypeInfoOf(TSelectTypez type) { return kTypes[static_cast<int>(type)]; }

const char* TypeName(TSelectTypez type) { return TypeInfoOf(type).name; }

std::optional<TSelectTypez> TypeFromName(std::string_view name) {
  for (const TypeInfo& t : kTypes)
    if (name == t.name) return t.type;
  return std::nullopt;
}

DefaultWidth DefaultWidthFor(TSelectTypez type, std::string_view format) {
  const TypeInfo& info = TypeInfoOf(type);
  switch (info.width_rule) {
    case W::Fixed: return {info.default_width, false};
    case W::FormatLength: return {static_cast<int>(format.size()), false};
    case W::Unchanged: return {std::nullopt, false};
    case W::IntegerLetter:
      if (!format.empty()) {
        switch (format[0]) {
          case 'B': return {3, false};
          case 'I': return {6, false};
          case 'L': return {11, false};
          case 'S': return {4, false};
          case 'W': return {5, false};
          default: break;
        }
      }
      return {std::nullopt, true};
  }
  return {std::nullopt, false};
}

}  // namespace qz
