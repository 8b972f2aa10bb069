#pragma once
// The 25 data types with their fixed ordinals, and the per-type table several parts rely on.
#include <optional>
#include <string>
#include <string_view>

namespace qz {

enum class TSelectTypez : int {
  Bits = 0,
  Binary = 1,
  Characters = 2,
  Currencies = 3,
  Dates = 4,
  DateTimes = 5,
  FloatPoint = 6,
  Hexdecimals = 7,
  Integers = 8,
  Logical = 9,
  LongInteger = 10,
  Mixed = 11,
  Number = 12,
  Scientific = 13,
  Times = 14,
  TextObject = 15,
  ScanFiles = 16,
  Roman = 17,
  Fraction = 18,
  Credit = 19,
  LargeNo = 20,
  ISODates = 21,
  Masks = 22,
  Numb2Word = 23,
  Crypto = 24,
};

inline constexpr int kTypeCount = 25;

// How Reset Default Width computes a type's width.
enum class WidthRule {
  Fixed,          // the fixed number in default_width
  FormatLength,   // the length of the Format text
  IntegerLetter,  // by the Format's first letter (B 3, I 6, L 11, S 4, W 5)
  Unchanged,      // the width is not changed
};

// How every export layout treats a column's values: numbers may be written bare and reduced.
enum class ValueClass { Text, Number };

// How the build grid's sort compares a column's values (the preset of the sort dialog).
enum class SortAs : int { Text, Integer, Float, Date, DateTime, Time, Binary, Hex };

// Everything the program knows about a type, in one row per type: a new type adds a row.
struct TypeInfo {
  TSelectTypez type;
  const char* name;            // the Type cell text
  const char* dialog_caption;  // caption of the type's format dialog
  WidthRule width_rule;
  int default_width;  // for WidthRule::Fixed
  bool width_dialog_allowed;
  int error_kind;  // the error log's kind code (100..115) of its conversion errors
  ValueClass value_class;
  const char* xml_type;  // the field type name of the XML data packet
  SortAs sort_as;
  bool trimmable;  // the build grid may trim its column
  bool chartable;  // the build grid may chart its column
};

// The table row of a type ordinal.
const TypeInfo& TypeInfoOf(TSelectTypez type);
// The type name of an ordinal 0..24.
const char* TypeName(TSelectTypez type);
// The ordinal of a Type cell text; nullopt for "People", "Business" and any other text.
std::optional<TSelectTypez> TypeFromName(std::string_view name);

// The result of Reset Default Width for a row of this type and Format.
struct DefaultWidth {
  std::optional<int> width;             // nullopt: keep the width
  bool unknown_integer_format = false;  // warn "Unknown format or format invalid"
};
DefaultWidth DefaultWidthFor(TSelectTypez type, std::string_view format);

}  // namespace qz
