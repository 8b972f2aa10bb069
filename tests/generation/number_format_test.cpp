/*
 * Checks the number pattern formatter against a table of patterns and values, then against
 * independent references. One reference is the library's shortest fixed text. The other rounds the
 * shortest scientific digits as a string, for both fixed and exponent patterns. Random patterns
 * check that odd input keeps the output to a bounded size. FormatNumberTo appends with explicit
 * decimal and thousands characters, while FormatNumber takes them from a FormatSet.
 */
#include "generation/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "generation/number_rule_width.h"

namespace qz {
namespace {

// Rows are formatted with '.' as decimal and ',' as thousands. Rounding is half away from zero on
// the shortest decimal text, so 1.005 rounds to 1.01 even though its binary value lies below. A
// value that rounds to zero under the first section takes the third, so 0.2 under "0;(0);'zero'"
// prints "zero".
struct Case {
  const char* pattern;
  double value;
  const char* expected;
};

// English separators: "." and ",".
const Case kCases[] = {
    // placeholders
    {"0", 0, "0"},
    {"#", 0, ""},
    {"000", 7, "007"},
    {"00", 12345, "12345"},
    {"#.##", 0.5, ".5"},
    {"#.##", 1, "1"},
    {"0.0#", 1, "1.0"},
    {"0.0#", 1.5, "1.5"},
    {"0.0#", 1.256, "1.26"},
    {".00", 12.5, "12.50"},
    {"0", 1e20, "100000000000000000000"},
    {"00-00", 1234, "12-34"},
    {"#,##0", 1e20, "100,000,000,000,000,000,000"},
    {"0.00", 123456789012345678.0, "123456789012345680.00"},
    {"0.00", 1e-10, "0.00"},
    {"0.0000000e+00", 1e-10, "1.0000000e-10"},
    // grouping
    {"#,##0.00", 1234567.891, "1,234,567.89"},
    {"#,##0.00", 0, "0.00"},
    {"#,##0", 999.5, "1,000"},
    {"#,##0", 123, "123"},
    {"#,##0", -1234567, "-1,234,567"},
    {"0,000", 12, "0,012"},
    // rounding half away from zero on the value as written
    {"0", 0.5, "1"},
    {"0", 1.5, "2"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", -0.4, "0"},
    {"0.00", 1.005, "1.01"},
    {"0.00", 0.125, "0.13"},
    {"0.00", 2.675, "2.68"},
    {"0.00", -0.001, "0.00"},
    {"0.0", 0.05, "0.1"},
    {"0.000", 2.0005, "2.001"},
    {"0.00", 9.999, "10.00"},
    // exponents
    {"0.00E+00", 1234, "1.23E+03"},
    {"0.00E+00", 0.000123, "1.23E-04"},
    {"0.00E-00", 1234, "1.23E03"},
    {"0.00e-0", 0.0001234, "1.23e-4"},
    {"0.0000000e+00", 12345.678, "1.2345678e+04"},
    {"0.0000000e+00", -12345.678, "-1.2345678e+04"},
    {"0.00E+00", 0, "0.00E+00"},
    {"0.00E+00", 9.999, "1.00E+01"},
    {"00.0E+0", 1234, "12.3E+2"},
    {"0.00E+000", 1e-300, "1.00E-300"},
    {"0E", 5, "5E"},  // no exponent digits: a literal
    // literals and sections
    {"'$'#,##0.00", -1234.5, "-$1,234.50"},
    {"\"Total: \"0", 3, "Total: 3"},
    {"0 'kg'", 3, "3 kg"},
    {"0' ;x'", 3, "3 ;x"},
    {"0;(0);'zero'", -5, "(5)"},
    {"0;(0);'zero'", 5, "5"},
    {"0;(0);'zero'", 0, "zero"},
    {"0;(0);'zero'", 0.2, "zero"},
    {"0;(0);'zero'", -0.2, "zero"},
    {"0.00;;'nil'", -1.5, "-1.50"},
    {"0;(0)", 0, "0"},
    {"0;(0)", -0.0, "0"},
    {"0;-0;zero;ignored", 0, "zero"},
    // an empty first section prints the shortest form, but zero still takes the third
    {";;\"zero\"", 0, "zero"},
    {";;\"zero\"", -0.0, "zero"},
    {";;\"zero\"", 5, "5"},
    {";;\"zero\"", -2.5, "-2.5"},
    {";(0.0);'nil'", -2.5, "(2.5)"},
    {";(0.0);'nil'", 0, "nil"},
    // the empty pattern: shortest decimal form
    {"", 1234.5, "1234.5"},
    {"", -0.25, "-0.25"},
    {"", 100, "100"},
    {"", 0, "0"},
    {"", 0.1 + 0.2, "0.30000000000000004"},
    {"", 1e21, "1E+21"},
    {"", 1.5e-8, "1.5E-8"},
    {"", 2147483646, "2147483646"},
};

TEST(FormatNumber, PatternTable) {
  for (const Case& c : kCases) {
    std::string out;
    FormatNumberTo(out, c.value, c.pattern, '.', ',');
    EXPECT_EQ(out, c.expected) << "pattern \"" << c.pattern << "\" value " << c.value;
  }
}

// FormatNumber takes both separators from the set, including in the shortest form and in an
// exponent's mantissa.
TEST(FormatNumber, UsesTheSetsSeparators) {
  FormatSet german;
  german.decimal = ',';
  german.thousands = '.';
  EXPECT_EQ(FormatNumber(1234567.891, "#,##0.00", german), "1.234.567,89");
  EXPECT_EQ(FormatNumber(-0.5, "", german), "-0,5");
  EXPECT_EQ(FormatNumber(1234, "0.00E+00", german), "1,23E+03");
  german.thousands = ' ';
  EXPECT_EQ(FormatNumber(1234567, "#,##0", german), "1 234 567");
}

TEST(FormatNumber, AppendsAndSwitchesPatterns) {
  // Each call appends without clearing, and one call's literal does not carry into the next: the
  // last value prints as "2.50".
  std::string out = "x=";
  FormatNumberTo(out, 1.5, "0.00", '.', ',');
  FormatNumberTo(out, 2, "' / '0", '.', ',');
  FormatNumberTo(out, 2.5, "0.00", '.', ',');
  EXPECT_EQ(out, "x=1.50 / 22.50");
}

// Any text is a pattern: odd ones print what they yield and never overrun.
TEST(FormatNumber, OddPatternsStayWithinBounds) {
  // Patterns of up to 15 characters drawn from this set mix every syntax character with plain
  // text.
  const char alphabet[] = "0#.,;Ee+-'\"x ";
  std::uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  std::string long_zeros(300, '0');
  // Patterns with 300 placeholders must print all of them, however long.
  for (const auto& p : {long_zeros, "#,##" + long_zeros + ".00", "0." + long_zeros + "E+0"}) {
    std::string out;
    FormatNumberTo(out, -123.5, p, '.', ',');
    EXPECT_GE(out.size(), 300u);
  }
  for (int i = 0; i < 20000; ++i) {
    std::string pattern;
    for (std::uint64_t n = next() % 16; n > 0; --n)
      pattern += alphabet[next() % (sizeof alphabet - 1)];
    // v is a whole number from -1000000 to 1000000 divided by a power of ten from 10^0 to 10^5.
    double v = (static_cast<double>(next() % 2000001) - 1000000.0) / std::pow(10.0, next() % 6);
    std::string out;
    FormatNumberTo(out, v, pattern, '.', ',');
    // The output must stay under 64 characters plus twice the pattern length.
    EXPECT_LT(out.size(), 64u + 2 * pattern.size()) << pattern;
  }
}

TEST(FormatNumber, NonFiniteValues) {
  // Infinity and NaN print fixed words whatever the pattern.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "0.00", {}), "INF");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "0.00", {}), "-INF");
  EXPECT_EQ(FormatNumber(std::nan(""), "", {}), "NAN");
}

TEST(ShortestDecimal, ReadsBackToTheSameValue) {
  for (double v : {0.1, 1.0 / 3, -2147483647.0, 123456.789, 5e-7, 0.001})
    EXPECT_EQ(std::stod(ShortestDecimal(v)), v);
  // The optional second argument replaces the decimal point.
  EXPECT_EQ(ShortestDecimal(3.25, ','), "3,25");
}

// The shortest form must match the standard library's shortest fixed text for every kind of
// value: short decimals (the common, quick case), long fractions and integers.
TEST(ShortestDecimal, MatchesTheLibrarysShortestText) {
  std::uint64_t state = 88172645463325252ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 300000; ++i) {
    double v;
    switch (i % 3) {
      case 0:  // a few digits after the point
        v = static_cast<double>(next() % 2000000000) / std::pow(10.0, next() % 9);
        break;
      case 1: {  // any double of a moderate size
        // Keeps a random 52-bit fraction and sets the exponent field to 1000..1059, so magnitudes
        // run from 2^-23 up to below 2^37.
        std::uint64_t bits = (next() & 0x000FFFFFFFFFFFFFull) | ((1000 + next() % 60) << 52);
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
      default:
        v = static_cast<double>(next() % 100000000) * 0.01;
    }
    char buf[64];
    // to_chars in fixed form with no precision gives the shortest text that reads back exactly,
    // which is the reference here.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    ASSERT_EQ(ShortestDecimal(v), std::string(buf, res.ptr)) << v;
  }
}

// A plain reference: the shortest text's digits rounded half up as a string.
struct RefDigits {
  std::string d;  // significant digits, d[0] at 10^exp
  int exp = 0;
};
// Splits the shortest scientific text into digits and a power: 12345.678 gives "1.2345678e+04", so
// d is "12345678" and exp is 4.
RefDigits Shortest(double magnitude) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  std::string text(buf, res.ptr);
  RefDigits r;
  auto e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') r.d += c;
  r.exp = std::stoi(text.substr(e + 1));
  return r;
}
// Keeps the first keep digits and rounds half up on the next one as text, carrying through nines:
// "9996" at exp 2 with keep 3 becomes "1000" at exp 3. A negative keep means the value lies wholly
// below the rounding place, so the result is zero. A keep of 0 yields "1" at the next power or
// zero.
RefDigits RoundedRef(RefDigits r, int keep) {  // keep significant digits
  if (keep < 0) return {"0", 0};
  if (static_cast<int>(r.d.size()) <= keep) return r;
  bool up = r.d[static_cast<std::size_t>(keep)] >= '5';
  r.d.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && r.d[static_cast<std::size_t>(i)] == '9')
      r.d[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      r.d.insert(r.d.begin(), '1');
      ++r.exp;
    } else {
      ++r.d[static_cast<std::size_t>(i)];
    }
  }
  if (r.d.empty()) return {"0", 0};
  return r;
}
// The digit index is exp - place, and places outside the stored digits read '0'.
char RefDigit(const RefDigits& r, int place) {  // the digit at 10^place
  int i = r.exp - place;
  return i >= 0 && i < static_cast<int>(r.d.size()) ? r.d[static_cast<std::size_t>(i)] : '0';
}
// Keeping exp + 1 + m digits rounds at 10^-m. For 2.675 with m 2, the digits "2675" at exp 0 keep
// three, and the '5' rounds them up to "268", printing "2.68". The minus sign is dropped when
// every printed digit is zero.
std::string FixedRef(double v, int m) {
  RefDigits r = RoundedRef(Shortest(std::fabs(v)), Shortest(std::fabs(v)).exp + 1 + m);
  std::string out;
  for (int place = std::max(r.exp, 0); place >= -m; --place) {
    if (place == -1) out += '.';
    out += RefDigit(r, place);
  }
  bool zero = out.find_first_not_of("0.") == std::string::npos;
  return (v < 0 && !zero ? "-" : "") + out;
}
// Rounds to 1 + m significant digits and prints d.ddd with an exponent carrying a sign and at
// least two digits. 1234 with m 2 gives "1.23E+03", while 9.999 carries to "1000", so exp rises
// and the result is "1.00E+01".
std::string ScientificRef(double v, int m) {
  RefDigits r = RoundedRef(Shortest(std::fabs(v)), 1 + m);
  std::string out = v < 0 ? "-" : "";
  out += r.d[0];
  out += '.';
  for (int j = 1; j <= m; ++j)
    out += j < static_cast<int>(r.d.size()) ? r.d[static_cast<std::size_t>(j)] : '0';
  char e[8];
  std::snprintf(e, sizeof e, "E%+03d", r.exp);
  return out + e;
}

