/*
 * Checks whether text values fit a value kind under a set of number, date and time formats, and
 * how a grid's columns are checked. ValueFitsKind decides one value; CheckColumns runs it over a
 * grid's rows and lists each failure by kind, column and row.
 */
#include "textobjects/value_kind_check.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

struct KindCase {
  ValueKind kind;
  std::string value;
  bool fits;
};

TEST(ValueKindCheck, EachKindAcceptsWhatItShould) {
  FormatSet f;  // "/" dates, ":" times, "." decimal
  // Dates pass in month-, day- or year-first order, but only with the format set's separator;
  // integers must fit 32 bits, so 2147483648 fails while -2147483648 passes.
  const std::vector<KindCase> cases = {
      {ValueKind::AsText, "anything at all", true},
      {ValueKind::AsBoolean, "True", true},
      {ValueKind::AsBoolean, "true", false},  // letter case counts for True only
      {ValueKind::AsBoolean, "yes", true},
      {ValueKind::AsBoolean, "FALSE", true},
      {ValueKind::AsBoolean, "nUll", true},
      {ValueKind::AsBoolean, "0", true},
      {ValueKind::AsBoolean, "Y", false},
      {ValueKind::AsBoolean, "", false},
      {ValueKind::AsCurrency, "$1,234.50", true},
      {ValueKind::AsCurrency, "(12.5)", true},
      {ValueKind::AsCurrency, "abc", false},
      {ValueKind::AsFloat, "-0.25", true},
      {ValueKind::AsFloat, "1.2.3", false},
      {ValueKind::AsNumber, ".", false},
      {ValueKind::AsNumber, "7", true},
      {ValueKind::AsInteger, "2147483647", true},
      {ValueKind::AsInteger, "-2147483648", true},
      {ValueKind::AsInteger, "2147483648", false},
      {ValueKind::AsInteger, "12.0", false},
      {ValueKind::AsInteger, "", false},
      {ValueKind::AsDate, "12/31/1999", true},  // month first
      {ValueKind::AsDate, "31/12/1999", true},  // day first
      {ValueKind::AsDate, "1999/12/31", true},  // year first
      {ValueKind::AsDate, "31/31/1999", false},
      {ValueKind::AsDate, "1999-12-31", false},  // not the current separator
      {ValueKind::AsDateTime, "12/31/1999 10:15:00", true},
      {ValueKind::AsDateTime, "12/31/1999 25:15:00", false},
      {ValueKind::AsTime, "10:15:30", true},
      {ValueKind::AsTime, "10:15 PM", true},
      {ValueKind::AsTime, "noon", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + c.value);
    EXPECT_EQ(ValueFitsKind(c.value, c.kind, f), c.fits);
  }
  // With a comma as the decimal mark, 3,5 is a float; a second comma still fails.
  FormatSet comma;
  comma.decimal = ',';
  EXPECT_TRUE(ValueFitsKind("3,5", ValueKind::AsFloat, comma));
  EXPECT_FALSE(ValueFitsKind("3,5,1", ValueKind::AsFloat, comma));
}

TEST(ValueKindCheck, ListsEveryFailureAsKindColumnAndRow) {
  TextObjectGrid grid;
  grid.headings = {"Flag", "Count", "Note"};
  // Row 2 holds Y, which is not a boolean, and x, which is not an integer.
  grid.rows = {{"yes", "1", "short"}, {"Y", "x", "a longer note"}, {"No", "3", ""}};
  SilentProgress progress;
  FormatSet f;
  std::vector<CheckedColumn> columns = {
      {1, ValueKind::AsBoolean}, {2, ValueKind::AsInteger}, {3, ValueKind::AsText}};
  // Failures read as kind, C: column and R: row, both counted from 1; with a limit of 0, AsText
  // columns accept anything.
  EXPECT_EQ(CheckColumns(grid, columns, 0, f, progress),
            (std::vector<std::string>{"AsBoolean C:1 R:2", "AsInteger C:2 R:2"}));
  // With a text length limit only AsText columns are checked, by length.
  EXPECT_EQ(CheckColumns(grid, columns, 5, f, progress),
            (std::vector<std::string>{"AsText C:3 R:2"}));
  // The warning puts the file path in front of a fixed message.
  EXPECT_EQ(SourceErrorsWarning("/d/x.csv"), "/d/x.csv has errors in the source data!");
}

}  // namespace
}  // namespace qz
