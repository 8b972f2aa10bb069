/*
 * These tests exercise WriteTextObjectRows, which turns a TextObjectAcceptance into profile rows.
 * The first chosen column fills the calling row as the head, and each further column gets its own
 * row directly after it. The head's Range holds the options, a kMark, and the chosen column
 * numbers. A bar follows the last number when it is below file_columns. Each later object on the
 * same path gets a numbered Format. A reopened object's rows are replaced where they stood. A
 * write past 250 rows throws MaxCreateError and leaves the profile unchanged.
 */
#include "textobjects/text_object_profile.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using Cells =
    std::vector<std::string>;  // Id, Name, Type, Format, Range, Start, Stop, Order, Width, Done

// Cells run from column 1 to kProfileColumns, in the order given in the Cells comment.
Cells RowCells(const DataProfile& p, int r) {
  Cells cells;
  for (int c = 1; c <= kProfileColumns; ++c) cells.push_back(p.Text(static_cast<Col>(c), r));
  return cells;
}

// Ordinary rows around the object show that its rows are placed between them.
int AddField(DataProfile& p, const std::string& name) {
  int r = p.AddRow();
  p.SetCell(Col::Name, r, name);
  p.SetCell(Col::Type, r, "Integers");
  return r;
}

const std::string kPath = "/data/codes.csv";
const std::string kMark = "\xB6";

TextObjectAcceptance Acceptance(int calling_row, std::vector<TextObjectColumnChoice> chosen) {
  TextObjectAcceptance a;
  a.calling_row = calling_row;
  a.path = kPath;
  // With 5 file columns, a last chosen column below 5 gives the range a trailing bar.
  a.file_columns = 5;
  a.chosen = std::move(chosen);
  return a;
}

TEST(TextObjectRows, NewObjectFillsTheCallingRowAndFollowsIt) {
  DataProfile p;
  AddField(p, "Before");
  int calling = p.AddRow();
  p.SetCell(Col::Name, calling, "Typed");
  AddField(p, "After");
  auto a = Acceptance(calling,
                      {{2, ValueKind::AsInteger, 4, "Qty"}, {5, ValueKind::AsText, 11, "Note"}});
  p.SetModified(false);
  WriteTextObjectRows(p, a);
  ASSERT_EQ(p.RowCount(), 4);
  EXPECT_EQ(RowCells(p, 1)[1], "Before");
  // Without use_title the head keeps its typed name, while the next row is named Col5 after its
  // column. Each row takes its Width from its choice. The range ends at 5 without a bar.
  EXPECT_EQ(RowCells(p, 2), (Cells{"G-6", "Typed", "TextObject", kPath, "0|0|0|1" + kMark + "2|5",
                                   "2", "", "", "4", "1"}));
  EXPECT_EQ(RowCells(p, 3),
            (Cells{"G-0", "Col5", "TextObject", kPath, "", "5", "", "", "11", "1"}));
  EXPECT_EQ(RowCells(p, 4)[1], "After");
  EXPECT_TRUE(p.Modified());
}

TEST(TextObjectRows, TitlesAndTheTrailingBarOfAColumnBeforeTheLast) {
  DataProfile p;
  int calling = p.AddRow();
  auto a =
      Acceptance(calling, {{1, ValueKind::AsDate, 10, "When"}, {3, ValueKind::AsBoolean, 3, "Ok"}});
  // With use_title the head is named after its heading, "When". The bar after 3 appears because 3
  // < 5.
  a.use_title = true;
  a.settings = {';', std::nullopt, true, false};
  WriteTextObjectRows(p, a);
  EXPECT_EQ(RowCells(p, 1), (Cells{"G-3", "When", "TextObject", kPath, "1|2|0|0" + kMark + "1|3|",
                                   "1", "", "", "10", "1"}));
  EXPECT_EQ(RowCells(p, 2), (Cells{"G-1", "Ok", "TextObject", kPath, "", "3", "", "", "3", "1"}));
  // Without a typed name the head is "Col1".
  DataProfile q;
  calling = q.AddRow();
  WriteTextObjectRows(q, Acceptance(calling, {{4, ValueKind::AsText, 2, "X"}}));
  EXPECT_EQ(q.Text(Col::Name, 1), "Col1");
}

TEST(TextObjectRows, SecondAndThirdObjectOnTheSameFileGetNumberedFormats) {
  DataProfile p;
  WriteTextObjectRows(p, Acceptance(p.AddRow(), {{1, ValueKind::AsText, 1, "A"}}));
  WriteTextObjectRows(p, Acceptance(p.AddRow(), {{2, ValueKind::AsText, 1, "B"}}));
  WriteTextObjectRows(p, Acceptance(p.AddRow(), {{3, ValueKind::AsText, 1, "C"}}));
  ASSERT_EQ(p.RowCount(), 3);
  EXPECT_EQ(p.Text(Col::Format, 1), kPath);
  // Each later object on the same path adds the mark and a count, starting at 1.
  EXPECT_EQ(p.Text(Col::Format, 2), kPath + kMark + "1");
  EXPECT_EQ(p.Text(Col::Format, 3), kPath + kMark + "2");
}

TEST(TextObjectRows, ReopenedObjectIsReplacedWhereItStoodAndOthersKeepTheirOrder) {
  DataProfile p;
  AddField(p, "First");
  WriteTextObjectRows(
      p, Acceptance(p.AddRow(), {{1, ValueKind::AsText, 1, "A"}, {2, ValueKind::AsText, 1, "B"}}));
  AddField(p, "Last");
  // The head's width of 77 shows that keep_head_width does not carry a width into the replaced
  // object.
  p.SetCell(Col::Width, 2, "77");
  ASSERT_EQ(p.RowCount(), 4);
  auto a =
      Acceptance(3, {{3, ValueKind::AsNumber, 6, "C"}});  // opened from the object's second row
  a.reopened_format = kPath;
  a.keep_head_width = true;
  WriteTextObjectRows(p, a);
  ASSERT_EQ(p.RowCount(), 3);
  EXPECT_EQ(RowCells(p, 1)[1], "First");
  // A re-opened object's head is a new row: named after its column, no width kept from before.
  EXPECT_EQ(RowCells(p, 2), (Cells{"G-7", "Col3", "TextObject", kPath, "0|0|0|1" + kMark + "3|",
                                   "3", "", "", "", "1"}));
  EXPECT_EQ(RowCells(p, 3)[1], "Last");
}

TEST(TextObjectRows, MoreThan250RowsLeavesTheProfileAsItWas) {
  DataProfile p;
  for (int i = 0; i < 249; ++i) AddField(p, "F" + std::to_string(i));
  // There are 249 fields plus the calling row, 250 rows in all. A second chosen column would need
  // a 251st row.
  int calling = p.AddRow();
  auto a = Acceptance(calling, {{1, ValueKind::AsText, 1, "A"}, {2, ValueKind::AsText, 1, "B"}});
  EXPECT_THROW(WriteTextObjectRows(p, a), MaxCreateError);
  EXPECT_EQ(p.RowCount(), 250);
  // The calling row's Type is still empty, so nothing of the object was written.
  EXPECT_EQ(p.Text(Col::Type, 250), "");
}

}  // namespace
}  // namespace qz
