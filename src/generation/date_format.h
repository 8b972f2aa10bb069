#pragma once
// Dates and times as day numbers: day 0 is 30 December 1899, the fraction is the time of day.
// The date pattern renderer, the readers for Start and Stop texts, the process-wide date
// order and the calendar helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_facts.h"
#include "settings/format_set.h"

namespace qz {

using DateTimeValue = double;

inline constexpr std::int64_t kMsPerDay = 86400000;

// ---- Calendar ---------------------------------------------------------------------------

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// The day number of a calendar date; nullopt outside years 1..9999 or for a day the month
// does not have.
std::optional<std::int64_t> EncodeDate(int year, int month, int day);
struct CivilDate {
  int year = 0, month = 0, day = 0;
};
CivilDate DecodeDate(std::int64_t day_number);
// 1 Sunday ... 7 Saturday.
int DayOfWeek(std::int64_t day_number);

// A value split into its day and the milliseconds of its time of day (rounded to the
// millisecond; the time of a negative value counts forwards from its day's midnight).
struct DayAndTime {
  std::int64_t day = 0;
  std::int64_t ms = 0;  // 0 .. kMsPerDay - 1
};
DayAndTime SplitDateTime(DateTimeValue value);
DateTimeValue JoinDateTime(std::int64_t day, std::int64_t ms);

// The day number of the n-th weekday of a month, or 0 when the month has no such day.
// Throws GenerationError "Day between Sunday and Saturday" (weekday outside 1..7),
// "Month should be between 1 and 12" and "Value should be between first and fifth only"
// (occurrence outside 1..5).
std::int64_t NthWeekdayOfMonth(int occurrence, int weekday, int month, int year);

struct IsoWeek {
  int year = 0;
  int week = 0;  // 1..53
  int day = 0;   // 1 Monday ... 7 Sunday
};
IsoWeek IsoWeekDate(std::int64_t day_number);

// English names, Sunday and January first.
extern const char* const kShortDayNames[7];
extern const char* const kLongDayNames[7];
extern const char* const kShortMonthNames[12];
extern const char* const kLongMonthNames[12];

// ---- The clock dates are read against ---------------------------------------------------

// Today's date for Times sequences, the current year for two-digit years and the dialogs'
// defaults. The host clock unless a test sets its own (nullptr restores the host clock).
const SystemFacts& DateFacts();
void SetDateFacts(const SystemFacts* facts);
DateTimeValue NowValue(const SystemFacts& facts);

// ---- Date order -------------------------------------------------------------------------

enum class DateOrder : int {
  DayMonthYear = 0,
  MonthDayYear = 1,
  YearMonthDay = 2,
  // Short names, as the build grid's sort choices read.
  DMY = DayMonthYear,
  MDY = MonthDayYear,
  YMD = YearMonthDay,
};

// "d" day first, "m" month first (case-insensitive), anything else year first.
DateOrder DateOrderOfFormat(std::string_view format);
// The short date order of the session: dates without a pattern of their own are read and
// written in it. It starts month first (the en_US form) until start-up sets it from the
// system's short date format; beginning a Dates or DateTimes rule, or choosing a format in
// their dialogs, makes it that format's order. Runs reach it through their generation
// context. Kept once per process because a desktop session or a command line converts dates
// in one order at a time, like the active format set; only start-up, the default generation
// context, the format dialogs and the table export's current value format use it.
DateOrder& SessionDateOrder();
// "dd/mm/yyyy", "mm/dd/yyyy" or "yyyy/mm/dd" ("/" renders as the set's date separator).
std::string_view ShortDatePattern(DateOrder order);
// "hh:nn:ss" on a 24-hour set, else "h:nn:ss ampm".
std::string_view LongTimePattern(const FormatSet& formats);

// ---- Rendering --------------------------------------------------------------------------

// Appends value rendered by a date pattern to out; allocates nothing beyond out's growth.
// Tokens (case-insensitive): d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz,
// ampm (the set's texts, 12-hour clock), am/pm and a/p (as written, 12-hour clock), "/" and
// ":" the set's separators, text in single or double quotes; an m right after an h is
// minutes; every other character prints unchanged.
void FormatDateTimeTo(std::string& out, DateTimeValue value, std::string_view pattern,
                      const FormatSet& formats);
std::string FormatDateTime(DateTimeValue value, std::string_view pattern, const FormatSet& formats);

// A date pattern read once, for loops that render many values with the same pattern (the
// renderer behind FormatDateTimeTo). Throws GenerationError "Invalid argument to date encode"
// for a value outside the years 1 to 9999.
class DatePattern {
 public:
  explicit DatePattern(std::string_view pattern);
  DatePattern(const DatePattern&);
  DatePattern& operator=(const DatePattern&);
  ~DatePattern();

  const std::string& Text() const { return pattern_; }
  void FormatTo(std::string& out, DateTimeValue value, const FormatSet& formats) const;
  // The same for a whole day (the value day.0) without splitting off a time of day.
  void FormatDayTo(std::string& out, std::int64_t day, const FormatSet& formats) const;

 private:
  struct Token;
  void Render(std::string& out, const DayAndTime& dt, const FormatSet& formats) const;

  std::string pattern_;
  std::string literals_;  // the literal texts, which tokens refer to by offset
  std::vector<Token> tokens_;
  std::size_t max_length_ = 0;  // most characters the tokens print, the set's am/pm aside
  int set_am_pm_ = 0;           // tokens printing the set's am/pm texts
};

// ---- Reading ----------------------------------------------------------------------------

// Reads a text written with a date pattern (the inverse of FormatDateTime; names are read in
// either length, a year the pattern lacks is the current one).
std::optional<DateTimeValue> ReadByPattern(std::string_view text, std::string_view pattern,
                                           const FormatSet& formats);
// The short date reader: two or three numbers split by the date separator in the given
// order (a missing year is the current one; two-digit years fall within 50 years of now).
std::optional<DateTimeValue> ScanDate(std::string_view text, DateOrder order,
                                      const FormatSet& formats);
// h[:n[:s[.z]]] with an optional AM/PM text before or after.
std::optional<DateTimeValue> ScanTime(std::string_view text, const FormatSet& formats);
// A date, a time, or a date followed by a time.
std::optional<DateTimeValue> ScanDateTime(std::string_view text, DateOrder order,
                                          const FormatSet& formats);

// The readers of rule cells. A text written with the rule's own pattern reads by that
// pattern; anything else reads in order. Throw GenerationError
// "'x' is not a valid date", "... date and time", "... time".
DateTimeValue ReadRuleDate(std::string_view text, std::string_view pattern, DateOrder order,
                           const FormatSet& formats);
DateTimeValue ReadRuleDateTime(std::string_view text, std::string_view pattern, DateOrder order,
                               const FormatSet& formats);
DateTimeValue ReadRuleTime(std::string_view text, std::string_view pattern,
                           const FormatSet& formats);

}  // namespace qz
