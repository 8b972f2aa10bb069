/*
 * Tests the character, logical, mixed, hexadecimal, binary, roman, bit, fraction, number-word,
 * credit and large-number generators, with each rule written as FormatRule{format, range, start,
 * stop, order}. The GeneratorTest fixture seeds one RandomSource and binds it with a FormatSet and
 * date order into a GenerationContext, and Run passes a type and rule to test::RunGenerator.
 * Several tests reseed both the source and a test::ReferenceRandom with one seed and rebuild the
 * values from the rule, so they pass only while both draw the same sequence. GeneratorErrors goes
 * through GenerateColumn and a one-row DataProfile to check the exact ErrorLog line.
 */
#include <gtest/gtest.h>

#include <set>

#include "buildgrid/build_store.h"
#include "buildgrid/generate_column.h"
#include "generation/creditc.h"
#include "generation/mixed_generator.h"
#include "generation/random_helpers.h"
#include "generation/value_generator.h"
#include "profile/data_profile.h"
#include "support/generator_test_support.h"
#include "support/reference_random.h"
#include "support/rule_values.h"

namespace qz {
namespace {

struct GeneratorTest : ::testing::Test {
  RandomSource random;
  FormatSet formats;
  DateOrder date_order = DateOrder::MonthDayYear;
  // Declared after random, formats and date_order so those exist when ctx is built. Tests that
  // call random.SetSeed later still change what Run draws.
  GenerationContext ctx{random, formats, date_order};
  // A fixed seed makes every Run in a test give the same values on every run.
  GeneratorTest() { random.SetSeed(20261213); }

