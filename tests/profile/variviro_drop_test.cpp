/*
 * Tests for dropping a VariViro entry onto the profile grid. Each drop either refuses before
 * anything changes or fills one row's Id, name, type, format, range and width. Helpers build
 * prefilled profiles, build entries for each page, and snapshot rows. A Never callback fails the
 * test if the insert dialog is asked for. ScriptedPrompter records every message shown and replays
 * its scripted answers and inputs in order. In these cases the options braces carry the connected
 * flag first and the width-check setting second. The last test covers UpdateMaskRows, which
 * rewrites rows that hold an edited mask.
 */
#include "profile/variviro_drop.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scripted_prompter.h"

namespace qz {
namespace {

// Text for the four cells a test varies. ProfileOf gives every other column a fixed value.
struct Row {
  const char* id;
  const char* name;
  const char* type;
  const char* width;
};

// Builds a profile in which every row is fully filled and marked done, so a drop onto one of its
// rows counts as a drop onto a used row.
std::unique_ptr<DataProfile> ProfileOf(std::initializer_list<Row> rows) {
  auto p = std::make_unique<DataProfile>();
  for (const Row& r : rows) {
    int n = p->AddRow();
    p->SetCell(Col::Id, n, r.id);
    p->SetCell(Col::Name, n, r.name);
    p->SetCell(Col::Type, n, r.type);
    p->SetCell(Col::Format, n, "fmt");
    p->SetCell(Col::Range, n, "Rand");
    p->SetCell(Col::Start, n, "1");
    p->SetCell(Col::Stop, n, "9");
    p->SetCell(Col::Order, n, "LH");
    p->SetCell(Col::Width, n, r.width);
    p->SetCell(Col::Done, n, kDoneChecked);
  }
  // Clears the flag that the SetCell calls left, so that Modified() afterwards reflects only the
  // drop under test.
  p->SetModified(false);
  return p;
}

// People and Business entries carry a width, use level 1, and leave the mask fields blank with
// size -1.
VariViroEntry People(int n, const char* text, int width) {
  return {VariViroPage::People, n, 1, text, width, "", "", "", -1, ""};
}
VariViroEntry Business(int n, const char* text, int width) {
  return {VariViroPage::Business, n, 1, text, width, "", "", "", -1, ""};
}
// Country-page entry; the level separates countries (1) and range nodes (4), which are refused,
// from masks at levels 2 and 3. A size of -1 means the mask length is unknown.
VariViroEntry Mask(int n, int level, const char* text, const char* name, const char* mask,
                   const char* range, int size) {
  return {VariViroPage::Country, n, level, text, -1, name, mask, range, size, ""};
}
// General entries are level 2 and carry a default type in their last field.
VariViroEntry General(int n, const char* text, const char* type) {
  return {VariViroPage::General, n, 2, text, -1, "", "", "", -1, type};
}

// Copies rows 1 to RowCount, since rows are 1-based, so a before/after comparison catches any
// change to any cell.
std::vector<ProfileRow> RowsOf(const DataProfile& p) {
  std::vector<ProfileRow> rows;
  for (int r = 1; r <= p.RowCount(); ++r) rows.push_back(p.Row(r));
  return rows;
}

// Passed where no insert dialog should appear; if it is reached it records a failure and returns
// nullopt, which the drop treats as a cancelled dialog.
std::optional<InsertChoice> Never() {
  ADD_FAILURE() << "the insert dialog was not expected";
  return std::nullopt;
}

// Every refusal must return row 0, show exactly one message with one beep, and leave all rows and
// the modified flag as they were.
TEST(VariViroDrop, RefusalsBeforeAnyChange) {
  struct Case {
    const char* what;
    VariViroEntry entry;
    bool connected;
    int rows;
    std::string message;
  };
  const Case cases[] = {
      {"connected, empty profile", People(3, "First Name", 15), true, 0, kDropWhileConnected},
      {"business root",
       {VariViroPage::Business, 0, 0, "Business", 254, "", "", "", -1, ""},
       false,
       0,
       kUnusableSelection},
      {"country", Mask(1, 1, "Canada", "", "", "", -1), false, 0, kUnusableSelection},
      {"range node", Mask(4, 4, "2000,7999", "", "", "", -1), false, 0, kUnusableSelection},
      {"full profile", People(3, "First Name", 15), false, kMaxProfileRows,
       "Maximum rows allocated already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataProfile p;
    // For the full-profile case this adds kMaxProfileRows blank rows, so the profile is at its
    // limit before the drop.
    for (int i = 0; i < c.rows; ++i) p.AddRow();
    const auto before = RowsOf(p);
    ScriptedPrompter prompter;
    // A target of 0 asks for a drop below the last row.
    DropOutcome out = DropVariViroEntry(p, c.entry, 0, prompter, {c.connected, false}, Never);
    EXPECT_EQ(out.row, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.LastText(), c.message);
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(RowsOf(p), before);
    EXPECT_FALSE(p.Modified());
  }
}

// Target 0 appends: the first drop onto an empty profile lands in row 1 and the next in row 2. The
// Id is the page letter plus the entry number, giving P3 and B2.
TEST(VariViroDrop, NameFieldsOntoEmptyProfileAndBelowTheLastRow) {
  DataProfile p;
  ScriptedPrompter prompter;
  DropOutcome out = DropVariViroEntry(p, People(3, "First Name", 15), 0, prompter, {}, Never);
  ASSERT_EQ(out.row, 1);
  out = DropVariViroEntry(p, Business(2, "Company", 30), 0, prompter, {}, Never);
  ASSERT_EQ(out.row, 2);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(p.Modified());
  // The Format through Order cells stay blank on a new name row, and the width comes from the
  // entry (15).
  const ProfileRow first{"P3",          "First Name",  "People",      ProfileCell(), ProfileCell(),
                         ProfileCell(), ProfileCell(), ProfileCell(), "15",          kDoneChecked};
  EXPECT_EQ(p.Row(1), first);
  EXPECT_EQ(p.Text(Col::Id, 2), "B2");
  EXPECT_EQ(p.Text(Col::Type, 2), "Business");
  EXPECT_EQ(p.Text(Col::Width, 2), "30");
}

TEST(VariViroDrop, DatabaseBoundRows) {
  // A typed bound row refuses; a bound row without a type keeps its name and width.
  auto p = ProfileOf({{"O", "qty", "Integers", "6"}, {"O", "cust", "", "10"}});
  ScriptedPrompter prompter;
  // Row 1 already has type Integers, so a People entry conflicts and the drop is refused with an
  // error.
  EXPECT_EQ(DropVariViroEntry(*p, People(3, "First Name", 15), 1, prompter, {}, Never).row, 0);
  EXPECT_EQ(prompter.LastText(),
            "Mis-matched datatype error!\r\n\r\nThe First Name datatype\r\nis not equal to qty's "
            "datatype of Integers");
  EXPECT_EQ(prompter.shown.back().kind, MessageKind::Error);
  // Row 2 has no type, yet a General entry with default type Mixed is still refused, with the NULL
  // or non-text message.
  EXPECT_EQ(DropVariViroEntry(*p, General(21, "Comment", "Mixed"), 2, prompter, {}, Never).row, 0);
  EXPECT_EQ(prompter.LastText(),
            "Mis-matched datatype error!\r\n\r\nComment cannot be assigned to\r\nto a NULL or a "
            "non TEXT based datatype.");
  EXPECT_FALSE(p->Modified());

  // An untyped bound row accepts the drop. Its Id "O" is prefixed onto B2, giving OB2, and its own
  // name and width are kept.
  ASSERT_EQ(DropVariViroEntry(*p, Business(2, "Company", 30), 2, prompter, {}, Never).row, 2);
  EXPECT_EQ(p->Text(Col::Id, 2), "OB2");
  EXPECT_EQ(p->Text(Col::Name, 2), "cust");
  EXPECT_EQ(p->Text(Col::Width, 2), "10");
  EXPECT_EQ(p->Text(Col::Type, 2), "Business");
  EXPECT_EQ(p->Cell(Col::Done, 2).Int(), kDoneChecked);

  // The mask of a bound row: Id OG, the row's name and width stay.
  auto q = ProfileOf({{"O", "zip", "", "5"}});
  ASSERT_EQ(
      DropVariViroEntry(*q, Mask(40, 3, "00000;0;_", "Zip Code", "00000;0;_", "01000,99999", 5), 1,
                        prompter, {}, Never)
          .row,
      1);
  // Mask Ids take the G letter rather than the page, so "O" plus G40 gives OG40.
  EXPECT_EQ(q->Text(Col::Id, 1), "OG40");
  EXPECT_EQ(q->Text(Col::Name, 1), "zip");
  EXPECT_EQ(q->Text(Col::Type, 1), "Masks");
  EXPECT_EQ(q->Text(Col::Range, 1), "01000,99999");
}

// The entry width is 30 and the row width is 10. With the setting on, a Yes/No warning decides: No
// returns 0 and leaves the Id "O", while Yes lands in row 1 and sets width_marked.
TEST(VariViroDrop, MismatchedWidthIsAskedWhenTheSettingIsOn) {
  const std::string question =
      "Mismatched data sizes, accept anyway are you sure?\r\n\r\nCompany width is 30\r\nAssigned "
      "data size is 10";
  for (Answer answer : {Answer::No, Answer::Yes}) {
    auto p = ProfileOf({{"O", "cust", "", "10"}});
    ScriptedPrompter prompter;
    prompter.answers = {answer};
    DropOutcome out =
        DropVariViroEntry(*p, Business(2, "Company", 30), 1, prompter, {false, true}, Never);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.LastText(), question);
    EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(out.row, answer == Answer::Yes ? 1 : 0);
    EXPECT_EQ(out.width_marked, answer == Answer::Yes);
    EXPECT_EQ(p->Text(Col::Id, 1), answer == Answer::Yes ? "OB2" : "O");
  }
  // Setting off, or a width that is large enough: no question.
  for (auto [mismatch, width] : {std::pair{false, "10"}, std::pair{true, "30"}}) {
    auto p = ProfileOf({{"O", "cust", "", width}});
    ScriptedPrompter prompter;
    EXPECT_EQ(
        DropVariViroEntry(*p, Business(2, "Company", 30), 1, prompter, {false, mismatch}, Never)
            .row,
        1);
    EXPECT_TRUE(prompter.shown.empty());
  }
}

// Target row 1 is used, so the insert dialog decides. Nullopt changes nothing, RowAtEnd appends
// row 3 and leaves row 1 as it was, and OverwriteRow replaces row 2 while the row count stays 3.
TEST(VariViroDrop, InsertDialogOnAUsedRow) {
  auto p = ProfileOf({{"G", "id", "Integers", "6"}, {"G", "when", "Dates", "10"}});
  const auto before = RowsOf(*p);
  ScriptedPrompter prompter;
  EXPECT_EQ(DropVariViroEntry(*p, People(3, "First Name", 15), 1, prompter, {},
                              [] { return std::optional<InsertChoice>(); })
                .row,
            0);
  EXPECT_EQ(RowsOf(*p), before);

  EXPECT_EQ(DropVariViroEntry(*p, People(3, "First Name", 15), 1, prompter, {},
                              [] { return std::optional(InsertChoice::RowAtEnd); })
                .row,
            3);
  EXPECT_EQ(p->Row(1), before[0]);
  EXPECT_EQ(p->Text(Col::Id, 3), "P3");

  // Overwrite empties Id to Width and keeps nothing of the old rule.
  ASSERT_EQ(
      DropVariViroEntry(*p, Mask(12, 2, "Postcode", "Postcode", "00000;0;_", "", 5), 2, prompter,
                        {}, [] { return std::optional(InsertChoice::OverwriteRow); })
          .row,
      2);
  // The old Integers rule is gone: Range through Order are blank and Width is the mask size 5.
  const ProfileRow mask_row{"G12", "Postcode", "Masks", "00000;0;_", "",
                            "",    "",         "",      "5",         kDoneChecked};
  EXPECT_EQ(p->Row(2), mask_row);
  EXPECT_EQ(p->RowCount(), 3);
}

// The mask text goes to Format and its range string to Range, while Start stays blank. A size of
// -1 still adds the row but warns, naming the range, and leaves Width blank.
TEST(VariViroDrop, MaskRangeGoesToRangeAndUnknownLengthWarns) {
  DataProfile p;
  ScriptedPrompter prompter;
  ASSERT_EQ(DropVariViroEntry(
                p, Mask(30, 3, ">LL00 0LL;1;_", "Postcode", ">LL00 0LL;1;_", "AA,ZZ;10,99", 8), 0,
                prompter, {}, Never)
                .row,
            1);
  EXPECT_EQ(p.Text(Col::Id, 1), "G30");
  EXPECT_EQ(p.Text(Col::Name, 1), "Postcode");
  EXPECT_EQ(p.Text(Col::Format, 1), ">LL00 0LL;1;_");
  EXPECT_EQ(p.Text(Col::Range, 1), "AA,ZZ;10,99");
  EXPECT_TRUE(p.Cell(Col::Start, 1).IsBlank());
  EXPECT_EQ(p.Text(Col::Width, 1), "8");

  ASSERT_EQ(
      DropVariViroEntry(p, Mask(31, 2, "Odd", "Odd", "<>;0;_", "1,9", -1), 0, prompter, {}, Never)
          .row,
      2);
  EXPECT_EQ(prompter.LastText(), "Invalid characters found in 1,9 length unknown");
  EXPECT_TRUE(p.Cell(Col::Width, 2).IsBlank());
}

// The row has only an Id, so no dialog appears. The entry's default type becomes the Type, and
// Done ends at kDoneNot.
TEST(VariViroDrop, GeneralEntryTakesItsDefaultType) {
  auto p = ProfileOf({{"G", "", "", ""}});
  ScriptedPrompter prompter;
  ASSERT_EQ(DropVariViroEntry(*p, General(8, "Birth date", "Dates"), 1, prompter, {}, Never).row,
            1);
  EXPECT_EQ(p->Text(Col::Id, 1), "G8");
  EXPECT_EQ(p->Text(Col::Name, 1), "Birth date");
  EXPECT_EQ(p->Text(Col::Type, 1), "Dates");
  EXPECT_EQ(p->Cell(Col::Done, 1).Int(), kDoneNot);
}

// Name clashes ignore case, since "first name" and "GIVEN" both clash. After Ok, each rejected
// input (blank, clashing) is reported and followed by another Rename to prompt until "Forename" is
// accepted in appended row 3.
TEST(VariViroDrop, RenameLoopAsksUntilTheNameIsFree) {
  auto p = ProfileOf({{"G", "first name", "Mixed", "5"}, {"G", "Given", "Mixed", "5"}});
  ScriptedPrompter prompter;
  prompter.answers = {Answer::Ok};
  prompter.inputs = {std::string(), std::string("First Name"), std::string("GIVEN"),
                     std::string("Forename")};
  ASSERT_EQ(DropVariViroEntry(*p, People(3, "First Name", 15), 0, prompter, {}, Never).row, 3);
  EXPECT_EQ(p->Text(Col::Name, 3), "Forename");
  std::vector<std::string> texts;
  for (const auto& s : prompter.shown) texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "First Name is already in use.\r\n\r\nClick the OK button to rename First "
                       "Name\r\nor Click the Cancel to abort the drag && drop action.",
                       "Rename to", "Blank values cannot be used for names", "Rename to",
                       "First Name in use", "Rename to", "GIVEN in use", "Rename to"}));
  EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
  // The rename prompt's caption names the clashing entry.
  EXPECT_EQ(prompter.shown[1].caption, "First Name in use in the profile grid");
}

