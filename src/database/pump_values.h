#pragma once
// The conversions that turn one text of an automation source into the value bound for a
// column, chosen by the column's field class. Every conversion either gives a value or
// says the text is not one; the caller names the row and the field.
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/ado_types.h"
#include "platform/regional.h"

namespace qz {

// The regional characters the conversions read numbers, dates and times with.
struct PumpChars {
  char decimal = '.';
  char date_separator = '/';
  char time_separator = ':';
  std::string am = "AM";
  std::string pm = "PM";
};

// How a class's values are bound.
enum class BindKind { Text, Int64, Double, Decimal, Bit, Date, Time, Timestamp, None };
BindKind BindKindOf(FieldClass cls);
// The characters of the system's regional settings.
PumpChars PumpCharsOf(const RegionalChars& regional);

// A whole 64-bit integer (surrounding blanks allowed); nullopt otherwise.
std::optional<std::int64_t> ParseInteger(std::string_view text);
// A floating-point number with the regional decimal character.
std::optional<double> ParseDouble(std::string_view text, char decimal);
// A decimal number in the server's plain form ("-123.45"), exact to every digit.
std::optional<std::string> ParseDecimal(std::string_view text, char decimal);
// The same into out (its room kept from call to call); false when the text is not a number.
bool ParseDecimalTo(std::string_view text, char decimal, std::string& out);

enum class Tristate { Null, False, True };
// "Null", "-1", "2", "N/A" and "Unknown" (any case) leave the column empty; a first
// character 1, T or Y (any case) is true; anything else false.
Tristate ParseBoolean(std::string_view text);

// A date in one of three orders, tried in turn: day-month-year, month-day-year,
// year-month-day, parts joined by the date separator. with_time: a time may follow after
// a blank. nullopt when no order gives a real calendar date.
std::optional<SQL_TIMESTAMP_STRUCT> ParseDateOrders(std::string_view text, const PumpChars& chars,
                                                    bool with_time);
// A time "h:mm[:ss[.fff]]" with an optional AM/PM text.
std::optional<SQL_TIME_STRUCT> ParseTime(std::string_view text, const PumpChars& chars);

// A source's date (with_time: date and time) or time text. pattern is the Format of the
// profile row that wrote it: the text is read by that pattern and its date order (the active
// format set's separators and names), so a month-first date is never read day first. An
// empty pattern (a source written by hand) reads as ParseDateOrders and ParseTime do.
std::optional<SQL_TIMESTAMP_STRUCT> ParseSourceDate(std::string_view text,
                                                    const std::string& pattern,
                                                    const PumpChars& chars, bool with_time);
std::optional<SQL_TIME_STRUCT> ParseSourceTime(std::string_view text, const std::string& pattern,
                                               const PumpChars& chars);

// The word a conversion error uses for the class ("integer", "date", ...).
const char* ConversionNoun(BindKind kind);
// Throws std::runtime_error "Row r, field f: 'text' is not a valid <noun>".
[[noreturn]] void ThrowConversionFailure(std::int64_t row, const std::string& field,
                                         std::string_view text, BindKind kind);

}  // namespace qz
