/*
 * Turns one pass of column statistics into profile rule cells. LearnColumn picks a rule by the
 * column's field class: a weighted value list from LearnList when few values cover most rows, else
 * a random range for integers, numbers, dates and times, or random letters and digits of the most
 * common length for text. ApplyLearnedRules runs LearnColumn for each stats column and writes the
 * rule into every profile row of the same name. It returns the rules in column order, and
 * LearnReport pairs them by index with the columns to write the text report.
 */
#include "database/learn_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ascii_case.h"
#include "platform/code_page.h"

namespace qz {

namespace {

// The joined list values and the "Wght:" weights text must each fit this many characters;
// LearnList rejects a list, or shrinks its weights, to stay within it.
constexpr std::size_t kListCapacity = 254;  // Format and Range cells
constexpr std::string_view kWeightPrefix = "Wght:";

std::string Joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += ',';
    out += pieces[i];
  }
  return out;
}

// Gives the Range cell of a list: weights {750000, 250000} become "Wght:750000,250000".
std::string WeightsText(const std::vector<std::uint32_t>& weights) {
  std::string out(kWeightPrefix);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(weights[i]);
  }
  return out;
}

bool IsWholeClass(FieldClass c) {
  return c == FieldClass::Smallint || c == FieldClass::Integer || c == FieldClass::Word ||
         c == FieldClass::Largeint || c == FieldClass::AutoInc;
}

bool IsTextClass(FieldClass c) {
  return c == FieldClass::String || c == FieldClass::Memo || c == FieldClass::FixedChar ||
         c == FieldClass::WideString;
}

// Digits after the point of the values (at most 9).
int ScaleOf(const ColumnStats& stats) {
  // Takes the largest count of significant fractional digits over all distinct values: "12.3400"
  // gives 2 once its trailing zeros drop and "7" gives 0, so a column holding both yields 2.
  int scale = 0;
  for (const auto& [v, n] : stats.Counts()) {
    const auto point = v.find('.');
    if (point == std::string::npos) continue;
    std::size_t end = v.find_first_not_of("0123456789", point + 1);
    if (end == std::string::npos) end = v.size();
    std::size_t digits = end - point - 1;
    while (digits > 0 && v[point + digits] == '0') --digits;  // trailing zeros say nothing
    scale = std::max(scale, static_cast<int>(digits));
  }
  return std::min(scale, 9);
}

// x rounded outwards (down for the low end, up for the high end) to scale digits.
std::string Outwards(double x, int scale, bool up, const std::string& decimal) {
  // Works on the value times 10^scale: 1.234 at scale 2 is 123.4, which is off the grid, so up
  // gives ceil 124 and "1.24" and down gives floor 123 and "1.23"; the 1e-6 tolerance keeps 1.23
  // itself from moving on a floating-point error.
  const double factor = std::pow(10.0, scale);
  const double scaled = x * factor;
  const double nearest = std::round(scaled);
  // A value that is already on the grid stays (the text gave it exactly).
  double r =
      std::fabs(scaled - nearest) < 1e-6 ? nearest : (up ? std::ceil(scaled) : std::floor(scaled));
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", scale, r / factor);
  std::string out = text;
  // A small negative value rounded up to zero prints as "-0" or "-0.00"; dropping the sign gives
  // "0" or "0.00".
  if (out == "-0" || (out.starts_with("-0.") && out.find_first_not_of("-0.") == std::string::npos))
    out.erase(0, 1);
  const auto point = out.find('.');
  // The point that printf wrote becomes options.decimal_separator, so the cell matches the
  // profile's number format.
  if (point != std::string::npos) out.replace(point, 1, decimal);
  return out;
}

