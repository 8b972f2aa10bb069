/*
 * Tests for the profile editing rules: adding, duplicating, deleting and merging rows, changing a
 * row's type, undoing objects, default widths, the save question, and the width and format
 * buttons. Each test builds a profile with ProfileOf, which clears the modified flag. It then
 * calls one editing function with a ScriptedPrompter, whose queued answers and inputs reply to
 * questions and whose record of messages and beeps is checked afterwards. Row Ids steer much of
 * the behaviour: "G" rows are ordinary, "O" rows are bound to their type, and the TextObject rows
 * in DeleteRules form one object whose head row holds the column list.
 */
#include "profile/profile_editing.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/scripted_prompter.h"

namespace qz {
namespace {

// One row's values in column order; ProfileOf fills Stop and Order with fixed values.
struct Row {
  const char* id;
  const char* name;
  const char* type;
  const char* format;
  const char* range;
  const char* start;
  const char* width;
  int done;
};

std::unique_ptr<DataProfile> ProfileOf(std::initializer_list<Row> rows) {
  auto p = std::make_unique<DataProfile>();
  for (const Row& r : rows) {
    int n = p->AddRow();
    p->SetCell(Col::Id, n, r.id);
    p->SetCell(Col::Name, n, r.name);
    p->SetCell(Col::Type, n, r.type);
    p->SetCell(Col::Format, n, r.format);
    p->SetCell(Col::Range, n, r.range);
    p->SetCell(Col::Start, n, r.start);
    p->SetCell(Col::Stop, n, "9");
    p->SetCell(Col::Order, n, "LH");
    p->SetCell(Col::Width, n, r.width);
    p->SetCell(Col::Done, n, r.done);
  }
  // Cleared so that a test can tell whether the call under test marked the profile modified.
  p->SetModified(false);
  return p;
}

TEST(ProfileEditing, AddRowRefusals) {
  ScriptedPrompter prompter;
  // A profile already holding a Crypto row refuses another row with a warning and a beep, and it
  // stays unmodified.
  auto p = ProfileOf({{"G", "key", "Crypto", "", "", "", "", 1}});
  EXPECT_EQ(AddProfileRow(*p, prompter, {}), 0);
  EXPECT_EQ(prompter.LastText(), kCryptoShareAdd);
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_FALSE(p->Modified());

  auto empty = std::make_unique<DataProfile>();
  // With a connection open, a request from the toolbar adds nothing; the next call with default
  // options adds row 1.
  EXPECT_EQ(AddProfileRow(*empty, prompter, {.connection_open = true, .from_toolbar = true}), 0);
  EXPECT_EQ(AddProfileRow(*empty, prompter, {}), 1);
  EXPECT_TRUE(empty->Modified());
  while (empty->RowCount() < kMaxProfileRows) empty->AddRow();
  EXPECT_EQ(AddProfileRow(*empty, prompter, {}), 0);
  EXPECT_EQ(prompter.LastText(), "Maximum rows allocated already");
}

TEST(ProfileEditing, TypeChangeRules) {
  // Each case writes the chosen type into the cell first, then calls ChangeRowType with the
  // previous type.
  struct Case {
    const char* what;
    const char* id;
    const char* previous;
    const char* chosen;
    bool accepted;
    const char* type_after;
    bool rule_cleared;
    const char* width_after;  // nullptr: blank
    int done_after;
    bool modified;
    const char* warning;
  };
  // On "G" rows a real change clears Format and Order and sets Done to 0; Integers to Dates blanks
  // Width, but Mixed to Dates keeps it. On "O" rows, Integers to Characters is refused with a
  // warning naming the row, and Integers to Mixed is accepted untouched. Dates to Mixed clears and
  // sets Width to 0, and Mixed to Masks clears but keeps Width. From an empty type, Masks is taken
  // unmodified, while Integers is refused silently and the empty type is put back.
  const Case cases[] = {
      {"ordinary Integers to Dates", "G", "Integers", "Dates", true, "Dates", true, nullptr, 0,
       true, ""},
      {"ordinary Mixed to Dates keeps Width", "G", "Mixed", "Dates", true, "Dates", true, "6", 0,
       true, ""},
      {"ordinary same type changes nothing", "G", "Integers", "Integers", true, "Integers", false,
       "6", 1, false, ""},
      {"bound Integers to Characters refused", "O", "Integers", "Characters", false, "Integers",
       false, "6", 1, false,
       "Data Object data type is already assigned!\r\n\r\nAmount requires a data type of "
       "Integers, no chanages are permitted"},
      {"bound Integers to Mixed keeps Format", "O", "Integers", "Mixed", true, "Mixed", false, "6",
       1, false, ""},
      {"bound Dates to Mixed clears and zeroes Width", "O", "Dates", "Mixed", true, "Mixed", true,
       "0", 1, true, ""},
      {"bound Mixed to Masks clears, keeps Width", "O", "Mixed", "Masks", true, "Masks", true, "6",
       1, true, ""},
      {"bound empty to Masks", "O", "", "Masks", true, "Masks", false, "6", 1, false, ""},
      {"bound empty to Integers put back", "O", "", "Integers", false, "", false, "6", 1, false,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = ProfileOf({{c.id, "Amount", c.previous, "I", "Rand1", "1", "6", 1}});
    // The new type is already in the cell; ChangeRowType either keeps it or writes the previous
    // type back.
    p->SetCell(Col::Type, 1, c.chosen);
    ScriptedPrompter prompter;
    EXPECT_EQ(ChangeRowType(*p, 1, c.previous, prompter), c.accepted);
    EXPECT_EQ(p->Text(Col::Type, 1), c.type_after);
    EXPECT_EQ(p->Cell(Col::Format, 1).IsBlank(), c.rule_cleared);
    EXPECT_EQ(p->Cell(Col::Order, 1).IsBlank(), c.rule_cleared);
    if (c.width_after) {
      EXPECT_EQ(p->Text(Col::Width, 1), c.width_after);
    } else {
      EXPECT_TRUE(p->Cell(Col::Width, 1).IsBlank());
    }
    EXPECT_EQ(p->Cell(Col::Done, 1).Int(), c.done_after);
    EXPECT_EQ(p->Modified(), c.modified);
    EXPECT_EQ(prompter.LastText(), c.warning);
    // Every refusal beeps once, even the one that shows no warning.
    EXPECT_EQ(prompter.beeps, c.accepted ? 0 : 1);
  }
}

// File path written into Format of each TextObject row below.
const char kObject[] = "C:\\data\\people.txt";

TEST(ProfileEditing, DeleteRules) {
  // A text object reading columns 1, 3 and 12 of its file between two ordinary rows.
  auto make = [] {
    // The head row's Range holds settings, the mark byte, then one column number per entry, each
    // followed by a bar; each object row's Start holds its column.
    return ProfileOf({{"G", "before", "Integers", "I", "Rand1", "1", "6", 1},
                      {"G-0", "Col1", "TextObject", kObject,
                       "0|0|0|1\xB6"
                       "1|3|12|",
                       "1", "9", 1},
                      {"G-0", "Col3", "TextObject", kObject, "", "3", "9", 1},
                      {"G-6", "Col12", "TextObject", kObject, "", "12", "9", 1},
                      {"G", "after", "Dates", "M/d/yyyy", "Rand", "1", "8", 1}});
  };
  struct Case {
    const char* what;
    int row;
    std::vector<std::string> names_left;
    std::string head_range;  // "" when the object is gone
  };
  // An ordinary row is deleted alone, and deleting the head row takes the whole object with it.
  // Deleting another object row removes just that row and its number from the head's list, and 12
  // is removed as exactly as 3.
  const Case cases[] = {
      {"ordinary row",
       1,
       {"Col1", "Col3", "Col12", "after"},
       "0|0|0|1\xB6"
       "1|3|12|"},
      {"head row takes the object", 2, {"before", "after"}, ""},
      {"one-digit column",
       3,
       {"before", "Col1", "Col12", "after"},
       "0|0|0|1\xB6"
       "1|12|"},
      {"two-digit column",
       4,
       {"before", "Col1", "Col3", "after"},
       "0|0|0|1\xB6"
       "1|3|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = make();
    ScriptedPrompter prompter;
    ASSERT_TRUE(DeleteProfileRow(*p, c.row, prompter, {}));
    const char* const names[] = {"before", "Col1", "Col3", "Col12", "after"};
    // The first message is the confirmation, naming the row number and the row's name.
    EXPECT_EQ(prompter.shown.at(0).text,
              "Delete row " + std::to_string(c.row) + " " + names[c.row - 1]);
    ASSERT_EQ(p->RowCount(), static_cast<int>(c.names_left.size()));
    for (int r = 1; r <= p->RowCount(); ++r) EXPECT_EQ(p->Text(Col::Name, r), c.names_left[r - 1]);
    // Only checked while the object survives; the row named Col1 is then its head.
    if (!c.head_range.empty()) {
      for (int r = 1; r <= p->RowCount(); ++r)
        if (p->Text(Col::Name, r) == "Col1") {
          EXPECT_EQ(p->Text(Col::Range, r), c.head_range);
        }
    }
    EXPECT_TRUE(p->Modified());
  }
  auto p = make();
  ScriptedPrompter no;
  no.answers = {Answer::No};
  // Answering No deletes nothing and returns false.
  EXPECT_FALSE(DeleteProfileRow(*p, 1, no, {}));
  EXPECT_EQ(p->RowCount(), 5);
}

TEST(ProfileEditing, RemoveTextObjectColumnTakesExactlyThatEntry) {
  const std::string head = "0|0|0|1\xB6";
  // Entries match whole between bars, so removing 1 leaves 11 and 12, and removing 12 leaves
  // "1|11|". A column that is not listed leaves the text unchanged.
  EXPECT_EQ(RemoveTextObjectColumn(head + "1|11|12", "1"), head + "11|12");
  EXPECT_EQ(RemoveTextObjectColumn(head + "1|11|12", "12"), head + "1|11|");
  EXPECT_EQ(RemoveTextObjectColumn(head + "2|5", "5"), head + "2|");
  EXPECT_EQ(RemoveTextObjectColumn(head + "2|5", "7"), head + "2|5");
  // The settings part before the mark is never touched.
  EXPECT_EQ(RemoveTextObjectColumn("0|1|0|1\xB6"
                                   "3|",
                                   "1"),
            "0|1|0|1\xB6"
            "3|");
}

TEST(ProfileEditing, DuplicateAppendsQuestionMarkAndRefusesObjects) {
  auto p = ProfileOf({{"G", "Amount", "Integers", "I", "Rand1", "1", "6", 1},
                      {"G-0", "Col1", "TextObject", kObject, "x", "1", "9", 1},
                      {"L1", "Locked", "Integers", "I", "Rand1", "1", "6", 1}});
  ScriptedPrompter prompter;
  // The copy is appended as the new last row, 4, with "?" added to its name; other cells, such as
  // Format, are copied.
  int added = DuplicateProfileRow(*p, 1, prompter, {});
  ASSERT_EQ(added, 4);
  EXPECT_EQ(prompter.LastText(), "Duplicate Row No 1");
  EXPECT_EQ(p->Text(Col::Name, 4), "Amount?");
  EXPECT_EQ(p->Text(Col::Format, 4), "I");
  EXPECT_TRUE(p->Modified());

  // A text object row is refused with a message. An "L" row gets a beep only, so the count of
  // shown messages must not grow. With a connection open nothing is duplicated.
  EXPECT_EQ(DuplicateProfileRow(*p, 2, prompter, {}), 0);
  EXPECT_EQ(prompter.LastText(),
            "Can't duplicate selected row if Automation activated or row is an Object.");
  std::size_t shown = prompter.shown.size();
  EXPECT_EQ(DuplicateProfileRow(*p, 3, prompter, {}), 0);  // "L" Id: a beep only
  EXPECT_EQ(prompter.shown.size(), shown);
  EXPECT_EQ(DuplicateProfileRow(*p, 1, prompter, {.connection_open = true}), 0);
}

// A Crypto row stands alone: Duplicate refuses it as Add Row does, before asking anything.
TEST(ProfileEditing, DuplicateRefusesASecondCryptoRow) {
  auto p = ProfileOf({{"G", "key", "Crypto", "Crypto", "", "0|2|5", "", 1}});
  ScriptedPrompter prompter;
  EXPECT_EQ(DuplicateProfileRow(*p, 1, prompter, {}), 0);
  EXPECT_EQ(p->RowCount(), 1);
  EXPECT_EQ(prompter.beeps, 1);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(prompter.LastText(), kCryptoShareAdd);
  EXPECT_FALSE(p->Modified());
}

TEST(ProfileEditing, UndoObjectsKeepsNameAndWidth) {
  auto p = ProfileOf({{"OB3", "cust", "Business", "x", "Rand", "1", "30", 1}});
  ScriptedPrompter prompter;
  // The "OB3" Id goes back to "O", Type and Format are blanked and Done is cleared, while the
  // user's Name and Width stay.
  ASSERT_TRUE(UndoObjects(*p, 1, prompter));
  EXPECT_EQ(prompter.LastText(), "Undo only user changes to to cust");
  EXPECT_EQ(p->Text(Col::Id, 1), "O");
  EXPECT_TRUE(p->Cell(Col::Type, 1).IsBlank());
  EXPECT_TRUE(p->Cell(Col::Format, 1).IsBlank());
  EXPECT_EQ(p->Text(Col::Name, 1), "cust");
  EXPECT_EQ(p->Text(Col::Width, 1), "30");
  EXPECT_EQ(p->Cell(Col::Done, 1).Int(), 0);
}

TEST(ProfileEditing, ResetDefaultWidthByType) {
  auto p = ProfileOf({{"G", "a", "Integers", "Long", "", "", "6", 1},
                      {"G", "b", "Integers", "X", "", "", "6", 1},
                      {"G", "c", "Roman", "", "", "", "7", 1},
                      {"P4", "d", "People", "", "", "", "7", 1},
                      {"O", "e", "Integers", "Long", "", "", "6", 1}});
  ScriptedPrompter prompter;
  // Gives a width by Id letter and number: only P with 4 has one, 25.
  auto lookup = [](char kind, int field) -> std::optional<int> {
    return kind == 'P' && field == 4 ? std::optional<int>(25) : std::nullopt;
  };
  // Row a's format Long gives 11, while b's unknown X keeps 6 and warns. Roman in c has no
  // default, so 7 stays. The "P4" Id in d asks the lookup with 'P' and 4 and gets 25. The "O" row
  // e keeps 6 despite sharing a's type and format.
  for (int r = 1; r <= 5; ++r) ResetDefaultWidth(*p, r, prompter, lookup);
  EXPECT_EQ(p->Text(Col::Width, 1), "11");
  EXPECT_EQ(p->Text(Col::Width, 2), "6");
  EXPECT_EQ(p->Text(Col::Width, 3), "7");
  EXPECT_EQ(p->Text(Col::Width, 4), "25");
  EXPECT_EQ(p->Text(Col::Width, 5), "6");
  // Only the unknown format shows a message.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.LastText(), "Unknown format or format invalid");
}

TEST(ProfileEditing, SaveQuestionStopsWhenTheSaveFails) {
  auto p = ProfileOf({{"G", "a", "Bits", "", "", "", "1", 1}});
  ScriptedPrompter prompter;
  EXPECT_TRUE(AskSaveModified(*p, prompter, [] { return false; }));  // not modified: no question
  EXPECT_TRUE(prompter.shown.empty());
  p->SetModified(true);
  // With no answer queued the save runs. A save that fails makes the call return false and leaves
  // the modified flag set.
  EXPECT_FALSE(AskSaveModified(*p, prompter, [] { return false; }));
  EXPECT_EQ(prompter.LastText(), "Save the current Profile?");
  EXPECT_TRUE(p->Modified());
  EXPECT_TRUE(AskSaveModified(*p, prompter, [] { return true; }));
  EXPECT_FALSE(p->Modified());
  p->SetModified(true);
  prompter.answers = {Answer::No};
  // Answering No skips saving, returns true and clears the modified flag anyway.
  EXPECT_TRUE(AskSaveModified(*p, prompter, [] { return false; }));
  EXPECT_FALSE(p->Modified());
}

TEST(ProfileEditing, WidthButtonAndDialogStart) {
  EXPECT_FALSE(WidthRefusal("Integers"));
  EXPECT_FALSE(WidthRefusal("People"));
  EXPECT_EQ(WidthRefusal("Roman"),
            "Can't modify the width of the Roman object.\r\nReload this object to modify the "
            "width value instead.");
  // The preset width is the cell's number, or 0 when the text is not a number or exceeds 255.
  EXPECT_EQ(WidthDialogStart("12"), 12);
  EXPECT_EQ(WidthDialogStart("abc"), 0);
  EXPECT_EQ(WidthDialogStart("300"), 0);
}

TEST(ProfileEditing, FormatButtonPlans) {
  auto p = ProfileOf({{"G-0", "Col1", "TextObject", kObject,
                       "x\xB6"
                       "1|",
                       "1", "9", 1},
                      {"G-0", "Col2", "TextObject", kObject, "", "2", "9", 1},
                      {"P1", "p", "People", "", "", "", "9", 1},
                      {"G", "m", "Masks", "", "", "", "9", 0},
                      {"G", "k", "Crypto", "", "", "", "9", 0},
                      {"G", "x", "Mixed", "", "", "", "12", 0}});
  ScriptedPrompter prompter;
  // Row 2 belongs to the text object; the plan sends the dialog to its head row, 1.
  auto text_object = PlanFormatDialog(*p, 2, prompter, {});
  ASSERT_TRUE(text_object);
  EXPECT_EQ(text_object->source_row, 1);
  // A People row gets no plan; Masks and Crypto rows are refused with their own messages.
  EXPECT_FALSE(PlanFormatDialog(*p, 3, prompter, {}));
  EXPECT_FALSE(PlanFormatDialog(*p, 4, prompter, {}));
  EXPECT_EQ(prompter.LastText(), "Create new Masks/Country data from the VariViro section only!");
  EXPECT_FALSE(PlanFormatDialog(*p, 5, prompter, {}));
  EXPECT_EQ(prompter.LastText(), kCryptoShareFormat);
  // The row's width feeds column_size only while a connection is open; otherwise it is 0.
  EXPECT_EQ(PlanFormatDialog(*p, 6, prompter, {.connection_open = true})->column_size, 12);
  EXPECT_EQ(PlanFormatDialog(*p, 6, prompter, {})->column_size, 0);

  // The result's first item becomes Format and the width argument becomes Width; Done is set to 1
  // and the profile is marked modified.
  ApplyFormatResult(*p, 6, TSelectTypez::Mixed, {"AAA", "Rand", "", "", ""}, "3", std::nullopt);
  EXPECT_EQ(p->Text(Col::Format, 6), "AAA");
  EXPECT_EQ(p->Text(Col::Width, 6), "3");
  EXPECT_EQ(p->Cell(Col::Done, 6).Int(), 1);
  EXPECT_TRUE(p->Modified());
  // For a Crypto row the result leaves Done at 0.
  ApplyFormatResult(*p, 5, TSelectTypez::Crypto, {"t", "", "", "", ""}, "", std::nullopt);
  EXPECT_EQ(p->Cell(Col::Done, 5).Int(), 0);
}

TEST(ProfileEditing, SmallRules) {
  struct {
    const char* text;
    bool red;
  } cells[] = {{"-5", true}, {"(12.5)", true}, {"-0", false}, {"5", false},
               {"-", false}, {"(3", false},    {"-1,5", true}};
  for (auto c : cells) EXPECT_EQ(IsNegativeCellText(c.text, '.'), c.red) << c.text;
  // With the flag set Type is refused and Format allowed; with it clear Format is refused; Name is
  // allowed in the case shown.
  EXPECT_TRUE(IsKeyRefused(Col::Type, true));
  EXPECT_TRUE(IsKeyRefused(Col::Format, false));
  EXPECT_FALSE(IsKeyRefused(Col::Format, true));
  EXPECT_FALSE(IsKeyRefused(Col::Name, false));
  EXPECT_TRUE(IsProfileDropPath("/home/a/PROFILE.QZD"));
  // A path also counts when "qzd" appears only in a folder name, and letter case is ignored.
  EXPECT_TRUE(IsProfileDropPath("/home/qzd files/list.txt"));
  EXPECT_FALSE(IsProfileDropPath("/home/a/list.txt"));
  EXPECT_EQ(UnrecognizedFileMessage("/a/b.txt"), "/a/b.txt is an unrecognized file format!");
  // Arguments split at a space in the path are joined again with single spaces.
  EXPECT_EQ(JoinCommandLine({"/home/a/My", "Profiles/x.qzd"}), "/home/a/My Profiles/x.qzd");
  EXPECT_FALSE(ControlsOf("B3").type_drop_down);
  EXPECT_FALSE(ControlsOf("OP2").format_editable);
  EXPECT_TRUE(ControlsOf("G").format_button);
  EXPECT_TRUE(ControlsOf("O").type_drop_down);
}

TEST(ProfileEditing, MergeRenamesOnClashAndRefusesObjects) {
  auto p = ProfileOf({{"G", "Amount", "Integers", "I", "Rand1", "1", "6", 1}});
  // Fields in column order: Id, Name, Type, Format, Range, Start, Stop, Order, Width, Done.
  ProfileRow row{"G", "amount", "Number", "#.##", "Rand", "1", "5", "", "4", 1};
  ScriptedPrompter prompter;
  prompter.answers = {Answer::Ok};
  // The inputs answer "Rename to" in turn: the blank one is refused, "Amount" is still in use, and
  // "Total" is free.
  prompter.inputs = {std::string(""), std::string("Amount"), std::string("Total")};
  int added = MergeProfileRow(*p, row, prompter);
  ASSERT_EQ(added, 2);
  EXPECT_EQ(p->Text(Col::Name, 2), "Total");
  EXPECT_EQ(p->Text(Col::Format, 2), "#.##");
  EXPECT_EQ(p->Cell(Col::Done, 2).Int(), 0);
  // The question, then "Rename to" asked until a free name comes.
  ASSERT_EQ(prompter.shown.size(), 6u);
  EXPECT_EQ(prompter.shown[0].text,
            "amount is already in use.\r\n\r\nClick the OK button to rename amount\r\nor Click "
            "the Cancel to Quit.");
  EXPECT_EQ(prompter.shown[1].caption, "amount in use in the profile grid");
  EXPECT_EQ(prompter.shown[1].text, "Rename to");
  EXPECT_EQ(prompter.shown[2].text, "Blank values cannot be used for names");
  // Messages alternate: the question, Rename to, the blank refusal, Rename to, the in-use notice,
  // then Rename to answered with Total.
  EXPECT_EQ(prompter.shown[4].text, "Amount in use");

  ProfileRow object{"G-0", "c", "TextObject", kObject, "x", "1", "", "", "4", 1};
  // A text object row is not merged at all.
  EXPECT_EQ(MergeProfileRow(*p, object, prompter), 0);
  ProfileRow clash{"G", "Total", "Number", "", "", "", "", "", "", 1};
  prompter.answers = {Answer::Cancel};
  // Cancel at the clash question merges nothing, so the count stays 2.
  EXPECT_EQ(MergeProfileRow(*p, clash, prompter), 0);
  EXPECT_EQ(p->RowCount(), 2);
}

}  // namespace
}  // namespace qz
