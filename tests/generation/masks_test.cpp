/*
 * Tests the mask generator and its helpers against a Sequence that replays the random draws by
 * hand, so each expected value can be rebuilt draw for draw. Masks runs the generator from a fixed
 * seed with default formats, while FormatMask, MaskDataSize, CountMaskPositions and the range
 * helpers are checked directly. The generator's values are then compared with FormatMask applied
 * to the drawn characters. Every mask in the shipped Country tree is also checked against a
 * pattern of its real form.
 */
#include "generation/masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "generation/tree_file.h"
#include "support/generator_test_support.h"

namespace qz {
namespace {

// The random sequence, written out again: seed := seed * 134775813 + 1, Random(n) is the
// upper half of seed * n.
struct Sequence {
  // Must start from the same seed as the RandomSource given to Masks. One Sequence must serve
  // every value of a run, because the generator draws on without reseeding between values.
  std::uint32_t seed;
  // Random(n) lies in 0..n-1, because the 32-bit seed times n is below n * 2^32, so its upper half
  // is below n.
  std::int64_t Random(std::int64_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::int64_t>((std::uint64_t{seed} * static_cast<std::uint32_t>(n)) >> 32);
  }
  // Random(9) is 0..8, so digits run from '1' to '9' and are never '0'.
  char Digit() { return static_cast<char>('1' + Random(9)); }
  char Letter(char a = 'A', char b = 'Z') {
    // When a equals b it returns without drawing, so a one-letter range moves no random state.
    if (a == b) return a;
    for (;;) {
      // The draw is a + Random(b), where b is the character code itself, and it repeats until the
      // result falls in a..b. For 'A'..'C' each draw is 65 + Random(67), so any result of 68 or
      // more is thrown away and drawn again.
      const std::int64_t v = a + Random(b);
      if (v >= a && v <= b) return static_cast<char>(v);
    }
  }
  char BoundedDigit(int low, int high) {
    // low + Random(high) lies in low..low+high-1 and is clamped to high. BoundedDigit(1, 5) gives
    // 1..5 and BoundedDigit(0, 9) gives 0..8, while BoundedDigit(3, 7) draws 3..9 and turns 8 and
    // 9 into 7.
    const int n = low + static_cast<int>(Random(high));
    return static_cast<char>('0' + (n > high ? high : n));
  }
};

// Runs a fresh generator for n values from the given seed, with default formats and month-day-year
// order. The rule's second field holds the range text and its third the start text.
std::vector<std::string> Masks(std::uint32_t seed, const FormatRule& rule, int n) {
  RandomSource random(seed);
  FormatSet formats;
  DateOrder date_order = DateOrder::MonthDayYear;
  GenerationContext ctx{random, formats, date_order};
  return test::RunGenerator(ctx, TSelectTypez::Masks, rule, n);
}

// Text after the first ';' is not printed, and '/' and ':' become the date and time separators
// passed in. Escaped characters print as literals, '>' uppercases and '<' lowercases the letters
// after it, and '<>' leaves case alone.
TEST(FormatMask, PlacesDataLiteralsAndCase) {
  struct Case {
    const char* mask;
    const char* data;
    const char* expected;
  } cases[] = {
      {"000;0;_", "123", "123"},
      {"\\(000\\) 000-0000;0;_", "5551234567", "(555) 123-4567"},
      {"LL-0000;0;_", "ab1234", "ab-1234"},
      {">LL-0000;0;_", "ab1234", "AB-1234"},
      {"<LL0;0;_", "AB1", "ab1"},
      {"<>LL0;0;_", "Ab1", "Ab1"},
      {">L<L0;0;_", "ab1", "AB1"},  // both directives: the first one wins
      {"00/00:00;0;_", "123456", "12-34.56"},
      {"0000;0;_", "12", "12  "},  // missing data becomes spaces
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMask(c.mask, c.data, '-', '.'), c.expected) << c.mask;
}

// With two '>' directives the letters keep the case the data gives them, and the optional flag
// reports the repeat.
TEST(FormatMask, MoreThanOneDirectiveOfAKindChangesNoCase) {
  bool multiple = false;
  EXPECT_EQ(FormatMask(">L>L;0;_", "ab", '/', ':', &multiple), "ab");
  EXPECT_TRUE(multiple);
}

// Every printed position of the mask text before ';' is counted, but case directives and '!' are
// not. The telephone mask is 1+3+1+1+3+1+4 = 14, and ">LL00 0LL" is 8.
TEST(MaskDataSize, CountsWhatTheValueTakes) {
  EXPECT_EQ(MaskDataSize("\\(000\\) 000-0000;0;_"), 14);
  EXPECT_EQ(MaskDataSize("000;0;_"), 3);
  EXPECT_EQ(MaskDataSize(">LL00 0LL;1;_"), 8);
  EXPECT_EQ(MaskDataSize("!000"), 3);
  // An escape before a letter or digit counts, and so does the character it escapes.
  EXPECT_EQ(MaskDataSize("\\L0"), 3);
}

TEST(MasksGenerator, WithoutARangeDigitsAreOneToNineAndLettersAToZ) {
  // The generator and Sequence both start from seed 7. Each value takes two letters, then four
  // digits, in position order, and the literal '-' takes no draw.
  Sequence s{7};
  const auto values = Masks(7, {"LL-0000;0;_", "", "", "", ""}, 50);
  ASSERT_EQ(values.size(), 50u);
  for (const std::string& v : values) {
    std::string expected;
    expected += s.Letter();
    expected += s.Letter();
    expected += '-';
    for (int i = 0; i < 4; ++i) expected += s.Digit();
    ASSERT_EQ(v, expected);
  }
  // Five hundred values of three digits each check that an unranged digit is never '0'.
  for (const std::string& v : Masks(3, {"000;0;_", "", "", "", ""}, 500))
    EXPECT_EQ(v.find('0'), std::string::npos) << v;
}

TEST(MasksGenerator, DataPositionsItDoesNotFillStayBlankInPlace) {
  // Lowercase 'l' positions are left blank and take no draw, so each value takes only one digit
  // from the sequence.
  Sequence s{11};
  for (const std::string& v : Masks(11, {">ll0;0;_", "", "", "", ""}, 20))
    ASSERT_EQ(v, std::string("  ") + s.Digit());
}

TEST(MasksGenerator, RangesBoundEachPosition) {
  {  // both parts: letters between the bound characters, digits low + Random(high)
    // The letter part "AB,CZ" bounds position by position: the first letter is 'A'..'C' and the
    // second 'B'..'Z'. The digit part "10,59" pairs 1 with 5 and 0 with 9.
    Sequence s{5};
    for (const std::string& v : Masks(5, {"LL00;0;_", "AB,CZ;10,59", "", "", ""}, 100)) {
      std::string expected;
      expected += s.Letter('A', 'C');
      expected += s.Letter('B', 'Z');
      expected += s.BoundedDigit(1, 5);
      expected += s.BoundedDigit(0, 9);
      ASSERT_EQ(v, expected);
    }
  }
  {  // a letter part only leaves the digits blank
    Sequence s{9};
    for (const std::string& v : Masks(9, {"L0;0;_", "KM,KM", "", "", ""}, 20)) {
      // Letter('K','K') draws nothing, so all 20 values are "K " and the sequence never moves.
      std::string expected(1, s.Letter('K', 'K'));
      expected += ' ';
      ASSERT_EQ(v, expected);
    }
  }
  {  // a digit part only leaves the letters blank; positions past the bounds take 1..9
    Sequence s{4};
    for (const std::string& v : Masks(4, {"L00;0;_", "3,7", "", "", ""}, 20)) {
      std::string expected = " ";
      // The first digit position has bounds 3 and 7. The second lies past the one-character bounds
      // and falls back to Digit.
      expected += s.BoundedDigit(3, 7);
      expected += s.Digit();
      ASSERT_EQ(v, expected);
    }
  }
}

TEST(MasksGenerator, ReversedBoundsAreTakenInOrder) {
  // Only checks that reversed bounds still give letters A..Z and digits 1..9, not the exact draws.
  const auto values = Masks(2, {"LL0;0;_", "ZZ,AA;9,1", "", "", ""}, 200);
  ASSERT_EQ(values.size(), 200u);
  for (const std::string& v : values) {
    EXPECT_TRUE(v[0] >= 'A' && v[0] <= 'Z') << v;
    EXPECT_TRUE(v[2] >= '1' && v[2] <= '9') << v;
  }
}

TEST(MasksGenerator, RowsThatKeepTheRangeInStartStillUseIt) {
  // MaskRangeOfRule prefers a non-empty range field. Otherwise it takes the start text and joins
  // the stop text after ';', unless start already carries a ';'.
  EXPECT_EQ(MaskRangeOfRule({"L0", "", "AA,ZZ", "10,59", ""}), "AA,ZZ;10,59");
  EXPECT_EQ(MaskRangeOfRule({"L0", "", "AA,ZZ;10,59", "10,59", ""}), "AA,ZZ;10,59");
  EXPECT_EQ(MaskRangeOfRule({"L0", "KK,KK", "AA,ZZ", "", ""}), "KK,KK");
  EXPECT_EQ(MaskRangeOfRule({"L0", "", "", "", ""}), "");
  // With only the start field holding "QQ,QQ", the single letter is always 'Q'.
  for (const std::string& v : Masks(1, {"L;0;_", "", "QQ,QQ", "", ""}, 5)) EXPECT_EQ(v, "Q");
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

TEST(MaskDialogRules, PositionCountsRangeTextAndUsableRanges) {
  // Only uppercase 'L' counts as a letter position, so ">ll0" has none, and the telephone mask has
  // ten digit positions.
  EXPECT_EQ(CountMaskPositions(">LL00 0LL;1;_").letters, 4);
  EXPECT_EQ(CountMaskPositions(">LL00 0LL;1;_").digits, 3);
  EXPECT_EQ(CountMaskPositions("\\(000\\) 000-0000;0;_").digits, 10);
  EXPECT_EQ(CountMaskPositions(">ll0;0;_").letters, 0);

  // The letter part comes first, a lone part keeps a trailing ';', and four empty bounds give an
  // empty text.
  EXPECT_EQ(BuildMaskRange("AA", "ZZ", "10", "59"), "AA,ZZ;10,59");
  EXPECT_EQ(BuildMaskRange("AA", "ZZ", "", ""), "AA,ZZ;");
  EXPECT_EQ(BuildMaskRange("", "", "10", "59"), "10,59;");
  EXPECT_EQ(BuildMaskRange("", "", "", ""), "");
  // The text built parses back to the same bounds.
  const MaskRange r = ParseMaskRange(BuildMaskRange("AB", "CZ", "", ""));
  EXPECT_EQ(r.letter_low, "AB");
  EXPECT_EQ(r.letter_high, "CZ");
  EXPECT_FALSE(r.HasDigits());

  struct Case {
    const char *cl, *ch, *nl, *nh;
    bool usable;
  };
  const Case cases[] = {
      {"AA", "ZZ", "10", "59", true}, {"", "", "", "", true},      {"A", "A", "", "", true},
      {"B", "A", "", "", false},      {"AA", "", "", "", false},   {"", "", "5", "", false},
      {"", "", "91", "19", false},    {"A1", "Z9", "", "", false}, {"", "", "1A", "9Z", false},
      {"AB", "Z", "", "", false},
  };
  // A range is usable when all four bounds are empty, or when each given pair has equal lengths,
  // is all letters or all digits as its part requires, and has low not above high. "AA" with an
  // empty high, "A1".."Z9" and "91".."19" all fail.
  for (const Case& c : cases)
    EXPECT_EQ(MaskRangeUsable(c.cl, c.ch, c.nl, c.nh), c.usable)
        << c.cl << "," << c.ch << ";" << c.nl << "," << c.nh;
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// Each value is FormatMask of the mask and the characters drawn in plan order: digits 1..9,
// letters A..Z (no range), whatever the case directives, escapes and separators.
TEST(MasksGenerator, ValuesAreTheMaskAppliedToTheDrawnCharacters) {
  struct Case {
    const char* mask;
    const char* plan;  // the filled positions in order: '0' digit, 'L' letter, ' ' blank
  } cases[] = {
      {">LL00 0LL;1;_", "LL000LL"}, {"<LL-00;0;_", "LL00"}, {"<>LL0;0;_", "LL0"},
      {">L<L0;0;_", "LL0"},         {">L>L;0;_", "LL"},     {"00/00:00;0;_", "000000"},
      {"\\L0L;0;_", "L0L"},         {"a0\\0L;0;_", " 00L"}, {"L;0;_", "L"},
  };
  for (const Case& c : cases) {
    // A fresh Sequence and RandomSource on seed 17 for each case keep the two streams in step.
    Sequence s{17};
    // Builds a context whose date and time separators are '-' and '.', matching the ones given to
    // FormatMask below.
    const auto values = [&] {
      RandomSource random(17);
      FormatSet formats;
      formats.date_separator = '-';
      formats.time_separator = '.';
      DateOrder date_order = DateOrder::MonthDayYear;
      GenerationContext ctx{random, formats, date_order};
      return test::RunGenerator(ctx, TSelectTypez::Masks, {c.mask, "", "", "", ""}, 30);
    }();
    for (const std::string& v : values) {
      std::string data;
      // Rebuilds the data from the plan. Escaped positions such as the escaped 'L' and '0' still
      // take a draw, and a lowercase 'a' yields a space without one.
      for (const char* p = c.plan; *p; ++p)
        data += *p == '0' ? s.Digit() : *p == 'L' ? s.Letter() : ' ';
      EXPECT_EQ(v, FormatMask(c.mask, data, '-', '.')) << c.mask;
    }
  }
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

// Every mask the Country tree ships makes values of the form a real value of its kind has,
// written here from the national formats: a country code stays the country code, a national
// number keeps its leading 0, an identity number has all its digits.
TEST(ShippedCountryMasks, EveryMaskMakesValuesOfItsRealForm) {
  // Each regex must match the whole value. A key is the country caption, '/', then the field
  // caption.
  const std::map<std::string, std::string> real = {
      {"Australia/Postcode", R"([2-7]\d{3})"},
      {"Australia/Telephone", R"(\(0[1-9]\) \d{4} \d{4})"},
      {"Canada/Postcode", R"([A-Z]\d[A-Z] \d[A-Z]\d)"},
      {"Canada/Telephone", R"(\([2-9]\d{2}\) [2-9]\d{2}-\d{4})"},
      {"France/Postcode", R"(\d{5})"},
      {"France/Telephone", R"(\+33 [1-9]( \d{2}){4})"},
      {"Germany/Postcode", R"(\d{5})"},
      {"Germany/Telephone", R"(\+49 \d{3} \d{7})"},
      {"Ireland/Eircode", R"([A-Z]\d{2} [A-Z]\d[A-Z]\d)"},
      {"Ireland/Telephone", R"(\+353 \d{2} \d{3} \d{4})"},
      {"Netherlands/Postcode", R"([1-9]\d{3} [A-Z]{2})"},
      {"Netherlands/Telephone", R"(\+31 \d{2} \d{3} \d{4})"},
      {"United Kingdom/Identity", R"([A-Z]{2} \d{2} \d{2} \d{2} [A-D])"},
      {"United Kingdom/Postcode", R"([A-Z]{2}\d{2} \d[A-Z]{2})"},
      {"United Kingdom/Telephone", R"(0\d{4} \d{6})"},
      {"United States/Identity", R"((?!000|666|9)\d{3}-(?!00)\d{2}-(?!0000)\d{4})"},
      {"United States/Telephone", R"(\([2-9]\d{2}\) [2-9]\d{2}-\d{4})"},
      {"United States/Zip Code", R"(\d{5})"},
  };
  const char* dir = std::getenv("QUINTARA_DATA_DIR");
  std::string error;
  // QUINTARA_DATA_DIR overrides the data folder, which is "data" otherwise.
  const auto tree = ReadTreeFile(std::string(dir ? dir : "data") + "/t54.dst", error);
  ASSERT_TRUE(tree) << error;
  std::set<std::string> checked;
  std::string country, name;
  // Depth 1 nodes name the country, depth 2 the field and depth 3 the mask. A depth 4 node right
  // after a mask holds its range.
  for (std::size_t i = 0; i < tree->size(); ++i) {
    const TreeNode& node = (*tree)[i];
    if (node.depth == 1) country = node.caption;
    if (node.depth == 2) name = node.caption;
    if (node.depth != 3) continue;
    const std::string key = country + "/" + name;
    SCOPED_TRACE(key + " " + node.caption);
    const auto form = real.find(key);
    ASSERT_NE(form, real.end()) << "a shipped mask without its real form";
    checked.insert(key);
    const bool ranged = i + 1 < tree->size() && (*tree)[i + 1].depth == 4;
    const FormatRule rule{node.caption, ranged ? (*tree)[i + 1].caption : "", "", "", ""};
    const std::regex pattern(form->second);
    // Seeding with the node index gives each mask its own stream of 300 values.
    for (const std::string& value : Masks(static_cast<std::uint32_t>(i), rule, 300))
      ASSERT_TRUE(std::regex_match(value, pattern)) << "[" << value << "]";
  }
  // Unknown keys already fail above, so equal sizes mean the tree and the map name the same masks.
  EXPECT_EQ(checked.size(), real.size());
}

}  // namespace
}  // namespace qz
