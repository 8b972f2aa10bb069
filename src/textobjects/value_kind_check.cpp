/*
 * Checks text object values before profile rows are written. ValueFitsKind decides for one value
 * whether it reads as its kind, using small parsers and the date and time scanners. CheckColumns
 * runs over chosen grid columns, either by kind or, when a text limit is given, by length of the
 * AsText columns. It reports every failing cell as one line and moves the column and row progress
 * bars, stopping early when the run is no longer going.
 */
#include "textobjects/value_kind_check.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "generation/date_format.h"
#include "profile/profile_row.h"

namespace qz {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Letters are compared one byte at a time with tolower on unsigned char, so only single-byte
  // case differences are folded.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsBoolean(std::string_view v) {
  if (v == "True") return true;
  for (std::string_view word : {"False", "Yes", "No", "1", "0", "Null"})
    if (EqualNoCase(v, word)) return true;
  return false;
}

std::string_view Trimmed(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// Digits and the decimal separator only: at least one digit, at most one separator.
bool IsFloat(std::string_view v, char decimal) {
  // Any other character is ignored. With '.' as the decimal, "$1,234.50" passes, while "1.2.3" and
  // "abc" fail.
  int digits = 0, points = 0;
  for (char c : v) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == decimal)
      ++points;
  }
  return digits > 0 && points <= 1;
}

bool IsInteger32(std::string_view v) {
  // Spaces and tabs are trimmed and a leading '+' is dropped; from_chars then rejects anything
  // outside 32 bits, so " +42 " passes and "2147483648" fails.
  v = Trimmed(v);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  std::int32_t n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  return !v.empty() && ec == std::errc() && p == v.data() + v.size();
}

bool IsDate(std::string_view v, const FormatSet& f, bool with_time) {
  // The three orders are tried in turn, and the first that scans ends the search.
  for (DateOrder order :
       {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay}) {
    if (with_time ? ScanDateTime(v, order, f).has_value() : ScanDate(v, order, f).has_value())
      return true;
  }
  return false;
}

}  // namespace

bool ValueFitsKind(std::string_view value, ValueKind kind, const FormatSet& formats) {
  switch (kind) {
    case ValueKind::AsText:
      return true;
    case ValueKind::AsBoolean:
      return IsBoolean(value);
    case ValueKind::AsCurrency:
    case ValueKind::AsFloat:
    case ValueKind::AsNumber:
      return IsFloat(value, formats.decimal);
    case ValueKind::AsInteger:
      return IsInteger32(value);
    case ValueKind::AsDate:
      return IsDate(Trimmed(value), formats, false);
    case ValueKind::AsDateTime:
      return IsDate(Trimmed(value), formats, true);
    case ValueKind::AsTime:
      return ScanTime(Trimmed(value), formats).has_value();
  }
  return false;
}

std::vector<std::string> CheckColumns(const TextObjectGrid& grid,
                                      const std::vector<CheckedColumn>& columns, int text_limit,
                                      const FormatSet& formats, Progress& progress) {
  std::vector<std::string> errors;
  // A positive limit switches the whole call to length checking.
  const bool length_check = text_limit > 0;
  std::size_t done = 0;
  for (const CheckedColumn& c : columns) {
    ++done;
    progress.SetColumnBar(static_cast<int>(done * 100 / columns.size()));
    // In length mode only AsText columns are checked; in kind mode AsText is skipped, since it
    // takes everything. Column numbers below 1 are skipped in both modes.
    const bool checked = length_check ? c.kind == ValueKind::AsText : c.kind != ValueKind::AsText;
    if (!checked || c.column < 1) continue;
    const auto index = static_cast<std::size_t>(c.column - 1);
    const char* name = ValueKindName(static_cast<int>(c.kind));
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
      // A row too short for the column counts as an empty value.
      const std::string& v = index < grid.rows[r].size() ? grid.rows[r][index] : std::string();
      // The length is measured in bytes.
      bool ok = length_check ? static_cast<int>(v.size()) <= text_limit
                             : ValueFitsKind(v, c.kind, formats);
      if (!ok)
        errors.push_back(std::string(name) + " C:" + std::to_string(c.column) +
                         " R:" + std::to_string(r + 1));
      // From row 0 on, every 256th row updates the row bar and checks Running; a stop returns the
      // errors found so far.
      if (r % 256 == 0) {
        progress.SetRowBar(static_cast<int>(r * 100 / grid.rows.size()));
        progress.Pump();
        if (!progress.Running()) return errors;
      }
    }
  }
  return errors;
}

}  // namespace qz
