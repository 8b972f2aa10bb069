/*
 * Checks how profile rules are learned from column statistics. Column fills a ColumnStats by
 * adding each value as many times as its count and then the nulls. LearnList turns those counts
 * into a weighted list when a few values cover the column. LearnColumn derives the type, format,
 * start, stop, null share and uniqueness of one column. ApplyLearnedRules writes these into the
 * profile rows whose names match the statistics' columns.
 */
#include "database/learn_profile.h"

#include <gtest/gtest.h>

#include <memory>

namespace qz {
namespace {

// Values go in pair by pair, each repeated n times, then the nulls as empty optionals; the stats
// order values as ValueOrderOf gives for cls, and the name is always "c".
StatsColumn Column(FieldClass cls, const std::vector<std::pair<std::string, int>>& values,
                   int nulls = 0, int scale = 0) {
  StatsColumn c;
  c.name = "c";
  c.cls = cls;
  c.scale = scale;
  c.stats = ColumnStats(ValueOrderOf(cls));
  for (const auto& [v, n] : values)
    for (int i = 0; i < n; ++i) c.stats.Add(v);
  for (int i = 0; i < nulls; ++i) c.stats.Add(std::nullopt);
  return c;
}

TEST(LearnProfile, WeightedListsFromCountsWhenFewValuesCoverTheColumn) {
  LearnOptions o;
  // Weights are shares of the rows in millionths: 70 of 100 rows gives 700000.
  auto list = LearnList(Column(FieldClass::Integer, {{"1", 70}, {"2", 20}, {"3", 10}}).stats, o);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->values, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(list->weights, (std::vector<std::uint32_t>{700000, 200000, 100000}));
  // 50 values of 100 rows each and one of 1 row: the 50 cover 5000 of 5001, the last is left.
  std::vector<std::pair<std::string, int>> many;
  for (int i = 0; i < 50; ++i) many.push_back({std::to_string(i), 100});
  many.push_back({"rare", 1});
  list = LearnList(Column(FieldClass::Integer, many).stats, o);
  ASSERT_TRUE(list);
  // The one-row value is dropped; the 50 kept each have 100 rows, so their weights are equal.
  EXPECT_EQ(list->values.size(), 50u);
  EXPECT_EQ(list->weights.front(), list->weights.back());
  // 60 equal values: the largest 50 cover 83 %, no list.
  many.clear();
  // 60 values of 10 rows each make 600 rows in all.
  for (int i = 0; i < 60; ++i) many.push_back({std::to_string(i), 10});
  EXPECT_FALSE(LearnList(Column(FieldClass::Integer, many).stats, o));
  // A comma cannot be a list item.
  EXPECT_FALSE(LearnList(Column(FieldClass::String, {{"a,b", 3}}).stats, o));
}

TEST(LearnProfile, RulesByColumnClass) {
  LearnOptions o;
  std::vector<std::pair<std::string, int>> wide;
  // 1004 values of one row each are too many for a list, so the rule is a range from the smallest
  // value to the largest; a stop of "1000" rather than "999" shows the values are compared as
  // numbers, not as text.
  for (int i = -3; i <= 1000; ++i) wide.push_back({std::to_string(i), 1});
  auto r = LearnColumn(Column(FieldClass::Integer, wide, 0), false, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, "Integers");
  EXPECT_EQ(r->range, "Rand0");
  EXPECT_EQ(r->start, "-3");
  EXPECT_EQ(r->stop, "1000");
  // A DECIMAL(8,1): its range rounded outwards to one decimal.
  r = LearnColumn(Column(FieldClass::BCD, {{"2.35", 1}, {"7.01", 1}, {"5", 70}}, 0, 1), false, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->format, "0.0");
  EXPECT_EQ(r->start, "2.3");
  EXPECT_EQ(r->stop, "7.1");
  r = LearnColumn(
      Column(FieldClass::DateTime, {{"2024-01-01 00:00:07", 1}, {"2024-12-31 23:59:59.5", 1}}),
      false, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->type, "DateTimes");
  EXPECT_EQ(r->format, "yyyy/mm/dd hh:nn:ss");
  EXPECT_EQ(r->start, "2024/01/01 00:00:07");
  EXPECT_EQ(r->stop, "2024/12/31 23:59:59");
  r = LearnColumn(Column(FieldClass::Date, {{"1999-02-03", 2}}), false, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->start, "1999/02/03");
  // Text of mostly five characters: three letters and a number of two digits.
  std::vector<std::pair<std::string, int>> names;
  for (int i = 0; i < 80; ++i) names.push_back({"n" + std::to_string(1000 + i), 1});
  names.push_back({"longer name", 1});
  // 81 values, 80 of them five characters long; only the length of the start and the text of the
  // stop are pinned.
  r = LearnColumn(Column(FieldClass::String, names), false, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->format, "Multi");
  EXPECT_EQ(r->start.size(), 3u);
  EXPECT_EQ(r->stop, "10|99");
}

TEST(LearnProfile, NullShareAndUnique) {
  LearnOptions o;
  std::vector<std::pair<std::string, int>> distinct;
  for (int i = 0; i < 90; ++i) distinct.push_back({std::to_string(i * 7), 1});
  // 90 distinct values plus 10 nulls make 10 of 100 rows null, so 10 percent; true marks the
  // column as a key or uniquely indexed.
  auto r = LearnColumn(Column(FieldClass::Integer, distinct, 10), true, o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->null_percent, 10);
  EXPECT_TRUE(r->unique);
  // The same values without a key or unique index, or with one repeat, are not Unique.
  EXPECT_FALSE(LearnColumn(Column(FieldClass::Integer, distinct, 10), false, o)->unique);
  // A second "0", equal to the value for i = 0, makes one repeat.
  distinct.push_back({"0", 1});
  EXPECT_FALSE(LearnColumn(Column(FieldClass::Integer, distinct, 0), true, o)->unique);
}

TEST(LearnProfile, RowsTakeTheRuleTheNullShareAndUnique) {
  auto profile = std::make_unique<DataProfile>();
  profile->SetRowCount(2);
  profile->SetCell(Col::Name, 1, "id");
  profile->SetCell(Col::Name, 2, "other");
  std::vector<std::pair<std::string, int>> distinct;
  for (int i = 0; i < 90; ++i) distinct.push_back({std::to_string(i), 1});
  TableStats stats;
  stats.columns = {Column(FieldClass::Integer, distinct, 10)};
  stats.columns[0].name = "ID";
  // The profile row "id" gets the statistics of column "ID", so the names match despite their
  // case; the values 0 to 89 give a stop of "89".
  ApplyLearnedRules(*profile, stats, {"id"}, LearnOptions{});
  EXPECT_EQ(profile->Text(Col::Range, 1), "Rand2");
  EXPECT_EQ(profile->Text(Col::Stop, 1), "89");
  EXPECT_EQ(profile->Attributes(1).null_percent, 10);
  EXPECT_TRUE(profile->Attributes(1).unique);
  EXPECT_TRUE(profile->Attributes(2).IsDefault());  // a row of no learned column stays
}

}  // namespace
}  // namespace qz