// The digits of an ISO date, time or timestamp ("2024-03-05 10:11:12.5", "10:11:12"):
// year, month, day, hour, minute, second; nullopt when it is none.
struct IsoParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::optional<IsoParts> ReadIso(const std::string& text, bool has_date, bool has_time) {
  IsoParts p;
  int fields[6] = {};
  int count = 0;
  std::size_t i = 0;
  const int want = (has_date ? 3 : 0) + (has_time ? 3 : 0);
  // Any non-digit counts as a separator and each run of digits is one field, stopping once want
  // fields are read: "2024-03-05 10:11:12.5" with date and time gives 2024, 3, 5, 10, 11, 12 and
  // the fraction is never read.
  while (i < text.size() && count < want) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    int v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      v = v * 10 + (text[i++] - '0');
    fields[count++] = v;
  }
  // A DATE read from a timestamp-shaped text, or a timestamp without its time, still counts.
  if (count < (has_date ? 3 : 3)) return std::nullopt;
  // Fields are taken in order, so a time-only text maps its first three numbers to hour, minute
  // and second; fields never read stay 0.
  int k = 0;
  if (has_date) {
    p.year = fields[k++];
    p.month = fields[k++];
    p.day = fields[k++];
  }
  if (has_time) {
    p.hour = fields[k++];
    p.minute = fields[k++];
    p.second = fields[k++];
  }
  return p;
}

std::string Two(int v) {
  char t[8];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

// The year is padded to four digits and month and day to two, joined by the user's date separator:
// 2024-3-5 with "/" gives "2024/03/05".
std::string DateText(const IsoParts& p, const LearnOptions& o) {
  char y[8];
  std::snprintf(y, sizeof y, "%04d", p.year);
  return y + o.date_separator + Two(p.month) + o.date_separator + Two(p.day);
}

std::string TimeText(const IsoParts& p, const LearnOptions& o) {
  return Two(p.hour) + o.time_separator + Two(p.minute) + o.time_separator + Two(p.second);
}

// A share from 0 to 1, shown with two decimals: 0.125 gives "12.50%".
std::string Percent(double share) {
  char t[32];
  std::snprintf(t, sizeof t, "%.2f%%", 100 * share);
  return t;
}

// The Format cell holds the values and the Range cell their weights in the same order, so item i
// draws with weight i.
LearnedRule ListRule(const LearnedList& list, const std::string& type) {
  LearnedRule r;
  r.type = type;
  r.format = Joined(list.values);
  r.range = WeightsText(list.weights);
  r.summary = "Weighted list of " + std::to_string(list.values.size()) + " values";
  return r;
}

std::size_t LongestText(const std::vector<std::string>& values) {
  std::size_t n = 0;
  for (const auto& v : values) n = std::max(n, v.size());
  return n;
}

// Random letters and digits of the column's most common length: no value of the column is
// copied, only its length. Letters from a pool of the alphabet, then a number of up to four
// digits (a "Multi" rule always ends with its number).
LearnedRule TextOfLength(const ColumnStats& stats) {
  // Only a strictly higher count replaces the pick, so ties keep the first length met in Lengths()
  // order.
  std::size_t length = 0;
  std::int64_t best = -1;
  for (const auto& [l, n] : stats.Lengths())
    if (n > best) {
      best = n;
      length = l;
    }
  LearnedRule r;
  // Length 0 or 1 gets a one-character rule over the printable range from ! to ~.
  if (length <= 1) {
    r.type = "Characters";
    r.format = "! To ~";
    r.range = "Rand";
    r.start = "!";
    r.stop = "~";
    r.width = "1";
    r.summary = "Random characters of length 1";
    return r;
  }
  // Digits grow with the length up to four and the rest are letters: length 10 gives 4 digits and
  // 6 letters, length 2 gives 1 digit and 1 letter.
  const std::size_t digits = std::min<std::size_t>(4, length / 3 + 1);
  const std::size_t letters = length - digits;
  static const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
  std::string pool;
  // The pool steps through the alphabet 7 letters at a time, so it holds exactly `letters`
  // characters and none taken from the column.
  for (std::size_t i = 0; i < letters; ++i) pool += kAlphabet[(i * 7) % kAlphabet.size()];
  // low and high are the smallest and largest numbers with `digits` digits: 4 digits give
  // "1000|9999", so the number always has its full width.
  std::int64_t low = 1, high = 9;
  for (std::size_t i = 1; i < digits; ++i) {
    low *= 10;
    high = high * 10 + 9;
  }
  r.type = "Mixed";
  r.format = "Multi";
  r.range = "0";
  r.start = pool;
  r.stop = std::to_string(low) + "|" + std::to_string(high);
  r.width = std::to_string(length);
  r.summary = "Random text of length " + std::to_string(length) + " (the most common)";
  return r;
}

}  // namespace

