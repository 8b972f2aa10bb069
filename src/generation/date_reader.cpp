// The readers of date and time texts: by a date pattern, by the short date order, and the
// rule-cell readers built on both.
#include <string>

#include "generation/date_format.h"
#include "generation/date_pattern_tokens.h"
#include "generation/generation_error.h"

namespace qz {

namespace {

using date_pattern::Lower;
using date_pattern::StartsWithNoCase;

// A cursor over one text. Char and Word move i only when they match; Number moves past the digits
// it reads and stops at max_digits, so "12345" read with 2 gives 12 and leaves "345" for the next
// read.
struct Scanner {
  std::string_view s;
  std::size_t i = 0;

  bool AtEnd() const { return i >= s.size(); }
  void SkipBlanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  // Up to max_digits digits; digits gets their count.
  bool Number(int max_digits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < max_digits) {
      value = value * 10 + (s[i] - '0');
      ++i;
      ++digits;
    }
    return digits > 0;
  }
  bool Char(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // A word, case-insensitively; the empty word never matches.
  bool Word(std::string_view word) {
    // An empty word is refused here so an empty am or pm text in the set cannot match at every
    // position.
    if (word.empty() || s.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (Lower(s[i + k]) != Lower(word[k])) return false;
    i += word.size();
    return true;
  }
};

int CurrentYear() {
  // Read through DateFacts so a test clock set with SetDateFacts also fixes the year that missing
  // and two-digit years resolve to.
  return DateFacts().LocalNow().year;
}

// Two-digit years fall within the 50 years before and after the current year.
int ExpandYear(int year, int digits) {
  if (digits > 2) return year;
  // The year is put in the century of threshold (current year - 50) and moved one century on if it
  // falls below it, so results lie in threshold..threshold+99. With threshold 1980, 45 gives 1945,
  // which is below, so 2045; 85 gives 1985.
  int threshold = CurrentYear() - 50;
  int y = year + threshold - threshold % 100;
  if (y < threshold) y += 100;
  return y;
}

std::optional<std::int64_t> TimeMs(int h, int n, int s, int z) {
  // Ranges are checked before combining: 1:02:03.004 gives ((1*60+2)*60+3)*1000+4 = 3723004.
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || z < 0 || z > 999)
    return std::nullopt;
  return ((h * 60LL + n) * 60 + s) * 1000 + z;
}

// Reads AM or PM: 0 for morning, 12 for afternoon, -1 for neither.
int ScanAmPm(Scanner& sc, const FormatSet& formats) {
  sc.SkipBlanks();
  // The set's texts are tried before the English ones. Leading blanks are consumed even when
  // neither matches.
  if (sc.Word(formats.am) || sc.Word("AM")) return 0;
  if (sc.Word(formats.pm) || sc.Word("PM")) return 12;
  return -1;
}

std::optional<std::int64_t> ScanDateAt(Scanner& sc, DateOrder order, const FormatSet& formats) {
  int n[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  sc.SkipBlanks();
  // Each number may have up to 9 digits, and blanks may stand on either side of a separator.
  if (!sc.Number(9, n[0], digits[0])) return std::nullopt;
  sc.SkipBlanks();
  if (!sc.Char(formats.date_separator)) return std::nullopt;
  sc.SkipBlanks();
  if (!sc.Number(9, n[1], digits[1])) return std::nullopt;
  int count = 2;
  // If no second separator follows, the position goes back to the end of the second number, so the
  // blanks are left for a time that may follow.
  std::size_t before = sc.i;
  sc.SkipBlanks();
  if (sc.Char(formats.date_separator)) {
    sc.SkipBlanks();
    if (!sc.Number(9, n[2], digits[2])) return std::nullopt;
    count = 3;
  } else {
    sc.i = before;
  }
  int y, m, d, year_digits = 4;
  if (count == 2) {
    // Two numbers: the year is the current one, not expanded. Any order but day-first reads month
    // then day, so year-first also does.
    y = CurrentYear();
    if (order == DateOrder::DayMonthYear) {
      d = n[0];
      m = n[1];
    } else {
      m = n[0];
      d = n[1];
    }
  } else {
    switch (order) {
      case DateOrder::DayMonthYear:
        d = n[0];
        m = n[1];
        y = n[2];
        year_digits = digits[2];
        break;
      case DateOrder::MonthDayYear:
        m = n[0];
        d = n[1];
        y = n[2];
        year_digits = digits[2];
        break;
      default:
        y = n[0];
        m = n[1];
        d = n[2];
        year_digits = digits[0];
        break;
    }
    // The digit count of the written year decides expansion, so "0045" stays year 45 while "45" is
    // moved into the 100-year window.
    y = ExpandYear(y, year_digits);
  }
  // EncodeDate rejects impossible days, so 31 in month 4 makes the whole date fail.
  return EncodeDate(y, m, d);
}

std::optional<std::int64_t> ScanTimeAt(Scanner& sc, const FormatSet& formats) {
  int base = ScanAmPm(sc, formats);
  sc.SkipBlanks();
  int h = 0, n = 0, s = 0, z = 0, digits = 0;
  if (!sc.Number(9, h, digits)) return std::nullopt;
  if (sc.Char(formats.time_separator)) {
    if (!sc.Number(9, n, digits)) return std::nullopt;
    if (sc.Char(formats.time_separator)) {
      if (!sc.Number(9, s, digits)) return std::nullopt;
      // A decimal separator after the seconds must be followed by 1 to 3 digits.
      if (sc.Char(formats.decimal) && !sc.Number(3, z, digits)) return std::nullopt;
    }
  }
  // An AM/PM text is looked for after the digits only when none came before them.
  if (base < 0) base = ScanAmPm(sc, formats);
  if (base >= 0) {
    // With AM/PM the hour must be 1..12. 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (h == 0 || h > 12) return std::nullopt;
    if (h == 12) h = 0;
    h += base;
  }
  // Trailing blanks are consumed so callers that require AtEnd accept them.
  sc.SkipBlanks();
  return TimeMs(h, n, s, z);
}

// Matches one of the names at the scanner (longest first), returning its index or -1.
int MatchName(Scanner& sc, const char* const* long_names, const char* const* short_names,
              int count) {
  // Long names are tried first, so "Monday" is not taken as "Mon" with "day" left over.
  for (int k = 0; k < count; ++k)
    if (sc.Word(long_names[k])) return k;
  for (int k = 0; k < count; ++k)
    if (sc.Word(short_names[k])) return k;
  return -1;
}

bool MatchLiteral(Scanner& sc, std::string_view text) {
  for (char c : text) {
    if (c == ' ') {
      // A blank in the literal needs at least one blank in the text, then takes the whole run of
      // blanks and tabs. Other characters compare without case.
      if (sc.AtEnd() || sc.s[sc.i] != ' ') return false;
      sc.SkipBlanks();
    } else if (sc.AtEnd() || Lower(sc.s[sc.i]) != Lower(c)) {
      return false;
    } else {
      ++sc.i;
    }
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The DateTimes cleaning of hand-written texts: keep blanks, digits and the set's
// separators; a leading "-" or enclosing parentheses make the text negative.
std::string CleanDateTimeText(std::string_view text, const FormatSet& formats) {
  // Letters are dropped, an AM/PM text among them, and only one trailing blank is removed.
  std::string kept;
  for (char c : text)
    if (c == ' ' || (c >= '0' && c <= '9') || c == formats.decimal || c == formats.date_separator ||
        c == formats.time_separator || c == formats.thousands)
      kept.push_back(c);
  if (!kept.empty() && kept.back() == ' ') kept.pop_back();
  bool negative = (!text.empty() && text.front() == '-') ||
                  (text.size() >= 2 && text.front() == '(' && text.back() == ')');
  return negative ? "-" + kept : kept;
}

}  // namespace

std::optional<DateTimeValue> ReadByPattern(std::string_view text, std::string_view pattern,
                                           const FormatSet& formats) {
  using date_pattern::Tok;
  // Both text and pattern are trimmed, so surrounding blanks never decide a match.
  if (Trim(text).empty()) return std::nullopt;
  Scanner sc{Trim(text)};
  // Date parts the pattern lacks keep these values: month 1, day 1, and a year taken from the
  // clock later.
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0;
  int year_digits = 4;
  bool has_date = false, has_year = false;
  int ampm = -1;  // -1 none, 0 morning, 12 afternoon
  bool twelve_hour = false;
  date_pattern::Cursor cursor(Trim(pattern));
  int digits = 0;
  for (date_pattern::Token t = cursor.Next(); t.kind != Tok::End; t = cursor.Next()) {
    bool ok = true;
    switch (t.kind) {
      case Tok::End:
        break;
      case Tok::Literal:
        ok = MatchLiteral(sc, t.text);
        break;
      case Tok::DateSep:
        ok = sc.Char(formats.date_separator);
        break;
      case Tok::TimeSep:
        ok = sc.Char(formats.time_separator);
        break;
      case Tok::Day:
        ok = sc.Number(2, day, digits);
        has_date = true;
        break;
      case Tok::DayName:
        // A day name only has to be one of the names. It does not feed the date and is not checked
        // against it.
        ok = MatchName(sc, kLongDayNames, kShortDayNames, 7) >= 0;
        break;
      case Tok::Month:
        ok = sc.Number(2, month, digits);
        has_date = true;
        break;
      case Tok::MonthName:
        month = MatchName(sc, kLongMonthNames, kShortMonthNames, 12) + 1;
        ok = month > 0;
        has_date = true;
        break;
      case Tok::Year:
        // A Year token reads at most its width in digits. year_digits records how many were read,
        // so "yy" reading "7" counts as a two-digit year to expand.
        ok = sc.Number(t.width, year, year_digits);
        has_date = has_year = true;
        break;
      case Tok::Hour:
        ok = sc.Number(2, hour, digits);
        twelve_hour = twelve_hour || t.twelve_hour;
        break;
      case Tok::Minute:
        ok = sc.Number(2, minute, digits);
        break;
      case Tok::Second:
        ok = sc.Number(2, second, digits);
        break;
      case Tok::Milli:
        ok = sc.Number(3, milli, digits);
        break;
      case Tok::AmPmSet:
        if (sc.Word(formats.pm) || sc.Word("PM"))
          ampm = 12;
        else if (sc.Word(formats.am) || sc.Word("AM") || formats.am.empty())
          ampm = 0;
        else
          ok = false;
        break;
      case Tok::AmPmFixed:
        if (sc.Word("pm"))
          ampm = 12;
        else if (sc.Word("am"))
          ampm = 0;
        else
          ok = false;
        break;
      case Tok::APFixed:
        if (sc.Word("p"))
          ampm = 12;
        else if (sc.Word("a"))
          ampm = 0;
        else
          ok = false;
        break;
    }
    if (!ok) return std::nullopt;
  }
  // Text left over after the last token makes the read fail.
  if (!sc.AtEnd()) return std::nullopt;
  // AM/PM shifts the hour only when an hour token is on the 12-hour clock. Otherwise the hour is
  // read as written.
  if (ampm >= 0 && twelve_hour) {
    if (hour == 0 || hour > 12) return std::nullopt;
    hour = (hour == 12 ? 0 : hour) + ampm;
  }
  auto ms = TimeMs(hour, minute, second, milli);
  if (!ms) return std::nullopt;
  // A pattern with no date tokens gives day 0, so the result is a time of day alone.
  std::int64_t date_day = 0;
  if (has_date) {
    int y = has_year ? ExpandYear(year, year_digits) : CurrentYear();
    auto d = EncodeDate(y, month, day);
    if (!d) return std::nullopt;
    date_day = *d;
  }
  return JoinDateTime(date_day, *ms);
}

std::optional<DateTimeValue> ScanDate(std::string_view text, DateOrder order,
                                      const FormatSet& formats) {
  Scanner sc{text};
  auto d = ScanDateAt(sc, order, formats);
  // Trailing blanks are allowed, but nothing else may follow the date.
  sc.SkipBlanks();
  if (!d || !sc.AtEnd()) return std::nullopt;
  return static_cast<DateTimeValue>(*d);
}

std::optional<DateTimeValue> ScanTime(std::string_view text, const FormatSet& formats) {
  Scanner sc{text};
  auto ms = ScanTimeAt(sc, formats);
  if (!ms || !sc.AtEnd()) return std::nullopt;
  return JoinDateTime(0, *ms);
}

std::optional<DateTimeValue> ScanDateTime(std::string_view text, DateOrder order,
                                          const FormatSet& formats) {
  Scanner sc{text};
  auto d = ScanDateAt(sc, order, formats);
  // When no date starts the text, the whole text is read again as a time.
  if (!d) return ScanTime(text, formats);
  sc.SkipBlanks();
  if (sc.AtEnd()) return static_cast<DateTimeValue>(*d);
  auto ms = ScanTimeAt(sc, formats);
  if (!ms || !sc.AtEnd()) return std::nullopt;
  return JoinDateTime(*d, *ms);
}

DateTimeValue ReadRuleDate(std::string_view text, std::string_view pattern, DateOrder order,
                           const FormatSet& formats) {
  // A pattern read is cut to its day, so any time of day in the text is dropped.
  if (auto v = ReadByPattern(text, pattern, formats)) return SplitDateTime(*v).day;
  if (auto v = ScanDate(text, order, formats)) return *v;
  throw GenerationError("'" + std::string(text) + "' is not a valid date");
}

DateTimeValue ReadRuleDateTime(std::string_view text, std::string_view pattern, DateOrder order,
                               const FormatSet& formats) {
  // The rule's own pattern first: cleaning would drop an AM/PM text and turn 1 PM into 1 AM.
  if (auto v = ReadByPattern(text, pattern, formats)) return *v;
  // Only after the pattern fails is the text cleaned and read in the given order.
  if (auto v = ScanDateTime(CleanDateTimeText(text, formats), order, formats)) return *v;
  throw GenerationError("'" + std::string(text) + "' is not a valid date and time");
}

DateTimeValue ReadRuleTime(std::string_view text, std::string_view pattern,
                           const FormatSet& formats) {
  // Only the time of day of a pattern read is kept: any date in the text becomes day 0.
  if (auto v = ReadByPattern(text, pattern, formats)) return JoinDateTime(0, SplitDateTime(*v).ms);
  if (auto v = ScanTime(text, formats)) return *v;
  throw GenerationError("'" + std::string(text) + "' is not a valid time");
}

}  // namespace qz
