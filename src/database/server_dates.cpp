/*
 * Rewrites the date, date-time and time rules of a profile copy into fixed ISO-style patterns a
 * server reads regardless of its date settings. For each row the type chooses the pattern, the
 * row's own format reads Start and Stop, and FormatDateTime writes them back in the new pattern,
 * with Format and Width set to match.
 */
#include "database/server_dates.h"

#include <string>

#include "generation/date_format.h"
#include "generation/date_pattern_tokens.h"
#include "generation/generation_error.h"
#include "profile/data_types.h"

namespace qz {

namespace {

// The separators are quoted: "-" and ":" as written, never the set's own characters.
constexpr const char* kDatePattern = "yyyy\"-\"mm\"-\"dd";
constexpr const char* kTimePattern = "hh\":\"nn\":\"ss";

// A date-time keeps milliseconds only when the rule's own pattern has a milliseconds token, so
// values do not gain digits the rule never drew.
bool WritesMilliseconds(std::string_view pattern) {
  date_pattern::Cursor cursor(pattern);
  for (auto t = cursor.Next(); t.kind != date_pattern::Tok::End; t = cursor.Next())
    if (t.kind == date_pattern::Tok::Milli) return true;
  return false;
}

// The server form of a type's rule, or "" for a type that has none.
std::string ServerPattern(TSelectTypez type, const std::string& format) {
  switch (type) {
    case TSelectTypez::Dates:
      return kDatePattern;
    case TSelectTypez::DateTimes:
      return std::string(kDatePattern) + " " + kTimePattern +
             (WritesMilliseconds(format) ? "\".\"zzz" : "");
    case TSelectTypez::Times:
      return kTimePattern;
    default:
      return {};
  }
}

DateTimeValue ReadBound(TSelectTypez type, const std::string& text, const std::string& format,
                        const FormatSet& formats) {
  const DateOrder order = DateOrderOfFormat(format);
  switch (type) {
    case TSelectTypez::Dates:
      return ReadRuleDate(text, format, order, formats);
    case TSelectTypez::DateTimes:
      return ReadRuleDateTime(text, format, order, formats);
    // Times fall to the default; other types never get here because ServerPattern gives them no
    // pattern.
    default:
      return ReadRuleTime(text, format, formats);
  }
}

}  // namespace

std::unique_ptr<DataProfile> WithServerDates(const DataProfile& profile, const FormatSet& formats) {
  auto copy = std::make_unique<DataProfile>(profile);
  for (int row = 1; row <= copy->RowCount(); ++row) {
    const auto type = TypeFromName(copy->Text(Col::Type, row));
    const std::string format = copy->Text(Col::Format, row);
    const std::string pattern = type ? ServerPattern(*type, format) : std::string();
    if (pattern.empty()) continue;
    // Both bounds are converted before any cell is set, so a failure on Stop leaves Start, Format
    // and Width unchanged too.
    try {
      const std::string start = FormatDateTime(
          ReadBound(*type, copy->Text(Col::Start, row), format, formats), pattern, formats);
      const std::string stop = FormatDateTime(
          ReadBound(*type, copy->Text(Col::Stop, row), format, formats), pattern, formats);
      copy->SetCell(Col::Start, row, start);
      copy->SetCell(Col::Stop, row, stop);
      copy->SetCell(Col::Format, row, pattern);
      // Width is the written length: 10 for 2001-03-04, 23 for 2001-03-04 05:06:07.890.
      copy->SetCell(Col::Width, row, std::to_string(start.size()));
    } catch (const GenerationError&) {
    }
  }
  return copy;
}

}  // namespace qz
