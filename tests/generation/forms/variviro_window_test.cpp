/*
 * Exercises TTreeForm, the VariViro window whose four tabs each hold a tree of entries loaded from
 * the shipped data directory and from a per-user directory inside a temporary folder. Selecting an
 * item sets the status text; entries travel by drag as QMimeData and can be dropped into a
 * DataProfile row. Country menu commands edit the tree, write the per-user copy that later windows
 * read first, and push mask changes into matching profile rows. The Masks format dialog registered
 * through RegisterMaskFormatDialog and the TCData mask editor are driven too, with a
 * ScriptedPrompter giving answers and recording messages.
 */
#include "generation/forms/variviro_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "generation/forms/format_dialog_registry.h"
#include "generation/forms/mask_dialog.h"
#include "generation/forms/mask_format_dialog.h"
#include "generation/row_kind_dispatch.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

// QUINTARA_DATA_DIR, when set, points at the shipped tree files; otherwise a data folder relative
// to the working directory is used.
std::string ShippedData() {
  const char* dir = std::getenv("QUINTARA_DATA_DIR");
  return dir ? dir : "data";
}

// Returns the first exact match anywhere in the tree, or, when under is given, the first match
// that has under among its ancestors, so a caption repeated across countries can be told apart;
// nullptr when nothing matches.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text,
                          QTreeWidgetItem* under = nullptr) {
  const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  for (QTreeWidgetItem* item : items) {
    if (!under) return item;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
      if (p == under) return item;
  }
  return nullptr;
}

struct VariViroWindow : ::testing::Test {
  test::TempDir dir;
  DataProfile profile;
  ScriptedPrompter prompter;
  std::unique_ptr<TTreeForm> form;
  void SetUp() override {
    // Each case gets a fresh window over an empty per-user directory, so edits saved in one case
    // never reach another.
    form = std::make_unique<TTreeForm>(dir.File("user"), ShippedData(), profile, prompter);
  }
  VariViroTreeView* Tree(VariViroPage page) { return form->PageTree(page); }
  // The tab is switched before the item is made current, so the status and CurrentEntry refer to
  // that page; the ASSERT returns only from this helper, not from the calling case.
  void Select(VariViroPage page, QTreeWidgetItem* item) {
    form->findChild<QTabWidget*>("VariViroPages")->setCurrentIndex(static_cast<int>(page));
    ASSERT_NE(item, nullptr);
    Tree(page)->setCurrentItem(item);
  }
  QAction* MenuAction(const char* name) {
    return form->findChild<QMenu*>("CountryMenu")->findChild<QAction*>(name);
  }
};

TEST_F(VariViroWindow, FourPagesOnTopWithTheStatusOfTheClickedEntry) {
  EXPECT_EQ(form->windowTitle(), "VariViro");
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  auto* pages = form->findChild<QTabWidget*>("VariViroPages");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->tabText(0), "Business");
  EXPECT_EQ(pages->tabText(1), "Country");
  EXPECT_EQ(pages->tabText(2), "General");
  EXPECT_EQ(pages->tabText(3), "People");
  EXPECT_TRUE(prompter.shown.empty());

  Select(VariViroPage::People, FindItem(Tree(VariViroPage::People), "First Name"));
  EXPECT_EQ(form->StatusText(), "data size of: 15");
  // ItemAt(8) picks an entry by index; its status names the default datatype instead of a data
  // size.
  Select(VariViroPage::General, Tree(VariViroPage::General)->ItemAt(8));
  EXPECT_EQ(form->StatusText(), "Default datatype is Dates");
  QTreeWidget* country = Tree(VariViroPage::Country);
  Select(VariViroPage::Country, FindItem(country, "Telephone", FindItem(country, "Canada")));
  EXPECT_EQ(form->StatusText(), "data size of: 14");

  // The Country tree is shown sorted.
  QTreeWidgetItem* root = country->topLevelItem(0);
  // Neighbouring children compare strictly less after lower-casing, so the order ignores case and
  // no two children share a caption.
  for (int i = 1; i < root->childCount(); ++i)
    EXPECT_LT(root->child(i - 1)->text(0).toLower(), root->child(i)->text(0).toLower());
}

