/*
 * Tests the helpers behind editing date rules: swapping a rule's separator for the regional one
 * across its format, Start and Stop, stepping the date or time field under a caret, and deriving
 * widths, pattern lists and Qt display formats from a format set. Each separator case passes the
 * same text as Start and Stop, so both must change alike.
 */
#include "generation/date_rule_edits.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(RepairSeparator, ReplacesTheOldSeparatorEverywhere) {
  // Each row holds the rule's format and Start, the regional separator, whether it is a time rule,
  // and the format and Start expected.
  struct Case {
    const char* format;
    const char* start;
    char regional;
    bool times;
    const char* want_format;
    const char* want_start;
  } cases[] = {
      {"dd/mm/yyyy", "01/02/2003", '.', false, "dd.mm.yyyy", "01.02.2003"},
      {"dd-mm-yyyy", "01-02-2003", '/', false, "dd/mm/yyyy", "01/02/2003"},
      {"dd/mm/yyyy", "01/02/2003", '/', false, "dd/mm/yyyy", "01/02/2003"},  // present: kept
      {"dd mmm yyyy", "01 Feb 2003", '/', false, "dd mmm yyyy", "01 Feb 2003"},
      {"hh.nn.ss ampm", "01.02.03 PM", ':', true, "hh:nn:ss ampm", "01:02:03 PM"},
      {"hhnnss", "010203", ':', true, "hhnnss", "010203"},
  };
  for (const auto& c : cases) {
    std::string format = c.format, start = c.start, stop = c.start;
    // A format already using the regional separator, one spaced out or one with none comes back
    // unchanged; with times set the time separator replaces the old one and the PM marker is left
    // alone.
    RepairSeparator(format, start, stop, c.regional, c.times);
    EXPECT_EQ(format, c.want_format) << c.format;
    EXPECT_EQ(start, c.want_start) << c.format;
    EXPECT_EQ(stop, c.want_start) << c.format;
  }
}

TEST(RepairSeparator, OnlyTowardsAnOfferedPattern) {
  const std::vector<std::string> offered = {"dd/mm/yyyy", "mmmm d, yyyy", "hh:nn:ss"};
  struct Case {
    const char* format;
    const char* start;
    char regional;
    bool times;
    const char* want_format;
    const char* want_start;
  } cases[] = {
      {"dd-mm-yyyy", "01-02-2003", '/', false, "dd/mm/yyyy", "01/02/2003"},  // offered after
      {"mmmm d, yyyy", "January 1, 1950", '/', false, "mmmm d, yyyy", "January 1, 1950"},
      {"mmm d, yyyy", "Jan 1, 1950", '/', false, "mmm d, yyyy", "Jan 1, 1950"},  // not offered
      {"mm.dd.yyyy", "02.01.2003", '/', false, "mm.dd.yyyy", "02.01.2003"},      // nor this
      {"hh.nn.ss", "01.02.03", ':', true, "hh:nn:ss", "01:02:03"},
  };
  for (const auto& c : cases) {
    std::string format = c.format, start = c.start, stop = c.start;
    // The repair happens only when the repaired format is in the offered list; the dotted
    // month-first and abbreviated-month formats stay as they are.
    RepairSeparatorToOffered(format, start, stop, c.regional, c.times, offered);
    EXPECT_EQ(format, c.want_format) << c.format;
    EXPECT_EQ(start, c.want_start) << c.format;
    EXPECT_EQ(stop, c.want_start) << c.format;
  }
}

TEST(StepDateTimeField, TheFieldUnderTheCaretWraps) {
  FormatSet fs;
  struct Case {
    const char* format;
    const char* text;
    int caret, delta;
    const char* want;
  } cases[] = {
      {"dd/mm/yyyy hh:nn:ss", "31/12/2003 23:59:59", 0, 1, "01/12/2003 23:59:59"},
      {"dd/mm/yyyy hh:nn:ss", "31/12/2003 23:59:59", 4, 1, "31/01/2003 23:59:59"},
      {"dd/mm/yyyy hh:nn:ss", "31/01/2003 23:59:59", 3, 1, "28/02/2003 23:59:59"},
      {"mm/dd/yyyy hh:nn:ss", "12/31/2003 23:59:59", 1, 1, "01/31/2003 23:59:59"},
      {"mm/dd/yyyy hh:nn:ss", "12/31/2003 23:59:59", 5, -1, "12/30/2003 23:59:59"},
      {"dd/mm/yyyy hh:nn:ss", "01/01/3000 00:00:00", 8, 1, "01/01/1600 00:00:00"},
      {"dd/mm/yyyy hh:nn:ss", "01/01/2003 00:00:00", 12, -1, "01/01/2003 23:00:00"},
      {"dd/mm/yyyy hh:nn:ss", "01/01/2003 00:00:00", 15, -1, "01/01/2003 00:59:00"},
      {"dd/mm/yyyy hh:nn:ss", "01/01/2003 00:00:59", 19, 1, "01/01/2003 00:00:00"},
      {"yyyy/mm/dd hh:nn:ss", "2003/01/31 10:00:00", 2, 1, "2004/01/31 10:00:00"},
      {"yyyy/mm/dd hh:nn:ss", "2003/01/31 10:00:00", 6, 1, "2003/02/28 10:00:00"},
      {"yyyy/mm/dd hh:nn:ss", "2003/01/31 10:00:00", 9, 1, "2003/01/01 10:00:00"},
  };
  // The caret is a character index that picks the field it touches, a caret just after a field's
  // last character included, and only that field moves, wrapping within its range; a month step
  // clamps the day, so 31 January plus one month gives 28 February.
  for (const auto& c : cases) {
    auto got =
        StepDateTimeField(c.text, c.caret, c.delta, c.format, DateOrderOfFormat(c.format), fs);
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(*got, c.want) << c.text << " @" << c.caret;
  }
  // Text that cannot be read gives no result.
  EXPECT_FALSE(
      StepDateTimeField("tomorrow", 0, 1, "dd/mm/yyyy hh:nn:ss", DateOrder::DayMonthYear, fs));
}

TEST(DateRuleEdits, WidthsListsAndQtFormats) {
  EXPECT_EQ(TimesWidth("hh:nn:ss"), 8);
  // The width is that of the rendered text: AMPM becomes the two letters of AM or PM, so 13
  // pattern characters give 11.
  EXPECT_EQ(TimesWidth("hh:nn:ss AMPM"), 11);
  FormatSet fs;
  EXPECT_FALSE(DatePatternsOf(fs).empty());
  fs.time_formats = {"hh:nn"};
  EXPECT_EQ(TimePatternsOf(fs), std::vector<std::string>{"hh:nn"});
  fs.date_separator = '.';
  // Separators come from the set and are quoted, month tokens become Qt's upper-case M, and quoted
  // or other literal text is wrapped in single quotes.
  EXPECT_EQ(QtDisplayFormatOf("dd/mm/yyyy", fs), "dd'.'MM'.'yyyy");
  EXPECT_EQ(QtDisplayFormatOf("dddd, mmmm d 'of' yy", fs), "dddd', 'MMMM' 'd' of 'yy");
}

}  // namespace
}  // namespace qz
