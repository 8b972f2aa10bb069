/*
 * Turns the cells of one column into chart points. ChartReadOf picks how cells are read: from the
 * Id's value kind when the Id holds a dash, otherwise from the data type. ChartPoints applies that
 * reading to each cell in order and throws ChartValueError at the first cell that does not parse.
 * StatsOf and ChartPageCount then derive the high, low and average lines and the page count from
 * those points.
 */
#include "export/chart_points.h"

#include <algorithm>
#include <charconv>

#include "buildgrid/grid_sort.h"
#include "profile/profile_row.h"

namespace qz {

namespace {

using T = TSelectTypez;

// from_chars must consume the whole text, so "1.5x" fails, and an empty text fails too. The
// message quotes original, so it shows the cell as entered rather than the text after reduction.
double ReadDouble(std::string_view text, const std::string& original) {
  double v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || text.empty())
    throw ChartValueError("'" + original + "' is not a valid floating point value");
  return v;
}

long long ReadInteger(std::string_view text, const std::string& original) {
  long long v = 0;
  // from_chars does not accept a leading '+', so it is dropped: "+42" reads as 42, while "+" alone
  // becomes empty and fails. A value beyond long long gives an out-of-range error, which also
  // throws.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || text.empty())
    throw ChartValueError("'" + original + "' is not a valid integer value");
  return v;
}

}  // namespace

ChartRead ChartReadOf(const std::string& id, std::optional<TSelectTypez> type) {
  // An Id holding a dash takes its reading from ValueKindOf whatever the type is, and kinds not
  // listed give Empty.
  if (id.find('-') != std::string::npos) {
    switch (ValueKindOf(id)) {
      case 2:
      case 5:
      case 7:
        return ChartRead::Float;
      case 3:
        return ChartRead::DateDigits;
      case 4:
      case 8:
        return ChartRead::Float;
      case 6:
        return ChartRead::Integer;
      default:
        return ChartRead::Empty;
    }
  }
  if (!type) return ChartRead::Empty;
  switch (*type) {
    case T::Binary:
      return ChartRead::Binary;
    case T::Currencies:
    case T::FloatPoint:
    case T::Number:
    case T::Scientific:
    case T::DateTimes:
    case T::Times:
      return ChartRead::Float;
    case T::Dates:
      return ChartRead::DateDigits;
    case T::Integers:
    case T::LongInteger:
      return ChartRead::Integer;
    default:
      // Any other type whose underlying value is at most 14 gives NoChart; a larger value gives
      // Empty.
      return static_cast<int>(*type) <= 14 ? ChartRead::NoChart : ChartRead::Empty;
  }
}

std::vector<double> ChartPoints(ChartRead read, const std::vector<std::string>& cells,
                                const ReduceChars& chars) {
  std::vector<double> points;
  // Neither reading yields points, so StatsOf of the result gives zeros and ChartPageCount gives
  // 1.
  if (read == ChartRead::NoChart || read == ChartRead::Empty) return points;
  points.reserve(cells.size());
  for (const auto& cell : cells) {
    switch (read) {
      case ChartRead::Binary:
        points.push_back(static_cast<double>(BinaryNumberValue(cell)));
        break;
      case ChartRead::Integer:
        points.push_back(static_cast<double>(ReadInteger(cell, cell)));
        break;
      case ChartRead::Float:
      case ChartRead::DateDigits: {
        // Digits, the decimal point, the sign and the exponent are what is read.
        const auto digits = ReduceDigits(cell, chars);
        // When ReduceDigits gives nothing, the cell is read as it stands.
        std::string text = digits ? *digits : cell;
        // from_chars reads only '.', so "3,5" with a decimal comma becomes "3.5" before it is
        // parsed.
        if (chars.decimal != '.') std::replace(text.begin(), text.end(), chars.decimal, '.');
        if (read == ChartRead::DateDigits) {
          // 12/12/2000 is read as 12122000.
          text.erase(
              std::remove_if(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; }),
              text.end());
          // A cell holding no digits is left empty here, so ReadInteger throws.
          points.push_back(static_cast<double>(ReadInteger(text, cell)));
        } else {
          points.push_back(ReadDouble(text, cell));
        }
        break;
      }
      default:
        break;
    }
  }
  return points;
}

ChartStats StatsOf(const std::vector<double>& points) {
  ChartStats s;
  if (points.empty()) return s;
  s.high = *std::max_element(points.begin(), points.end());
  s.low = *std::min_element(points.begin(), points.end());
  double sum = 0;
  for (double p : points) sum += p;
  // The average is the plain mean, so {1, 2, 6} gives 9 / 3 = 3.
  s.average = sum / static_cast<double>(points.size());
  return s;
}

int ChartPageCount(std::size_t points, int per_page) {
  if (per_page <= 0 || points == 0) return 1;
  // This is a ceiling division: 10 points at 4 per page gives (10 + 3) / 4 = 3 pages.
  return static_cast<int>((points + static_cast<std::size_t>(per_page) - 1) /
                          static_cast<std::size_t>(per_page));
}

}  // namespace qz