  // n values of a type's generator; empty when no path applies.
  std::vector<std::string> Run(TSelectTypez type, FormatRule rule, int n) {
    return test::RunGenerator(ctx, type, rule, n);
  }
  using V = std::vector<std::string>;
};

TEST_F(GeneratorTest, CharactersSequencesWrap) {
  EXPECT_EQ(Run(TSelectTypez::Characters, {"x To z", "Sequ", "x", "z", "LH"}, 5),
            (V{"x", "y", "z", "x", "y"}));
  EXPECT_EQ(Run(TSelectTypez::Characters, {"c To a", "Sequ", "c", "a", "HL"}, 4),
            (V{"c", "b", "a", "c"}));
  // Start beyond Stop ascending repeats Start.
  EXPECT_EQ(Run(TSelectTypez::Characters, {"", "Sequ", "z", "x", "LH"}, 2), (V{"z", "z"}));
}

TEST_F(GeneratorTest, CharactersRandomAndGroup) {
  std::set<std::string> seen;
  for (const auto& v : Run(TSelectTypez::Characters, {"! To ~", "Rand", "!", "~", ""}, 3000)) {
    ASSERT_EQ(v.size(), 1u);
    ASSERT_GE(v[0], 33);
    ASSERT_LE(v[0], 126);
    seen.insert(v);
  }
  // 33..126 holds 94 codes, and 3000 draws are expected to reach each of them.
  EXPECT_EQ(seen.size(), 94u);
  std::set<std::string> group;
  for (const auto& v : Run(TSelectTypez::Characters, {"AB", "Group", "A", "B", "LH"}, 200))
    group.insert(v);
  EXPECT_EQ(group, (std::set<std::string>{"A", "B"}));
  // With an empty format the Rand path has no character range, so Run gives no values.
  EXPECT_TRUE(Run(TSelectTypez::Characters, {"", "Rand", "!", "~", "LH"}, 3).empty());
}

// Bounds given high first must still give a code between them and return, and equal bounds give
// that one code.
TEST(CharInRange, ReversedBoundsDoNotLoop) {
  RandomSource random;
  for (int i = 0; i < 200; ++i) {
    int c = RandomCharInRange(random, 126, 33);
    ASSERT_GE(c, 33);
    ASSERT_LE(c, 126);
  }
  EXPECT_EQ(RandomCharInRange(random, 65, 65), 65);
}

TEST_F(GeneratorTest, LogicalOrders) {
  EXPECT_EQ(Run(TSelectTypez::Logical, {"Yes,No,Maybe", "Sequ", "Maybe", "Yes", "HL"}, 4),
            (V{"Maybe", "No", "Yes", "Maybe"}));
  // Items are split on commas with their spaces kept, so the second item is " No". Order HL from
  // Maybe (index 2) to Yes (index 0) walks back through No and then wraps to Maybe.
  EXPECT_EQ(Run(TSelectTypez::Logical, {"Yes, No", "Sequ", "Yes", " No", "LH"}, 3),
            (V{"Yes", " No", "Yes"}));
  std::set<std::string> seen;
  // Random ignores Order.
  for (const auto& v : Run(TSelectTypez::Logical, {"T,F,", "Rand", "", "", "HL"}, 300))
    seen.insert(v);
  EXPECT_EQ(seen, (std::set<std::string>{"T", "F", ""}));
}

TEST_F(GeneratorTest, MixedSingleForm) {
  for (const auto& v :
       Run(TSelectTypez::Mixed, {"0.00", "Rand", "1.23456789", "9.87654321", ""}, 500)) {
    double x = std::stod(v);
    ASSERT_GE(x, 2) << v;
    ASSERT_LT(x, 11) << v;
  }
  // Start 3 and Stop 0.5 with LH count up by 1 from 0.5, so 0.5, 1.5, 2.5. The next value would be
  // 3.5, which is past 3, so the sequence wraps to 0.5.
  EXPECT_EQ(Run(TSelectTypez::Mixed, {"0.0", "Sequ", "3", "0.5", "LH"}, 4),
            (V{"0.5", "1.5", "2.5", "0.5"}));
  EXPECT_EQ(Run(TSelectTypez::Mixed, {"0", "Sequ", "1", "3", "HL"}, 4), (V{"3", "2", "1", "3"}));
}

// In a Multi rule, range "0" puts the letters first and "1" puts the number first. Start is the
// letter pool and Stop holds low|high.
TEST_F(GeneratorTest, MixedMultiShapes) {
  // The values are the rule's (letters drawn before the number), not only of its shape.
  for (const FormatRule& rule : {FormatRule{"Multi", "0", "abc", "10|99", ""},
                                 FormatRule{"Multi", "1", "XY", "100|999", ""}}) {
    random.SetSeed(20261213);
    test::ReferenceRandom r{20261213};
    test::RuleValues by_rule = test::RuleValuesOf(TSelectTypez::Mixed, rule, formats);
    // The reference has to be reseeded together with random for each rule, or the second rule
    // would compare against draws the first one used up.
    for (const auto& v : Run(TSelectTypez::Mixed, rule, 300)) ASSERT_EQ(v, by_rule(r));
  }
  for (const auto& v : Run(TSelectTypez::Mixed, {"Multi", "0", "abc", "10|99", ""}, 300)) {
    // Three letters (one per pool character) plus a two-digit number from 10..99 make 5
    // characters.
    ASSERT_EQ(v.size(), 5u) << v;
    EXPECT_EQ(v.find_first_not_of("abc"), 3u) << v;
    int n = std::stoi(v.substr(3));
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 99);
  }
  for (const auto& v : Run(TSelectTypez::Mixed, {"Multi", "1", "XY", "100|999", ""}, 50)) {
    ASSERT_EQ(v.size(), 5u) << v;
    EXPECT_EQ(v.find_first_not_of("0123456789"), 3u) << v;
  }
  // A one-letter pool with bounds 0|0 can only give "q0".
  for (const auto& v : Run(TSelectTypez::Mixed, {"Multi", "0", "q", "0|0", ""}, 5))
    EXPECT_EQ(v, "q0");
}

// The letters are drawn before the number whatever the output order: the values follow the
// sequence written out again, and seed 1 gives the worked values 37aca, 46caa, 16bab.
TEST_F(GeneratorTest, MixedMultiDrawsLettersBeforeTheNumber) {
  random.SetSeed(1);
  EXPECT_EQ(Run(TSelectTypez::Mixed, {"Multi", "1", "abc", "10|99", ""}, 3),
            (V{"37aca", "46caa", "16bab"}));
  struct Case {
    const char* range;
    const char* pool;
    std::int64_t low, high;
  } cases[] = {
      {"0", "abc", 10, 99}, {"1", "abc", 10, 99}, {"1", "XYZW", 1000, 9999}, {"0", "q", 0, 0}};
  for (const auto& c : cases) {
    random.SetSeed(4711);
    test::ReferenceRandom r{4711};
    const std::string pool = c.pool;
    const V values = Run(
        TSelectTypez::Mixed,
        {"Multi", c.range, pool, std::to_string(c.low) + "|" + std::to_string(c.high), ""}, 300);
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::string letters;
      // Draws one letter per pool character, each picked with Random(pool size), and all letters
      // come before the number draw.
      for (std::size_t k = 0; k < pool.size(); ++k)
        letters += pool[static_cast<std::size_t>(r.Random(static_cast<std::int64_t>(pool.size())))];
      // The draw is low + Random(high), so it can pass high and is cut down to high below. With
      // 10|99, a draw of 95 gives 105, which becomes 99.
      std::int64_t n = c.low + r.Random(c.high);
      // A second draw is made only when the sum came out below low.
      if (n < c.low) n = r.Random(c.low) + c.low;
      n = std::min(n, c.high);
      const std::string number = std::to_string(n);
      // Range "1" joins number then letters and any other range joins letters then number. The
      // letters were drawn first either way.
      ASSERT_EQ(values[i], std::string(c.range) == "1" ? number + letters : letters + number)
          << c.range << " " << c.pool << " value " << i + 1;
    }
  }
}