TEST_F(VariViroWindow, DraggedItemsCarryTheirEntry) {
  QTreeWidget* country = Tree(VariViroPage::Country);
  QTreeWidgetItem* uk = FindItem(country, "United Kingdom");
  QTreeWidgetItem* postcode = FindItem(country, "Postcode", uk);
  Select(VariViroPage::Country, postcode);
  const VariViroEntry expected = form->CurrentEntry(VariViroPage::Country);
  // The entry is packed into mime data and read back with every field intact, including level 2
  // for an item two steps below the top; plain text holding a caption is not taken as an entry.
  std::unique_ptr<QMimeData> data(EntryMimeData(expected));
  std::optional<VariViroEntry> entry = EntryFromMimeData(data.get());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->page, VariViroPage::Country);
  EXPECT_EQ(entry->index, postcode->data(0, Qt::UserRole).toInt());
  EXPECT_EQ(entry->level, 2);
  EXPECT_EQ(entry->mask_name, "Postcode");
  EXPECT_EQ(entry->mask, ">LL00 0LL;1;_");
  EXPECT_EQ(entry->range, "AA,ZZ;10,99");
  EXPECT_EQ(entry->mask_size, 8);
  QMimeData other;
  other.setText("First Name");
  EXPECT_FALSE(EntryFromMimeData(&other));
}

TEST_F(VariViroWindow, CountryMenuCommandsWriteThePerUserCopy) {
  QTreeWidget* country = Tree(VariViroPage::Country);
  // The country name comes from the queued input; Belgium lands second under the root, and the
  // change is written to t54.dst in the per-user directory.
  prompter.inputs = {std::string("Belgium")};
  MenuAction("InsertCountryAction")->trigger();
  QTreeWidgetItem* belgium = FindItem(country, "Belgium");
  ASSERT_NE(belgium, nullptr);
  EXPECT_EQ(country->topLevelItem(0)->indexOfChild(belgium), 1);
  EXPECT_TRUE(std::filesystem::exists(dir.File("user/t54.dst")));

  Select(VariViroPage::Country, belgium);
  // Country items themselves can be neither deleted nor edited; each attempt only shows a message.
  MenuAction("DeleteAction")->trigger();
  EXPECT_EQ(prompter.LastText(), "Can't delete Country item");
  Select(VariViroPage::Country, belgium);
  MenuAction("EditAction")->trigger();
  EXPECT_EQ(prompter.LastText(), "Can't edit parent items");

  // Edit a mask: the tree and every profile row holding the old mask follow.
  const int row = profile.AddRow();
  // A profile row of type Masks holding the old mask is the row the edit must rewrite.
  profile.SetCell(Col::Type, row, "Masks");
  profile.SetCell(Col::Format, row, "000;0;_");
  bool changed = false;
  QObject::connect(form.get(), &TTreeForm::ProfileChanged, [&] { changed = true; });
  // The runner stands in for the mask dialog, keeping the name and returning a new mask and range;
  // the queued Yes confirms the update.
  form->SetMaskDialogRunner([](const MaskDialogRequest& r) {
    return std::optional(MaskDialogResult{r.name, "0000;0;_", "1000,1999"});
  });
  Select(VariViroPage::Country, FindItem(country, "000;0;_", FindItem(country, "Belgium")));
  prompter.answers = {Answer::Yes};
  MenuAction("EditAction")->trigger();
  EXPECT_TRUE(changed);
  EXPECT_EQ(profile.Text(Col::Format, row), "0000;0;_");
  EXPECT_EQ(profile.Text(Col::Range, row), "1000,1999");
  EXPECT_NE(FindItem(country, "1000,1999", FindItem(country, "Belgium")), nullptr);

  // Deleting Default under Belgium with Yes leaves the country with no children.
  Select(VariViroPage::Country, FindItem(country, "Default", FindItem(country, "Belgium")));
  prompter.answers = {Answer::Yes};
  MenuAction("DeleteAction")->trigger();
  EXPECT_EQ(FindItem(country, "Belgium")->childCount(), 0);

  // A new window reads the per-user copy first.
  TTreeForm again(dir.File("user"), ShippedData(), profile, prompter);
  QTreeWidgetItem* reread = FindItem(again.PageTree(VariViroPage::Country), "Belgium");
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->childCount(), 0);
}

