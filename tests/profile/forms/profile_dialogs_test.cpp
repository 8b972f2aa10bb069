/*
 * Widget tests for the width, insert-row and merge dialogs, built without being shown and
 * inspected through named child widgets. The merge test saves a two-row profile to a temporary
 * file and opens it in TMergeForm against another profile. It then copies grid rows across, while
 * a ScriptedPrompter supplies answers and records every message shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>

#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "profile/forms/insert_row_dialog.h"
#include "profile/forms/merge_window.h"
#include "profile/forms/width_dialog.h"
#include "profile/profile_file.h"
#include "support/test_support.h"

namespace qz {
namespace {

TEST(WidthDialog, NameReadOnlyAndWidthLimitedTo255) {
  TWidthForm form("Amount", 12);
  EXPECT_EQ(form.windowTitle(), "Set Width of");
  auto* name = form.findChild<QLineEdit*>("NameEdit");
  EXPECT_EQ(name->text(), "Amount");
  EXPECT_TRUE(name->isReadOnly());
  auto* spin = form.findChild<QSpinBox*>("WidthSpin");
  EXPECT_EQ(spin->value(), 12);
  // The spin box stops at 255, so 300 is clamped and Width reports the maximum.
  spin->setValue(300);
  EXPECT_EQ(form.Width(), 255);  // 300 is not accepted
}

TEST(InsertRowDialog, RowAtEndIsPreselected) {
  TInsertRowForm form;
  EXPECT_EQ(form.windowTitle(), "Insert Row");
  EXPECT_EQ(form.Choice(), InsertChoice::RowAtEnd);
  form.findChild<QRadioButton*>("OverwriteRow")->setChecked(true);
  EXPECT_EQ(form.Choice(), InsertChoice::OverwriteRow);
}

TEST(MergeWindow, ShowsTheFileAndCopiesRows) {
  test::TempDir dir;
  auto source = std::make_unique<DataProfile>();
  for (const char* n : {"Amount", "Joined"}) {
    int r = source->AddRow();
    source->SetCell(Col::Name, r, n);
    source->SetCell(Col::Type, r, "Integers");
    source->SetCell(Col::Format, r, "I");
    source->SetCell(Col::Done, r, kDoneChecked);
  }
  RegionalChars chars;
  // The file's header is written with empty am and pm texts; the opened window then shows the
  // 24-hour box checked.
  chars.am = "";
  chars.pm = "";
  std::string path = dir.File("other.qzd");
  ASSERT_TRUE(SaveProfileFile(path, *source, MakeProfileHeader(chars, "Eastern"), nullptr));

  auto profile = std::make_unique<DataProfile>();
  profile->SetCell(Col::Name, profile->AddRow(), "amount");
  ScriptedPrompter prompter;
  // The window's format set name "Default" differs from the file's "Eastern", so opening the file
  // warns about formatting.
  TMergeForm merge(*profile, prompter, dir.Path().string(), "Default");
  EXPECT_EQ(merge.windowTitle(), "Quintara - Data Profile Merge");
  ASSERT_TRUE(merge.OpenFile(path));
  EXPECT_EQ(merge.windowTitle(), QString::fromStdString("Quintara - Data Profile Merge " + path));
  EXPECT_EQ(merge.Grid()->rowCount(), 2);
  // Column 0 is hidden, so cells are selected in column 1 below.
  EXPECT_TRUE(merge.Grid()->isColumnHidden(0));
  EXPECT_TRUE(merge.findChild<QCheckBox*>("Hour24")->isChecked());
  EXPECT_EQ(merge.findChild<QLabel*>("FormatSetName")->text(), "Eastern");
  EXPECT_EQ(prompter.LastText(), "Format is different, check formatting for any merged rows");

  int added = 0;
  QObject::connect(&merge, &TMergeForm::RowMerged, [&added](int) { ++added; });
  // Grid row 1 is "Joined", which clashes with nothing, so it is appended as data row 2 with Done
  // reset to kDoneNot.
  merge.Grid()->setCurrentCell(1, 1);
  EXPECT_EQ(merge.CopySelectedRow(), 2);
  EXPECT_EQ(profile->Text(Col::Name, 2), "Joined");
  EXPECT_EQ(profile->Cell(Col::Done, 2).Int(), kDoneNot);
  EXPECT_TRUE(profile->Modified());
  merge.Grid()->setCurrentCell(0, 1);
  // Grid row 0 is "Amount", which clashes with "amount" regardless of case; cancelling returns 0
  // and emits no RowMerged.
  prompter.answers = {Answer::Cancel};  // "amount" clashes: cancel the copy
  EXPECT_EQ(merge.CopySelectedRow(), 0);
  EXPECT_EQ(added, 1);

  test::WriteFile(dir.File("bad.qzd"), "xx");
  EXPECT_FALSE(merge.OpenFile(dir.File("bad.qzd")));
  // A damaged file shows two messages: the read error, then one naming the path.
  ASSERT_GE(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[prompter.shown.size() - 2].text, "Error reading Profile.");
  EXPECT_EQ(prompter.LastText(), "Error occurred when loading " + dir.File("bad.qzd"));
}

}  // namespace
}  // namespace qz
