#include "generation/weighted_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>

#include "generation/generation_error.h"
#include "generation/value_generator.h"
#include "support/generator_test_support.h"
#include "support/reference_random.h"

namespace qz {
namespace {

// Every outcome of the one draw a value takes, counted by the value it gives: value i must
// come for exactly n * w_i of the n * W outcomes, whatever the weights.
TEST(WeightedList, EachValueHoldsExactlyItsShareOfTheOutcomes) {
  const std::vector<std::vector<std::uint32_t>> cases = {
      {70, 20, 10},      {1, 0, 5, 3}, {7},
      {13, 7, 1, 1, 99}, {0, 0, 4},    std::vector<std::uint32_t>(48, 2)};
  for (const auto& weights : cases) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < weights.size(); ++i) values.push_back("v" + std::to_string(i));
    WeightedList list(values, weights);
    const std::uint64_t n = weights.size();
    const std::uint64_t total = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
    ASSERT_EQ(list.Outcomes(), n * total);
    std::vector<std::uint64_t> count(n, 0);
    for (std::uint64_t x = 0; x < list.Outcomes(); ++x) ++count.at(list.Pick(x));
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_EQ(count[i], n * weights[i]) << "value " << i << " of " << n;
  }
}

struct WeightedRun : ::testing::Test {
  RandomSource random{4242};
  FormatSet formats;
  DateOrder date_order = DateOrder::MonthDayYear;
  GenerationContext ctx{random, formats, date_order};
};

// A long seeded run of the rule as a profile row holds it: each share within five standard
// deviations of w_i / W, and the source stepped once a value, as a plain draw steps it.
TEST_F(WeightedRun, LongRunKeepsTheSharesAndDrawsOnceAValue) {
  const int n = 1000000;
  for (TSelectTypez type : {TSelectTypez::Mixed, TSelectTypez::Integers, TSelectTypez::Logical,
                            TSelectTypez::LongInteger}) {
    random.SetSeed(4242);
    const auto values = test::RunGenerator(ctx, type, {"A,B,C", "Wght:70,20,10", "", "", ""}, n);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(n));
    std::map<std::string, int> count;
    for (const auto& v : values) ++count[v];
    const std::map<std::string, double> share = {{"A", 0.7}, {"B", 0.2}, {"C", 0.1}};
    ASSERT_EQ(count.size(), 3u);
    for (const auto& [value, p] : share) {
      const double sigma = std::sqrt(n * p * (1 - p));
      EXPECT_NEAR(count[value], n * p, 5 * sigma) << value;
    }
    test::ReferenceRandom reference{4242};
    for (int i = 0; i < n; ++i) reference.Random(1);
    EXPECT_EQ(random.Seed(), reference.seed);
  }
}

TEST_F(WeightedRun, OtherRulesStayWithTheTypesOwnGenerator) {
  random.SetSeed(7);
  const auto values =
      test::RunGenerator(ctx, TSelectTypez::Logical, {"Yes,No", "Sequ", "Yes", "No", "LH"}, 3);
  EXPECT_EQ(values, (std::vector<std::string>{"Yes", "No", "Yes"}));
  auto gen = TheGeneratorRegistry().Create(TSelectTypez::Integers, ctx);
  ASSERT_NE(SplitOf(*gen), nullptr);
  EXPECT_FALSE(gen->Begin({"Integer", "Wgt:1", "", "", ""}, 3));
}

TEST_F(WeightedRun, BadListsAreConversionErrors) {
  const std::vector<FormatRule> bad = {
      {"A,B", "Wght:1", "", "", ""},            // fewer weights than values
      {"A,B", "Wght:1,x", "", "", ""},          // a weight that is no number
      {"A,B", "Wght:0,0", "", "", ""},          // nothing to draw
      {"A,B", "Wght:1,-1", "", "", ""},         // a negative weight
      {"A,B", "Wght:4000000000,1", "", "", ""}  // more outcomes than one draw has
  };
  for (const FormatRule& rule : bad) {
    auto gen = TheGeneratorRegistry().Create(TSelectTypez::Mixed, ctx);
    EXPECT_THROW(gen->Begin(rule, 10), GenerationError) << rule.range;
  }
}

TEST(WeightedList, RangeTextReadsBack) {
  EXPECT_EQ(WeightedRangeText({70, 20, 10}), "Wght:70,20,10");
  EXPECT_TRUE(IsWeightedRange("Wght:1"));
  EXPECT_FALSE(IsWeightedRange("Rand2"));
}

}  // namespace
}  // namespace qz
