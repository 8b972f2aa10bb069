#include "generation/date_format.h"

#include <cmath>

#include "generation/date_pattern_tokens.h"
#include "generation/generation_error.h"

namespace qz {

const char* const kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char* const kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

namespace {

// Days from 30 December 1899 for any proleptic Gregorian date (no range check).
std::int64_t CivilToDays(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}

// Monday of ISO week 1 of a year.
std::int64_t IsoWeekOneMonday(std::int64_t year) {
  std::int64_t jan1 = CivilToDays(year, 1, 1);
  int a = DayOfWeek(jan1);
  std::int64_t t = jan1 + (5 - a);
  return a > 5 ? t + 4 : t - 3;
}

// The day numbers of 1 January 0001 and 31 December 9999.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kLastDay = 2958465;

void AppendNumber(std::string& out, std::int64_t v, int width) {
  char buf[24];
  int n = 0;
  bool negative = v < 0;
  std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    buf[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) out.push_back('-');
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

class HostClock {
 public:
  static const SystemFacts& Get() {
    static HostSystemFacts facts;
    return facts;
  }
};

const SystemFacts* g_facts = nullptr;
DateOrder g_order = DateOrder::MonthDayYear;

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<std::int64_t> EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  return CivilToDays(year, month, day);
}

CivilDate DecodeDate(std::int64_t day_number) {
  std::int64_t z = day_number - 25569 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilDate c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
  return c;
}

int DayOfWeek(std::int64_t day_number) {
  // Day 0 was a Saturday.
  return static_cast<int>(((day_number % 7 + 7) % 7 + 6) % 7 + 1);
}

DayAndTime SplitDateTime(DateTimeValue value) {
  auto total = static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
  DayAndTime r;
  r.day = total / kMsPerDay;
  r.ms = (total < 0 ? -total : total) % kMsPerDay;
  return r;
}

DateTimeValue JoinDateTime(std::int64_t day, std::int64_t ms) {
  double frac = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return day < 0 ? static_cast<double>(day) - frac : static_cast<double>(day) + frac;
}

std::int64_t NthWeekdayOfMonth(int occurrence, int weekday, int month, int year) {
  if (weekday < 1 || weekday > 7) throw GenerationError("Day between Sunday and Saturday");
  if (month < 1 || month > 12) throw GenerationError("Month should be between 1 and 12");
  if (occurrence < 1 || occurrence > 5)
    throw GenerationError("Value should be between first and fifth only");
  std::int64_t first = CivilToDays(year, month, 1);
  int w = DayOfWeek(first);
  std::int64_t date = weekday < w ? first + (weekday + 7 * occurrence - w)
                                  : first + (weekday + 7 * occurrence - w - 7);
  if (date - first + 1 > DaysInMonth(year, month)) return 0;
  return date;
}

IsoWeek IsoWeekDate(std::int64_t day_number) {
  int year = DecodeDate(day_number).year;
  std::int64_t monday = IsoWeekOneMonday(year);
  IsoWeek r;
  std::int64_t diff;
  if (day_number >= monday) {
    diff = day_number - monday;
    r.year = year;
    // Late December can belong to week 1 of the next year even 364 days after this
    // year's week 1 began (29 December 2008 is 2009-W01), so test every day of December.
    if (diff >= 364 - 6) {
      std::int64_t next = IsoWeekOneMonday(year + 1);
      if (day_number >= next) {
        r.year = year + 1;
        diff = day_number - next;
      }
    }
  } else {
    r.year = year - 1;
    diff = day_number - IsoWeekOneMonday(year - 1);
  }
  r.week = static_cast<int>(diff / 7 + 1);
  r.day = static_cast<int>(diff % 7 + 1);
  return r;
}

const SystemFacts& DateFacts() { return g_facts ? *g_facts : HostClock::Get(); }
void SetDateFacts(const SystemFacts* facts) { g_facts = facts; }

DateTimeValue NowValue(const SystemFacts& facts) {
  ClockTime t = facts.LocalNow();
  auto day = EncodeDate(t.year, t.month, t.day).value_or(0);
  return JoinDateTime(day, ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond);
}

DateOrder DateOrderOfFormat(std::string_view format) {
  char c = format.empty() ? 0 : date_pattern::Lower(format.front());
  if (c == 'd') return DateOrder::DayMonthYear;
  if (c == 'm') return DateOrder::MonthDayYear;
  return DateOrder::YearMonthDay;
}

DateOrder ActiveDateOrder() { return g_order; }
void SetActiveDateOrder(DateOrder order) { g_order = order; }

std::string_view ShortDatePattern(DateOrder order) {
  switch (order) {
    case DateOrder::DayMonthYear: return "dd/mm/yyyy";
    case DateOrder::MonthDayYear: return "mm/dd/yyyy";
    default: return "yyyy/mm/dd";
  }
}

std::string_view LongTimePattern(const FormatSet& formats) {
  return formats.hour24 ? "hh:nn:ss" : "h:nn:ss ampm";
}

void FormatDateTimeTo(std::string& out, DateTimeValue value, std::string_view pattern,
                      const FormatSet& formats) {
  using date_pattern::Tok;
  if (!std::isfinite(value) || value < static_cast<double>(kFirstDay) - 1 ||
      value > static_cast<double>(kLastDay) + 1)
    throw GenerationError("Invalid argument to date encode");
  DayAndTime dt = SplitDateTime(value);
  CivilDate date = DecodeDate(dt.day);
  int hour = static_cast<int>(dt.ms / 3600000);
  int minute = static_cast<int>(dt.ms / 60000 % 60);
  int second = static_cast<int>(dt.ms / 1000 % 60);
  int milli = static_cast<int>(dt.ms % 1000);
  bool pm = hour >= 12;
  date_pattern::Cursor cursor(pattern);
  for (;;) {
    date_pattern::Token t = cursor.Next();
    switch (t.kind) {
      case Tok::End: return;
      case Tok::Literal: out.append(t.text); break;
      case Tok::DateSep: out.push_back(formats.date_separator); break;
      case Tok::TimeSep: out.push_back(formats.time_separator); break;
      case Tok::Day: AppendNumber(out, date.day, t.width); break;
      case Tok::DayName:
        out.append((t.width == 3 ? kShortDayNames : kLongDayNames)[DayOfWeek(dt.day) - 1]);
        break;
      case Tok::Month: AppendNumber(out, date.month, t.width); break;
      case Tok::MonthName:
        out.append((t.width == 3 ? kShortMonthNames : kLongMonthNames)[date.month - 1]);
        break;
      case Tok::Year:
        AppendNumber(out, t.width == 2 ? date.year % 100 : date.year, t.width);
        break;
      case Tok::Hour: {
        int h = hour;
        if (t.twelve_hour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        AppendNumber(out, h, t.width);
        break;
      }
      case Tok::Minute: AppendNumber(out, minute, t.width); break;
      case Tok::Second: AppendNumber(out, second, t.width); break;
      case Tok::Milli: AppendNumber(out, milli, t.width); break;
      case Tok::AmPmSet: out.append(pm ? formats.pm : formats.am); break;
      case Tok::AmPmFixed: out.append(t.text.substr(pm ? 3 : 0, 2)); break;
      case Tok::APFixed: out.push_back(t.text[pm ? 2 : 0]); break;
    }
  }
}

std::string FormatDateTime(DateTimeValue value, std::string_view pattern,
                           const FormatSet& formats) {
  std::string out;
  FormatDateTimeTo(out, value, pattern, formats);
  return out;
}

}  // namespace qz
