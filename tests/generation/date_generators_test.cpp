/*
 * Tests the Dates, DateTimes, Times and ISODates value generators against fixed rules. Each
 * generator is driven the same way: Begin checks a rule and a row count and returns false when it
 * will write nothing, then Next fills one value per row. Rules give format, Range, Start, Stop and
 * Order; random draws come from a source seeded per test so the exact sequence can be replayed,
 * and the clock is pinned so the Times generator's today is known. Generators share a
 * GenerationContext whose date order Begin may change, and the tests check that the change stays
 * within that context.
 */
#include "generation/date_generators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "buildgrid/generate_column.h"
#include "generation/generation_error.h"
#include "generation/iso_date_generator.h"
#include "support/reference_random.h"
#include "support/rule_values.h"

namespace qz {
namespace {

struct DateGeneratorTest : ::testing::Test {
  RandomSource random;
  FormatSet formats;
  DateOrder date_order = DateOrder::MonthDayYear;
  // ctx is declared after the source, formats and order it refers to, so they are built first; as
  // the tests show, Begin writes its date order back into date_order through ctx.
  GenerationContext ctx{random, formats, date_order};
  FixedSystemFacts clock;

  DateGeneratorTest() {
    // The same seed is given to test::ReferenceRandom below, so the expected draws can be replayed
    // in step.
    random.SetSeed(20261213);
    clock.local = {2026, 12, 13, 9, 30, 0, 0};
    SetDateFacts(&clock);
  }
  ~DateGeneratorTest() override { SetDateFacts(nullptr); }

