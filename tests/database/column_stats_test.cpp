#include "database/column_stats.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using Nums = std::vector<std::pair<double, std::int64_t>>;
using Texts = std::vector<std::pair<std::string, std::int64_t>>;

// Worked by hand from the step functions of the two samples.
TEST(ColumnStats, KsStatisticOfHandWorkedSamples) {
  struct Case {
    Nums a, b;
    double d;
  };
  const std::vector<Case> cases = {
      // 1 2 3 4 against 3 4 5 6: after 2 the shares are 1/2 and 0, after 4 1 and 1/2.
      {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}, 0.5},
      // Ties: 1 1 2 against 1 2 2: after 1 the shares are 2/3 and 1/3, after 2 both 1.
      {{{1, 2}, {2, 1}}, {{1, 1}, {2, 2}}, 1.0 / 3},
      {{{5, 3}, {7, 1}}, {{7, 2}, {5, 6}}, 0.0},          // the same shares, counts doubled
      {{{1, 4}}, {{2, 9}}, 1.0},                          // wholly below
      {{}, {}, 0.0},                                      // nothing on either side
      {{{1, 1}}, {}, 1.0},                                // one side empty
      {{{-2.5, 1}, {10, 3}}, {{-2.5, 3}, {10, 1}}, 0.5},  // 1/4 against 3/4 after -2.5
  };
  for (const Case& c : cases) EXPECT_NEAR(KsStatistic(c.a, c.b), c.d, 1e-12);
  // Dates compare as their ISO text.
  EXPECT_NEAR(KsStatistic(Texts{{"2024-01-02", 1}, {"2024-03-01", 1}},
                          Texts{{"2024-03-01", 1}, {"2024-12-31", 1}}),
              0.5, 1e-12);
}

TEST(ColumnStats, TotalVariationOfHandWorkedShares) {
  using M = std::unordered_map<std::string, std::int64_t>;
  // 70/20/10 against 60/30/10: (0.1 + 0.1 + 0) / 2.
  EXPECT_NEAR(TotalVariation(M{{"A", 70}, {"B", 20}, {"C", 10}}, M{{"A", 6}, {"B", 3}, {"C", 1}}),
              0.1, 1e-12);
  EXPECT_NEAR(TotalVariation(M{{"X", 1}}, M{{"Y", 5}}), 1.0, 1e-12);
  // A value on one side only: A 1/2, B 1/2 against A 1/4, B 1/4, C 1/2 gives (1/4+1/4+1/2)/2.
  EXPECT_NEAR(TotalVariation(M{{"A", 1}, {"B", 1}}, M{{"A", 1}, {"B", 1}, {"C", 2}}), 0.5, 1e-12);
  EXPECT_EQ(TotalVariation(M{}, M{}), 0.0);
  EXPECT_EQ(TotalVariation(M{{"A", 1}}, M{}), 1.0);
}

TEST(ColumnStats, OnePassGivesNullsRangeDistinctAndTop) {
  ColumnStats s(ValueOrder::Number);
  for (const char* v : {"9", "10", "-3", "10", "2.5"}) s.Add(std::string(v));
  s.Add(std::nullopt);
  EXPECT_EQ(s.Rows(), 6);
  EXPECT_EQ(s.Nulls(), 1);
  EXPECT_NEAR(s.NullShare(), 1.0 / 6, 1e-12);
  EXPECT_EQ(s.Distinct(), 4);
  EXPECT_EQ(s.Min(), "-3");  // by number, not by text ("-3" < "10" < "2.5" < "9")
  EXPECT_EQ(s.Max(), "10");
  EXPECT_EQ(s.Top(2), (Texts{{"10", 2}, {"-3", 1}}));
  ColumnStats text(ValueOrder::None);
  for (const char* v : {"ab", "abc", "", "xy"}) text.Add(std::string(v));
  EXPECT_EQ(text.Lengths(), (std::map<std::size_t, std::int64_t>{{0, 1}, {2, 2}, {3, 1}}));
  EXPECT_EQ(text.Min(), "");
  EXPECT_FALSE(ColumnStats().Min().has_value());
}

TEST(ColumnStats, DistanceMeasureFollowsTheColumn) {
  ColumnStats a(ValueOrder::None), b(ValueOrder::None);
  for (int i = 0; i < 10; ++i) a.Add(std::string(i < 7 ? "A" : "B"));
  for (int i = 0; i < 10; ++i) b.Add(std::string(i < 5 ? "A" : "B"));
  Distance d = ColumnDistance(a, b);
  EXPECT_EQ(d.measure, "TV");
  EXPECT_NEAR(d.value, 0.2, 1e-12);
  // Many distinct texts: their lengths are compared (all 3 long on one side, 4 on the other).
  ColumnStats c(ValueOrder::None), e(ValueOrder::None);
  for (int i = 100; i < 200; ++i) c.Add(std::to_string(i));
  for (int i = 1000; i < 1100; ++i) e.Add(std::to_string(i));
  d = ColumnDistance(c, e, 50);
  EXPECT_EQ(d.measure, "KS length");
  EXPECT_NEAR(d.value, 1.0, 1e-12);
  ColumnStats n(ValueOrder::Number), m(ValueOrder::Number);
  n.Add(std::string("1"));
  m.Add(std::string("1.0"));  // the same number written otherwise
  d = ColumnDistance(n, m);
  EXPECT_EQ(d.measure, "KS");
  EXPECT_EQ(d.value, 0.0);
}

}  // namespace
}  // namespace qz
