/*
 * Sorts a run of rows by one column's values, keyed by the column's data type. Numbers, dates,
 * times, integers, hexadecimals and binary texts become double keys, and other types compare as
 * case-folded text. SortedOrder builds a stable permutation, and Reorder applies it either to the
 * one column or to every column, so whole records move together. A date order chosen for a sort is
 * kept in the session state and used by later sorts of date columns. A cell that fails to convert
 * stops the sort before the store is touched and yields the type's message.
 */
#include "buildgrid/grid_sort.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <vector>

#include "buildgrid/buildgrid_session.h"

namespace qz {

namespace {

using T = TSelectTypez;

// The "Sort By" order last chosen: one per session, since a choice stays for every later sort
// of the session, in any build window. Apart from the session's date order, which the sort
// does not read.
std::optional<DateOrder>& LastSortDateOrder() {
  // Returns a reference into the session state, so assigning through it keeps the choice.
  return CurrentBuildGridState().sort_date_order;
}

// The first letter of a date format picks the order, so "dd/MM/yyyy" gives DMY; any other letter
// gives none.
std::optional<DateOrder> OrderOfLetter(char c) {
  switch (c) {
    case 'd':
    case 'D':
      return DateOrder::DMY;
    case 'm':
    case 'M':
      return DateOrder::MDY;
    case 'y':
    case 'Y':
      return DateOrder::YMD;
    default:
      return std::nullopt;
  }
}

bool IsFloatType(T t) {
  return TypeInfoOf(t).sort_as == SortAs::Float;
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only spaces are trimmed, not tabs.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digits and the decimal separator of a number's text, with its minus sign and its
// exponent (letter and sign, between a digit and the exponent's digits) kept: a text
// beginning with "-" or written in parentheses is negative. Grouping, currency symbols and
// mask literals drop out.
std::string NumberKeyText(std::string_view text, char decimal) {
  // Example with decimal ',': "(1.234,50)" gives "-1234.50", because the '.' is not the decimal
  // separator and drops out.
  std::string_view t = Trim(text);
  bool negative =
      (!t.empty() && t.front() == '-') || (t.size() >= 2 && t.front() == '(' && t.back() == ')');
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (IsDigit(c) || c == decimal) {
      out += c == decimal ? '.' : c;
    } else if ((c == 'E' || c == 'e') && !out.empty() && IsDigit(out.back())) {
      // digits steps over an optional exponent sign. The exponent is kept only if a digit follows,
      // and i is set so the loop resumes at that digit: "2,5E-3" gives "2.5e-3", while a lone "E"
      // drops out.
      std::size_t digits = i + 1;
      if (digits < t.size() && (t[digits] == '+' || t[digits] == '-')) ++digits;
      if (digits < t.size() && IsDigit(t[digits])) {
        out += 'e';
        out.append(t.substr(i + 1, digits - i - 1));
        i = digits - 1;
      }
    }
  }
  return out;
}

bool ParseDouble(std::string_view s, double& v) {
  // Empty text is refused and the whole text must be read, so an empty or letters-only cell in a
  // float column fails the whole sort.
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseInt(std::string_view s, std::int64_t& v, int base = 10) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // A leading '$' is taken off only for base 16, so "$1F" reads as 31; a "0x" prefix is not
  // accepted.
  if (base == 16 && !s.empty() && s.front() == '$') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads right to left, giving each character the next power of two. Any digit 1-9 counts as a set
// bit and other characters as zero, so "101" and "1 1" both give 5. Totals above INT_MAX saturate
// at INT_MAX, and the weight is held at INT_MAX + 1, so any later set bit hits that cap.
std::int64_t BinaryValue(std::string_view s) {
  std::int64_t total = 0, weight = 1;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    if (*it >= '1' && *it <= '9') total += weight;
    if (total > INT_MAX) return INT_MAX;
    if (weight > INT_MAX)
      weight = static_cast<std::int64_t>(INT_MAX) + 1;  // stays saturated
    else
      weight *= 2;
  }
  return total;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar, with years counted from March so the
// leap day falls last. Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080,
// and 4 * 146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool ParseDate(std::string_view s, char sep, DateOrder order, double& v) {
  s = Trim(s);
  std::int64_t f[3];
  for (int i = 0; i < 3; ++i) {
    // The first two fields end at the separator; the third takes the rest of the text.
    auto at = i < 2 ? s.find(sep) : std::string_view::npos;
    if (i < 2 && at == std::string_view::npos) return false;
    if (!ParseInt(s.substr(0, at), f[i]) || f[i] < 0) return false;
    if (i < 2) s.remove_prefix(at + 1);
  }
  std::int64_t d, m, y;
  switch (order) {
    case DateOrder::DMY:
      d = f[0];
      m = f[1];
      y = f[2];
      break;
    case DateOrder::MDY:
      m = f[0];
      d = f[1];
      y = f[2];
      break;
    default:
      y = f[0];
      m = f[1];
      d = f[2];
      break;
  }
  // Two-digit years from 0 to 49 go to the 2000s and those from 50 to 99 to the 1900s, so "5/3/24"
  // in DMY is 2024-03-05.
  if (y < 100) y += y < 50 ? 2000 : 1900;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table allows 29 February; it is refused here outside leap years.
  if (m == 2 && d == 29 && !leap) return false;
  v = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)));
  return true;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (suffix.empty() || s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (Lower(s[s.size() - suffix.size() + i]) != Lower(suffix[i])) return false;
  return true;
}

