#pragma once
// How a table's values read in the text export and in SQL INSERT scripts, by field class.
#include <optional>
#include <string>
#include <string_view>

#include "database/db_connection.h"
#include "database/table_cursor.h"
#include "generation/date_format.h"
#include "settings/format_set.h"

namespace qz {

// The regional forms values are written with.
struct TableValueFormat {
  DateOrder order = DateOrder::MDY;  // the short date's order
  FormatSet formats;                 // date and time separators, decimal character, AM/PM
  // String literals where the server reads a backslash as an escape (MySQL, MariaDB).
  bool backslash_escapes = false;
};

// The session's short date order and the active format set.
TableValueFormat CurrentTableValueFormat();
// Whether the server's string literals take backslash escapes, by its DBMS name.
bool ServerUsesBackslashEscapes(std::string_view dbms_name);

// A date, time or timestamp as ODBC gives it as text ("yyyy-mm-dd", "hh:mm:ss",
// "yyyy-mm-dd hh:mm:ss[.fff]"); nullopt for anything else.
std::optional<DateTimeValue> ReadOdbcDateTime(std::string_view text);

// Whether the text export renders values of this class (binary kinds it does not).
bool RendersAsText(FieldClass cls);
// A non-NULL value as the text export writes it, before delimiters: text unchanged, whole
// numbers in decimal, "True"/"False", floating numbers in the general form with up to 15
// digits and exact decimals (NUMERIC, DECIMAL, money) digit for digit as the server wrote
// them, both with the set's decimal character, dates by the short date and long time (the
// time left out at midnight). Binary kinds give "".
std::string TextExportValue(const TableField& field, const std::string& raw,
                            const TableValueFormat& format);
// A value as an INSERT script writes it: quoted text with "'" doubled and line breaks made
// CR LF, numbers and "True"/"False" bare, dates quoted as the short date and " hh:nn:ss"
// (times as "hh:nn:ss"), "NULL" for NULL, binary kinds and dates that cannot be read.
std::string SqlScriptValue(const TableField& field, const DbValue& value,
                           const TableValueFormat& format);

}  // namespace qz