// Whether the first question is cancelled or the rename input is cancelled, an appended row is
// removed and an overwritten row is restored. Every row, the display order and the modified flag
// end as they were.
TEST(VariViroDrop, CancelledRenameRemovesOnlyAnAddedRowAndRestoresAnOverwrittenOne) {
  struct Case {
    const char* what;
    int target;
    std::optional<InsertChoice> choice;
    bool cancel_first_question;
  };
  const Case cases[] = {
      {"added below the last row", 0, std::nullopt, true},
      {"added at the end by the dialog", 2, InsertChoice::RowAtEnd, false},
      {"overwritten row in the middle", 2, InsertChoice::OverwriteRow, true},
      {"overwritten row, rename cancelled", 2, InsertChoice::OverwriteRow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = ProfileOf({{"G", "First Name", "Mixed", "5"},
                        {"G", "mid", "Integers", "6"},
                        {"G", "z", "Dates", "10"}});
    // Shows data row 3 at display position 1, so the test checks that undoing the drop keeps the
    // display order.
    p->MoveDisplayPosition(3, 1);
    const auto before = RowsOf(*p);
    ScriptedPrompter prompter;
    prompter.answers = {c.cancel_first_question ? Answer::Cancel : Answer::Ok};
    // A nullopt input cancels the rename prompt.
    prompter.inputs = {std::nullopt};
    DropOutcome out = DropVariViroEntry(*p, People(3, "First Name", 15), c.target, prompter, {},
                                        [&] { return c.choice; });
    EXPECT_EQ(out.row, 0);
    EXPECT_EQ(RowsOf(*p), before);
    EXPECT_EQ(p->DataRowAt(1), 3);
    EXPECT_FALSE(p->Modified());
  }
}

// Only rows whose Format equals the old mask are rewritten (rows 1 and 3, count 2); row 2 keeps
// "fmt".
TEST(VariViroDrop, EditedMaskFollowsEveryRowHoldingIt) {
  auto p = ProfileOf(
      {{"G5", "zip", "Masks", "5"}, {"G6", "tel", "Masks", "14"}, {"G7", "zip2", "Masks", "5"}});
  p->SetCell(Col::Format, 1, "00000;0;_");
  p->SetCell(Col::Format, 3, "00000;0;_");
  EXPECT_EQ(UpdateMaskRows(*p, "00000;0;_", "00000-0000;0;_", "10000,99999"), 2);
  EXPECT_EQ(p->Text(Col::Format, 1), "00000-0000;0;_");
  EXPECT_EQ(p->Text(Col::Range, 3), "10000,99999");
  EXPECT_EQ(p->Text(Col::Format, 2), "fmt");
  EXPECT_TRUE(p->Modified());
}

}  // namespace
}  // namespace qz