// h:mm[:ss[.zzz]] with an optional AM/PM text; the fraction of a day.
bool ParseTime(std::string_view s, const RegionalChars& r, double& v) {
  s = Trim(s);
  int pm = -1;
  // The regional AM/PM texts are tried before the English ones; an empty regional text never
  // matches, since EndsWithNoCase refuses an empty suffix.
  for (auto [text, is_pm] : {std::pair{std::string_view(r.am), 0},
                             {std::string_view(r.pm), 1},
                             {std::string_view("AM"), 0},
                             {std::string_view("PM"), 1}}) {
    if (EndsWithNoCase(s, text)) {
      pm = is_pm;
      s = Trim(s.substr(0, s.size() - text.size()));
      break;
    }
  }
  std::int64_t parts[3] = {0, 0, 0};
  double seconds_fraction = 0;
  int count = 0;
  // At most three fields are read, and the seconds may carry a fraction after '.' or ','. Fewer
  // than two fields fail.
  while (count < 3) {
    auto at = s.find(r.time_separator);
    std::string_view field = s.substr(0, at);
    if (count == 2) {
      auto dot = field.find_first_of(".,");
      if (dot != std::string_view::npos) {
        double frac = 0;
        std::string digits = "0." + std::string(field.substr(dot + 1));
        if (!ParseDouble(digits, frac)) return false;
        seconds_fraction = frac;
        field = field.substr(0, dot);
      }
    }
    if (!ParseInt(field, parts[count]) || parts[count] < 0) return false;
    ++count;
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  if (count < 2) return false;
  std::int64_t h = parts[0];
  if (pm >= 0) {
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0 and 12 PM stays 12. "1:30 PM" gives 13:30, which is 48600 / 86400 = 0.5625
    // of a day.
    h = h % 12 + (pm ? 12 : 0);
  }
  if (h > 23 || parts[1] > 59 || parts[2] > 59) return false;
  v = (static_cast<double>(h * 3600 + parts[1] * 60 + parts[2]) + seconds_fraction) / 86400.0;
  return true;
}

bool ParseDateTime(std::string_view s, const RegionalChars& r, DateOrder order, double& v) {
  s = Trim(s);
  // The date comes before the first space and the time after it; without a space the value is the
  // date alone.
  auto space = s.find(' ');
  double date = 0, time = 0;
  if (!ParseDate(s.substr(0, space), r.date_separator, order, date)) return false;
  if (space != std::string_view::npos && !ParseTime(s.substr(space + 1), r, time)) return false;
  v = date + time;
  return true;
}

// Types not listed here, LongInteger and Hexdecimals among them, get the number message.
const char* ConversionMessage(T t) {
  switch (t) {
    case T::Dates:
      return "Error in  date conversion check the date order!";
    case T::DateTimes:
      return "Error in  datetime conversion check the datetime order!";
    case T::Integers:
      return "Error in  integer  conversion ";
    case T::Times:
      return "Error in  time conversion check the time order!";
    default:
      return "Error in  number conversion ";
  }
}

struct Item {
  double key = 0;
  std::string folded;  // the text with letter case folded, for the text comparison
};

}  // namespace