TEST_F(VariViroWindow, InPlaceRenameSavesThePage) {
  QTreeWidget* people = Tree(VariViroPage::People);
  QTreeWidgetItem* item = FindItem(people, "First Name");
  item->setText(0, "Given Name");
  // The rename is saved from an event, so pending events are processed before t53.dst is read
  // back; its entry 3 carries the new caption.
  QCoreApplication::processEvents();
  std::string error;
  auto saved = ReadTreeFile(dir.File("user/t53.dst"), error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ((*saved)[3].caption, "Given Name");
}

// Answers the mask dialog the Format button opens: new number bounds, then OK.
void AnswerMaskDialog(const char* low, const char* high) {
  // A zero-delay timer fires once the modal dialog's event loop is running, so the lambda finds
  // the dialog as the active modal widget, fills the number bounds and accepts it. The captured
  // pointers must outlive that call, which string literals do.
  QTimer::singleShot(0, [low, high] {
    auto* dialog = qobject_cast<TCData*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("NumStart")->setText(low);
    dialog->findChild<QLineEdit*>("NumEnd")->setText(high);
    dialog->accept();
  });
}

TEST_F(VariViroWindow, FormatButtonOfAMaskRowUpdatesTheCountryEntryAndTheRow) {
  RegisterMaskFormatDialog(form.get(), prompter);
  const FormatDialogRunner* runner = FindFormatDialog(TSelectTypez::Masks);
  ASSERT_NE(runner, nullptr);
  FormatDialogRequest request;
  request.type = TSelectTypez::Masks;
  request.id = "G40";  // United Kingdom, Postcode
  request.name = "Postcode";
  // A row saved with its range in Start and Stop: the dialog shows it and Range takes it.
  request.rule = {">LL00 0LL;1;_", "", "AA,ZZ", "10,99", ""};
  request.width = "8";
  prompter.answers = {Answer::Yes};
  AnswerMaskDialog("20", "59");
  // Called with no parent; the result merges the letter range with the new number bounds into
  // Range, and Start and Stop come back empty.
  std::optional<FormatDialogResult> result = (*runner)(nullptr, request);
  ASSERT_TRUE(result);
  EXPECT_EQ(prompter.LastText(), "Update >LL00 0LL;1;_ with >LL00 0LL;1;_?, are you sure");
  EXPECT_EQ(result->rule.format, ">LL00 0LL;1;_");
  EXPECT_EQ(result->rule.range, "AA,ZZ;20,59");
  EXPECT_EQ(result->rule.start, "");
  EXPECT_EQ(result->rule.stop, "");
  EXPECT_EQ(result->width, "8");
  QTreeWidget* country = Tree(VariViroPage::Country);
  // The United Kingdom entry in the tree now shows the merged range.
  EXPECT_NE(FindItem(country, "AA,ZZ;20,59", FindItem(country, "United Kingdom")), nullptr);

  // A mask the Country tree does not hold: the row is still written, the tree is not.
  request.rule = {"00-00;0;_", "", "", "", ""};
  // The error message is shown yet a result still comes back, with width 5 in place of the
  // request's 8.
  prompter.answers = {Answer::Yes};
  AnswerMaskDialog("", "");
  result = (*runner)(nullptr, request);
  ASSERT_TRUE(result);
  EXPECT_EQ(prompter.LastText(), "Error updating mask data");
  EXPECT_EQ(result->width, "5");
}

// Postcode with the mask "00000;0;_" is both France's and Germany's: the row dropped from
// Germany's entry and changed through its Format button changes Germany's, not France's.
TEST_F(VariViroWindow, FormatButtonUpdatesTheEntryTheRowWasDroppedFrom) {
  RegisterMaskFormatDialog(form.get(), prompter);
  QTreeWidget* country = Tree(VariViroPage::Country);
  QTreeWidgetItem* germany = FindItem(country, "Germany");
  QTreeWidgetItem* france = FindItem(country, "France");
  Select(VariViroPage::Country, FindItem(country, "Postcode", germany));
  const VariViroEntry entry = form->CurrentEntry(VariViroPage::Country);
  ASSERT_EQ(entry.mask, "00000;0;_");
  ASSERT_EQ(FindItem(country, "Postcode", france)->child(0)->text(0), "00000;0;_");
  // Dropping Germany's Postcode entry at row 0 lands it in profile row 1, which the request below
  // then describes from the profile cells.
  ASSERT_EQ(DropVariViroEntry(profile, entry, 0, prompter, {}, {}).row, 1);

  FormatDialogRequest request;
  request.type = TSelectTypez::Masks;
  request.data_row = 1;
  request.id = profile.Text(Col::Id, 1);
  request.name = profile.Text(Col::Name, 1);
  request.rule = RuleOfRow(profile, 1);
  request.width = profile.Text(Col::Width, 1);
  prompter.answers = {Answer::Yes};
  AnswerMaskDialog("20000", "29999");
  // Only Germany's range changes to 20000,29999; France keeps 10000,95999 even though both share
  // the same mask.
  ASSERT_TRUE((*FindFormatDialog(TSelectTypez::Masks))(nullptr, request));
  EXPECT_NE(prompter.LastText(), "Error updating mask data");
  germany = FindItem(country, "Germany");
  france = FindItem(country, "France");
  EXPECT_NE(FindItem(country, "20000,29999;", germany), nullptr);
  EXPECT_EQ(FindItem(country, "10000,99999", germany), nullptr);
  EXPECT_NE(FindItem(country, "10000,95999", france), nullptr);
  EXPECT_EQ(FindItem(country, "20000,29999;", france), nullptr);
}

TEST(MaskDialog, RangeBoxesUseRangeAndMessages) {
  ScriptedPrompter prompter;
  // The request gives the title, name, mask, range and an assigned width of 0; the range splits
  // into the letter and number boxes at ";" and ",".
  TCData dialog({kEditMaskTitle, "Postcode", ">LL00 0LL;1;_", "AA,ZZ;10,99", 0}, prompter);
  EXPECT_EQ(dialog.windowTitle(), "Edit Mask Format.");
  auto* char_start = dialog.findChild<QLineEdit*>("CharStart");
  auto* num_end = dialog.findChild<QLineEdit*>("NumEnd");
  EXPECT_EQ(char_start->text(), "AA");
  EXPECT_EQ(num_end->text(), "99");
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("UseRange")->isChecked());
  EXPECT_EQ(dialog.Result().range, "AA,ZZ;10,99");

  // Four letter and three number positions.
  char_start->setText("ABCDE");
  // setText alone does not emit textEdited, so the signal is raised by hand to run the length
  // check, which cuts the letter box back to four characters.
  Q_EMIT char_start->textEdited(char_start->text());
  EXPECT_EQ(prompter.LastText(), "Too many characters entered!");
  EXPECT_EQ(char_start->text(), "ABCD");
  num_end->setText("9999");
  Q_EMIT num_end->textEdited(num_end->text());
  EXPECT_EQ(prompter.LastText(), "Too many numbers entered!");

  // A range the generator cannot use is refused; a usable one is taken.
  dialog.findChild<QLineEdit*>("CharEnd")->setText("AAAA");
  // result() stays Rejected when the accept is refused, and the message says the range cannot be
  // used.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_NE(prompter.LastText().find("range cannot be used"), std::string::npos);
  char_start->setText("AA");
  dialog.findChild<QLineEdit*>("CharEnd")->setText("ZZ");
  dialog.findChild<QLineEdit*>("NumStart")->setText("");
  num_end->setText("");
  // Blank number bounds leave only the letter part followed by ";", and unticking UseRange gives
  // an empty range.
  EXPECT_EQ(dialog.Result().range, "AA,ZZ;");
  dialog.findChild<QCheckBox*>("UseRange")->setChecked(false);
  EXPECT_EQ(dialog.Result().range, "");

  // Test input shows the mask applied.
  dialog.findChild<QLineEdit*>("TestInput")->setText("sw1a1aa");
  // The output shows the input upper-cased with the mask's space inserted.
  EXPECT_EQ(dialog.findChild<QLabel*>("TestOutput")->text(), "SW1A 1AA");
}

TEST(MaskDialog, AssignedWidthRefusesALongerMask) {
  ScriptedPrompter prompter;
  // Assigned width 5 fits 00000 but not the longer mask; the warning appears when editing
  // finishes, and accept refuses until the mask is shortened again.
  TCData dialog({kEditMaskTitle, "zip", "00000;0;_", "", 5}, prompter);
  auto* mask = dialog.findChild<QLineEdit*>("MaskEdit");
  mask->setText("00000-0000;0;_");
  Q_EMIT mask->editingFinished();
  EXPECT_EQ(prompter.LastText(), "Mask length exceeds assigned object width");
  dialog.accept();
  EXPECT_EQ(prompter.LastText(), "An error exist's in the mask length");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  mask->setText("00000;0;_");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace qz