std::optional<LearnedList> LearnList(const ColumnStats& stats, const LearnOptions& options) {
  // Only non-NULL rows count; a column of NULLs or of no rows has no list.
  const std::int64_t values = stats.Rows() - stats.Nulls();
  if (values <= 0) return std::nullopt;
  auto top = stats.Top(options.category_limit);
  std::int64_t covered = 0;
  for (const auto& [v, n] : top) {
    // Items are joined with commas in the Format cell, so a value holding a comma, or an empty
    // value, would break the list apart; either one rejects the whole list.
    if (v.find(',') != std::string::npos || v.empty()) return std::nullopt;
    covered += n;
  }
  // With 100 values and a cover of 0.95, top values covering only 94 rows give no list.
  if (static_cast<double>(covered) < options.category_cover * static_cast<double>(values))
    return std::nullopt;
  LearnedList list;
  for (const auto& [v, n] : top) list.values.push_back(v);
  // A list whose joined values pass 254 characters is rejected outright, since only the weights
  // can be made shorter.
  if (Joined(list.values).size() > kListCapacity) return std::nullopt;
  // The finest whole-number weights whose text fits the Range cell.
  for (std::uint64_t total = 1000000; total >= 10; total /= 10) {
    // Each pass scales the counts to about total: counts 3 and 1 out of 4 covered give 750000 and
    // 250000 at 1000000. If that text is too long, the next pass tries 100000, and so on down to
    // 10. Each weight is at least 1, so a rare value keeps a chance.
    list.weights.clear();
    std::uint64_t sum = 0;
    for (const auto& [v, n] : top) {
      const auto w = static_cast<std::uint32_t>(std::max<double>(
          1.0, std::round(static_cast<double>(n) * static_cast<double>(total) / covered)));
      list.weights.push_back(w);
      sum += w;
    }
    // The sum of the weights times the item count must also stay within the 32-bit unsigned range.
    if (WeightsText(list.weights).size() <= kListCapacity &&
        sum * top.size() <= std::numeric_limits<std::uint32_t>::max())
      return list;
  }
  return std::nullopt;
}