std::optional<TSelectTypez> ColumnDataType(const DataProfile& profile, int column) {
  // An Id containing '-' takes its type from ValueKindOf's code, and unlisted codes give no type;
  // other rows use the Type name.
  int row = profile.DataRowAt(column);
  std::string id = profile.Text(Col::Id, row);
  if (id.find('-') != std::string::npos) {
    switch (ValueKindOf(id)) {
      case 2:
        return T::Currencies;
      case 3:
        return T::Dates;
      case 4:
        return T::DateTimes;
      case 5:
        return T::FloatPoint;
      case 6:
        return T::LongInteger;
      case 7:
        return T::Number;
      case 8:
        return T::Times;
      default:
        return std::nullopt;
    }
  }
  return TypeFromName(profile.Text(Col::Type, row));
}

std::optional<DateOrder> ColumnDateOrder(const DataProfile& profile, int column,
                                         const RegionalChars& regional) {
  auto type = ColumnDataType(profile, column);
  if (type != T::Dates && type != T::DateTimes) return std::nullopt;
  int row = profile.DataRowAt(column);
  // Rows whose Id holds '-' follow the regional short date format, and others the row's own
  // Format; the order comes from its first letter.
  std::string source = profile.Text(Col::Id, row).find('-') != std::string::npos
                           ? regional.short_date_format
                           : profile.Text(Col::Format, row);
  if (source.empty()) return std::nullopt;
  return OrderOfLetter(source[0]);
}

SortAs PresetSortAs(std::optional<TSelectTypez> type) {
  return type ? TypeInfoOf(*type).sort_as : SortAs::Text;
}

DateOrder CurrentShortDateOrder(const RegionalChars& regional) {
  // A date order chosen in an earlier sort wins over the regional format, which in turn wins over
  // MDY.
  if (LastSortDateOrder()) return *LastSortDateOrder();
  if (!regional.short_date_format.empty()) {
    if (auto o = OrderOfLetter(regional.short_date_format[0])) return *o;
  }
  return DateOrder::MDY;
}

