/*
 * Holds the editing rules of the date and time dialogs: repairing a reopened rule's separator,
 * stepping one field under the caret, the Times width, the fallback pattern lists and turning a
 * pattern into Qt notation. RepairSeparatorToOffered runs RepairSeparator on copies and keeps the
 * result only when it is an offered pattern. StepDateTimeField reads the text and splits it into
 * calendar and clock parts. It then changes one field, clamps the day and writes the value back
 * with the same format. QtDisplayFormatOf walks the pattern's tokens, emitting Qt fields and
 * gathering the literals between them into quoted runs.
 */
#include "generation/date_rule_edits.h"

#include <algorithm>

#include "generation/date_pattern_tokens.h"
#include "generation/generation_error.h"

namespace qz {

namespace {

void ReplaceAll(std::string& s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
}

// Wraps by one step only: a value above hi becomes lo and one below lo becomes hi, which suits
// deltas of 1 and -1; e.g. Wrap(13, 1, 12) and Wrap(15, 1, 12) both give 1, and Wrap(0, 1, 12)
// gives 12.
int Wrap(int v, int lo, int hi) {
  if (v > hi) return lo;
  if (v < lo) return hi;
  return v;
}

// Surrounds text with single quotes and doubles any quote inside it, so it's becomes 'it''s'.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '\'';
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
}

}  // namespace

void RepairSeparator(std::string& format, std::string& start, std::string& stop, char regional,
                     bool time_pattern) {
  // Nothing to repair when the regional separator already occurs in format, which also makes a
  // second call change nothing.
  if (format.find(regional) != std::string::npos) return;
  // Scans from the end so the last non-letter wins; e.g. date pattern "dd.mm.yyyy" with regional
  // '/' takes '.', and every '.' in format, start and stop becomes '/'.
  for (auto it = format.rbegin(); it != format.rend(); ++it) {
    char c = date_pattern::Lower(*it);
    bool letter = time_pattern ? (c >= 'a' && c <= 'z') : (c == 'd' || c == 'm' || c == 'y');
    // A blank or a quote is never a separator: taking one would rewrite "dd mmm yyyy".
    if (letter || c == ' ' || c == '\'' || c == '"') continue;
    char old = *it;
    // Every occurrence of the old character is replaced, not only the one found, and start and
    // stop get the same mapping so they still read under the new format.
    ReplaceAll(format, old, regional);
    ReplaceAll(start, old, regional);
    ReplaceAll(stop, old, regional);
    return;
  }
}

void RepairSeparatorToOffered(std::string& format, std::string& start, std::string& stop,
                              char regional, bool time_pattern,
                              const std::vector<std::string>& offered) {
  auto is_offered = [&offered](const std::string& f) {
    return std::find(offered.begin(), offered.end(), f) != offered.end();
  };
  if (is_offered(format)) return;
  // Works on copies, so a repair that gives no offered pattern leaves the caller's strings as they
  // were.
  std::string f = format, a = start, b = stop;
  RepairSeparator(f, a, b, regional, time_pattern);
  if (!is_offered(f)) return;
  format = std::move(f);
  start = std::move(a);
  stop = std::move(b);
}

std::optional<std::string> StepDateTimeField(std::string_view text, int caret, int delta,
                                             std::string_view format, DateOrder read_order,
                                             const FormatSet& formats) {
  DateTimeValue v;
  try {
    v = ReadRuleDateTime(text, format, read_order, formats);
  } catch (const GenerationError&) {
    return std::nullopt;
  }
  DayAndTime dt = SplitDateTime(v);
  CivilDate d = DecodeDate(dt.day);
  // dt.ms is milliseconds into the day; e.g. 45296789 gives h 12, n 34 and s 56, and the 789 ms
  // are not carried into the rebuilt value.
  int h = static_cast<int>(dt.ms / 3600000), n = static_cast<int>(dt.ms / 60000 % 60),
      s = static_cast<int>(dt.ms / 1000 % 60);
  // The field layout follows the order of format; read_order only affects reading the text.
  DateOrder order = DateOrderOfFormat(format);
  enum Field { Day, Month, Year, Hour, Minute, Second } field;
  // Caret positions assume two-digit day and month, a four-digit year, then hh:nn:ss; e.g. caret 4
  // in a day-month-year text is below 6 and (4 <= 2) is false against true, so the field is Month.
  if (caret >= 17)
    field = Second;
  else if (caret >= 14)
    field = Minute;
  else if (caret >= 11)
    field = Hour;
  else if (order == DateOrder::YearMonthDay)
    field = caret <= 4 ? Year : (caret <= 7 ? Month : Day);
  else if (caret >= 6)
    field = Year;
  else if ((caret <= 2) == (order == DateOrder::DayMonthYear))
    field = Day;
  else
    field = Month;
  switch (field) {
    case Day:
      d.day = Wrap(d.day + delta, 1, 31);
      break;
    case Month:
      d.month = Wrap(d.month + delta, 1, 12);
      break;
    case Year:
      d.year = Wrap(d.year + delta, 1600, 3000);
      break;
    case Hour:
      h = Wrap(h + delta, 0, 23);
      break;
    case Minute:
      n = Wrap(n + delta, 0, 59);
      break;
    case Second:
      s = Wrap(s + delta, 0, 59);
      break;
  }
  // The day is clamped after any change, so stepping the month of 31 January gives the last day of
  // February rather than an impossible date.
  d.day = std::min(d.day, DaysInMonth(d.year, d.month));
  auto day = EncodeDate(d.year, d.month, d.day);
  // A date EncodeDate rejects ends the step with nullopt, as unreadable text does.
  if (!day) return std::nullopt;
  // Rebuilds the time of day from h, n and s; e.g. 12:34:56 gives ((12*60+34)*60+56)*1000 =
  // 45296000 ms.
  return FormatDateTime(JoinDateTime(*day, ((h * 60LL + n) * 60 + s) * 1000), format, formats);
}

