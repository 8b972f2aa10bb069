/*
 * Converts between day numbers counted from 30 December 1899 and calendar dates, weekdays and ISO
 * weeks, and turns date-time values into text. A DatePattern reads its pattern once through
 * date_pattern::Cursor into tokens and a buffer of their texts, and records a bound on the output
 * length. Render then decodes the day, splits the time and writes each token straight into room
 * made in the output string. FormatDateTimeTo keeps the last pattern per thread so long runs reuse
 * it. The clock comes from the facts set on the current generation session, or from the host when
 * none are set.
 */
#include "generation/date_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "generation/date_pattern_tokens.h"
#include "generation/generation_error.h"
#include "generation/generation_session.h"

namespace qz {

// Sunday comes first, matching DayOfWeek's 1 for Sunday. Render indexes these arrays with
// DayOfWeek - 1 and month - 1.
const char* const kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
const char* const kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

namespace {

// Days from 30 December 1899 for any proleptic Gregorian date (no range check).
std::int64_t CivilToDays(std::int64_t y, int m, int d) {
  // January and February count as months 13 and 14 of the previous year, so 29 February ends the
  // counted year and the day-of-year formula needs no leap test. For example, 15 February 2000 is
  // counted in year 1999.
  y -= m <= 2;
  // Floor division, so years before 0 fall into the era below instead of rounding toward zero.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}

// Monday of ISO week 1 of a year.
std::int64_t IsoWeekOneMonday(std::int64_t year) {
  // DayOfWeek gives 1 for Sunday, so t is the Thursday of the Sunday-to-Saturday week that holds 1
  // January, and week 1 is the week holding the year's first Thursday. In 2009, 1 January is a
  // Thursday (a = 5), so t is that day and week 1 starts three days earlier, on 29 December 2008.
  // When 1 January is a Friday or Saturday that Thursday lies in the old year, so the Monday after
  // it (t + 4) is taken.
  std::int64_t jan1 = CivilToDays(year, 1, 1);
  int a = DayOfWeek(jan1);
  std::int64_t t = jan1 + (5 - a);
  return a > 5 ? t + 4 : t - 3;
}

// The day numbers of 1 January 0001 and 31 December 9999.
constexpr std::int64_t kFirstDay = -693593;
constexpr std::int64_t kLastDay = 2958465;

// Zero-padded to width.
char* PutNumber(char* p, std::int64_t v, int width) {
  // Fast path for four-digit values with width up to 4, which need no padding. Otherwise digits
  // are written from the right, zeros pad to width and the minus sign goes outside it: 5 in width
  // 3 gives 005, and -5 gives -005. Wider values are never cut, so 12345 in width 2 stays 12345.
  // The caller must already have made room.
  if (v >= 1000 && v <= 9999 && width <= 4) {  // a year, the usual case
    const int y = static_cast<int>(v);
    p[0] = static_cast<char>('0' + y / 1000);
    p[1] = static_cast<char>('0' + y / 100 % 10);
    p[2] = static_cast<char>('0' + y / 10 % 10);
    p[3] = static_cast<char>('0' + y % 10);
    return p + 4;
  }
  char buf[24];
  char* end = buf + sizeof buf;
  char* q = end;
  bool negative = v < 0;
  std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  do {
    *--q = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (end - q < width && q > buf + 1) *--q = '0';
  if (negative) *--q = '-';
  std::memcpy(p, q, static_cast<std::size_t>(end - q));
  return p + (end - q);
}

// Two digits, the usual day, month, hour, minute and second.
char* PutTwoDigits(char* p, int v) {
  // Only for values 0 to 99.
  p[0] = static_cast<char>('0' + v / 10);
  p[1] = static_cast<char>('0' + v % 10);
  return p + 2;
}

char* PutText(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

class HostClock {
 public:
  // One HostSystemFacts is made on first use and lives for the rest of the program, so the
  // reference DateFacts returns stays valid.
  static const SystemFacts& Get() {
    static const HostSystemFacts facts{};
    return facts;
  }
};

}  // namespace

bool IsLeapYear(int year) {
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 gives 0, which makes EncodeDate's day check fail for any day.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<std::int64_t> EncodeDate(int year, int month, int day) {
  // Accepts years 1 to 9999 only, and the day must exist: 29 February 2023 gives nullopt, while 29
  // February 2024 gives a day number.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  return CivilToDays(year, month, day);
}

namespace {

// Years 1..9999 by 32-bit multiplications alone (the calendar as Euclidean affine functions,
// after Neri and Schneider): the export turns a date into text for every value.
CivilDate DecodeDateInRange(std::int64_t day_number) {
  // Days counted from 1 March of a year far enough back that all of them are positive.
  constexpr std::uint32_t kEras = 82;
  constexpr std::uint32_t kShift = 719468 + 146097 * kEras;  // 1 March 0000 lies at 719468
  // Converting to uint32 wraps negative differences, and adding kShift wraps them back, so the sum
  // is the true count. For 1 January 0001 it is 306 + 146097 * 82, and for 31 December 9999, 4 * n
  // + 3 is 62529275, well inside 32 bits.
  const std::uint32_t n = static_cast<std::uint32_t>(day_number - 25569) + kShift;
  const std::uint32_t n1 = 4 * n + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint32_t n2 = n1 % 146097 | 3;
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const auto year_of_century = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t day_of_year = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const std::uint32_t month = n3 >> 16;
  // Days are counted from 1 March, and March to December take 306 days, so a day_of_year of 306 or
  // more is January or February. For those, month comes out 13 or 14 and the year is one later.
  // Day 306 gives n3 = 853059, month 13 and day 1: 1 January.
  const bool january_or_february = day_of_year >= 306;
  CivilDate c;
  // Subtracting 400 * kEras removes the years the shift added.
  c.year = static_cast<int>(100 * century + year_of_century) - static_cast<int>(400 * kEras) +
           (january_or_february ? 1 : 0);
  c.month = static_cast<int>(january_or_february ? month - 12 : month);
  c.day = static_cast<int>((n3 & 0xFFFF) / 2141) + 1;
  return c;
}

}  // namespace

CivilDate DecodeDate(std::int64_t day_number) {
  // Days within years 1 to 9999 take the 32-bit path, and any other day number uses the same
  // March-based count in 64-bit arithmetic below.
  if (day_number >= kFirstDay && day_number <= kLastDay) return DecodeDateInRange(day_number);
  std::int64_t z = day_number - 25569 + 719468;
  // Floor division by the 146097 days of a 400-year era, so negative z lands in the era below.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilDate c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 belong to the next year in the March-based count, hence the added one.
  c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
  return c;
}

// Returns 1 for Sunday through 7 for Saturday. The inner (x % 7 + 7) % 7 keeps negative days in 0
// to 6, so day -1, 29 December 1899, gives 6 for Friday.
int DayOfWeek(std::int64_t day_number) {
  // Day 0 was a Saturday.
  return static_cast<int>(((day_number % 7 + 7) % 7 + 6) % 7 + 1);
}

DayAndTime SplitDateTime(DateTimeValue value) {
  // The value is rounded to whole milliseconds first, so 0.9999999999 becomes day 1 at 0 ms. The
  // day is truncated toward zero and the time is measured from it away from zero: -1.25 gives day
  // -1 and 6:00 (21600000 ms).
  auto total = static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
  DayAndTime r;
  r.day = total / kMsPerDay;
  r.ms = (total < 0 ? -total : total) % kMsPerDay;
  return r;
}

DateTimeValue JoinDateTime(std::int64_t day, std::int64_t ms) {
  // For negative days the fraction is subtracted, so JoinDateTime(-1, 21600000) gives -1.25 again,
  // the inverse of SplitDateTime.
  double frac = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return day < 0 ? static_cast<double>(day) - frac : static_cast<double>(day) + frac;
}

std::int64_t NthWeekdayOfMonth(int occurrence, int weekday, int month, int year) {
  // weekday runs from 1 for Sunday to 7 for Saturday, as in DayOfWeek.
  if (weekday < 1 || weekday > 7) throw GenerationError("Day between Sunday and Saturday");
  if (month < 1 || month > 12) throw GenerationError("Month should be between 1 and 12");
  if (occurrence < 1 || occurrence > 5)
    throw GenerationError("Value should be between first and fifth only");
  std::int64_t first = CivilToDays(year, month, 1);
  int w = DayOfWeek(first);
  // In 2024, 1 March is a Friday (w = 6). The second Monday (weekday 2, occurrence 2) is first + 2
  // + 14 - 6 = first + 10, which is 11 March. A weekday on or after w takes the extra - 7 so that
  // its first occurrence stays in the month's first week.
  std::int64_t date = weekday < w ? first + (weekday + 7 * occurrence - w)
                                  : first + (weekday + 7 * occurrence - w - 7);
  // A fifth occurrence that runs past the month's end gives 0.
  if (date - first + 1 > DaysInMonth(year, month)) return 0;
  return date;
}

IsoWeek IsoWeekDate(std::int64_t day_number) {
  // r.day runs from 1 for Monday to 7 for Sunday. Days before week 1 belong to the last week of
  // the year before: 1 January 2010, a Friday, comes before that year's week 1 on 4 January. It
  // lies 368 days after 29 December 2008, so it is week 53, day 5 of 2009.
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

const SystemFacts& DateFacts() {
  // Facts set for the current generation session win; otherwise the host clock is used.
  const SystemFacts* facts = CurrentGenerationState().date_facts;
  return facts ? *facts : HostClock::Get();
}
void SetDateFacts(const SystemFacts* facts) {
  // Only the pointer is stored, so the facts must outlive their use by the session. Passing null
  // returns to the host clock.
  CurrentGenerationState().date_facts = facts;
}

DateTimeValue NowValue(const SystemFacts& facts) {
  ClockTime t = facts.LocalNow();
  // A local date that EncodeDate rejects falls back to day 0. The time of day goes in as
  // milliseconds.
  auto day = EncodeDate(t.year, t.month, t.day).value_or(0);
  return JoinDateTime(day, ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond);
}

DateOrder DateOrderOfFormat(std::string_view format) {
  // Only the first letter counts, in either case: d gives day-month-year and m gives
  // month-day-year. Anything else, including an empty format, gives year-month-day.
  char c = format.empty() ? 0 : date_pattern::Lower(format.front());
  if (c == 'd') return DateOrder::DayMonthYear;
  if (c == 'm') return DateOrder::MonthDayYear;
  return DateOrder::YearMonthDay;
}

DateOrder& SessionDateOrder() {
  // A reference into the current session's state, so a change lasts for the rest of that session.
  return CurrentGenerationState().date_order;
}

std::string_view ShortDatePattern(DateOrder order) {
  switch (order) {
    case DateOrder::DayMonthYear:
      return "dd/mm/yyyy";
    case DateOrder::MonthDayYear:
      return "mm/dd/yyyy";
    default:
      return "yyyy/mm/dd";
  }
}

std::string_view LongTimePattern(const FormatSet& formats) {
  return formats.hour24 ? "hh:nn:ss" : "h:nn:ss ampm";
}

// literals_ holds every token's text in reading order. Render takes characters 0-1 or 3-4 of an
// AmPmFixed text and character 0 or 2 of an APFixed text.
struct DatePattern::Token {
  date_pattern::Tok kind = date_pattern::Tok::End;
  int width = 0;
  bool twelve_hour = false;
  std::uint32_t offset = 0;  // Literal, AmPmFixed, APFixed: the text in literals_
  std::uint32_t length = 0;
};

DatePattern::DatePattern(std::string_view pattern) : pattern_(pattern) {
  using date_pattern::Tok;
  date_pattern::Cursor cursor(pattern_);
  // Consecutive literal tokens become one token whose length grows, so Render copies each run of
  // literal text with a single memcpy.
  for (date_pattern::Token t = cursor.Next(); t.kind != Tok::End; t = cursor.Next()) {
    Token k;
    k.kind = t.kind;
    k.width = t.width;
    k.twelve_hour = t.twelve_hour;
    k.offset = static_cast<std::uint32_t>(literals_.size());
    k.length = static_cast<std::uint32_t>(t.text.size());
    if (t.kind == Tok::Literal && !tokens_.empty() && tokens_.back().kind == Tok::Literal) {
      tokens_.back().length += k.length;  // literals lie back to back in literals_
    } else {
      tokens_.push_back(k);
    }
    literals_.append(t.text);
    // max_length_ bounds the output so Render can resize only once. The length of AmPmSet text is
    // known only from the FormatSet at render time, so only a count of those tokens is kept here.
    switch (t.kind) {
      case Tok::Literal:
        max_length_ += t.text.size();
        break;
      case Tok::DateSep:
      case Tok::TimeSep:
      case Tok::APFixed:
        max_length_ += 1;
        break;
      case Tok::DayName:
      case Tok::MonthName:
        max_length_ += 9;
        break;  // Wednesday, September
      case Tok::AmPmSet:
        ++set_am_pm_;
        break;
      default:
        max_length_ += 6;
        break;  // numbers: the year 10000 at most
    }
  }
}

// Defined here, where Token is a complete type.
DatePattern::DatePattern(const DatePattern&) = default;
DatePattern& DatePattern::operator=(const DatePattern&) = default;
DatePattern::~DatePattern() = default;

namespace {

[[noreturn]] void OutOfRange() {
  throw GenerationError("Invalid argument to date encode");
}

// The day and time of value within the years 1 to 9999. A time that rounds to the next
// millisecond past the last moment of the range stays at that moment rather than carrying
// into year 10000 (or before year 1).
DayAndTime SplitWithinRange(DateTimeValue value) {
  // NaN, infinities and values a whole day or more beyond either end throw GenerationError. Values
  // just inside the range pass and are clamped below.
  if (!std::isfinite(value) || value <= static_cast<double>(kFirstDay) - 1 ||
      value >= static_cast<double>(kLastDay) + 1)
    OutOfRange();
  DayAndTime dt = SplitDateTime(value);
  // For example, kLastDay + 0.99999999999 rounds to the next midnight and becomes the last
  // millisecond of 31 December 9999.
  if (dt.day > kLastDay) dt = {kLastDay, kMsPerDay - 1};
  if (dt.day < kFirstDay) dt = {kFirstDay, kMsPerDay - 1};
  return dt;
}

}  // namespace

void DatePattern::FormatTo(std::string& out, DateTimeValue value, const FormatSet& formats) const {
  Render(out, SplitWithinRange(value), formats);
}

void DatePattern::FormatDayTo(std::string& out, std::int64_t day, const FormatSet& formats) const {
  // A day alone is drawn at midnight, and days outside years 1 to 9999 throw.
  if (day < kFirstDay || day > kLastDay) OutOfRange();
  Render(out, DayAndTime{day, 0}, formats);
}

void DatePattern::Render(std::string& out, const DayAndTime& dt, const FormatSet& formats) const {
  using date_pattern::Tok;
  CivilDate date = DecodeDate(dt.day);
  int hour = 0, minute = 0, second = 0, milli = 0;
  if (dt.ms != 0) {  // whole days (all Dates values) skip the divisions
    hour = static_cast<int>(dt.ms / 3600000);
    minute = static_cast<int>(dt.ms / 60000 % 60);
    second = static_cast<int>(dt.ms / 1000 % 60);
    milli = static_cast<int>(dt.ms % 1000);
  }
  // pm holds from 12:00 on. AmPmSet tokens take the FormatSet's texts, while the fixed forms take
  // their own pattern text.
  bool pm = hour >= 12;
  const std::string_view am_pm = pm ? formats.pm : formats.am;
  // Write through a pointer into room made once, then cut to what was written.
  const std::size_t old_size = out.size();
  // Grows once by the bound and trims at the end, so tokens write through p without a separate
  // append each. Each AmPmSet token gets room for the longer of the two texts.
  out.resize(old_size + max_length_ +
             static_cast<std::size_t>(set_am_pm_) * std::max(formats.am.size(), formats.pm.size()));
  char* const begin = out.data() + old_size;
  char* p = begin;
  const char* const literals = literals_.data();
  for (const Token& t : tokens_) {
    switch (t.kind) {
      case Tok::End:
        break;
      case Tok::Literal:
        std::memcpy(p, literals + t.offset, t.length);
        p += t.length;
        break;
      case Tok::DateSep:
        *p++ = formats.date_separator;
        break;
      case Tok::TimeSep:
        *p++ = formats.time_separator;
        break;
      case Tok::Day:
        p = t.width == 2 ? PutTwoDigits(p, date.day) : PutNumber(p, date.day, t.width);
        break;
      case Tok::DayName:
        p = PutText(p, (t.width == 3 ? kShortDayNames : kLongDayNames)[DayOfWeek(dt.day) - 1]);
        break;
      case Tok::Month:
        p = t.width == 2 ? PutTwoDigits(p, date.month) : PutNumber(p, date.month, t.width);
        break;
      case Tok::MonthName:
        p = PutText(p, (t.width == 3 ? kShortMonthNames : kLongMonthNames)[date.month - 1]);
        break;
      case Tok::Year:
        // A two-wide year keeps the last two digits, padded: 2005 gives 05.
        p = PutNumber(p, t.width == 2 ? date.year % 100 : date.year, t.width);
        break;
      case Tok::Hour: {
        int h = hour;
        // Twelve-hour clock: 0 reads 12, 13 reads 1, and 12 stays 12.
        if (t.twelve_hour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        p = t.width == 2 ? PutTwoDigits(p, h) : PutNumber(p, h, t.width);
        break;
      }
      case Tok::Minute:
        p = t.width == 2 ? PutTwoDigits(p, minute) : PutNumber(p, minute, t.width);
        break;
      case Tok::Second:
        p = t.width == 2 ? PutTwoDigits(p, second) : PutNumber(p, second, t.width);
        break;
      case Tok::Milli:
        // Milliseconds are padded to the token's width: 7 at width 3 gives 007.
        p = PutNumber(p, milli, t.width);
        break;
      case Tok::AmPmSet:
        p = PutText(p, am_pm);
        break;
      case Tok::AmPmFixed:
        p = PutText(p, std::string_view(literals + t.offset + (pm ? 3 : 0), 2));
        break;
      case Tok::APFixed:
        *p++ = literals[t.offset + (pm ? 2 : 0)];
        break;
    }
  }
  // Cuts the output back to the bytes actually written and drops the unused room.
  out.resize(old_size + static_cast<std::size_t>(p - begin));
}

void FormatDateTimeTo(std::string& out, DateTimeValue value, std::string_view pattern,
                      const FormatSet& formats) {
  // Callers render long runs with one pattern: keep the last one read.
  thread_local std::optional<DatePattern> cached;
  // Each thread keeps one parsed pattern, and a different pattern text replaces it, so alternating
  // between two patterns parses again each time.
  if (!cached || cached->Text() != pattern) cached.emplace(pattern);
  cached->FormatTo(out, value, formats);
}

std::string FormatDateTime(DateTimeValue value, std::string_view pattern,
                           const FormatSet& formats) {
  std::string out;
  FormatDateTimeTo(out, value, pattern, formats);
  return out;
}

}  // namespace qz
