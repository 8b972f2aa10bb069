/*
 * Exercises TScanForm, which builds a file-scan rule either from one folder or from a set of
 * ticked drives. Each case runs against a ScriptedPrompter, which supplies folder answers and
 * records messages and beeps, and a FixedSystemFacts whose drive list fills the check list. OK
 * packs the choices into the rule cells checked by ExpectRule: the path with the file spec, a
 * "|"-separated option string, "1", the file count and width 255. Opening a dialog on a saved rule
 * restores its controls, and a refusal leaves Result() empty and the dialog open.
 */
#include "generation/forms/scan_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

using test::ExpectRule;
using test::Find;

// No width is set here, unlike the radix requests; every accepted scan rule still comes back with
// width 255.
FormatDialogRequest Request(FormatRule rule = {}) {
  FormatDialogRequest r;
  r.type = TSelectTypez::ScanFiles;
  r.rule = std::move(rule);
  return r;
}

// Two drives are known at start; the fixture's facts stay live, so a drive pushed later shows up
// once the list is refreshed.
struct ScanDialogTest : ::testing::Test {
  ScanDialogTest() {
    facts.drives = {{"/", "Root", "ext4", false, false}, {"/home", "", "xfs", false, false}};
  }
  ScriptedPrompter prompter;
  FixedSystemFacts facts;
};

TEST_F(ScanDialogTest, FolderFormWritesTheRuleCells) {
  TScanForm d(Request(), prompter, facts);
  EXPECT_EQ(d.windowTitle(), "Scan System for Matching File Specs");
  auto* ok = Find<QPushButton>(&d, "OkButton");
  EXPECT_FALSE(ok->isEnabled());
  // btnPath takes its folder from the queued prompter input and records the start folder it
  // offered; a folder alone does not enable OK.
  prompter.inputs.push_back(std::string("/srv/data"));
  Find<QPushButton>(&d, "btnPath")->click();
  EXPECT_EQ(prompter.start_folders.size(), 1u);
  EXPECT_EQ(Find<QLabel>(&d, "StatusLabel")->text(), "STATUS: Directory Folder is now active.");
  EXPECT_FALSE(ok->isEnabled());
  Find<QRadioButton>(&d, "FileSpecs_Select")->click();
  Find<QLineEdit>(&d, "FileSpec")->setText("txt");
  EXPECT_TRUE(ok->isEnabled());  // Select with an extension is enough
  Find<QRadioButton>(&d, "LongNames")->click();
  Find<QCheckBox>(&d, "Size")->click();
  Find<QCheckBox>(&d, "Attributes")->click();
  EXPECT_TRUE(Find<QLineEdit>(&d, "SepChar")->isEnabled());
  Find<QCheckBox>(&d, "RecurseFolders")->click();
  Find<QSpinBox>(&d, "NoFiles")->setValue(500);
  ok->click();
  // The option string reads 0 for long names, 6 with Size and Attributes ticked, the default
  // separator "_", and 4 for recursion alone; the folder gets a trailing "/" before "*.txt".
  ExpectRule(d.Result(), {"/srv/data/*.txt", "0|6|_|4", "1", "500", ""}, "255");
}

TEST_F(ScanDialogTest, DriveFormTicksMountPoints) {
  TScanForm d(Request(), prompter, facts);
  auto* list = Find<QListWidget>(&d, "CheckListBox1");
  ASSERT_EQ(list->count(), 2);
  // The drive label is shown lower-cased in brackets after the mount point, with the file system
  // type last.
  EXPECT_EQ(list->item(0)->text(), "/ [root] ext4");
  list->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Find<QLabel>(&d, "StatusLabel")->text(), "STATUS: Drives are now active.");
  Find<QRadioButton>(&d, "FileSpecs_All")->click();
  Find<QRadioButton>(&d, "ShortNames")->click();
  Find<QCheckBox>(&d, "UpperCase")->click();
  Find<QPushButton>(&d, "OkButton")->click();
  // Ticked drives are joined with "|" and followed by "||*.*"; short names give the leading 1,
  // UpperCase alone gives 1 in the last field, and the count falls back to 100000.
  ExpectRule(d.Result(), {"/home||*.*", "1|0|_|1", "1", "100000", ""}, "255");
  EXPECT_EQ(list->count(), 0);  // OK empties the drive list
}

TEST_F(ScanDialogTest, OpeningARowRestoresEveryControl) {
  TScanForm d(Request({"/srv/data/*.csv", "1|7|;|7", "1", "250", ""}), prompter, facts);
  EXPECT_TRUE(d.FolderForm());
  EXPECT_EQ(Find<QLineEdit>(&d, "PathTo")->text(), "/srv/data/");
  EXPECT_TRUE(Find<QRadioButton>(&d, "FileSpecs_Select")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(&d, "FileSpec")->text(), "csv");
  EXPECT_TRUE(Find<QRadioButton>(&d, "ShortNames")->isChecked());
  for (const char* name :
       {"DateTime", "Size", "Attributes", "UpperCase", "IncludePath", "RecurseFolders"})
    EXPECT_TRUE(Find<QCheckBox>(&d, name)->isChecked()) << name;
  EXPECT_EQ(Find<QLineEdit>(&d, "SepChar")->text(), ";");
  EXPECT_EQ(Find<QSpinBox>(&d, "NoFiles")->value(), 250);
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"/srv/data/*.csv", "1|7|;|7", "1", "250", ""}, "255");

  // A saved drive that the facts no longer list is reported, while the known drive, the second
  // list row, is ticked again.
  TScanForm drives(Request({"/home|/gone||*.*", "0|0|_|0", "1", "10", ""}), prompter, facts);
  EXPECT_FALSE(drives.FolderForm());
  EXPECT_EQ(prompter.LastText(), "Drive /gone not found. Try re-connecting to this drive again.");
  EXPECT_EQ(Find<QListWidget>(&drives, "CheckListBox1")->item(1)->checkState(), Qt::Checked);
  EXPECT_TRUE(Find<QRadioButton>(&drives, "FileSpecs_All")->isChecked());
}

