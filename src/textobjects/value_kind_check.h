#pragma once
// The checks "Accept" makes before it writes profile rows: every value of a chosen column
// against its value kind, or (automation) the text length limit of AsText columns.
#include <string>
#include <string_view>
#include <vector>

#include "platform/progress.h"
#include "settings/format_set.h"
#include "textobjects/text_object_grid.h"

namespace qz {

// Value kinds of a text object column (the digit after "G-").
enum class ValueKind : int {
  AsText = 0,
  AsBoolean,
  AsCurrency,
  AsDate,
  AsDateTime,
  AsFloat,
  AsInteger,
  AsNumber,
  AsTime
};

// Whether value reads as the kind: AsBoolean "True" (exactly), or "False", "Yes", "No", "1",
// "0", "Null" in any letter case; AsCurrency, AsFloat, AsNumber a floating-point number after
// keeping only digits and the decimal separator; AsInteger a 32-bit integer; AsDate a date in
// month-day-year, day-month-year or year-month-day order; AsDateTime the same with a time;
// AsTime a time. AsText takes everything.
bool ValueFitsKind(std::string_view value, ValueKind kind, const FormatSet& formats);

// One chosen column of the grid.
struct CheckedColumn {
  int column = 0;  // grid column, from 1
  ValueKind kind = ValueKind::AsText;
};

// The "Data Errors" lines: kind name + " C:" + column + " R:" + row for every value that does
// not fit; with text_limit above 0 only AsText columns are checked, each value longer than the
// limit giving "AsText C:" column " R:" row. Stops early when the run flag is cleared.
std::vector<std::string> CheckColumns(const TextObjectGrid& grid,
                                      const std::vector<CheckedColumn>& columns, int text_limit,
                                      const FormatSet& formats, Progress& progress);

// The warning after a check that found errors.
inline std::string SourceErrorsWarning(const std::string& file) {
  return file + " has errors in the source data!";
}

}  // namespace qz
