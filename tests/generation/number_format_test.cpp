#include "generation/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qz {
namespace {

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
  std::string out = "x=";
  FormatNumberTo(out, 1.5, "0.00", '.', ',');
  FormatNumberTo(out, 2, "' / '0", '.', ',');
  FormatNumberTo(out, 2.5, "0.00", '.', ',');
  EXPECT_EQ(out, "x=1.50 / 22.50");
}

TEST(FormatNumber, NonFiniteValues) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "0.00", {}), "INF");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "0.00", {}), "-INF");
  EXPECT_EQ(FormatNumber(std::nan(""), "", {}), "NAN");
}

TEST(ShortestDecimal, ReadsBackToTheSameValue) {
  for (double v : {0.1, 1.0 / 3, -2147483647.0, 123456.789, 5e-7, 0.001})
    EXPECT_EQ(std::stod(ShortestDecimal(v)), v);
  EXPECT_EQ(ShortestDecimal(3.25, ','), "3,25");
}

}  // namespace
}  // namespace qz