TEST_F(ScanDialogTest, RefusalsKeepTheDialogOpen) {
  // The empty separator field of this rule leaves SepChar blank, which OK then refuses.
  TScanForm d(Request({"/srv/*.*", "0|1||0", "1", "10", ""}), prompter, facts);
  auto* sep = Find<QLineEdit>(&d, "SepChar");
  EXPECT_EQ(sep->text(), "");
  Find<QPushButton>(&d, "OkButton")->click();
  EXPECT_FALSE(d.Result());
  EXPECT_EQ(prompter.LastText(), "Multiple attributes require a separator character.");
  // One character, and never "|", which would break the rule's fields.
  EXPECT_EQ(sep->maxLength(), 1);
  sep->setFocus();
  // insert goes through the line edit's validator and length limit, so neither "|" nor a
  // two-character text is taken, while "-" is.
  for (const char* text : {"|", "ab"}) {
    sep->clear();
    sep->insert(text);
    EXPECT_NE(sep->text(), QString(text)) << text;
  }
  sep->clear();
  sep->insert("-");
  EXPECT_EQ(sep->text(), "-");

  // Select with a blank extension is the second refusal.
  Find<QRadioButton>(&d, "FileSpecs_Select")->click();
  Find<QPushButton>(&d, "OkButton")->click();
  EXPECT_FALSE(d.Result());
  EXPECT_EQ(prompter.LastText(), "Filespec is invalid, blank values not allowed!");
}

TEST_F(ScanDialogTest, DoubleClickActivatesTheFolderAndABlankSpecIsRefusedOnLeaving) {
  TScanForm d(Request({"/srv/*.*", "0|0|_|0", "1", "10", ""}), prompter, facts);
  d.show();
  auto* list = Find<QListWidget>(&d, "CheckListBox1");
  // Ticking a drive switches to the drive form; the double-click on the path box switches back to
  // the folder form.
  list->item(0)->setCheckState(Qt::Checked);
  EXPECT_FALSE(d.FolderForm());
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Find<QLineEdit>(&d, "PathTo"), &dbl);
  EXPECT_TRUE(d.FolderForm());
  EXPECT_EQ(Find<QLabel>(&d, "StatusLabel")->text(), "STATUS: Directory Folder is now active.");

  Find<QRadioButton>(&d, "FileSpecs_Select")->click();
  // Leaving a blank FileSpec box is refused by itself, with an error box and exactly one beep.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(Find<QLineEdit>(&d, "FileSpec"), &out);
  EXPECT_EQ(prompter.LastText(), "Filespec is invalid, blank values not allowed!");
  EXPECT_EQ(prompter.shown.back().kind, MessageKind::Error);
  EXPECT_EQ(prompter.beeps, 1);
}

// Clicking OK with the extension box blank shows its message once, and Cancel closes at once
// instead of sending the focus back to the box with the same message.
TEST_F(ScanDialogTest, BlankSpecGivesOneBoxAndCancelStillCloses) {
  struct Case {
    const char* button;
    std::size_t boxes;
    bool closes;
  };
  for (const Case c : {Case{"OkButton", 1, false}, Case{"CancelButton", 0, true}}) {
    ScriptedPrompter asked;
    TScanForm d(Request({"/srv/*.*", "0|0|_|0", "1", "10", ""}), asked, facts);
    d.show();
    d.activateWindow();
    // The window must be active for setFocus and the real mouse click to move focus as a user's
    // click would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    Find<QRadioButton>(&d, "FileSpecs_Select")->click();
    auto* spec = Find<QLineEdit>(&d, "FileSpec");
    spec->setFocus();
    ASSERT_TRUE(spec->hasFocus());
    QTest::mouseClick(Find<QPushButton>(&d, c.button), Qt::LeftButton);
    EXPECT_EQ(asked.shown.size(), c.boxes) << c.button;
    if (c.boxes) EXPECT_EQ(asked.LastText(), "Filespec is invalid, blank values not allowed!");
    EXPECT_EQ(d.isVisible(), !c.closes) << c.button;
    EXPECT_FALSE(d.Result());
  }
}

TEST_F(ScanDialogTest, TitleBarCloseIsRefusedAndRefreshRefillsDrives) {
  TScanForm d(Request(), prompter, facts);
  // The title-bar close is ignored, so the dialog closes only through its buttons.
  QCloseEvent close;
  QApplication::sendEvent(&d, &close);
  EXPECT_FALSE(close.isAccepted());
  auto* list = Find<QListWidget>(&d, "CheckListBox1");
  list->item(0)->setCheckState(Qt::Checked);
  facts.drives.push_back({"/mnt/share", "Team", "nfs", true, false});
  // Refresh rebuilds the list from the facts: earlier ticks are cleared and the new entry is
  // listed third with its network marker.
  d.findChild<QAction*>("RefreshDrives")->trigger();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(2)->text(), "/mnt/share [team] nfs (network)");
}

}  // namespace
}  // namespace qz
