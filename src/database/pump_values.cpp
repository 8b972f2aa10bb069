/*
 * Turns source texts into values that can be bound through ODBC. Small helpers trim, split without
 * allocating, check digit runs and test calendar dates, and the public parsers are built on them.
 * The date and time parsers guess among three field orders and accept an optional AM/PM word.
 * ParseSourceDate and ParseSourceTime read by a profile pattern through the active format set when
 * one is given, and fall back to the guessing parsers otherwise. Failures come back as nullopt or
 * false; only ThrowConversionFailure throws.
 */
#include "database/pump_values.h"

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "generation/date_format.h"
#include "generation/generation_error.h"
#include "settings/format_set.h"

namespace qz {

namespace {

// Only spaces and tabs are removed. A newline or other whitespace stays in the text, and the
// number and date parsers then reject it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Compares byte by byte after toupper, and only when the lengths match.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Digits only, 1 to max_digits of them.
std::optional<int> Digits(std::string_view s, std::size_t max_digits) {
  // No sign is accepted. The digit limit also bounds the value: callers pass 9 at most, and
  // 999999999 fits in an int, so the loop cannot overflow.
  if (s.empty() || s.size() > max_digits) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must already be in 1..12. DateInOrder's short-circuit checks the month before this is
  // called.
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Splits s at sep into at most N parts (no allocation); the count, or N + 1 when there are
// more parts than that.
template <std::size_t N>
std::size_t Split(std::string_view s, char sep, std::array<std::string_view, N>& parts) {
  // Tracing "1/2/3/4" with N = 3: the first three parts are "1", "2" and "3", then n reaches 3 and
  // 4 is returned. "1/2" returns 2, and an empty text returns 1 with one empty part.
  for (std::size_t n = 0;; ++n) {
    if (n == N) return N + 1;
    std::size_t p = s.find(sep);
    parts[n] = s.substr(0, p);
    if (p == std::string_view::npos) return n + 1;
    s.remove_prefix(p + 1);
  }
}

struct Ymd {
  int y, m, d;
};

// order picks which part is the year, month and day. For example, "03/04/2024" in order 0 is 3
// April 2024, while order 1 reads it as 4 March.
std::optional<Ymd> DateInOrder(const std::array<std::string_view, 3>& p, int order) {
  // order 0: d m y, 1: m d y, 2: y m d
  const std::string_view ys = order == 2 ? p[0] : p[2];
  const std::string_view ms = order == 1 ? p[0] : p[1];
  const std::string_view ds = order == 0 ? p[0] : order == 1 ? p[1] : p[2];
  auto y = Digits(ys, 4);
  auto m = Digits(ms, 2);
  auto d = Digits(ds, 2);
  // The year must be at least 1 and have 1 to 4 digits. The day is checked against the real month
  // length, so 29/02/2023 fails while 29/02/2024 passes.
  if (!y || !m || !d || *y < 1 || *m < 1 || *m > 12 || *d < 1 || *d > DaysIn(*y, *m))
    return std::nullopt;
  return Ymd{*y, *m, *d};
}

struct Hms {
  int h = 0, n = 0, s = 0;
  std::uint32_t fraction_ns = 0;
};

std::optional<Hms> TimeOf(std::string_view text, const PumpChars& chars) {
  text = Trim(text);
  // add is also the value added to the 12-hour reading when a marker is found.
  int add = -1;  // -1: 24-hour; 0: AM; 12: PM
  for (const auto& [word, offset] :
       {std::pair{std::string_view(chars.am), 0}, std::pair{std::string_view(chars.pm), 12}}) {
    // The marker must be shorter than the text, so a bare "PM" is not taken. AM is tried before
    // PM, and the blank before the marker is trimmed away.
    if (!word.empty() && text.size() > word.size() &&
        EqualNoCase(text.substr(text.size() - word.size()), word)) {
      text = Trim(text.substr(0, text.size() - word.size()));
      add = offset;
      break;
    }
  }
  std::array<std::string_view, 3> p;
  const std::size_t parts = Split(text, chars.time_separator, p);
  // Hours and minutes are required and seconds are optional. Four or more parts make Split return
  // 4, which is rejected here.
  if (parts < 2 || parts > 3) return std::nullopt;
  Hms t;
  std::string_view seconds = parts == 3 ? p[2] : std::string_view("0");
  // The fraction of the seconds may follow either a dot or a comma.
  std::size_t dot = seconds.find_first_of(".,");
  if (dot != std::string_view::npos) {
    std::string_view frac = seconds.substr(dot + 1);
    auto f = Digits(frac, 9);
    if (!f) return std::nullopt;
    std::uint32_t ns = static_cast<std::uint32_t>(*f);
    // The fraction is scaled to nanoseconds by its digit count: ".5" is 5 times ten eight times,
    // giving 500000000, and ".123" gives 123000000.
    for (std::size_t i = frac.size(); i < 9; ++i) ns *= 10;
    t.fraction_ns = ns;
    seconds = seconds.substr(0, dot);
  }
  auto h = Digits(p[0], 2), n = Digits(p[1], 2), s = Digits(seconds, 2);
  if (!h || !n || !s || *n > 59 || *s > 59) return std::nullopt;
  if (add >= 0) {
    if (*h < 1 || *h > 12) return std::nullopt;
    // On the 12-hour clock, 12 AM becomes 0, 12 PM stays 12 (0 + 12), and 1 PM becomes 13.
    t.h = *h % 12 + add;
  } else {
    if (*h > 23) return std::nullopt;
    t.h = *h;
  }
  t.n = *n;
  t.s = *s;
  return t;
}

}  // namespace

// This is positional initialization, so its order must follow PumpChars: decimal, date separator,
// time separator, AM, PM.
PumpChars PumpCharsOf(const RegionalChars& r) {
  return {r.decimal, r.date_separator, r.time_separator, r.am, r.pm};
}

// Any class not listed, such as Unknown, becomes None, and BindValue then binds nothing for it.
BindKind BindKindOf(FieldClass cls) {
  using F = FieldClass;
  switch (cls) {
    case F::String:
    case F::FixedChar:
    case F::WideString:
    case F::Memo:
      return BindKind::Text;
    case F::Smallint:
    case F::Word:
    case F::Integer:
    case F::Largeint:
      return BindKind::Int64;
    case F::Float:
      return BindKind::Double;
    case F::Currency:
    case F::BCD:
      return BindKind::Decimal;
    case F::Boolean:
      return BindKind::Bit;
    case F::Date:
      return BindKind::Date;
    case F::DateTime:
      return BindKind::Timestamp;
    case F::Time:
      return BindKind::Time;
    default:
      return BindKind::None;
  }
}

// A leading '+' is dropped because from_chars does not take one, while '-' is read by from_chars
// itself. Values beyond 64 bits, trailing characters and empty text all give nullopt.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Builds the plain form: the sign is kept only when negative, and the regional decimal character
// becomes '.' and may appear once. With ',' as the decimal, "-1,50" gives "-1.50", while "1.000,5"
// fails on the '.'. At least one digit is needed, so "-" alone fails. On failure, out may hold a
// partial text.
bool ParseDecimalTo(std::string_view text, char decimal, std::string& out) {
  text = Trim(text);
  out.clear();
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') out += '-';
    text.remove_prefix(1);
  }
  bool digits = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      out += c;
      digits = true;
    } else if (c == decimal && !point) {
      out += '.';
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::optional<std::string> ParseDecimal(std::string_view text, char decimal) {
  std::string out;
  if (!ParseDecimalTo(text, decimal, out)) return std::nullopt;
  return out;
}

// The part before the exponent goes through ParseDecimalTo so the regional decimal character is
// honoured; the exponent is then rewritten in C form. With ',' as the decimal, "1,5E+03" becomes
// "1.5e3", which is 1500.
std::optional<double> ParseDouble(std::string_view text, char decimal) {
  std::string_view t = Trim(text);
  // An exponent is a number too ("1.5E+03").
  std::size_t e = t.find_first_of("eE");
  std::string plain;
  if (!ParseDecimalTo(t.substr(0, e), decimal, plain)) return std::nullopt;
  if (e != std::string_view::npos) {
    auto exponent = ParseInteger(t.substr(e + 1));
    if (!exponent) return std::nullopt;
    // 24 characters hold any 64-bit integer with its sign.
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *exponent);
    plain += 'e';
    plain.append(digits, end);
  }
  double v = 0;
  // from_chars reads '.' regardless of the process locale, which is why the text was first
  // rewritten into that form.
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return v;
}

// The Null words are matched against the untrimmed text, so " N/A" is not Null, and " T" is false
// because its first character is a blank. Empty text is false, not Null.
Tristate ParseBoolean(std::string_view text) {
  for (std::string_view empty : {"Null", "-1", "2", "N/A", "Unknown"})
    if (EqualNoCase(text, empty)) return Tristate::Null;
  if (text.empty()) return Tristate::False;
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
  return c == '1' || c == 'T' || c == 'Y' ? Tristate::True : Tristate::False;
}

// Only the first blank separates the date from the time, and when with_time is false any blank
// rejects the text. Day-first is tried first: "04/13/2024" fails as day-month (month 13) and is
// read as 13 April, and "2024/04/13" only passes year-first.
std::optional<SQL_TIMESTAMP_STRUCT> ParseDateOrders(std::string_view text, const PumpChars& chars,
                                                    bool with_time) {
  text = Trim(text);
  std::string_view date = text, time;
  std::size_t blank = text.find(' ');
  if (blank != std::string_view::npos) {
    if (!with_time) return std::nullopt;
    date = text.substr(0, blank);
    time = Trim(text.substr(blank + 1));
  }
  std::array<std::string_view, 3> parts;
  if (Split(date, chars.date_separator, parts) != 3) return std::nullopt;
  std::optional<Ymd> ymd;
  for (int order = 0; order < 3 && !ymd; ++order) ymd = DateInOrder(parts, order);
  if (!ymd) return std::nullopt;
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = static_cast<SQLSMALLINT>(ymd->y);
  ts.month = static_cast<SQLUSMALLINT>(ymd->m);
  ts.day = static_cast<SQLUSMALLINT>(ymd->d);
  // With no time part the result stays at midnight, since the struct was zero-initialized.
  if (!time.empty()) {
    auto t = TimeOf(time, chars);
    if (!t) return std::nullopt;
    ts.hour = static_cast<SQLUSMALLINT>(t->h);
    ts.minute = static_cast<SQLUSMALLINT>(t->n);
    ts.second = static_cast<SQLUSMALLINT>(t->s);
    ts.fraction = t->fraction_ns;
  }
  return ts;
}

// The fraction of seconds is dropped, because SQL_TIME_STRUCT holds only hour, minute and second.
std::optional<SQL_TIME_STRUCT> ParseTime(std::string_view text, const PumpChars& chars) {
  auto t = TimeOf(text, chars);
  if (!t) return std::nullopt;
  SQL_TIME_STRUCT out{};
  out.hour = static_cast<SQLUSMALLINT>(t->h);
  out.minute = static_cast<SQLUSMALLINT>(t->n);
  out.second = static_cast<SQLUSMALLINT>(t->s);
  return out;
}

namespace {

// dt.ms is read as milliseconds into the day. For example, 45296789 gives 12:34:56 with a fraction
// of 789000000 nanoseconds.
SQL_TIMESTAMP_STRUCT TimestampOf(DateTimeValue value) {
  const DayAndTime dt = SplitDateTime(value);
  const CivilDate date = DecodeDate(dt.day);
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = static_cast<SQLSMALLINT>(date.year);
  ts.month = static_cast<SQLUSMALLINT>(date.month);
  ts.day = static_cast<SQLUSMALLINT>(date.day);
  ts.hour = static_cast<SQLUSMALLINT>(dt.ms / 3600000);
  ts.minute = static_cast<SQLUSMALLINT>(dt.ms / 60000 % 60);
  ts.second = static_cast<SQLUSMALLINT>(dt.ms / 1000 % 60);
  ts.fraction = static_cast<SQLUINTEGER>(dt.ms % 1000 * 1000000);
  return ts;
}

}  // namespace

// Only a GenerationError from the pattern readers becomes nullopt; other exceptions still
// propagate. chars is used only when the pattern is empty.
std::optional<SQL_TIMESTAMP_STRUCT> ParseSourceDate(std::string_view text,
                                                    const std::string& pattern,
                                                    const PumpChars& chars, bool with_time) {
  if (pattern.empty()) return ParseDateOrders(text, chars, with_time);
  const FormatSet& formats = ActiveFormatSet();
  const DateOrder order = DateOrderOfFormat(pattern);
  try {
    return TimestampOf(with_time ? ReadRuleDateTime(Trim(text), pattern, order, formats)
                                 : ReadRuleDate(Trim(text), pattern, order, formats));
  } catch (const GenerationError&) {
    return std::nullopt;
  }
}

// A time read by pattern also passes through TimestampOf, and only its hour, minute and second are
// kept.
std::optional<SQL_TIME_STRUCT> ParseSourceTime(std::string_view text, const std::string& pattern,
                                               const PumpChars& chars) {
  if (pattern.empty()) return ParseTime(text, chars);
  try {
    const SQL_TIMESTAMP_STRUCT ts =
        TimestampOf(ReadRuleTime(Trim(text), pattern, ActiveFormatSet()));
    SQL_TIME_STRUCT out{};
    out.hour = ts.hour;
    out.minute = ts.minute;
    out.second = ts.second;
    return out;
  } catch (const GenerationError&) {
    return std::nullopt;
  }
}

const char* ConversionNoun(BindKind kind) {
  switch (kind) {
    case BindKind::Int64:
      return "integer";
    case BindKind::Double:
      return "floating point value";
    case BindKind::Decimal:
      return "decimal value";
    case BindKind::Date:
      return "date";
    case BindKind::Time:
      return "time";
    case BindKind::Timestamp:
      return "date and time";
    default:
      return "value";
  }
}

// The text is quoted exactly as given, without trimming.
void ThrowConversionFailure(std::int64_t row, const std::string& field, std::string_view text,
                            BindKind kind) {
  throw std::runtime_error("Row " + std::to_string(row) + ", field " + field + ": '" +
                           std::string(text) + "' is not a valid " + ConversionNoun(kind));
}

}  // namespace qz
