// The conversions of pumped values, one table of cases per field class.
#include "database/pump_values.h"

#include <gtest/gtest.h>

#include "database/server_dates.h"

namespace qz {
namespace {

// Surrounding blanks and a leading plus are accepted, and the full signed 64-bit range is read;
// one past the largest value, fractions, hex, a lone sign and empty text give no value.
TEST(PumpValues, IntegersAre64Bit) {
  EXPECT_EQ(ParseInteger("9000000000"), 9000000000LL);
  EXPECT_EQ(ParseInteger("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ParseInteger(" 42 "), 42);
  EXPECT_EQ(ParseInteger("+7"), 7);
  for (const char* bad : {"", "12a", "1.5", "9223372036854775808", "-", "0x10"})
    EXPECT_FALSE(ParseInteger(bad)) << bad;
}

TEST(PumpValues, NumbersFollowTheDecimalCharacter) {
  // The result is text with '.' as the decimal point, whatever character the input used.
  EXPECT_EQ(ParseDecimal("1234.50", '.'), "1234.50");
  EXPECT_EQ(ParseDecimal("-0,25", ','), "-0.25");
  // Twenty integer digits, more than a double holds exactly, come back unchanged because the value
  // stays text.
  EXPECT_EQ(ParseDecimal("12345678901234567890.12", '.'), "12345678901234567890.12");
  EXPECT_FALSE(ParseDecimal("1.5", ','));
  // A thousands separator is rejected, not skipped.
  EXPECT_FALSE(ParseDecimal("1,234.5", '.'));
  EXPECT_FALSE(ParseDecimal("", '.'));
  EXPECT_DOUBLE_EQ(*ParseDouble("2,5", ','), 2.5);
  // ParseDouble also reads an exponent: 1.5E+03 gives 1500.
  EXPECT_DOUBLE_EQ(*ParseDouble("1.5E+03", '.'), 1500.0);
  EXPECT_FALSE(ParseDouble("abc", '.'));
}

// Null comes from -1, 2, null, N/A and unknown; true from yes, True, 1 and t; false from 0, False,
// no and empty text.
TEST(PumpValues, Booleans) {
  struct Case {
    const char* text;
    Tristate expected;
  } cases[] = {{"-1", Tristate::Null},      {"null", Tristate::Null},   {"N/A", Tristate::Null},
               {"unknown", Tristate::Null}, {"2", Tristate::Null},      {"yes", Tristate::True},
               {"True", Tristate::True},    {"1", Tristate::True},      {"t", Tristate::True},
               {"0", Tristate::False},      {"False", Tristate::False}, {"no", Tristate::False},
               {"", Tristate::False}};
  for (const auto& c : cases) EXPECT_EQ(ParseBoolean(c.text), c.expected) << c.text;
}

// A date with '/' is read in whichever order fits: "2001/12/31" year first, "12/31/2001" month
// first since 31 cannot be a month, and the ambiguous "05/06/2001" day first, as the 5th of June.
TEST(PumpValues, DatesInThreeOrders) {
  // The default characters take '/' as the date separator, as the dotted case at the end
  // contrasts.
  PumpChars slash;
  struct Case {
    const char* text;
    // A year of 0 marks text that must not parse.
    int y, m, d;  // y 0: not a date
  } cases[] = {{"31/12/2001", 2001, 12, 31}, {"12/31/2001", 2001, 12, 31},
               {"2001/12/31", 2001, 12, 31}, {"05/06/2001", 2001, 6, 5},
               {"29/02/2000", 2000, 2, 29},  {"29/02/2001", 0, 0, 0},
               {"31/31/2001", 0, 0, 0},      {"2001-12-31", 0, 0, 0},
               {"1/2/2003", 2003, 2, 1},     {"", 0, 0, 0},
               {"12/2001", 0, 0, 0},         {"1/2/2003/4", 0, 0, 0}};
  for (const auto& c : cases) {
    // The last argument is false for every case in this table.
    auto ts = ParseDateOrders(c.text, slash, false);
    if (c.y == 0) {
      EXPECT_FALSE(ts) << c.text;
      continue;
    }
    ASSERT_TRUE(ts) << c.text;
    EXPECT_EQ(ts->year, c.y) << c.text;
    EXPECT_EQ(ts->month, c.m) << c.text;
    EXPECT_EQ(ts->day, c.d) << c.text;
  }
  PumpChars dots;
  dots.date_separator = '.';
  // With '.' as the separator, dotted dates are read and slashed ones are no longer read.
  EXPECT_TRUE(ParseDateOrders("31.12.2001", dots, false));
  EXPECT_FALSE(ParseDateOrders("31/12/2001", dots, false));
}

TEST(PumpValues, DateTimesAndTimes) {
  PumpChars chars;
  // 11 PM becomes hour 23.
  auto ts = ParseDateOrders("12/31/2001 11:05:09 PM", chars, true);
  ASSERT_TRUE(ts);
  EXPECT_EQ(ts->hour, 23);
  EXPECT_EQ(ts->minute, 5);
  EXPECT_EQ(ts->second, 9);
  EXPECT_FALSE(ParseDateOrders("12/31/2001 11:05", chars, false));
  // The fraction is kept in nanoseconds: .25 of a second gives 250000000.
  ts = ParseDateOrders("2001/12/31 00:00:01.25", chars, true);
  ASSERT_TRUE(ts);
  EXPECT_EQ(ts->fraction, 250000000u);

  struct Case {
    const char* text;
    // An hour of -1 marks text that must not parse.
    int h, n, s;  // h -1: not a time
  } cases[] = {{"13:45:10", 13, 45, 10}, {"12:00 AM", 0, 0, 0},  {"12:30:00 pm", 12, 30, 0},
               {"1:02 PM", 13, 2, 0},    {"24:00:00", -1, 0, 0}, {"13:00 PM", -1, 0, 0},
               {"10:60", -1, 0, 0},      {"10", -1, 0, 0},       {"1:02:03:04", -1, 0, 0}};
  for (const auto& c : cases) {
    auto t = ParseTime(c.text, chars);
    if (c.h < 0) {
      EXPECT_FALSE(t) << c.text;
      continue;
    }
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->hour, c.h) << c.text;
    EXPECT_EQ(t->minute, c.n) << c.text;
    EXPECT_EQ(t->second, c.s) << c.text;
  }
}

// The pattern a value was written with decides its order, so "03/04/2001" is March 4th under
// mm/dd/yyyy and April 3rd under dd/mm/yyyy; an empty pattern falls back to the three orders.
TEST(PumpValues, SourceDatesReadByThePatternThatWroteThem) {
  PumpChars chars;
  struct Case {
    const char* pattern;
    const char* text;
    bool with_time;
    int y, m, d, h, n, s;
  } cases[] = {
      {"mm/dd/yyyy", "03/04/2001", false, 2001, 3, 4, 0, 0, 0},
      {"dd/mm/yyyy", "03/04/2001", false, 2001, 4, 3, 0, 0, 0},
      {"m/d/yyyy", "12/1/2001", false, 2001, 12, 1, 0, 0, 0},
      {"mm/dd/yyyy hh:nn:ss", "01/02/2003 04:05:06", true, 2003, 1, 2, 4, 5, 6},
      {"dd mmm yyyy h:nn ampm", "02 Jan 2003 4:05 PM", true, 2003, 1, 2, 16, 5, 0},
      // A source written by hand: the three orders, day first.
      {"", "03/04/2001", false, 2001, 4, 3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.text);
    const auto ts = ParseSourceDate(c.text, c.pattern, chars, c.with_time);
    ASSERT_TRUE(ts);
    EXPECT_EQ(ts->year, c.y);
    EXPECT_EQ(ts->month, c.m);
    EXPECT_EQ(ts->day, c.d);
    EXPECT_EQ(ts->hour, c.h);
    EXPECT_EQ(ts->minute, c.n);
    EXPECT_EQ(ts->second, c.s);
  }
  // 13 cannot be a month, and the pattern rules out reading it as a day.
  EXPECT_FALSE(ParseSourceDate("13/04/2001", "mm/dd/yyyy", chars, false));
  const auto t = ParseSourceTime("11:05:09 PM", "hh:nn:ss ampm", chars);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hour, 23);
  EXPECT_EQ(t->second, 9);
}

// WithServerDates gives a separate profile whose Start and Stop of date, date-time and time rules
// are in year-month-day and 24-hour form, while the Multi rule and the original profile keep their
// text.
TEST(ServerDates, DateRulesWriteTheFormEveryServerReadsAlike) {
  DataProfile p;
  const char* rules[][4] = {
      {"Dates", "mm/dd/yyyy", "01/02/2000", "12/31/2010"},
      {"DateTimes", "mm/dd/yyyy hh:nn:ss", "01/02/2000 03:04:05", "12/31/2010 23:59:59"},
      {"Times", "h:nn:ss ampm", "1:02:03 PM", "11:00:00 PM"},
      {"Mixed", "Multi", "abc", "xyz"}};
  // Rows are added in order, so they are numbered 1 to 4 as the loop below reads them.
  for (const auto& rule : rules) {
    const int r = p.AddRow();
    p.SetCell(Col::Type, r, rule[0]);
    p.SetCell(Col::Format, r, rule[1]);
    p.SetCell(Col::Start, r, rule[2]);
    p.SetCell(Col::Stop, r, rule[3]);
  }
  const auto sent = WithServerDates(p, ActiveFormatSet());
  const char* want[][2] = {{"2000-01-02", "2010-12-31"},
                           {"2000-01-02 03:04:05", "2010-12-31 23:59:59"},
                           {"13:02:03", "23:00:00"},
                           {"abc", "xyz"}};
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(rules[r - 1][0]);
    EXPECT_EQ(sent->Text(Col::Start, r), want[r - 1][0]);
    EXPECT_EQ(sent->Text(Col::Stop, r), want[r - 1][1]);
  }
  EXPECT_EQ(sent->Text(Col::Format, 4), "Multi");
  EXPECT_EQ(p.Text(Col::Format, 1), "mm/dd/yyyy");  // the profile itself stays
}

// Each integer class tested, Word included, binds as a 64-bit integer, and Blob binds as nothing.
TEST(PumpValues, BindKindPerClass) {
  using F = FieldClass;
  EXPECT_EQ(BindKindOf(F::Largeint), BindKind::Int64);
  EXPECT_EQ(BindKindOf(F::Word), BindKind::Int64);
  EXPECT_EQ(BindKindOf(F::Memo), BindKind::Text);
  EXPECT_EQ(BindKindOf(F::BCD), BindKind::Decimal);
  EXPECT_EQ(BindKindOf(F::Float), BindKind::Double);
  EXPECT_EQ(BindKindOf(F::Boolean), BindKind::Bit);
  EXPECT_EQ(BindKindOf(F::DateTime), BindKind::Timestamp);
  EXPECT_EQ(BindKindOf(F::Blob), BindKind::None);
}

}  // namespace
}  // namespace qz
