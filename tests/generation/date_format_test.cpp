/*
 * Tests the day-number calendar, the pattern renderer and the readers of date and time text. Day
 * numbers count from 30 December 1899 as day 0, and a date-time value is that day plus the time as
 * a fraction of a day; At builds such values from civil fields. Tests using the Clock2026 fixture
 * pin the local clock through SetDateFacts, so readers that fill in a missing year give a known
 * one. Rendering and reading are checked against each other: whatever FormatDateTime writes under
 * a pattern, ReadByPattern must read back to the same day and millisecond.
 */
#include "generation/date_format.h"

#include <gtest/gtest.h>

#include "generation/generation_error.h"

namespace qz {
namespace {

// Builds a date-time value by joining the day number with the milliseconds since midnight;
// 05:06:07.008, for instance, gives ((5*60+6)*60+7)*1000+8 = 18367008 ms. The dereference assumes
// a real date, so callers pass only valid ones.
DateTimeValue At(int y, int mo, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return JoinDateTime(*EncodeDate(y, mo, d), ((h * 60LL + n) * 60 + s) * 1000 + ms);
}

// Installs a fixed set of system facts for each test and removes them in the destructor, so no
// other test sees this clock; the facts are a member, so they live for the whole test.
struct Clock2026 : ::testing::Test {
  FixedSystemFacts facts;
  Clock2026() {
    // Going by the tests below, 2026 is the year that ReadByPattern and ScanDate supply when a
    // text carries none.
    facts.local = {2026, 12, 13, 1, 2, 3, 0};
    SetDateFacts(&facts);
  }
  ~Clock2026() override { SetDateFacts(nullptr); }
};

TEST(DayNumbers, CountFromTheLastDaysOf1899) {
  EXPECT_EQ(*EncodeDate(1899, 12, 30), 0);
  // 1 January 1900 is day 2, not 1, because day 0 is 30 December 1899; days before day 0 are
  // negative.
  EXPECT_EQ(*EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(*EncodeDate(2000, 1, 1), 36526);
  EXPECT_EQ(*EncodeDate(1899, 12, 29), -1);
  // 2000 is a leap year and 1900 is not, so 29 February is refused for 1900 and 2001; year 0 lies
  // outside the calendar.
  EXPECT_FALSE(EncodeDate(2001, 2, 29));
  EXPECT_TRUE(EncodeDate(2000, 2, 29));
  EXPECT_FALSE(EncodeDate(1900, 2, 29));
  EXPECT_FALSE(EncodeDate(0, 1, 1));
  // Round trip at both ends of the supported range and around day 0.
  for (std::int64_t d : {-693593, -1, 0, 1, 36526, 2958465}) {
    CivilDate c = DecodeDate(d);
    EXPECT_EQ(*EncodeDate(c.year, c.month, c.day), d);
  }
  // Every day of years 1 to 9999 in turn: each decodes to the day after the one before.
  CivilDate previous = DecodeDate(-693593);
  // Packs year, month and day into one number so a single comparison checks the decode; 1 January
  // of year 1 gives 1*10000+1*100+1 = 10101.
  ASSERT_EQ(previous.year * 10000 + previous.month * 100 + previous.day, 10101);
  // Walks every day up to 31 December 9999, about 3.65 million steps, with ASSERT so the first
  // mismatch stops the loop instead of flooding the log.
  for (std::int64_t d = -693592; d <= 2958465; ++d) {
    CivilDate c = DecodeDate(d);
    const bool next_day =
        c.year == previous.year && c.month == previous.month && c.day == previous.day + 1;
    const bool next_month = c.year == previous.year && c.month == previous.month + 1 && c.day == 1;
    // A year may turn over only from 31 December, and a new month or year must start on day 1, so
    // a decoder that skipped or repeated any day fails here.
    const bool next_year = c.year == previous.year + 1 && c.month == 1 && c.day == 1 &&
                           previous.month == 12 && previous.day == 31;
    ASSERT_TRUE(next_day || next_month || next_year) << "day " << d;
    ASSERT_EQ(*EncodeDate(c.year, c.month, c.day), d);
    previous = c;
  }
  EXPECT_EQ(previous.year * 10000 + previous.month * 100 + previous.day, 99991231);
  // DayOfWeek counts 1 for Sunday up to 7 for Saturday.
  EXPECT_EQ(DayOfWeek(0), 7);                          // a Saturday
  EXPECT_EQ(DayOfWeek(*EncodeDate(2012, 1, 1)), 1);    // a Sunday
  // Day -6 is a Sunday, so the weekday arithmetic must wrap negative day numbers into 1..7 instead
  // of giving zero or a negative result.
  EXPECT_EQ(DayOfWeek(*EncodeDate(1899, 12, 24)), 1);  // before day 0
  // For a negative value the whole part is the day and the size of the fraction is the time: -1.25
  // is day -1 at 0.25 of a day, six hours, not day -2 at 18:00.
  DayAndTime t = SplitDateTime(-1.25);                 // 29 December 1899, 06:00
  EXPECT_EQ(t.day, -1);
  EXPECT_EQ(t.ms, 6 * 3600000);
}

// One row of the rendering table: a pattern, the value to render and the exact text expected.
struct PatternCase {
  const char* pattern;
  DateTimeValue value;
  const char* expected;
};

TEST(FormatDateTime, EveryToken) {
  FormatSet fs;                                              // "/", ":", AM/PM
  DateTimeValue morning = At(2003, 3, 4, 5, 6, 7, 8);        // Tuesday
  DateTimeValue evening = At(1999, 11, 21, 23, 45, 9, 120);  // Sunday
  // Tokens are case-insensitive (DD-MM-YYYY renders like dd-mm-yyyy), z pads nothing while zzz
  // pads to three digits, and midnight and noon both show as 12 on the 12-hour clock.
  const PatternCase cases[] = {
      {"d/m/yy", morning, "4/3/03"},
      {"dd/mm/yyyy", morning, "04/03/2003"},
      {"ddd dddd", morning, "Tue Tuesday"},
      {"mmm mmmm", evening, "Nov November"},
      {"DD-MM-YYYY", morning, "04-03-2003"},
      {"yyyymmdd", evening, "19991121"},
      {"h:n:s", morning, "5:6:7"},
      {"hh:nn:ss", morning, "05:06:07"},
      {"hh:mm", morning, "05:06"},  // m after h is minutes
      {"h:mm:ss.zzz", evening, "23:45:09.120"},
      {"s.z", morning, "7.8"},
      {"hh:nn ampm", evening, "11:45 PM"},
      {"hh:nn ampm", morning, "05:06 AM"},
      {"h am/pm", evening, "11 pm"},
      {"h AM/PM", morning, "5 AM"},
      {"h a/p", evening, "11 p"},
      {"h A/P", morning, "5 A"},
      {"hh", evening, "23"},  // no am/pm: 24-hour clock
      {"h ampm", At(2000, 1, 1, 0, 30), "12 AM"},
      {"h ampm", At(2000, 1, 1, 12, 30), "12 PM"},
      // any unquoted marker, wherever it stands, makes every hour 12-hour
      {"ampm h:nn", At(2000, 1, 1, 14, 7), "PM 2:07"},
      {"a/p hh:nn", At(2000, 1, 1, 14, 7), "p 02:07"},
      {"h:nn \"o'clock\" ampm", At(2000, 1, 1, 14, 7), "2:07 o'clock PM"},
      {"h:nn 'say \"hi\"' am/pm", At(2000, 1, 1, 14, 7), "2:07 say \"hi\" pm"},
      {"h 'to' h ampm", At(2000, 1, 1, 14, 7), "2 to 2 PM"},
      {"h:nn 'ampm'", At(2000, 1, 1, 14, 7), "14:07 ampm"},  // quoted: no marker
      {"'Day' d \"of\" mmmm", morning, "Day 4 of March"},
      {"'hh:mm' h", morning, "hh:mm 5"},
      {"yyyy-mm-dd", morning, "2003-03-04"},
      {"d. mmmm yyyy, dddd", evening, "21. November 1999, Sunday"},
      {"dd/mm/yyyy", -1.25, "29/12/1899"},
      {"", morning, ""},
  };
  // Streams the pattern with each failure so the failing row can be found in the output.
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(c.value, c.pattern, fs), c.expected) << c.pattern;
}

TEST(FormatDateTime, SeparatorsAndTextsComeFromTheSet) {
  FormatSet fs;
  // The "/" and ":" in a pattern are placeholders: they render as the set's date and time
  // separators, not as themselves.
  fs.date_separator = '.';
  fs.time_separator = '-';
  fs.am = "vorm.";
  fs.pm = "nachm.";
  EXPECT_EQ(FormatDateTime(At(2003, 3, 4, 15, 6, 7), "dd/mm/yyyy hh:nn:ss", fs),
            "04.03.2003 15-06-07");
  EXPECT_EQ(FormatDateTime(At(2003, 3, 4, 15, 6, 7), "h:nn ampm", fs), "3-06 nachm.");
  // An empty PM text leaves only the space written before the marker, as the next expectation
  // shows.
  fs.pm.clear();
  EXPECT_EQ(FormatDateTime(At(2003, 3, 4, 15, 6, 7), "h:nn ampm", fs), "3-06 ");
}

TEST(FormatDateTime, AppendsWithoutDisturbingWhatIsThere) {
  // FormatDateTimeTo appends to the string it is given; the "x" already there must survive.
  std::string out = "x";
  FormatDateTimeTo(out, At(2003, 3, 4), "yyyy", FormatSet{});
  EXPECT_EQ(out, "x2003");
  // 1e12 days lies far beyond year 9999, so rendering throws GenerationError instead of writing a
  // wrong date.
  EXPECT_THROW(FormatDateTime(1e12, "yyyy", FormatSet{}), GenerationError);
}

// Only the years 1 to 9999 render; rounding to milliseconds never carries past them.
TEST(FormatDateTime, RefusesDaysOutsideTheYears1To9999) {
  const FormatSet fs;
  const DateTimeValue last = 2958465, first = -693593;  // 31/12/9999, 01/01/0001
  EXPECT_EQ(FormatDateTime(last, "dd/mm/yyyy", fs), "31/12/9999");
  EXPECT_EQ(FormatDateTime(first, "dd/mm/yyyy", fs), "01/01/0001");
  // A time 0.1 ms short of midnight rounds down to .999 and stays on the same day; rounding up
  // would carry it into year 10000.
  EXPECT_EQ(FormatDateTime(last + 86399.9999 / 86400, "dd/mm/yyyy hh:nn:ss.zzz", fs),
            "31/12/9999 23:59:59.999");
  // Below day 0 the fraction still counts forward from the start of the day, so taking almost a
  // day off the first day stays on 1 January of year 1 at 23:59:59.999.
  EXPECT_EQ(FormatDateTime(first - 86399.9999 / 86400, "dd/mm/yyyy hh:nn:ss.zzz", fs),
            "01/01/0001 23:59:59.999");
  // One day and one and a half days past either end must throw from FormatDateTime and from
  // DatePattern::FormatDayTo, which gets the day after truncation toward zero.
  for (DateTimeValue outside : {last + 1, first - 1, last + 1.5, first - 1.5}) {
    EXPECT_THROW(FormatDateTime(outside, "dd/mm/yyyy", fs), GenerationError) << outside;
    std::string out;
    EXPECT_THROW(DatePattern("dd/mm/yyyy").FormatDayTo(out, static_cast<std::int64_t>(outside), fs),
                 GenerationError)
        << outside;
  }
}

TEST_F(Clock2026, ReadByPatternReadsWhatTheRendererWrites) {
  FormatSet fs;
  // The text is rendered with '-' between date parts while the patterns say "/", so the reader
  // must take separators from the set exactly as the renderer does.
  fs.date_separator = '-';
  DateTimeValue v = At(2003, 3, 4, 17, 6, 7);
  for (const char* p : {"dd/mm/yyyy hh:nn:ss", "mm/dd/yyyy h:nn:ss ampm", "dddd, mmmm d, yyyy",
                        "d mmm yyyy hh:nn:ss", "yyyymmddhhnnss", "'on' dd/mm/yyyy 'at' h:nn:ss a/p",
                        "ddd dd-mmm-yy hh:mm:ss", "ampm h:nn:ss dd/mm/yyyy",
                        "dd/mm/yyyy h:nn:ss \"o'clock\" ampm"}) {
    auto back = ReadByPattern(FormatDateTime(v, p, fs), p, fs);
    ASSERT_TRUE(back) << p;
    DayAndTime got = SplitDateTime(*back);
    // Patterns without an hour token write no time, so their values read back as midnight.
    bool has_time = std::string_view(p).find('h') != std::string_view::npos;
    EXPECT_EQ(got.day, SplitDateTime(v).day) << p;
    EXPECT_EQ(got.ms, has_time ? SplitDateTime(v).ms : 0) << p;
  }
  // Refused: a day past the month's end, hour 13 with a PM marker, text left over after the
  // pattern, and empty text with an empty pattern.
  EXPECT_FALSE(ReadByPattern("31/02/2003", "dd/mm/yyyy", fs));
  EXPECT_FALSE(ReadByPattern("13:00 PM", "hh:nn ampm", fs));
  EXPECT_FALSE(ReadByPattern("04/03/2003x", "dd/mm/yyyy", fs));
  EXPECT_FALSE(ReadByPattern("", "", fs));
  // A pattern without a year reads the current one.
  EXPECT_EQ(*ReadByPattern("4 March", "d mmmm", fs), *EncodeDate(2026, 3, 4));
}

TEST_F(Clock2026, ScanDateFollowsTheOrder) {
  FormatSet fs;
  EXPECT_EQ(*ScanDate("04/03/2003", DateOrder::DayMonthYear, fs), *EncodeDate(2003, 3, 4));
  EXPECT_EQ(*ScanDate("04/03/2003", DateOrder::MonthDayYear, fs), *EncodeDate(2003, 4, 3));
  EXPECT_EQ(*ScanDate("2003/03/04", DateOrder::YearMonthDay, fs), *EncodeDate(2003, 3, 4));
  // Whitespace around the text is skipped, and a missing year is the clock's year, 2026.
  EXPECT_EQ(*ScanDate(" 4/3 ", DateOrder::DayMonthYear, fs), *EncodeDate(2026, 3, 4));
  EXPECT_EQ(*ScanDate("4/3/03", DateOrder::DayMonthYear, fs), *EncodeDate(2003, 3, 4));
  // With the clock in 2026, two-digit years split between 75 and 76: 75 reads as 2075 and 76 as
  // 1976.
  EXPECT_EQ(*ScanDate("4/3/75", DateOrder::DayMonthYear, fs), *EncodeDate(2075, 3, 4));
  EXPECT_EQ(*ScanDate("4/3/76", DateOrder::DayMonthYear, fs), *EncodeDate(1976, 3, 4));
  // Also rejected: a separator other than the set's, words after the date, and month names, which
  // ScanDate does not read.
  for (const char* bad : {"", "abc", "13/13/2003", "4-3-2003", "4/3/2003 x", "04 Mar 2003"})
    EXPECT_FALSE(ScanDate(bad, DateOrder::DayMonthYear, fs)) << bad;
}

TEST_F(Clock2026, ScanTimeAndDateTime) {
  FormatSet fs;
  // Takes the milliseconds since midnight of a read time; it dereferences, so each call must read
  // successfully.
  auto ms = [](std::optional<DateTimeValue> v) { return SplitDateTime(*v).ms; };
  EXPECT_EQ(ms(ScanTime("17:06:07", fs)), (17 * 3600 + 6 * 60 + 7) * 1000);
  // PM adds twelve hours to hours 1 to 11, and AM with hour 12 gives the first hour of the day.
  EXPECT_EQ(ms(ScanTime("5:06:07 PM", fs)), (17 * 3600 + 6 * 60 + 7) * 1000);
  EXPECT_EQ(ms(ScanTime("AM 12:30", fs)), 30 * 60000);
  EXPECT_EQ(ms(ScanTime("10", fs)), 10 * 3600000);
  // Digits after the point are read as milliseconds as written: ".5" gives 5 ms, so 1:02:03.5 is
  // 3723 s plus 5 ms = 3723005.
  EXPECT_EQ(ms(ScanTime("1:02:03.5", fs)), 3723005);
  // Hour 24, minute 60, PM on a 24-hour value and non-digits are all refused.
  for (const char* bad : {"", "24:00", "13:00 PM", "1:60", "x"}) EXPECT_FALSE(ScanTime(bad, fs));
  auto v = ScanDateTime("04/03/2003 17:06", DateOrder::DayMonthYear, fs);
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(*v, At(2003, 3, 4, 17, 6));
  // A date with no time reads as midnight of that day.
  EXPECT_DOUBLE_EQ(*ScanDateTime("04/03/2003", DateOrder::DayMonthYear, fs), At(2003, 3, 4));
}

TEST_F(Clock2026, RuleReadersFailWithTheConversionMessage) {
  FormatSet fs;
  const DateOrder order = DateOrder::DayMonthYear;
  EXPECT_EQ(ReadRuleDate("04/03/2003", "dd/mm/yyyy", order, fs), *EncodeDate(2003, 3, 4));
  // A text that does not match the rule's pattern reads in the order given.
  EXPECT_EQ(ReadRuleDate("4/3/2003", "dddd dd/mm/yyyy", order, fs), *EncodeDate(2003, 3, 4));
  EXPECT_EQ(ReadRuleDate("Tuesday, March 4, 2003", "dddd, mmmm d, yyyy", order, fs),
            *EncodeDate(2003, 3, 4));
  // The message quotes the text as given, inside single quotes, after which FAIL catches a call
  // that did not throw.
  try {
    ReadRuleDate("abc", "dd/mm/yyyy", order, fs);
    FAIL();
  } catch (const GenerationError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid date");
  }
  EXPECT_THROW(ReadRuleTime("25:00:00", "hh:nn:ss", fs), GenerationError);
  EXPECT_THROW(ReadRuleDateTime("soon", "dd/mm/yyyy hh:nn:ss", order, fs), GenerationError);
  // The afternoon survives reading a date-time written with ampm.
  EXPECT_DOUBLE_EQ(
      ReadRuleDateTime("04/03/2003 01:00:00 PM", "dd/mm/yyyy hh:nn:ss ampm", order, fs),
      At(2003, 3, 4, 13));
  // Hand-written noise around a date-time is cleaned away.
  EXPECT_DOUBLE_EQ(ReadRuleDateTime("[04/03/2003 13:00]", "dd/mm/yyyy hh:nn:ss", order, fs),
                   At(2003, 3, 4, 13));
  // 1 PM is 13 hours, 13/24 of a day, and ReadRuleTime gives it with no day part.
  EXPECT_DOUBLE_EQ(ReadRuleTime("01:00:00 PM", "hh:nn:ss ampm", fs), 13.0 / 24);
}

TEST(DateOrder, FromTheFormatsFirstLetter) {
  // DateOrderOfFormat looks at the first character only, in either case: d gives day-month-year, m
  // month-day-year, and anything else, a quote or an empty format included, year-month-day.
  EXPECT_EQ(DateOrderOfFormat("dd/mm/yyyy"), DateOrder::DayMonthYear);
  EXPECT_EQ(DateOrderOfFormat("Mmmm d"), DateOrder::MonthDayYear);
  EXPECT_EQ(DateOrderOfFormat("yyyy/mm/dd"), DateOrder::YearMonthDay);
  EXPECT_EQ(DateOrderOfFormat("'x'dd"), DateOrder::YearMonthDay);
  EXPECT_EQ(DateOrderOfFormat(""), DateOrder::YearMonthDay);
  EXPECT_EQ(ShortDatePattern(DateOrder::DayMonthYear), "dd/mm/yyyy");
}

// Each row gives a civil date and the ISO year, week and weekday expected, Monday as 1 and Sunday
// as 7; several sit where the ISO year differs from the calendar year.
TEST(IsoWeekDate, AroundYearEnds) {
  struct Case {
    int y, m, d, iso_year, week, day;
  } cases[] = {
      {2012, 1, 1, 2011, 52, 7},   {2012, 1, 2, 2012, 1, 1},   {2008, 12, 29, 2009, 1, 1},
      {2009, 12, 31, 2009, 53, 4}, {2010, 1, 3, 2009, 53, 7},  {2010, 1, 4, 2010, 1, 1},
      {2005, 1, 1, 2004, 53, 6},   {2014, 12, 31, 2015, 1, 3}, {2026, 12, 13, 2026, 50, 7},
  };
  for (const auto& c : cases) {
    IsoWeek w = IsoWeekDate(*EncodeDate(c.y, c.m, c.d));
    EXPECT_EQ(w.year, c.iso_year) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(w.week, c.week) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(w.day, c.day) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(IsoWeekDate, AgreesWithTheThursdayRuleOverTwoCenturies) {
  // The ISO year is the year of the week's Thursday.
  for (std::int64_t d = *EncodeDate(1900, 1, 1); d <= *EncodeDate(2100, 12, 31); ++d) {
    // Converts DayOfWeek's Sunday-first numbering to ISO Monday-first: Sunday 1 gives (1+5)%7+1 =
    // 7, Monday 2 gives 7%7+1 = 1.
    int iso_day = (DayOfWeek(d) + 5) % 7 + 1;
    // Steps back to the week's Monday, then three days on to its Thursday.
    std::int64_t thursday = d - (iso_day - 1) + 3;
    int year = DecodeDate(thursday).year;
    // The Thursday's week is counted from 1 January of its own year, seven days to a week,
    // starting at 1.
    int week = static_cast<int>((thursday - *EncodeDate(year, 1, 1)) / 7 + 1);
    IsoWeek w = IsoWeekDate(d);
    ASSERT_EQ(w.year, year) << d;
    ASSERT_EQ(w.week, week) << d;
    ASSERT_EQ(w.day, iso_day) << d;
  }
}

TEST(NthWeekdayOfMonth, DaysAndMessages) {
  // NthWeekdayOfMonth takes occurrence, weekday (1 for Sunday), month and year, and returns day 0
  // when the month has no such occurrence.
  EXPECT_EQ(NthWeekdayOfMonth(1, 1, 1, 2012), *EncodeDate(2012, 1, 1));   // first Sunday
  EXPECT_EQ(NthWeekdayOfMonth(1, 2, 1, 2012), *EncodeDate(2012, 1, 2));   // first Monday
  EXPECT_EQ(NthWeekdayOfMonth(5, 3, 1, 2012), *EncodeDate(2012, 1, 31));  // fifth Tuesday
  EXPECT_EQ(NthWeekdayOfMonth(5, 4, 2, 2012), *EncodeDate(2012, 2, 29));  // leap day
  EXPECT_EQ(NthWeekdayOfMonth(5, 5, 2, 2012), 0);                         // no fifth Thursday
  // February 2011 has 28 days, exactly four of each weekday, so there is no fifth of any.
  for (int wd = 1; wd <= 7; ++wd) EXPECT_EQ(NthWeekdayOfMonth(5, wd, 2, 2011), 0);
  struct Bad {
    int occ, wd, month;
    const char* message;
  } bad[] = {{1, 0, 1, "Day between Sunday and Saturday"},
             {1, 8, 1, "Day between Sunday and Saturday"},
             {1, 1, 13, "Month should be between 1 and 12"},
             {0, 1, 1, "Value should be between first and fifth only"},
             {6, 1, 1, "Value should be between first and fifth only"}};
  // Each bad call must throw GenerationError carrying exactly its row's message; ADD_FAILURE lets
  // the loop go on to the next row.
  for (const auto& b : bad) {
    try {
      NthWeekdayOfMonth(b.occ, b.wd, b.month, 2012);
      ADD_FAILURE() << b.message;
    } catch (const GenerationError& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

}  // namespace
}  // namespace qz