int TimesWidth(std::string_view format) {
  // An "ampm" in any case shortens the width by 2 however often it occurs; e.g. "h:nn:ss ampm", 12
  // characters long, gives 10.
  int width = static_cast<int>(format.size());
  for (std::size_t i = 0; i + 4 <= format.size(); ++i)
    if (date_pattern::StartsWithNoCase(format, i, "ampm")) return width - 2;
  return width;
}

std::vector<std::string> DatePatternsOf(const FormatSet& formats) {
  // A non-empty list from the set is returned as it stands; the built-in patterns are never merged
  // into it.
  if (!formats.date_formats.empty()) return formats.date_formats;
  return {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd", "dd/mmm/yyyy", "dddd, dd/mmmm/yyyy"};
}

std::vector<std::string> DateTimePatternsOf(const FormatSet& formats) {
  if (!formats.datetime_formats.empty()) return formats.datetime_formats;
  return {"dd/mm/yyyy hh:nn:ss", "mm/dd/yyyy hh:nn:ss", "yyyy/mm/dd hh:nn:ss"};
}

std::vector<std::string> TimePatternsOf(const FormatSet& formats) {
  if (!formats.time_formats.empty()) return formats.time_formats;
  return {"hh:nn:ss", "h:nn:ss ampm", "hh:nn", "hh:nn:ss.zzz"};
}

std::string QtDisplayFormatOf(std::string_view pattern, const FormatSet& formats) {
  using date_pattern::Tok;
  // Indexed by token width; index 0 is empty, so widths 1 to 4 are expected.
  static const char* const kDay[] = {"", "d", "dd", "ddd", "dddd"};
  static const char* const kMonth[] = {"", "M", "MM", "MMM", "MMMM"};
  std::string out;
  std::string literal;  // adjacent literals go into one quoted run: '' inside a run is a quote
  // Each field first flushes the pending literal text, so the literals between two fields come out
  // in order as one quoted run.
  auto field = [&](const char* qt) {
    if (!literal.empty()) AppendQuoted(out, literal);
    literal.clear();
    out += qt;
  };
  date_pattern::Cursor cursor(pattern);
  for (date_pattern::Token t = cursor.Next(); t.kind != Tok::End; t = cursor.Next()) {
    switch (t.kind) {
      case Tok::Day:
      case Tok::DayName:
        field(kDay[t.width]);
        break;
      case Tok::Month:
      case Tok::MonthName:
        field(kMonth[t.width]);
        break;
      case Tok::Year:
        field(t.width == 2 ? "yy" : "yyyy");
        break;
      case Tok::Hour:
        field(t.width == 2 ? "hh" : "h");
        break;
      case Tok::Minute:
        field(t.width == 2 ? "mm" : "m");
        break;
      case Tok::Second:
        field(t.width == 2 ? "ss" : "s");
        break;
      case Tok::Milli:
        field("zzz");
        break;
      case Tok::AmPmSet:
      case Tok::AmPmFixed:
      case Tok::APFixed:
        field("AP");
        break;
      case Tok::DateSep:
        // Separator tokens take the set's current separators, not the character written in the
        // pattern.
        literal += formats.date_separator;
        break;
      case Tok::TimeSep:
        literal += formats.time_separator;
        break;
      default:
        literal += t.text;
        break;
    }
  }
  // Flushes literal text that follows the last field.
  if (!literal.empty()) AppendQuoted(out, literal);
  return out;
}

}  // namespace qz
