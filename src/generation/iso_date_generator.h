#pragma once
// ISODates: the n-th weekday of a month, stepped month by month (or year by year) between
// two years, rendered with its ISO week-numbering year, week and day.
#include <cstdint>
#include <string>
#include <string_view>

#include "generation/date_format.h"
#include "generation/value_generator.h"

namespace qz {

// The six fields of an ISODates Range, written one after another without separators:
// occurrence, month, weekday, Include, Display As, Increment By. Every field is one digit
// except the month, which takes two for October to December (so such a Range has seven
// characters).
struct IsoDateRule {
  int occurrence = 1;    // 1 "First" ... 5 "Fifth"
  int month = 1;         // 1 ... 12
  int weekday = 1;       // 1 Sunday ... 7 Saturday
  int include = 0;       // 0 " +ODWY", 1 "-O+DWY", 2 "-OD+WY", 3 "-ODW+Y"
  int display_as = 1;    // 0 "Text", 1 "Date && Text"
  int increment_by = 0;  // 0 "Month", 1 "Year"
};

// Reads a Range by its length (6 characters: one-digit month; 7: two-digit month; 5: a
// Range without Increment By). Throws GenerationError on any other text.
IsoDateRule ParseIsoRange(std::string_view range);
std::string WriteIsoRange(const IsoDateRule& rule);

// "First" ... "Fifth".
extern const char* const kOccurrenceNames[5];

// The dialog's preview of one day: the short date (when with_date) directly followed by the
// ISO text of the order ("Day 7, Week 52, 2011" for day first).
std::string IsoPreviewText(std::int64_t day_number, bool with_date, DateOrder order,
                           const FormatSet& formats);

// Appends one generated value for day_number (0: "No such day").
void AppendIsoValue(std::string& out, std::int64_t day_number, const IsoDateRule& rule,
                    DateOrder order, const FormatSet& formats);

class IsoDatesGenerator : public ValueGenerator {
 public:
  explicit IsoDatesGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Next(std::string& out) override;

 private:
  GenerationContext ctx_;
  IsoDateRule rule_;
  DateOrder order_ = DateOrder::MonthDayYear;
  bool descending_ = false;
  int start_year_ = 0, stop_year_ = 0;
  int year_ = 0, month_ = 0;
};

}  // namespace qz