// The quick paths must agree with rounding the shortest text, halves and carries included.
TEST(FormatNumber, AgreesWithRoundingTheShortestText) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const char* fixed[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
  const char* sci[] = {"0.E+00", "0.0E+00", "0.00E+00", "0.000E+00", "0.0000E+00", "0.00000E+00"};
  for (int i = 0; i < 200000; ++i) {
    // m picks both the fixed and the exponent pattern with m decimal places.
    int m = static_cast<int>(next() % 7);
    double v;
    switch (i % 4) {
      case 0:  // exact halves at the rounding place and beyond
        v = (static_cast<double>(next() % 100000000) + 0.5) / std::pow(10.0, m);
        break;
      case 1:  // short decimals
        v = static_cast<double>(next() % 1000000000) / std::pow(10.0, next() % 10);
        break;
      case 2:  // nines that carry
        // j = 0 gives 999.5, which carries to 1000 when m is 0.
        v = 1000.0 - 0.5 / std::pow(10.0, next() % 8);
        break;
      default: {
        // The exponent field is 990..1069, so magnitudes run from 2^-33 up to below 2^47.
        std::uint64_t bits = (next() & 0x000FFFFFFFFFFFFFull) | ((990 + next() % 80) << 52);
        std::memcpy(&v, &bits, sizeof v);
      }
    }
    if (next() % 2) v = -v;
    std::string out;
    FormatNumberTo(out, v, fixed[m], '.', ',');
    ASSERT_EQ(out, FixedRef(v, m)) << fixed[m] << " " << v;
    // sci holds patterns only for m up to 5, so m = 6 skips the exponent check, and so does zero.
    if (v != 0 && m < 6) {
      out.clear();
      FormatNumberTo(out, v, sci[m], '.', ',');
      std::string ref = ScientificRef(v, m);
      if (m == 0) ref.erase(ref.find('.'), 1);  // no places: no point
      ASSERT_EQ(out, ref) << sci[m] << " " << v;
    }
  }
}

