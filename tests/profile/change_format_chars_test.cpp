/*
 * Checks how a profile's Format, Start and Stop cells are rewritten from the characters of one
 * FormatSet to those of another. FormatCharChoices picks which kinds of character change, and each
 * row's Type decides which choices reach it. Us gives the default set, and Euro one whose
 * separators, currency and AM/PM texts all differ, so every change shows. AddRow fills the four
 * cells the tests read back and returns the new row's number.
 */
#include "profile/change_format_chars.h"

#include <gtest/gtest.h>

#include "profile/data_profile.h"
#include "settings/format_set.h"

namespace qz {
namespace {

FormatSet Us() {
  return FormatSet{};
}
FormatSet Euro() {
  FormatSet s;
  s.name = "Euro";
  s.currency = "EUR";
  s.decimal = ',';
  s.thousands = '.';
  s.date_separator = '.';
  s.time_separator = '.';
  s.am = "vm";
  s.pm = "nm";
  return s;
}

int AddRow(DataProfile& p, const std::string& type, const std::string& format,
           const std::string& start = "", const std::string& stop = "") {
  int row = p.AddRow();
  p.SetCell(Col::Type, row, type);
  p.SetCell(Col::Format, row, format);
  p.SetCell(Col::Start, row, start);
  p.SetCell(Col::Stop, row, stop);
  return row;
}

// The replacement is one pass, and text put in is never searched again. So ",," does not grow
// without end, the "." and "," swap gives "1.234,50" rather than undoing itself, and an empty
// search text leaves the text as it was.
TEST(ReplaceAllOnce, EndsWhenTheNewTextContainsTheOld) {
  struct Case {
    const char* text;
    std::vector<std::string> from, to;
    const char* want;
  } cases[] = {
      {"a,b,c", {","}, {",,"}, "a,,b,,c"}, {"1,234.50", {".", ","}, {",", "."}, "1.234,50"},
      {"$$", {"$"}, {"$"}, "$$"},          {"xAMPMy", {"AMPM"}, {""}, "xy"},
      {"abc", {""}, {"z"}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplaceAllOnce(c.text, c.from, c.to), c.want);
  }
}

// The Width is set to the new format's length, as "$#.##0,00" has 9 characters.
TEST(ChangeFormatChars, SwapsDecimalAndThousandsOfCurrencies) {
  DataProfile p;
  int row = AddRow(p, "Currencies", "$#,##0.00", "1,234.50", "9,999.99");
  FormatCharChoices c;
  c.decimal = c.thousand = true;
  EXPECT_EQ(ChangeFormatChars(p, Us(), Euro(), c), ChangeFormatResult::Done);
  EXPECT_EQ(p.Text(Col::Start, row), "1.234,50");
  EXPECT_EQ(p.Text(Col::Stop, row), "9.999,99");
  EXPECT_EQ(p.Text(Col::Format, row), "$#.##0,00");
  EXPECT_EQ(p.Cell(Col::Width, row).Int(), 9);
  EXPECT_TRUE(p.Modified());
}

// Currency reaches the Mixed row, whose width becomes 7 for "EUR0.00". Changing the AM and PM
// texts drops the blank before AMPM in the format and before AM or PM in Start and Stop, giving
// "hh.nn" and "09.00vm". A row with no Type is left alone.
TEST(ChangeFormatChars, EachChoiceTouchesOnlyItsTypes) {
  DataProfile p;
  int mixed = AddRow(p, "Mixed", "$0.00");
  int date = AddRow(p, "Dates", "mm/dd/yyyy", "01/02/2020", "12/31/2020");
  int datetime = AddRow(p, "DateTimes", "mm/dd/yyyy hh:nn", "01/02/2020 10:00", "");
  int time = AddRow(p, "Times", "hh:nn AMPM", "09:00 AM", "05:30 PM");
  int number = AddRow(p, "Number", "#,##0.00", "1,000.5", "2,000.5");
  int untyped = AddRow(p, "", "$/:");
  FormatCharChoices c;
  c.currency = c.date = c.time = c.am = c.pm = c.decimal = true;
  EXPECT_EQ(ChangeFormatChars(p, Us(), Euro(), c), ChangeFormatResult::Done);
  EXPECT_EQ(p.Text(Col::Format, mixed), "EUR0.00");
  EXPECT_EQ(p.Cell(Col::Width, mixed).Int(), 7);
  EXPECT_EQ(p.Text(Col::Format, date), "mm.dd.yyyy");
  EXPECT_EQ(p.Text(Col::Stop, date), "12.31.2020");
  EXPECT_EQ(p.Text(Col::Start, datetime), "01.02.2020 10.00");
  EXPECT_EQ(p.Text(Col::Format, time), "hh.nn");
  EXPECT_EQ(p.Text(Col::Start, time), "09.00vm");
  EXPECT_EQ(p.Text(Col::Stop, time), "05.30nm");
  EXPECT_EQ(p.Text(Col::Start, number), "1,000.5");  // decimal applies to Currencies only
  EXPECT_EQ(p.Text(Col::Format, untyped), "$/:");
}

// With an empty pm in the active set, the run stops at the Times row. The row before it is already
// changed, while that row and the one after it stay as they were.
TEST(ChangeFormatChars, StopsAtTheFirstTimesRowWhenTheActiveSetHasNoAmPm) {
  DataProfile p;
  int first = AddRow(p, "Dates", "mm/dd/yyyy");
  int time = AddRow(p, "Times", "hh:nn AMPM", "09:00 AM");
  int after = AddRow(p, "Dates", "dd/mm/yyyy");
  FormatSet active = Us();
  active.pm = "";
  FormatCharChoices c;
  c.date = c.am = true;
  EXPECT_EQ(ChangeFormatChars(p, active, Euro(), c), ChangeFormatResult::StoppedNoAmPm);
  EXPECT_EQ(p.Text(Col::Format, first), "mm.dd.yyyy");
  EXPECT_EQ(p.Text(Col::Start, time), "09:00 AM");
  EXPECT_EQ(p.Text(Col::Format, after), "dd/mm/yyyy");
}

// Replacing "," with "," leaves the text unchanged. "$" becoming "$$" happens once, giving
// "$$#,##0" rather than growing further.
TEST(ChangeFormatChars, SelfContainingReplacementEnds) {
  DataProfile p;
  int row = AddRow(p, "Currencies", "#,##0.00", "1,234.50", "");
  FormatSet selected = Us();
  selected.thousands = ',';  // same character on both sides
  FormatCharChoices c;
  c.thousand = true;
  ChangeFormatChars(p, Us(), selected, c);
  EXPECT_EQ(p.Text(Col::Start, row), "1,234.50");
  FormatSet active = Us();
  active.currency = "$";
  selected.currency = "$$";
  p.SetCell(Col::Format, row, "$#,##0");
  c = {};
  c.currency = true;
  ChangeFormatChars(p, active, selected, c);
  EXPECT_EQ(p.Text(Col::Format, row), "$$#,##0");
}

}  // namespace
}  // namespace qz