// The hex sequence FE, FF, 100, 101 wraps back to FE, and HL runs the same span the other way.
TEST_F(GeneratorTest, HexBinaryRoman) {
  EXPECT_EQ(Run(TSelectTypez::Hexdecimals, {"Hexdecimals", "Sequ", "FE", "101", "LH"}, 5),
            (V{"FE", "FF", "100", "101", "FE"}));
  EXPECT_EQ(Run(TSelectTypez::Hexdecimals, {"Hexdecimals", "Sequ", "101", "FE", "HL"}, 5),
            (V{"101", "100", "FF", "FE", "101"}));
  // Random hex values are upper case and at least 4 digits long.
  for (const auto& v : Run(TSelectTypez::Hexdecimals, {"", "Rand", "0", "7FFFFFFF", ""}, 300)) {
    ASSERT_GE(v.size(), 4u);
    ASSERT_EQ(v.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
  EXPECT_EQ(Run(TSelectTypez::Binary, {"", "Sequ", "2", "5", "LH"}, 5),
            (V{"10", "11", "100", "101", "10"}));
  for (const auto& v : Run(TSelectTypez::Binary, {"", "Rand", "1", "2147483647", ""}, 300))
    ASSERT_EQ(v.find_first_not_of("01"), std::string::npos);
  // HL from 12 down to 9 gives XII, XI, X, IX and then wraps to XII.
  EXPECT_EQ(Run(TSelectTypez::Roman, {"", "Sequ", "12", "9", "HL"}, 5),
            (V{"XII", "XI", "X", "IX", "XII"}));
  for (const auto& v : Run(TSelectTypez::Roman, {"", "Rand", "5", "6", ""}, 300))
    ASSERT_FALSE(v.empty());
}

// The numerals of 1..3999, written out from the rule's table.
std::string RomanByTheTable(std::int64_t n) {
  // n / 1000 indexes the four thousands entries, so n must be 1..3999. For example, 1994 gives M +
  // CM + XC + IV.
  static const char* const kThousands[] = {"", "M", "MM", "MMM"};
  static const char* const kHundreds[] = {"",  "C",  "CC",  "CCC",  "CD",
                                          "D", "DC", "DCC", "DCCC", "CM"};
  static const char* const kTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  static const char* const kUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  return std::string(kThousands[n / 1000]) + kHundreds[n / 100 % 10] + kTens[n / 10 % 10] +
         kUnits[n % 10];
}

// Random numerals are Start + Random(Stop - Start + 1), whichever way round the bounds are.
TEST_F(GeneratorTest, RomanRandomDrawsWithinStartAndStop) {
  struct Case {
    const char* start;
    const char* stop;
    std::int64_t lo, hi;
  } cases[] = {
      {"1", "2000", 1, 2000}, {"1", "3999", 1, 3999}, {"40", "12", 12, 40}, {"7", "8", 7, 8}};
  for (const auto& c : cases) {
    random.SetSeed(99);
    test::ReferenceRandom r{99};
    // The case 40..12 checks that the lower bound is used as the base even when Start is the
    // larger one.
    const V values = Run(TSelectTypez::Roman, {"", "Rand", c.start, c.stop, ""}, 1000);
    ASSERT_EQ(values.size(), 1000u);
    for (std::size_t i = 0; i < values.size(); ++i)
      ASSERT_EQ(values[i], RomanByTheTable(c.lo + r.Random(c.hi - c.lo + 1)))
          << c.start << ".." << c.stop << " value " << i + 1;
  }
}

// INRBit alternates starting from Start, whatever the format says, and RandBit draws both bits.
TEST_F(GeneratorTest, BitsAlternateOrDraw) {
  EXPECT_EQ(Run(TSelectTypez::Bits, {"1 To 0", "INRBit", "1", "0", ""}, 4),
            (V{"1", "0", "1", "0"}));
  EXPECT_EQ(Run(TSelectTypez::Bits, {"0 To 1", "INRBit", "0", "1", ""}, 3), (V{"0", "1", "0"}));
  std::set<std::string> seen;
  for (const auto& v : Run(TSelectTypez::Bits, {"0 To 1", "RandBit", "1", "0", ""}, 100))
    seen.insert(v);
  EXPECT_EQ(seen, (std::set<std::string>{"0", "1"}));
}

// Fractions step by 1 from 0.5 and are written as halves: 1/2, 3/2, 5/2.
TEST_F(GeneratorTest, FractionsAndWords) {
  EXPECT_EQ(Run(TSelectTypez::Fraction, {"", "Sequ", "0.5", "2.5", "LH"}, 4),
            (V{"1/2", "3/2", "5/2", "1/2"}));
  for (const auto& v : Run(TSelectTypez::Fraction, {"", "Rand", "1", "2", ""}, 100))
    ASSERT_NE(v.find('/'), std::string::npos);
  // Twenty is written as "twenty " with a trailing space.
  EXPECT_EQ(Run(TSelectTypez::Numb2Word, {"Numb2Word", "Sequ", "21", "19", "HL"}, 4),
            (V{"twenty one", "twenty ", "nineteen", "twenty one"}));
  for (const auto& v : Run(TSelectTypez::Numb2Word, {"Numb2Word", "Rand", "1", "100", ""}, 100))
    ASSERT_FALSE(v.empty());
}

// Each range code decides the prefixes. Every value is 16 digits, fails CardCheck, and has no 9
// from index 4 onward.
TEST_F(GeneratorTest, CreditNumbersNeverPassTheCardCheck) {
  struct Case {
    const char* range;
    std::set<std::string> prefixes;
    std::size_t prefix_len;
  };
  for (const auto& c :
       {Case{"60", {"4"}, 1}, Case{"10", {"34", "37"}, 2}, Case{"50", {"51", "52", "53", "54"}, 2},
        Case{"40", {"2014"}, 4}, Case{"30", {"6011"}, 4},
        Case{"20", {"300", "301", "302", "303", "304", "305", "36", "38"}, 0}, Case{"00", {}, 0}}) {
    auto values = Run(TSelectTypez::Credit, {"Credit", c.range, "", "", ""}, 200);
    for (const auto& v : values) {
      ASSERT_EQ(v.size(), 16u) << v;
      EXPECT_FALSE(CardCheck(v).valid) << v;
      EXPECT_EQ(v.find('9', 4), std::string::npos) << v;
      // A prefix_len of 0 skips the prefix check, even for a case that lists prefixes.
      if (c.prefix_len) {
        EXPECT_TRUE(c.prefixes.count(v.substr(0, c.prefix_len))) << v;
      }
    }
  }
  // With the fixture seed, the first three range-10 values start 34, 37, 34.
  auto amex = Run(TSelectTypez::Credit, {"Credit", "10", "", "", ""}, 4);
  EXPECT_EQ(amex[0].substr(0, 2), "34");
  EXPECT_EQ(amex[1].substr(0, 2), "37");
  EXPECT_EQ(amex[2].substr(0, 2), "34");
  // Range "11" adds "_American_Express" after the 16 digits, making 33 characters.
  auto named = Run(TSelectTypez::Credit, {"Credit", "11", "", "", ""}, 2);
  EXPECT_EQ(named[0].substr(16), "_American_Express");
  EXPECT_EQ(named[0].size(), 33u);
}

// Range "0" with start "1" gives 20-character values that start with '-', and range "5" with start
// "0" gives one value of 640 characters.
TEST_F(GeneratorTest, LargeNumbers) {
  for (const auto& v : Run(TSelectTypez::LargeNo, {"LargeNo", "0", "1", "", ""}, 50)) {
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v[0], '-');
  }
  EXPECT_EQ(Run(TSelectTypez::LargeNo, {"LargeNo", "5", "0", "", ""}, 1).at(0).size(), 640u);
}

// One failing rule per error kind, with the exact log line.
TEST(GeneratorErrors, LogLinesByKind) {
  struct Case {
    TSelectTypez type;
    FormatRule rule;
    const char* line;
  };
  const Case cases[] = {
      {TSelectTypez::Characters,
       {"", "Sequ", "", "z", "LH"},
       "Error in Char conversion '' is not a valid character"},
      {TSelectTypez::Mixed,
       {"0.0", "Sequ", "abc", "3", "LH"},
       "Error in Mixed conversion 'abc' is not a valid floating point value"},
      {TSelectTypez::Mixed,
       {"Multi", "0", "ab", "x|9", ""},
       "Error in Mixed conversion 'x' is not a valid integer value in MultiMix"},
      {TSelectTypez::Hexdecimals,
       {"", "Sequ", "XYZ", "FF", "LH"},
       "Error in Hexdecimal conversion 'XYZ' is not a valid integer value"},
      {TSelectTypez::Binary,
       {"", "Sequ", "2", "five", "LH"},
       "Error in Binary conversion 'five' is not a valid integer value"},
      {TSelectTypez::Bits,
       {"", "INRBit", "x", "", ""},
       "Error in Data Bits conversion 'x' is not a valid bit"},
      {TSelectTypez::Roman,
       {"", "Sequ", "3998", "4001", "LH"},
       "Error in Integer conversion Error convert 4000 to roman value"},
      {TSelectTypez::Numb2Word,
       {"", "Sequ", "0", "3", "LH"},
       "Error in Number conversion 0 Invalid number range 1..4294967295.99"},
      {TSelectTypez::Fraction,
       {"", "Sequ", "1/2", "3", "LH"},
       "Error in Integer conversion '1/2' is not a valid floating point value"},
      {TSelectTypez::LargeNo,
       {"LargeNo", "9", "0", "", ""},
       "Error in Integer conversion '9' is not a valid integer value"},
      {TSelectTypez::Credit,
       {"Credit", "7", "", "", ""},
       "Error in Integer conversion '7' is not a valid integer value"},
  };
  // Each rule is put in its own profile row. GenerateColumn on column 1 for 5 values must fail,
  // log exactly one line and leave progress stopped. For example, roman 3998..4001 fails once it
  // reaches 4000.
  for (const Case& c : cases) {
    DataProfile profile;
    int row = profile.AddRow();
    profile.SetCell(Col::Type, row, TypeName(c.type));
    profile.SetCell(Col::Format, row, c.rule.format);
    profile.SetCell(Col::Range, row, c.rule.range);
    profile.SetCell(Col::Start, row, c.rule.start);
    profile.SetCell(Col::Stop, row, c.rule.stop);
    profile.SetCell(Col::Order, row, c.rule.order);
    BuildStore store;
    SilentProgress progress;
    ErrorLog log;
    EXPECT_FALSE(
        GenerateColumn(profile, 1, c.type, 5, store, progress, DefaultGenerationContext(), log));
    ASSERT_EQ(log.Lines().size(), 1u) << c.line;
    EXPECT_EQ(log.Lines()[0], c.line);
    EXPECT_FALSE(progress.Running());
  }
}

}  // namespace
}  // namespace qz
