/*
 * Tests the integer and number generators through a fixture whose random source, formats and date
 * order form the context each fresh generator gets. Sequence rules are checked value by value, and
 * random rules against the reference random from test support. Bad start or stop text goes through
 * FillColumn, which must log one line and leave the column as it was. The last test drives
 * GenerateColumn from a profile row into a build store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "buildgrid/build_store.h"
#include "buildgrid/generate_column.h"
#include "generation/integer_generator.h"
#include "generation/number_generator.h"
#include "generation/random_helpers.h"
#include "platform/error_log.h"
#include "support/generator_test_support.h"
#include "support/reference_random.h"
#include "support/rule_values.h"

namespace qz {
namespace {

// Tests change random's seed or the formats before calling Run, and the generators see those
// changes through ctx.
struct NumericGeneratorTest : ::testing::Test {
  RandomSource random;
  FormatSet formats;
  DateOrder date_order = DateOrder::MonthDayYear;
  GenerationContext ctx{random, formats, date_order};

  // Runs a fresh generator of the type for n values; empty when no path applies.
  std::vector<std::string> Run(TSelectTypez type, const FormatRule& rule, int n) {
    return test::RunGenerator(ctx, type, rule, n);
  }
  std::string Joined(TSelectTypez type, const FormatRule& rule, int n) {
    // Joins the values with single spaces so a whole run compares as one string.
    std::string s;
    for (const auto& v : Run(type, rule, n)) s += (s.empty() ? "" : " ") + v;
    return s;
  }
};

TEST_F(NumericGeneratorTest, IntegerSequencesWrap) {
  using T = TSelectTypez;
  // Sequences step by one between start and stop and wrap back. "LH" climbs from the lower bound
  // and "HL" falls from the upper one, whichever field holds it, as the Word case falling from
  // 65535 shows.
  EXPECT_EQ(Joined(T::Integers, {"Integer", "Sequ0", "1", "3", "LH"}, 7), "1 2 3 1 2 3 1");
  EXPECT_EQ(Joined(T::Integers, {"Integer", "Sequ0", "1", "3", "HL"}, 7), "3 2 1 3 2 1 3");
  // Byte and Word store "Rand2" and still run their sequences from Order.
  EXPECT_EQ(Joined(T::Integers, {"Byte", "Rand2", "250", "255", "LH"}, 8),
            "250 251 252 253 254 255 250 251");
  EXPECT_EQ(Joined(T::LongInteger, {"Word", "Rand2", "65535", "65533", "HL"}, 4),
            "65535 65534 65533 65535");
  // Equal bounds repeat one value.
  EXPECT_EQ(Joined(T::Integers, {"Integer", "Sequ0", "-5", "-5", "LH"}, 3), "-5 -5 -5");
  // Neither a random nor a sequence rule: nothing to write.
  EXPECT_TRUE(Run(T::Integers, {"Integer", "Sequ0", "1", "3", ""}, 3).empty());
}

TEST_F(NumericGeneratorTest, ShortIntegerRandomNeverReachesTheUpperBound) {
  // In each mode the draws reach start, but reach stop only minus one, so Rand1 with stop 0 peaks
  // at -1. 20000 draws on seed 12345 are enough to reach both ends.
  struct ModeCase {
    const char* range;
    const char* start;
    const char* stop;
    std::int64_t min, max;
  } cases[] = {{"Rand0", "-128", "127", -128, 126},
               {"Rand1", "-128", "0", -128, -1},
               {"Rand2", "0", "127", 0, 126}};
  random.SetSeed(12345);
  for (const auto& c : cases) {
    std::int64_t lo = 1000, hi = -1000;
    for (const auto& v :
         Run(TSelectTypez::Integers, {"Short Integer", c.range, c.start, c.stop, ""}, 20000)) {
      std::int64_t x = std::stoll(v);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
      // The round trip through stoll and to_string rejects leading zeros, plus signs and spaces.
      ASSERT_EQ(v, std::to_string(x));  // plain decimal text
    }
    EXPECT_EQ(lo, c.min) << c.range;
    EXPECT_EQ(hi, c.max) << c.range;
  }
}

TEST_F(NumericGeneratorTest, IntegerRandomFollowsTheSpreadRule) {
  struct Case {
    FormatRule rule;
    int mode;
    std::int64_t lo, hi;
  } cases[] = {
      {{"Integer", "Rand2", "100", "10", ""}, 2, 10, 100},
      {{"Integer", "Rand1", "-32768", "0", ""}, 1, -32768, 0},
      {{"Integer", "Rand0", "-5000", "90000", ""}, 0, -5000, 90000},
  };
  for (const auto& c : cases) {
    // Reseeding both the generator's source and ReferenceRandom with 99 keeps them in step.
    // Reversed bounds such as 100 and 10 are given to the reference in order.
    random.SetSeed(99);
    test::ReferenceRandom r{99};
    const auto values = Run(TSelectTypez::Integers, c.rule, 500);
    for (std::size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(values[i], std::to_string(test::ReferenceSpread(r, c.mode, c.lo, c.hi)))
          << c.rule.range << " value " << i + 1;
  }
  // The mode is the digit after the word, or 0 when none follows.
  EXPECT_EQ(IntegerRangeMode("Rand"), 0);
  EXPECT_EQ(IntegerRangeMode("Sequ1"), 1);
}

TEST_F(NumericGeneratorTest, NumberSequencesUseStepOneAndThePattern) {
  using T = TSelectTypez;
  // Number sequences step by 1 and wrap once past the other bound: 0.5, 1.5, 2.5, then 3.5 is
  // above 3 and wraps to 0.5. The first field is the pattern, and an empty one prints the shortest
  // form.
  EXPECT_EQ(Joined(T::Number, {"0.0", "Sequ", "3", "1", "HL"}, 4), "3.0 2.0 1.0 3.0");
  EXPECT_EQ(Joined(T::FloatPoint, {"", "Sequ", "0.5", "3", "LH"}, 4), "0.5 1.5 2.5 0.5");
  EXPECT_EQ(Joined(T::Currencies, {"#,##0.00", "Sequ", "999", "1001", "LH"}, 3),
            "999.00 1,000.00 1,001.00");
  EXPECT_EQ(Joined(T::Scientific, {"0.0000000e+00", "Sequ", "1234", "1235", "LH"}, 2),
            "1.2340000e+03 1.2350000e+03");
  // Random needs an empty Order.
  EXPECT_TRUE(Run(T::Number, {"0", "Rand", "1", "3", "LH"}, 3).empty());
}

TEST_F(NumericGeneratorTest, NumbersReadAndWriteTheRegionalSeparator) {
  formats.decimal = ',';
  formats.thousands = '.';
  // The start text "1233,5" is read with the ',' decimal, and the output groups with '.'.
  EXPECT_EQ(Joined(TSelectTypez::Number, {"#,##0.00", "Sequ", "1233,5", "1235", "LH"}, 2),
            "1.233,50 1.234,50");
}

// F(x) is taken from the bound's shortest decimal text (10.1 gives 1, not the binary residue
// of its fraction). Values follow the random decimal written out again, with the sign kept.
TEST_F(NumericGeneratorTest, NumberRandomIsTheRandomDecimalWithItsSign) {
  // Seed 1 worked by hand: I = 10 + Random(10), D = 1 + Random(6).
  random.SetSeed(1);
  EXPECT_EQ(Joined(TSelectTypez::Number, {"", "Rand", "10.1", "20.7", ""}, 5),
            "10.6 12.2 16.2 11.3 14.1");
  // F(5) = 0 < F(1.23456789) = 23456789: the fraction draw wraps to ten digits.
  random.SetSeed(1);
  EXPECT_EQ(Joined(TSelectTypez::Number, {"", "Rand", "1.23456789", "5", ""}, 3),
            "1.3701434363 1.1189242849 3.1384749902");
  struct Bounds {
    const char* start;
    const char* stop;
    double lo, hi;
  } cases[] = {{"-20.25", "10.75", -20.25, 10.75},
               {"2147483.75", "1.875", 1.875, 2147483.75},
               {"10.1", "20.7", 10.1, 20.7}};
  // Each case reseeds with 7 and compares numerically with the reference draw. Reversed bounds are
  // passed to the reference in order.
  for (const auto& c : cases) {
    random.SetSeed(7);
    auto values = Run(TSelectTypez::Number, {"", "Rand", c.start, c.stop, ""}, 2000);
    test::ReferenceRandom r{7};
    for (std::size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(std::stod(values[i]), test::ReferenceRandomDecimal(r, c.lo, c.hi, true))
          << c.start << ".." << c.stop << " value " << i + 1 << ": " << values[i];
  }
  random.SetSeed(7);
  auto values = Run(TSelectTypez::Number, {"", "Rand", "-20.25", "10.75", ""}, 50);
  // With bounds -20.25 to 10.75, at least one of 50 values must be negative.
  EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](auto& v) { return v[0] == '-'; }));
}

TEST_F(NumericGeneratorTest, BadStartFailsTheColumnWithTheLogLine) {
  struct FailCase {
    TSelectTypez type;
    FormatRule rule;
    const char* line;
  } cases[] = {
      {TSelectTypez::Integers,
       {"Integer", "Sequ0", "abc", "3", "LH"},
       "Error in Integer conversion 'abc' is not a valid integer value"},
      {TSelectTypez::Number,
       {"0.00", "Rand", "1", "x2", ""},
       "Error in Number conversion 'x2' is not a valid floating point value"},
      {TSelectTypez::Scientific,
       {"0.00E+00", "Sequ", "", "2", "HL"},
       "Error in Scientific conversion '' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    BuildStore store;
    // Cell (1,1) holds "old" before the fill, so the test can see that a failed fill writes
    // nothing. The single log line names the type and the bad text, and progress must end stopped.
    store.SetCellText(1, 1, "old");
    SilentProgress progress;
    ErrorLog log;
    auto gen = TheGeneratorRegistry().Create(c.type, ctx);
    EXPECT_FALSE(FillColumn(*gen, c.rule, ErrorKindOfType(c.type), 1, 5, store, progress, log));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], c.line);
    EXPECT_FALSE(progress.Running());
    EXPECT_EQ(store.CellText(1, 1), "old");
  }
}

TEST_F(NumericGeneratorTest, FillsABuildStoreColumnFromAProfileRow) {
  DataProfile profile;
  int row = profile.AddRow();
  profile.SetCell(Col::Type, row, "Number");
  profile.SetCell(Col::Format, row, "0.00");
  profile.SetCell(Col::Range, row, "Sequ");
  profile.SetCell(Col::Start, row, "1");
  profile.SetCell(Col::Stop, row, "2");
  profile.SetCell(Col::Order, row, "LH");
  BuildStore store;
  SilentProgress progress;
  ErrorLog log;
  // The profile row gives type, pattern, range, bounds and order, just as a FormatRule does.
  // GenerateColumn fills column 1 for three rows, and the sequence 1, 2 wraps back to 1 on the
  // third.
  ASSERT_TRUE(GenerateColumn(profile, 1, TSelectTypez::Number, 3, store, progress, ctx, log));
  EXPECT_EQ(store.CellText(1, 1), "1.00");
  EXPECT_EQ(store.CellText(1, 2), "2.00");
  EXPECT_EQ(store.CellText(1, 3), "1.00");
}

}  // namespace
}  // namespace qz
