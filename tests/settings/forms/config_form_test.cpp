/*
 * Tests the format-configuration dialog TConfigForm against a temporary settings store holding two
 * format sets: Default, built from empty RegionalChars, and Euro, with a comma decimal and a dot
 * thousands separator. Opened without a profile, the form shows only the comparison table. Opened
 * with a profile, it adds a set chooser, linked tick boxes and a change button. After a prompt,
 * that button rewrites the profile's cells from the active set's characters into the chosen set's.
 */
#include "settings/forms/config_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "settings/format_sets.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Members are built in declaration order, so dir exists before store names a file inside it;
// reordering these fields would break the fixture.
class ConfigFormTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  SettingsStore store{dir.File("q.conf")};
  ScriptedPrompter prompter;
  FixedRegional regional;  // "." decimal, "," thousands
  FormatSet active;
  DataProfile profile;

  // Both sets are written before LoadActiveFormatSet runs, because it reads Default back from the
  // store into active. The tests then compare Euro against that active set.
  ConfigFormTest() {
    WriteFormatSet(store, FormatSetFromRegional(RegionalChars{}, "Default"));
    RegionalChars euro;
    euro.decimal = ',';
    euro.thousands = '.';
    WriteFormatSet(store, FormatSetFromRegional(euro, "Euro"));
    LoadActiveFormatSet(store, "Default", active);
  }
  // Boxes are found by object name with a box_ prefix, so Box(f, "AM") looks for box_AM and gives
  // nullptr if there is none.
  QCheckBox* Box(QWidget* f, const char* n) {
    return f->findChild<QCheckBox*>(QString("box_") + n);
  }
};

TEST_F(ConfigFormTest, OverviewWithoutChangePanel) {
  // A null profile opens the form for viewing only, which the 400 width and the missing
  // view_format combo confirm.
  TConfigForm form(store, regional, active, prompter, nullptr);
  EXPECT_EQ(form.windowTitle(), "System Configuration Settings");
  EXPECT_EQ(form.width(), 400);
  EXPECT_EQ(form.findChild<QComboBox*>("view_format"), nullptr);
  auto* table = form.findChild<QTableWidget*>("settings_table");
  // The first column holds this system's regional settings, whatever the system is.
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "System");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Quintara");
  EXPECT_EQ(table->item(0, 0)->text(), "$");
  EXPECT_EQ(table->item(7, 0)->text(), "True");
  EXPECT_EQ(table->item(7, 1)->text(), "True");  // not a 24-hour set
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ConfigFormTest, BoxCouplingAndChangeRewriteTheProfile) {
  // One currency row whose format and start value use Default's characters, so switching to Euro
  // leaves something to rewrite.
  int row = profile.AddRow();
  profile.SetCell(Col::Type, row, "Currencies");
  profile.SetCell(Col::Format, row, "#,##0.00");
  profile.SetCell(Col::Start, row, "1,234.50");
  TConfigForm form(store, regional, active, prompter, &profile);
  EXPECT_EQ(form.width(), 640);
  auto* view = form.findChild<QComboBox*>("view_format");
  auto* change = form.findChild<QPushButton*>("change");
  // Choosing the set that is already active leaves the Decimal box disabled; choosing Euro, which
  // differs, enables it.
  view->setCurrentText("Default");
  EXPECT_FALSE(Box(&form, "Decimal")->isEnabled());
  view->setCurrentText("Euro");
  ASSERT_TRUE(Box(&form, "Decimal")->isEnabled());
  EXPECT_FALSE(change->isEnabled());

  // Decimal and Thousand move together: ticking Decimal ticks Thousand, and unticking Thousand
  // alone is reverted. Likewise, ticking PM pulls AM with it. Change stayed disabled until a box
  // was ticked.
  Box(&form, "Decimal")->setChecked(true);
  EXPECT_TRUE(Box(&form, "Thousand")->isChecked());
  Box(&form, "Thousand")->setChecked(false);  // undone at once
  EXPECT_TRUE(Box(&form, "Thousand")->isChecked());
  Box(&form, "PM")->setChecked(true);
  EXPECT_TRUE(Box(&form, "AM")->isChecked());
  EXPECT_TRUE(change->isEnabled());

  // The warning is accepted with the scripted default answer. Each ticked character is then
  // swapped for Euro's, so 1,234.50 becomes 1.234,50 and #,##0.00 becomes #.##0,00.
  change->click();
  EXPECT_EQ(prompter.LastText(), "Changing format characters may alter text width values?");
  EXPECT_EQ(profile.Text(Col::Start, row), "1.234,50");
  EXPECT_EQ(profile.Text(Col::Format, row), "#.##0,00");
  EXPECT_TRUE(profile.Modified());
}

TEST_F(ConfigFormTest, NoAmPmInTheActiveSetUnticksBoth) {
  // With the active set's AM text emptied there is no AM/PM pair to swap, so ticking AM is taken
  // back and PM stays off.
  active.am.clear();
  TConfigForm form(store, regional, active, prompter, &profile);
  form.findChild<QComboBox*>("view_format")->setCurrentText("Euro");
  Box(&form, "AM")->setChecked(true);
  EXPECT_FALSE(Box(&form, "AM")->isChecked());
  EXPECT_FALSE(Box(&form, "PM")->isChecked());
}

}  // namespace
}  // namespace qz