std::optional<LearnedRule> LearnColumn(const StatsColumn& column, bool key_or_unique,
                                       const LearnOptions& options) {
  const ColumnStats& s = column.stats;
  const FieldClass c = column.cls;
  const auto min = s.Min(), max = s.Max();
  std::optional<LearnedRule> rule;
  if (IsWholeClass(c)) {
    // Largeint columns get the LongInteger type and format; all other whole-number classes get
    // Integers.
    const std::string type = c == FieldClass::Largeint ? "LongInteger" : "Integers";
    if (auto list = LearnList(s, options)) {
      rule = ListRule(*list, type);
      rule->width = std::to_string(LongestText(list->values));
    } else if (min && max) {
      rule.emplace();
      rule->type = type;
      rule->format = type == "LongInteger" ? "Long Integer" : "Integer";
      const auto lo = NumberOf(*min).value_or(0), hi = NumberOf(*max).value_or(0);
      // The integer rule's spread: Positive for a range from 0 up, Negative below 0.
      rule->range = lo >= 0 ? "Rand2" : (hi <= 0 ? "Rand1" : "Rand0");
      // Scale 0 rounds the bounds outwards to whole numbers: a range of -5 to 10 is spread Rand0
      // and gets width 2, the longer of "-5" and "10".
      rule->start = Outwards(lo, 0, false, options.decimal_separator);
      rule->stop = Outwards(hi, 0, true, options.decimal_separator);
      rule->width = std::to_string(std::max(rule->start.size(), rule->stop.size()));
      rule->summary = "Random integers " + rule->start + " to " + rule->stop;
    }
  } else if (ValueOrderOf(c) == ValueOrder::Number) {
    if (min && max) {
      // Exact numbers have their scale; floating ones take what their values show.
      const bool exact = c == FieldClass::BCD || c == FieldClass::Currency;
      // BCD and Currency take the column's declared scale clamped to 0..9. Others use ScaleOf, so
      // values 1.5 and 2.25 give scale 2, format "0.00" and bounds "1.50" to "2.25".
      const int scale = exact ? std::clamp(column.scale, 0, 9) : ScaleOf(s);
      rule.emplace();
      rule->type = c == FieldClass::Currency ? "Currencies" : "Number";
      rule->format = scale == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(scale), '0');
      rule->range = "Rand";
      rule->start = Outwards(NumberOf(*min).value_or(0), scale, false, options.decimal_separator);
      rule->stop = Outwards(NumberOf(*max).value_or(0), scale, true, options.decimal_separator);
      rule->width = std::to_string(std::max(rule->start.size(), rule->stop.size()));
      rule->summary = "Random numbers " + rule->start + " to " + rule->stop + " (" +
                      std::to_string(scale) + " decimals)";
    }
  } else if (c == FieldClass::Date || c == FieldClass::DateTime || c == FieldClass::Time) {
    // DateTime needs both parts, Date only the date and Time only the time; a bound that cannot be
    // read leaves the column with no rule.
    const bool date = c != FieldClass::Time, time = c != FieldClass::Date;
    const auto lo = min ? ReadIso(*min, date, time) : std::nullopt;
    auto hi = max ? ReadIso(*max, date, time) : std::nullopt;
    if (lo && hi) {
      rule.emplace();
      rule->range = "Rand";
      if (c == FieldClass::Date) {
        rule->type = "Dates";
        rule->format = "yyyy/mm/dd";
        rule->start = DateText(*lo, options);
        rule->stop = DateText(*hi, options);
      } else if (c == FieldClass::Time) {
        rule->type = "Times";
        rule->format = "hh:nn:ss";
        rule->start = TimeText(*lo, options);
        rule->stop = TimeText(*hi, options);
      } else {
        rule->type = "DateTimes";
        rule->format = "yyyy/mm/dd hh:nn:ss";
        rule->start = DateText(*lo, options) + " " + TimeText(*lo, options);
        rule->stop = DateText(*hi, options) + " " + TimeText(*hi, options);
      }
      // The width is the length of the format text: 10 for dates, 8 for times, 19 for date-times.
      rule->width = std::to_string(rule->format.size());
      rule->summary = "Random " + rule->type + " " + rule->start + " to " + rule->stop;
    }
  } else if (c == FieldClass::Boolean) {
    // Truth values are no production text: the list keeps them as the server wrote them.
    LearnOptions any = options;
    // A limit of two items means the top two values alone must reach the cover share.
    any.category_limit = 2;
    if (auto list = LearnList(s, any)) {
      rule = ListRule(*list, "Logical");
      rule->width = std::to_string(LongestText(list->values));
    }
  } else if (IsTextClass(c)) {
    std::optional<LearnedList> list;
    // Without keep_values no text value enters the profile and the rule falls back to random text
    // of the common length; a column with no distinct values gets no rule.
    if (options.keep_values) list = LearnList(s, options);
    if (list) {
      rule = ListRule(*list, "Mixed");
      rule->width = std::to_string(LongestText(list->values));
    } else if (s.Distinct() > 0) {
      rule = TextOfLength(s);
    }
  }
  if (!rule) return std::nullopt;
  // Rounded to a whole percent: a share of 0.125 gives 13, since lround rounds halves away from
  // zero.
  rule->null_percent = static_cast<int>(std::lround(100 * s.NullShare()));
  // Unique only for a key or uniquely indexed column whose non-NULL values are all distinct; a
  // column with no values is never marked unique.
  rule->unique = key_or_unique && s.Distinct() > 0 && s.Distinct() == s.Rows() - s.Nulls();
  return rule;
}