namespace {

// The order of rows top..bottom by the request column's values: order[i] is the offset (from
// top) of the row that goes to place i. "" on success, else the type's conversion message.
std::string SortedOrder(const DataProfile& profile, const BuildStore& store, const SortRequest& req,
                        const RegionalChars& regional, std::vector<std::size_t>& order) {
  auto type = ColumnDataType(profile, req.column);
  // A chosen date order stays the process's short date order after the sort.
  if ((type == T::Dates || type == T::DateTimes) && req.date_order)
    LastSortDateOrder() = req.date_order;
  DateOrder date_order = CurrentShortDateOrder(regional);
  // Every type without a comparison of its own compares as text.
  if (type && TypeInfoOf(*type).sort_as == SortAs::Text) type.reset();

  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(req.bottom - req.top + 1));
  // Every cell is converted before anything moves; the first failure returns the message and
  // leaves the store as it was.
  for (int r = req.top; r <= req.bottom; ++r) {
    Item it;
    const std::string_view text = store.CellText(req.column, r);
    bool ok = true;
    std::int64_t i = 0;
    if (!type) {
      it.folded.resize(text.size());
      std::transform(text.begin(), text.end(), it.folded.begin(), Lower);
    } else if (IsFloatType(*type)) {
      ok = ParseDouble(NumberKeyText(text, regional.decimal), it.key);
    } else {
      switch (*type) {
        case T::Binary:
          it.key = static_cast<double>(BinaryValue(text));
          break;
        case T::Dates:
          ok = ParseDate(text, regional.date_separator, date_order, it.key);
          break;
        case T::DateTimes:
          ok = ParseDateTime(text, regional, date_order, it.key);
          break;
        case T::Times:
          ok = ParseTime(text, regional, it.key);
          break;
        case T::Hexdecimals:
          ok = ParseInt(text, i, 16);
          it.key = static_cast<double>(i);
          break;
        case T::Integers:
        case T::LongInteger:
          // Both integer types are held to the 32-bit range, so a larger value fails the
          // conversion.
          ok = ParseInt(text, i) && i >= INT32_MIN && i <= INT32_MAX;
          it.key = static_cast<double>(i);
          break;
        default:
          break;
      }
    }
    // type is set here, since text items never fail.
    if (!ok) return ConversionMessage(type.value_or(T::Number));
    items.push_back(std::move(it));
  }
  order.resize(items.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const bool text = !type;
  // Descending swaps the arguments instead of inverting the result, so equal keys keep their order
  // either way: keys 2, 1, 2 sorted descending give order 0, 2, 1. Text compares byte-wise after
  // folding, so "10" sorts before "9".
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Item& x = items[req.descending ? b : a];
    const Item& y = items[req.descending ? a : b];
    return text ? x.folded < y.folded : x.key < y.key;
  });
  return {};
}

// Puts rows top.. of column in the given order, each value moved whole.
void Reorder(BuildStore& store, int column, int top, const std::vector<std::size_t>& order) {
  // All texts are copied first because order[k] may point at a row that has already been
  // overwritten; order 2, 0, 1 puts old row top + 2 at top.
  std::vector<std::string> texts;
  texts.reserve(order.size());
  for (std::size_t k = 0; k < order.size(); ++k)
    texts.emplace_back(store.CellText(column, top + static_cast<int>(k)));
  for (std::size_t k = 0; k < order.size(); ++k)
    store.SetCellText(column, top + static_cast<int>(k), texts[order[k]]);
}

}  // namespace

std::string SortColumn(const DataProfile& profile, BuildStore& store, const SortRequest& req,
                       const RegionalChars& regional) {
  // Fewer than two rows leave the store untouched.
  if (req.bottom - req.top < 1) return {};
  std::vector<std::size_t> order;
  std::string error = SortedOrder(profile, store, req, regional, order);
  if (error.empty()) Reorder(store, req.column, req.top, order);
  return error;
}

std::string SortRows(const DataProfile& profile, BuildStore& store, const SortRequest& req,
                     int columns, const RegionalChars& regional) {
  if (req.bottom - req.top < 1) return {};
  std::vector<std::size_t> order;
  std::string error = SortedOrder(profile, store, req, regional, order);
  if (!error.empty()) return error;
  // The same permutation moves every column, so each row's cells stay together; the keys come from
  // req.column only.
  for (int c = 1; c <= columns; ++c) Reorder(store, c, req.top, order);
  return {};
}

bool GridRowsAreRecords(const DataProfile& profile, int columns) {
  // One matching column is enough; with no columns the result is false.
  for (int c = 1; c <= columns; ++c) {
    const int row = profile.DataRowAt(c);
    const std::string id = profile.Text(Col::Id, row);
    const std::string type = profile.Text(Col::Type, row);
    const char code = ParseRowKind(id).code;
    if ((!id.empty() && id[0] == 'O') || code == 'P' || code == 'B' || type == "People" ||
        type == "Business")
      return true;
  }
  return false;
}

std::int64_t BinaryNumberValue(std::string_view s) {
  return BinaryValue(s);
}

}  // namespace qz