// The longest value of a rule, worked out by hand from the pattern rules.
TEST(NumberRuleWidth, LongestValueOfTheRule) {
  struct Case {
    const char* pattern;
    double a, b;
    std::size_t width;
  } cases[] = {
      {"0.00", -50.5, 99999.99, 8},                   // 99999.99
      {"$#,##0.00;($#,##0.00)", 100000, -20000, 12},  // ($20,000.00)
      {"0.##", 0, 100, 6},                            // 100.11: every place shown
      {"0.00;;\"nothing\"", -1, 5, 7},                // zero lies within: nothing
      {"0.00;;\"nothing\"", 1, 5, 4},                 // it does not: 5.00
      {"", 1, 5, 1},                                  // whole numbers
      {"", 10.1, 20.7, 4},                            // one fraction digit: 20.7
      {"", 1.9, 5.1, 12},                             // F(hi) < F(lo): ten digits
      {"0.0000000e+00", -12345.6789, 1, 14},          // -1.2345679e+04
  };
  FormatSet formats;
  // The width is the length of the longest text any value between a and b prints, with the bounds
  // given in either order.
  for (const auto& c : cases)
    EXPECT_EQ(LongestNumberText(c.pattern, c.a, c.b, formats), c.width)
        << "\"" << c.pattern << "\" " << c.a << ".." << c.b;
}

}  // namespace
}  // namespace qz