std::vector<std::optional<LearnedRule>> ApplyLearnedRules(
    DataProfile& profile, const TableStats& stats, const std::vector<std::string>& unique_columns,
    const LearnOptions& options) {
  std::vector<std::optional<LearnedRule>> rules;
  for (const StatsColumn& column : stats.columns) {
    bool key = false;
    // Key names match case-insensitively, ASCII letters only.
    for (const std::string& u : unique_columns)
      if (AsciiLower(u) == AsciiLower(column.name)) key = true;
    // The rule is pushed even when it is nullopt, so rules[i] stays aligned with stats.columns[i]
    // for LearnReport.
    rules.push_back(LearnColumn(column, key, options));
    const auto& rule = rules.back();
    if (!rule) continue;
    // Profile names are compared in their Cp1252Name form, case-insensitively, and every matching
    // row is set, not only the first.
    const std::string name = Cp1252Name(column.name);
    for (int row = 1; row <= profile.RowCount(); ++row) {
      if (AsciiLower(profile.Text(Col::Name, row)) != AsciiLower(name)) continue;
      // An empty type leaves the row's own Type cell in place.
      if (!rule->type.empty()) profile.SetCell(Col::Type, row, rule->type);
      profile.SetCell(Col::Format, row, rule->format);
      profile.SetCell(Col::Range, row, rule->range);
      profile.SetCell(Col::Start, row, rule->start);
      profile.SetCell(Col::Stop, row, rule->stop);
      profile.SetCell(Col::Order, row, rule->order);
      // A text column keeps the width its size gives; others take the values' width.
      if (profile.Text(Col::Width, row).empty()) profile.SetCell(Col::Width, row, rule->width);
      profile.SetCell(Col::Done, row, 1);
      profile.SetAttributes(row, FieldAttributes{rule->null_percent, rule->unique});
    }
  }
  return rules;
}

std::string LearnReport(const TableStats& stats,
                        const std::vector<std::optional<LearnedRule>>& rules,
                        const LearnOptions& options) {
  std::string out = "Learned from " + stats.table + ": " + std::to_string(stats.rows) + " rows\n";
  for (std::size_t i = 0; i < stats.columns.size(); ++i) {
    const StatsColumn& c = stats.columns[i];
    const ColumnStats& s = c.stats;
    out += "\n" + c.name + "\n";
    out += "  null %:   " + Percent(s.NullShare()) + "\n";
    // Min and max of a text column are production texts: shown only when they may be kept.
    const bool text = IsTextClass(c.cls);
    if (!text || options.keep_values) {
      out += "  min:      " + s.Min().value_or("") + "\n";
      out += "  max:      " + s.Max().value_or("") + "\n";
    }
    out += "  distinct: " + std::to_string(s.Distinct()) + "\n";
    if (options.keep_values) {
      const std::int64_t values = s.Rows() - s.Nulls();
      // Shares are taken of the non-NULL values; a column with none shows 0 rather than dividing
      // by zero.
      for (const auto& [v, n] : s.Top(10))
        out += "  top:      " + v + "  " +
               Percent(values ? static_cast<double>(n) / static_cast<double>(values) : 0) + "\n";
    }
    // A rule that is missing, or lies beyond the vector's end, is reported as none learned.
    if (i < rules.size() && rules[i]) {
      const LearnedRule& r = *rules[i];
      out += "  rule:     " + r.summary + " (" + r.type + ")\n";
      out += "  Null %:   " + std::to_string(r.null_percent) + "\n";
      out += std::string("  Unique:   ") + (r.unique ? "yes" : "no") + "\n";
    } else {
      out += "  rule:     none learned (left as the table's type gives it)\n";
    }
  }
  return out;
}

}  // namespace qz