  // Runs one rule for n rows, reusing one string for every value; a Begin that refuses the rule
  // yields an empty list.
  std::vector<std::string> Run(ValueGenerator& g, const FormatRule& rule, int n) {
    std::vector<std::string> values;
    if (!g.Begin(rule, n)) return values;
    std::string v;
    for (int i = 0; i < n; ++i) {
      g.Next(v);
      values.push_back(v);
    }
    return values;
  }
};

using Values = std::vector<std::string>;

TEST_F(DateGeneratorTest, DatesSequencesStepOneDayAndWrap) {
  DatesGenerator g(ctx);
  // After Stop the sequence starts again from Start, so six rows over four days repeat the first
  // two.
  EXPECT_EQ(
      Run(g, {"dd/mm/yyyy", "Sequ", "30/12/2001", "02/01/2002", "LH"}, 6),
      (Values{"30/12/2001", "31/12/2001", "01/01/2002", "02/01/2002", "30/12/2001", "31/12/2001"}));
  // Start after Stop: still from the earlier to the later date.
  EXPECT_EQ(Run(g, {"dd/mm/yyyy", "Sequ", "02/01/2002", "31/12/2001", "HL"}, 4),
            (Values{"02/01/2002", "01/01/2002", "31/12/2001", "02/01/2002"}));
  // Equal Start and Stop repeat the one date.
  EXPECT_EQ(Run(g, {"dd mmmm yyyy", "Sequ", "01 March 2004", "01 March 2004", "LH"}, 2),
            (Values{"01 March 2004", "01 March 2004"}));
}

TEST_F(DateGeneratorTest, DatesRandomNeverGivesStart) {
  DatesGenerator g(ctx);
  // With Start 1 March and Stop 2 March only 2 March ever comes out, since Start itself is never
  // drawn.
  EXPECT_EQ(Run(g, {"dd/mm/yyyy", "Rand", "01/03/2004", "02/03/2004", ""}, 20),
            Values(20, "02/03/2004"));
  std::set<std::string> seen;
  // 500 draws over five days must hit each day after Start and never Start.
  for (const auto& v : Run(g, {"yyyy-mm-dd", "Rand", "2004-03-01", "2004-03-05", ""}, 500))
    seen.insert(v);
  EXPECT_EQ(seen, (std::set<std::string>{"2004-03-02", "2004-03-03", "2004-03-04", "2004-03-05"}));
  // Random with an Order, or an unknown Range, writes nothing.
  EXPECT_FALSE(g.Begin({"dd/mm/yyyy", "Rand", "01/03/2004", "02/03/2004", "LH"}, 1));
  EXPECT_FALSE(g.Begin({"dd/mm/yyyy", "Sequ", "01/03/2004", "02/03/2004", ""}, 1));
}

TEST_F(DateGeneratorTest, DatesSetTheActiveDateOrder) {
  DatesGenerator g(ctx);
  date_order = DateOrder::DayMonthYear;
  // Begin reads the order from the rule's format, here month first, and stores it in the context's
  // order although the run began with day first.
  Run(g, {"mm/dd/yyyy", "Sequ", "03/04/2004", "03/05/2004", "LH"}, 1);
  EXPECT_EQ(date_order, DateOrder::MonthDayYear);
  EXPECT_EQ(*ScanDate("03/04/2004", date_order, formats), *EncodeDate(2004, 3, 4));
}

// Each run converts dates in the order its own context holds: a Dates rule begun in one run
// sets that run's order only, and an ISO date column reads the order of its own run, not one
// another run wrote.
TEST_F(DateGeneratorTest, EachContextKeepsItsOwnDateOrder) {
  // Sets the session-wide order to a value that neither context holds, so a leak from either run
  // would show.
  SessionDateOrder() = DateOrder::MonthDayYear;
  DateOrder other_order = DateOrder::YearMonthDay;
  GenerationContext other{random, formats, other_order};
  DatesGenerator dates(ctx);
  Run(dates, {"dd/mm/yyyy", "Sequ", "01/03/2004", "02/03/2004", "LH"}, 1);
  EXPECT_EQ(date_order, DateOrder::DayMonthYear);
  EXPECT_EQ(other_order, DateOrder::YearMonthDay);
  EXPECT_EQ(SessionDateOrder(), DateOrder::MonthDayYear);
  // 1 January 2012 is day 7 of ISO week 52 of 2011; the three parts follow the run's order.
  const FormatRule first_sunday{"ISODates", "111100", "2012", "2012", "LH"};
  IsoDatesGenerator here(ctx), there(other);
  // Same rule in both contexts; only their date orders differ, and so does the arrangement of the
  // three parts.
  EXPECT_EQ(Run(here, first_sunday, 1), Values{" Day 7, Week 52,2011"});
  EXPECT_EQ(Run(there, first_sunday, 1), Values{" 2011, Week 52, Day 7"});
  // A DateTimes rule begun in the other run moves only that run's order.
  DateTimesGenerator stamps(other);
  Run(stamps, {"mm/dd/yyyy hh:nn:ss", "Sequ", "03/01/2004 00:00:00", "03/02/2004 00:00:00", "LH"},
      1);
  EXPECT_EQ(other_order, DateOrder::MonthDayYear);
  EXPECT_EQ(date_order, DateOrder::DayMonthYear);
  // After the DateTimes rule, the other context's ISO output follows month-day-year while this
  // context's stays day-month-year.
  EXPECT_EQ(Run(there, first_sunday, 1), Values{" Week 52, Day 7,2011"});
  EXPECT_EQ(Run(here, first_sunday, 1), Values{" Day 7, Week 52,2011"});
}

// A Dates column whose Start cannot be read: GenerateColumn returns false, logs one line joining
// the kind's prefix with the conversion message, and leaves the cell empty.
TEST_F(DateGeneratorTest, UnreadableStartFailsTheColumnWithKindDate) {
  DataProfile profile;
  int row = profile.AddRow();
  profile.SetCell(Col::Type, row, "Dates");
  for (auto [col, text] : {std::pair{Col::Format, "dd/mm/yyyy"},
                           {Col::Range, "Sequ"},
                           {Col::Start, "abc"},
                           {Col::Stop, "02/01/2002"},
                           {Col::Order, "LH"}})
    profile.SetCell(col, row, text);
  BuildStore store;
  SilentProgress progress;
  ErrorLog log;
  // Column 1 for three rows, in this fixture's context.
  EXPECT_FALSE(GenerateColumn(profile, 1, TSelectTypez::Dates, 3, store, progress, ctx, log));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Error in Date conversion 'abc' is not a valid date");
  EXPECT_EQ(store.CellText(1, 1), "");
}

TEST_F(DateGeneratorTest, DateTimesSequencesUseStartAndStopAsTheyStand) {
  DateTimesGenerator g(ctx);
  // "LH" alone runs ascending whatever Range holds.
  EXPECT_EQ(
      Run(g, {"dd/mm/yyyy hh:nn:ss", "Rand", "30/12/2001 10:00:00", "01/01/2002 12:00:00", "LH"},
          4),
      (Values{"30/12/2001 10:00:00", "31/12/2001 10:00:00", "01/01/2002 10:00:00",
              "30/12/2001 10:00:00"}));
  EXPECT_EQ(
      Run(g, {"dd/mm/yyyy hh:nn:ss", "Sequ", "01/01/2002 10:00:00", "30/12/2001 10:00:00", "HL"},
          4),
      (Values{"01/01/2002 10:00:00", "31/12/2001 10:00:00", "30/12/2001 10:00:00",
              "01/01/2002 10:00:00"}));
  // Ascending with Start past Stop repeats Start.
  EXPECT_EQ(
      Run(g, {"dd/mm/yyyy hh:nn:ss", "Sequ", "02/01/2002 10:00:00", "01/01/2002 10:00:00", "LH"},
          2),
      Values(2, "02/01/2002 10:00:00"));
  // An unreadable Start and Stop with Order HL leave Begin returning false; the random rule in the
  // next test throws instead for an unreadable Start.
  EXPECT_FALSE(g.Begin({"dd/mm/yyyy", "Rand", "a", "b", "HL"}, 1));
}

TEST_F(DateGeneratorTest, DateTimesRandomStaysInRangeInWholeSeconds) {
  DateTimesGenerator g(ctx);
  FormatRule rule{"yyyy/mm/dd hh:nn:ss.zzz ampm", "Rand", "2001/03/04 01:30:00.000 PM",
                  "2001/03/09 10:00:00.000 AM", ""};
  // The bounds are read exactly as the generator reads them, with the run's order and formats.
  DateTimeValue lo = ReadRuleDateTime(rule.start, rule.format, date_order, formats);
  DateTimeValue hi = ReadRuleDateTime(rule.stop, rule.format, date_order, formats);
  const Values values = Run(g, rule, 400);
  // Each value is the rule's: in range, drawn again when outside, whole seconds.
  test::RuleValues by_rule = test::RuleValuesOf(TSelectTypez::DateTimes, rule, formats);
  test::ReferenceRandom r{20261213};
  for (const auto& v : values) {
    DateTimeValue x = ReadRuleDateTime(v, rule.format, date_order, formats);
    EXPECT_GE(x, lo) << v;
    EXPECT_LE(x, hi) << v;
    // The millisecond field is always .000, so the draws are cut to whole seconds.
    EXPECT_NE(v.find(".000 "), std::string::npos) << v;
    ASSERT_EQ(v, by_rule(r));
  }
  EXPECT_THROW(g.Begin({"dd/mm/yyyy", "Rand", "never", "01/01/2002", ""}, 1), GenerationError);
}

// The random decimal's draws that fall outside Start..Stop are drawn again, so the values
// are the rule's in-range draws in order (worked out with the sequence written out again) and
// they spread over the range instead of piling up on Start.
TEST_F(DateGeneratorTest, DateTimesRandomRedrawsOutsideTheRangeAndSpreads) {
  DateTimesGenerator g(ctx);
  FormatRule rule{"yyyy/mm/dd hh:nn:ss", "Rand", "2001/03/04 12:00:00", "2001/03/06 06:00:00", ""};
  const DateTimeValue lo = ReadRuleDateTime(rule.start, rule.format, date_order, formats);
  const DateTimeValue hi = ReadRuleDateTime(rule.stop, rule.format, date_order, formats);
  test::ReferenceRandom r{20261213};
  const Values values = Run(g, rule, 1000);
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < values.size(); ++i) {
    double expected;
    // Redraws while the reference draw falls outside Start..Stop, as the generator must.
    do expected = test::ReferenceRandomDecimal(r, lo, hi, false);
    while (expected < lo || expected > hi);
    const double got = ReadRuleDateTime(values[i], rule.format, date_order, formats);
    // Cuts the draw to whole seconds; the 1e-6 keeps a draw lying a hair under a whole second from
    // losing that second, and half a second of tolerance absorbs reading the rendered text back.
    ASSERT_NEAR(got, std::floor(expected * 86400 + 1e-6) / 86400, 0.5 / 86400)
        << "value " << i + 1 << ": " << values[i];
    ++counts[values[i]];
  }
  // Start's day takes fractions .5 to .9 only, the next day .5 to .24: 25 values, about 40
  // each; clamping made Start alone about 375 of them.
  EXPECT_EQ(counts.size(), 25u);
  // Eighty is about twice the expected share, so a pile-up on any one value fails.
  for (const auto& [value, count] : counts) EXPECT_LT(count, 80) << value;
}

TEST_F(DateGeneratorTest, TimesSequencesByStepOnToday) {
  TimesGenerator g(ctx, clock);
  // Step digit 1 means one minute; 08:00 to 10:00 holds 121 values, indexes 0 to 120, and index
  // 121 wraps back to Start.
  Values by_minute = Run(g, {"hh:nn:ss", "Sequ", "08:00:00", "10:00:00", "LH-1"}, 123);
  EXPECT_EQ(by_minute[0], "08:00:00");
  EXPECT_EQ(by_minute[1], "08:01:00");
  EXPECT_EQ(by_minute[120], "10:00:00");
  EXPECT_EQ(by_minute[121], "08:00:00");
  // Digit 0 steps by an hour, here descending from Start to Stop and then wrapping.
  EXPECT_EQ(Run(g, {"hh:nn:ss", "Sequ", "10:00:00", "08:00:00", "HL-0"}, 4),
            (Values{"10:00:00", "09:00:00", "08:00:00", "10:00:00"}));
  // Digit 2 steps by a second, crossing noon on the 12-hour clock.
  EXPECT_EQ(Run(g, {"h:nn:ss ampm", "Sequ", "11:59:58 AM", "12:00:00 PM", "LH-2"}, 4),
            (Values{"11:59:58 AM", "11:59:59 AM", "12:00:00 PM", "11:59:58 AM"}));
  // No step digit: one hour; date parts show today.
  EXPECT_EQ(Run(g, {"dd/mm/yyyy hh:nn", "Sequ", "13/12/2026 08:00", "13/12/2026 09:30", "LH"}, 3),
            (Values{"13/12/2026 08:00", "13/12/2026 09:00", "13/12/2026 08:00"}));
  // TimesStepMs maps the digit after the dash: 1 to 60000 ms, 2 to 1000 ms, and none to 3600000
  // ms.
  EXPECT_EQ(TimesStepMs("LH-1"), 60000);
  EXPECT_EQ(TimesStepMs("HL-2"), 1000);
  EXPECT_EQ(TimesStepMs("LH-"), 3600000);
}

TEST_F(DateGeneratorTest, TimesRandomStepsTenThousandthsOfADay) {
  TimesGenerator g(ctx, clock);
  std::set<std::string> seen;
  // A ten-thousandth of a day is 86400000/10000 = 8640 ms, so every offset from Start is a
  // multiple of 8640 and stays below the nine hours to Stop.
  for (const auto& v : Run(g, {"hh:nn:ss.zzz", "Rand", "08:00:00.000", "17:00:00.000", ""}, 2000)) {
    DateTimeValue t = ReadRuleTime(v, "hh:nn:ss.zzz", formats);
    std::int64_t offset = SplitDateTime(t).ms - 8 * 3600000;
    EXPECT_GE(offset, 0) << v;
    EXPECT_LT(offset, 9 * 3600000) << v;
    EXPECT_EQ(offset % 8640, 0) << v;
    seen.insert(v);
  }
  // Nine hours hold 32400000/8640 = 3750 steps, so 2000 draws should give well over 1500 distinct
  // values.
  EXPECT_GT(seen.size(), 1500u);
  // A random rule with an Order writes nothing.
  EXPECT_FALSE(g.Begin({"hh:nn:ss", "Rand", "08:00:00", "17:00:00", "LH-1"}, 1));
  try {
    g.Begin({"hh:nn:ss", "Rand", "8 o'clock", "17:00:00", ""}, 1);
    FAIL();
  } catch (const GenerationError& e) {
    EXPECT_STREQ(e.what(), "'8 o'clock' is not a valid time");
  }
}

TEST(IsoRange, MonthsTenToTwelveKeepTheirFieldsApart) {
  // Six digits read as occurrence 1, month 3, weekday 2, include 0, display 1, increment 1.
  IsoDateRule r = ParseIsoRange("132011");
  EXPECT_EQ(r.occurrence, 1);
  EXPECT_EQ(r.month, 3);
  EXPECT_EQ(r.weekday, 2);
  EXPECT_EQ(r.include, 0);
  EXPECT_EQ(r.display_as, 1);
  EXPECT_EQ(r.increment_by, 1);
  // Writing then parsing each month must give it back with the fields after it intact, so months
  // 10 to 12 must not swallow the weekday digit.
  for (int month = 1; month <= 12; ++month) {
    IsoDateRule w{5, month, 7, 3, 0, 1};
    IsoDateRule back = ParseIsoRange(WriteIsoRange(w));
    EXPECT_EQ(back.month, month);
    EXPECT_EQ(back.weekday, 7);
    EXPECT_EQ(back.include, 3);
    EXPECT_EQ(back.increment_by, 1);
  }
  // Month 11 is written as two digits, making the string seven characters long.
  EXPECT_EQ(WriteIsoRange({2, 11, 1, 2, 1, 0}), "2111210");
  // A five-digit range leaves increment_by at 0.
  EXPECT_EQ(ParseIsoRange("13201").increment_by, 0);
  EXPECT_THROW(ParseIsoRange("1x2011"), GenerationError);
  EXPECT_THROW(ParseIsoRange(""), GenerationError);
}

struct IsoGeneratorTest : DateGeneratorTest {
  IsoDatesGenerator g{ctx};
};

TEST_F(IsoGeneratorTest, FirstSundayOf2012) {
  date_order = DateOrder::DayMonthYear;
  // Include 1 with display 0 gives day, week and ISO year, the first two arranged by the date
  // order.
  EXPECT_EQ(Run(g, {"ISODates", "111100", "2012", "2012", "LH"}, 1),
            Values{" Day 7, Week 52,2011"});
  // Include 0 puts "First" before the text, and display 1 in the next case also puts the date in
  // front, in the run's order.
  EXPECT_EQ(Run(g, {"ISODates", "111000", "2012", "2012", "LH"}, 1),
            Values{" First Day 7, Week 52,2011"});
  EXPECT_EQ(Run(g, {"ISODates", "111010", "2012", "2012", "LH"}, 1),
            Values{"01/01/2012 First Day 7, Week 52,2011"});
  // Include 2 and 3 give the week and the ISO year alone.
  EXPECT_EQ(Run(g, {"ISODates", "111200", "2012", "2012", "LH"}, 1), Values{" Week , 52"});
  EXPECT_EQ(Run(g, {"ISODates", "111300", "2012", "2012", "LH"}, 1), Values{" 2011"});
  date_order = DateOrder::MonthDayYear;
  EXPECT_EQ(Run(g, {"ISODates", "111100", "2012", "2012", "LH"}, 1),
            Values{" Week 52, Day 7,2011"});
  date_order = DateOrder::YearMonthDay;
  EXPECT_EQ(Run(g, {"ISODates", "111100", "2012", "2012", "LH"}, 1),
            Values{" 2011, Week 52, Day 7"});
}

TEST_F(IsoGeneratorTest, FifthWeekdayOfFebruaryIsNoSuchDay) {
  for (int weekday = 1; weekday <= 7; ++weekday) {
    // Builds occurrence 5, month 2, the weekday, include 1, display 0, increment 0.
    std::string range = "52" + std::to_string(weekday) + "100";
    EXPECT_EQ(Run(g, {"ISODates", range, "2011", "2011", "LH"}, 1), Values{"No such day"});
  }
  // 2012 is a leap year: 29 February 2012 is its fifth Wednesday.
  date_order = DateOrder::DayMonthYear;
  // Weekday 4 is a Wednesday, with 1 for Sunday; display 1 shows the date before the ISO text.
  EXPECT_EQ(Run(g, {"ISODates", "524110", "2012", "2012", "LH"}, 1),
            Values{"29/02/2012 Day 3, Week 9,2012"});
}

TEST_F(IsoGeneratorTest, StepsByMonthAndWrapsTheYears) {
  date_order = DateOrder::YearMonthDay;
  // Fifth Thursday from November 2011: Nov has none, Dec 29 2011, then Jan 2012 has none
  // (it has four); after December 2012 the years wrap back to January 2011.
  Values v = Run(g, {"ISODates", "5115300", "2011", "2012", "LH"}, 3);
  EXPECT_EQ(v, (Values{"No such day", " 2011", "No such day"}));
  // Fifteen monthly steps: November 2011 to December 2012 take fourteen, and the fifteenth wraps
  // to January 2011.
  Values all = Run(g, {"ISODates", "5115300", "2011", "2012", "LH"}, 15);
  EXPECT_EQ(all[14], "No such day");  // January 2011
  // Descending from January 2012 back to January 2011, then December 2012 again.
  Values down = Run(g, {"ISODates", "111100", "2011", "2012", "HL"}, 14);
  EXPECT_EQ(down[0], " 2011, Week 52, Day 7");
  EXPECT_EQ(down[1], " 2011, Week 48, Day 7");
  EXPECT_EQ(down[13], " 2012, Week 48, Day 7");
}

TEST_F(IsoGeneratorTest, IncrementByYearKeepsTheMonth) {
  date_order = DateOrder::YearMonthDay;
  // Increment 1 steps the year with October kept, wrapping from 2012 back to 2010.
  EXPECT_EQ(Run(g, {"ISODates", "1101301", "2010", "2012", "LH"}, 4),
            (Values{" 2010", " 2011", " 2012", " 2010"}));
  EXPECT_EQ(Run(g, {"ISODates", "1101311", "2010", "2012", "LH"}, 2),
            (Values{"2010/10/03 2010", "2011/10/02 2011"}));
  // Descending starts from Stop's year.
  EXPECT_EQ(Run(g, {"ISODates", "1101311", "2010", "2012", "HL"}, 2),
            (Values{"2012/10/07 2012", "2011/10/02 2011"}));
}

TEST_F(IsoGeneratorTest, BadFieldsFailWithTheirMessages) {
  struct Case {
    const char* range;
    const char* message;
  } cases[] = {{"110000", "Day between Sunday and Saturday"},
               {"1131000", "Month should be between 1 and 12"},
               {"612000", "Value should be between first and fifth only"}};
  for (const auto& c : cases) {
    try {
      g.Begin({"ISODates", c.range, "2012", "2013", "LH"}, 1);
      ADD_FAILURE() << c.range;
    } catch (const GenerationError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // An unreadable year throws, while an empty Order makes Begin return false.
  EXPECT_THROW(g.Begin({"ISODates", "111100", "twenty", "2013", "LH"}, 1), GenerationError);
  EXPECT_FALSE(g.Begin({"ISODates", "111100", "2012", "2013", ""}, 1));
  // Errors from ISODates columns are classed as Integer.
  EXPECT_EQ(ErrorKindOfType(TSelectTypez::ISODates), ErrorKind::Integer);
}

TEST_F(IsoGeneratorTest, PreviewText) {
  std::int64_t day = *EncodeDate(2012, 1, 1);
  // The preview joins the year with ", " and, when asked for the date, puts it in front with no
  // space; day 0 gives "No such day", the value NthWeekdayOfMonth returns when there is none.
  EXPECT_EQ(IsoPreviewText(day, false, DateOrder::DayMonthYear, formats), "Day 7, Week 52, 2011");
  EXPECT_EQ(IsoPreviewText(day, true, DateOrder::MonthDayYear, formats),
            "01/01/2012Week 52, Day 7, 2011");
  EXPECT_EQ(IsoPreviewText(0, true, DateOrder::MonthDayYear, formats), "No such day");
}

// Each of the four date types must have a registered generator.
TEST(DateRegistry, EveryDateTypeHasAGenerator) {
  for (auto t :
       {TSelectTypez::Dates, TSelectTypez::DateTimes, TSelectTypez::Times, TSelectTypez::ISODates})
    EXPECT_TRUE(TheGeneratorRegistry().Has(t));
}

}  // namespace
}  // namespace qz
