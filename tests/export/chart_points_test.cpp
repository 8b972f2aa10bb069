// The chart's point conversion per type and kind, its high, low and average, and its pages.
#include "export/chart_points.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using T = TSelectTypez;

TEST(ChartPoints, ConversionPerType) {
  struct Case {
    const char* what;
    std::string id;
    std::optional<TSelectTypez> type;
    std::vector<std::string> cells;
    std::vector<double> expected;
  };
  // A type, or a data-file kind taken from the id's suffix when the type is absent, picks the read
  // applied to the cells. Binary cells are read in base two, so "0011" is 3. A date's separators
  // are dropped, so "01/02/2003" becomes 1022003 once the leading zero goes.
  const Case cases[] = {
      {"integers", "G", T::Integers, {"-5", "12", "+3"}, {-5, 12, 3}},
      {"binary as the sort reads it", "G", T::Binary, {"101", "0011"}, {5, 3}},
      {"currencies reduced", "G", T::Currencies, {"$1,234.50", "($2.25)"}, {1234.5, -2.25}},
      {"scientific keeps its exponent", "G", T::Scientific, {"1.5E-3"}, {0.0015}},
      {"dates as digits", "G", T::Dates, {"12/12/2000", "01/02/2003"}, {12122000, 1022003}},
      {"data-file kind 6 as integers", "G-6", std::nullopt, {"7"}, {7}},
      {"data-file kind 3 as dates", "G-3", std::nullopt, {"1/2/2003"}, {122003}},
      {"data-file kind 2 as floats", "G-2", std::nullopt, {"2.5"}, {2.5}},
      {"data-file kind 0 empty", "G-0", std::nullopt, {"abc"}, {}},
      {"type above 14 empty", "G", T::Roman, {"XII"}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartPoints(ChartReadOf(c.id, c.type), c.cells), c.expected) << c.what;
  }
  // Characters give no chart at all, while a type beyond the chartable range gives an empty point
  // list; these are two different outcomes.
  EXPECT_EQ(ChartReadOf("G", T::Characters), ChartRead::NoChart);
  EXPECT_EQ(ChartReadOf("G", T::Roman), ChartRead::Empty);
  // A cell that doesn't parse whole throws rather than being skipped.
  EXPECT_THROW(ChartPoints(ChartRead::Integer, {"12a"}), ChartValueError);
  EXPECT_THROW(ChartPoints(ChartRead::Float, {"Jan"}), ChartValueError);
}

TEST(ChartPoints, StatsAndPages) {
  const ChartStats s = StatsOf({4, -2, 10, 0});
  EXPECT_EQ(s.high, 10);
  EXPECT_EQ(s.low, -2);
  // (4 - 2 + 10 + 0) / 4 = 3.
  EXPECT_EQ(s.average, 3);
  EXPECT_EQ(ChartPageCount(1000, 100), 10);
  // Partial pages round up: 1001 rows at 100 per page need 11 pages.
  EXPECT_EQ(ChartPageCount(1001, 100), 11);
  // A page size of zero still yields one page.
  EXPECT_EQ(ChartPageCount(1000, 0), 1);
}

}  // namespace
}  // namespace qz
