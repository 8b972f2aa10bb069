/*
 * Unit tests for DataProfile, ProfileCell, row Id parsing and the type table. A DataProfile holds
 * up to kMaxProfileRows rows, addressed by 1-based data row numbers. A separate display order maps
 * shown positions to those rows. Each row also carries a key that stays with it when earlier rows
 * are deleted. The tests work only through the public calls and check cells, counts, positions and
 * keys after each step.
 */
#include "profile/data_profile.h"

#include <gtest/gtest.h>

#include "profile/data_types.h"

namespace qz {
namespace {

// Rows are numbered from 1, so the loop variable is both the count so far and the number AddRow
// must return; row 250 is the last one that fits.
TEST(DataProfile, AddRowWritesIdAndDoneAndStopsAt250) {
  DataProfile p;
  for (int i = 1; i <= kMaxProfileRows; ++i) ASSERT_EQ(p.AddRow(), i);
  // A row made by AddRow is not all blank: Id gets "G" and Done gets kDoneNot, while the other
  // cells, such as Name, stay blank.
  EXPECT_EQ(p.Text(Col::Id, 250), "G");
  EXPECT_EQ(p.Cell(Col::Done, 250), ProfileCell(kDoneNot));
  EXPECT_TRUE(p.Cell(Col::Name, 250).IsBlank());
  // The limit is reported by throwing MaxCreateError, and the refused call must leave the count at
  // 250.
  try {
    p.AddRow();
    FAIL() << "a 251st row was added";
  } catch (const MaxCreateError& e) {
    EXPECT_STREQ(e.what(), "Maximum rows allocated already");
  }
  EXPECT_EQ(p.RowCount(), 250);
}

TEST(DataProfile, NamesCompareWithoutLetterCase) {
  DataProfile p;
  p.SetCell(Col::Name, p.AddRow(), "CustomerID");
  p.SetCell(Col::Name, p.AddRow(), "Amount");
  p.AddRow();  // no name
  p.AddRow();  // no name either: not a duplicate
  EXPECT_FALSE(p.HasDuplicateNames());
  // Lookup ignores letter case, so "customerid" finds "CustomerID" in row 1.
  EXPECT_TRUE(p.NameInUse("customerid"));
  EXPECT_FALSE(p.NameInUse("customerid", 1));  // the row being renamed is skipped
  // Row 4 had no name; "AMOUNT" clashes with row 2's "Amount" only because case is ignored.
  p.SetCell(Col::Name, 4, "AMOUNT");
  EXPECT_TRUE(p.HasDuplicateNames());
}

TEST(DataProfile, DisplayOrderIsSeparateFromDataOrder) {
  DataProfile p;
  for (const char* n : {"a", "b", "c", "d"}) p.SetCell(Col::Name, p.AddRow(), n);
  p.MoveDisplayPosition(4, 1);  // drag "d" to the top
  std::string shown;
  // DataRowAt maps a display position to a data row, so walking positions 1 to 4 reads the names
  // in shown order.
  for (int pos = 1; pos <= 4; ++pos) shown += p.Text(Col::Name, p.DataRowAt(pos));
  EXPECT_EQ(shown, "dabc");
  EXPECT_EQ(p.Text(Col::Name, 1), "a");  // data rows did not move
  // DisplayPositionOf is the inverse map: data row 4 now shows first, which pushes row 1 down to
  // position 2.
  EXPECT_EQ(p.DisplayPositionOf(4), 1);
  EXPECT_EQ(p.DisplayPositionOf(1), 2);

  // Deleting a data row moves later rows up and keeps the others' display order.
  p.DeleteRowAt(2);  // "b"
  ASSERT_EQ(p.RowCount(), 3);
  EXPECT_EQ(p.Text(Col::Name, 2), "c");
  // The slot freed at the end is fully blank, Id included, unlike a row made by AddRow.
  EXPECT_TRUE(p.Cell(Col::Name, 4).IsBlank());
  EXPECT_TRUE(p.Cell(Col::Id, 4).IsBlank());
  shown.clear();
  for (int pos = 1; pos <= 3; ++pos) shown += p.Text(Col::Name, p.DataRowAt(pos));
  // Before the delete the shown order was d, a, b, c; the deleted b drops out and the rest keep
  // their relative order: d, a, c.
  EXPECT_EQ(shown, "dac");
}

// A row's key stays with it when rows before it go; no other row ever takes a key over.
TEST(DataProfile, RowKeysFollowTheirRows) {
  DataProfile p;
  for (const char* n : {"a", "b", "c"}) p.SetCell(Col::Name, p.AddRow(), n);
  const RowKey a = p.KeyOf(1), b = p.KeyOf(2), c = p.KeyOf(3);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  p.DeleteRowAt(2);  // "b"
  EXPECT_EQ(p.KeyOf(1), a);
  EXPECT_EQ(p.KeyOf(2), c);  // "c" moved up with its key
  int d = p.AddRow();        // takes data row 3, not b's or c's key
  EXPECT_NE(p.KeyOf(d), b);
  EXPECT_NE(p.KeyOf(d), c);
  // After Clear, SetRowCount builds the rows again, and none of them reuses a key handed out
  // earlier.
  p.Clear();
  p.SetRowCount(2);  // a reload: new rows, new keys
  EXPECT_NE(p.KeyOf(1), a);
  EXPECT_NE(p.KeyOf(2), c);
}

TEST(DataProfile, ClearCopySnapshotAndCheckAll) {
  DataProfile p;
  int r1 = p.AddRow();
  p.SetCell(Col::Name, r1, "x");
  p.SetCell(Col::Type, r1, "Crypto");
  int r2 = p.AddRow();
  // CopyRow overwrites r2's cells with r1's, so Name and Type now match.
  p.CopyRow(r1, r2);
  EXPECT_EQ(p.Text(Col::Name, r2), "x");
  EXPECT_TRUE(p.ContainsType("Crypto"));
  // Type lookup is an exact text match: letter case counts here, unlike for names.
  EXPECT_FALSE(p.ContainsType("crypto"));

  // The snapshot covers the whole row. Width was blank when it was taken and comes back blank, not
  // just the edited Name.
  p.SnapshotRow(r1);
  p.SetCell(Col::Name, r1, "changed");
  p.SetCell(Col::Width, r1, "9");
  p.RestoreSnapshot(r1);
  EXPECT_EQ(p.Text(Col::Name, r1), "x");
  EXPECT_TRUE(p.Cell(Col::Width, r1).IsBlank());

  // CheckAll sets Done to kDoneChecked on each row, overwriting a grayed value as well as
  // kDoneNot.
  p.SetCell(Col::Done, r1, kDoneGrayed);
  p.CheckAll();
  EXPECT_EQ(p.Cell(Col::Done, r1).Int(), kDoneChecked);
  EXPECT_EQ(p.Cell(Col::Done, r2).Int(), kDoneChecked);

  p.Clear();
  EXPECT_EQ(p.RowCount(), 0);
  // Cells of the former rows read as blank after Clear, Done included.
  EXPECT_TRUE(p.Cell(Col::Name, r1).IsBlank());
  EXPECT_TRUE(p.Cell(Col::Done, r2).IsBlank());
}

TEST(ProfileCell, BlankIsNotEmptyText) {
  // A default ProfileCell is blank, which differs from a cell holding empty text; a cell built
  // from an int gives its text in decimal.
  ProfileCell blank, empty{std::string()}, done{1};
  EXPECT_TRUE(blank.IsBlank());
  EXPECT_FALSE(empty.IsBlank());
  EXPECT_EQ(empty.Text(), "");
  EXPECT_EQ(done.Text(), "1");
  EXPECT_EQ(ProfileCell("12").Int(), 12);
}

// Each case gives an Id, the code letter and number ParseRowKind should find, and the result
// ValueKindOf should return.
TEST(RowKind, CodesNumbersAndValueKinds) {
  struct Case {
    const char* id;
    char code;
    const char* number;
    int kind;
  };
  // A leading "O" before another letter is skipped, so "OB7" has code B, while "O" alone keeps
  // code O; only "G-4", with a negative number, has a value kind, 4, and the rest give -1; an
  // empty Id gives code 0.
  const Case cases[] = {
      {"G", 'G', "", -1},      {"G12", 'G', "12", -1}, {"P3", 'P', "3", -1},
      {"B10", 'B', "10", -1},  {"O", 'O', "", -1},     {"OB7", 'B', "7", -1},
      {"OG25", 'G', "25", -1}, {"G-4", 'G', "-4", 4},  {"", 0, "", -1},
  };
  for (const Case& c : cases) {
    RowKind k = ParseRowKind(c.id);
    EXPECT_EQ(k.code, c.code) << c.id;
    EXPECT_EQ(k.number, c.number) << c.id;
    EXPECT_EQ(ValueKindOf(c.id), c.kind) << c.id;
  }
  // Names are looked up by index; 9 is past the last name and yields an empty string.
  EXPECT_STREQ(ValueKindName(0), "AsText");
  EXPECT_STREQ(ValueKindName(8), "AsTime");
  EXPECT_STREQ(ValueKindName(9), "");
}

TEST(DataTypes, OrdinalsNamesAndDefaultWidths) {
  EXPECT_EQ(static_cast<int>(TSelectTypez::Crypto), 24);
  EXPECT_STREQ(TypeName(TSelectTypez::Numb2Word), "Numb2Word");
  EXPECT_EQ(TypeFromName("Hexdecimals"), TSelectTypez::Hexdecimals);
  // TypeFromName matches exact text and gives nullopt for an unknown name or a different letter
  // case.
  EXPECT_EQ(TypeFromName("People"), std::nullopt);
  EXPECT_EQ(TypeFromName("business"), std::nullopt);
  // Every ordinal's name maps back to the same ordinal, so no two types share a name.
  for (int i = 0; i < kTypeCount; ++i)
    EXPECT_EQ(TypeFromName(TypeName(static_cast<TSelectTypez>(i))), static_cast<TSelectTypez>(i));

  struct Case {
    TSelectTypez type;
    const char* format;
    std::optional<int> width;
    bool warn;
  };
  // Integer formats pick the width by format name, for Integers and LongInteger alike. An unknown
  // or empty format gives no width and sets the warning flag. Roman gives no width and no warning.
  const Case cases[] = {
      {TSelectTypez::Integers, "LongInt", 11, false},
      {TSelectTypez::LongInteger, "Byte", 3, false},
      {TSelectTypez::Integers, "Word", 5, false},
      {TSelectTypez::Integers, "Xyz", std::nullopt, true},
      {TSelectTypez::Integers, "", std::nullopt, true},
      {TSelectTypez::Binary, "", 31, false},
      {TSelectTypez::Dates, "dd/mm/yyyy", 10, false},
      {TSelectTypez::Roman, "I To X", std::nullopt, false},
  };
  for (const Case& c : cases) {
    DefaultWidth w = DefaultWidthFor(c.type, c.format);
    EXPECT_EQ(w.width, c.width) << c.format;
    EXPECT_EQ(w.unknown_integer_format, c.warn) << c.format;
  }
  // Per-type flags come from TypeInfoOf; a TextObject row may not open the width dialog.
  EXPECT_FALSE(TypeInfoOf(TSelectTypez::TextObject).width_dialog_allowed);
  EXPECT_STREQ(TypeInfoOf(TSelectTypez::Bits).dialog_caption, "Bits 0 - 1");
}

}  // namespace
}  // namespace qz
