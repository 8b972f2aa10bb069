// The table export dialogs and the DataObjects window's export commands on a real SQLite
// file, with the scripted prompter answering the boxes and choosers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "database/connection_string.h"
#include "database/forms/ado_form.h"
#include "database/forms/table_export_actions.h"
#include "database/forms/table_export_dialogs.h"
#include "database/shop_schema.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Runs act on whichever dialog is modal when control next reaches the event loop, so it must be
// called before the command that opens the dialog and waits in its modal loop; the queued call
// then fires inside that loop.
template <typename T>
void OnNextDialog(std::function<void(T*)> act) {
  // A zero timeout queues the call instead of running it now, which is what lets it reach a dialog
  // that does not exist yet.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // If no modal widget is up, or it is not a T, the assertion fails and returns from this lambda
    // only, so act is skipped.
    ASSERT_NE(dialog, nullptr);
    // act has to end the dialog, as the one in this file does by clicking OK, or the command
    // waiting on it does not return.
    act(dialog);
  });
}

// OK turns on only once a target, a separator and a delimiter are all set; ticking AllTablesCheck
// clears the target and makes Browse ask for a folder instead of a file.
TEST(TADOExpTest, OkNeedsSeparatorDelimiterAndTargetAndAllTablesTakesAFolder) {
  ScriptedPrompter prompter;
  // "/start" is the folder the chooser opens at, checked through start_folders further down.
  TADOExp dialog(prompter, "/start");
  EXPECT_EQ(dialog.windowTitle(), "Export Data With...");
  auto* ok = test::Find<QPushButton>(dialog, "OkButton");
  auto* file = test::Find<QLineEdit>(dialog, "FileEdit");
  EXPECT_TRUE(test::Find<QCheckBox>(dialog, "HeaderCheck")->isChecked());
  EXPECT_FALSE(test::Find<QLabel>(dialog, "AllTablesLabel")->isEnabled());
  EXPECT_FALSE(ok->isEnabled());
  // Queued answer for the file chooser that Browse opens; it is given without an extension.
  prompter.inputs.push_back(std::string("/tmp/out"));
  dialog.Browse();
  EXPECT_EQ(file->text(), "/tmp/out.TXT");  // the default extension
  EXPECT_FALSE(ok->isEnabled());
  // A separator alone leaves OK off, because the delimiter is still unset.
  test::Find<QRadioButton>(dialog, "TildeRadio")->setChecked(true);
  EXPECT_FALSE(ok->isEnabled());
  test::Find<QRadioButton>(dialog, "SingleQuoteRadio")->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
  // Request reads the current controls: the tilde radio gives '~' and the single quote radio gives
  // "'".
  TextExportRequest r = dialog.Request();
  EXPECT_FALSE(r.all_tables);
  EXPECT_EQ(r.choices.separator, '~');
  EXPECT_EQ(r.choices.delimiter, "'");
  EXPECT_EQ(r.target, "/tmp/out.TXT");
  // Every table: the field empties, "..." now asks for the folder.
  test::Find<QCheckBox>(dialog, "AllTablesCheck")->setChecked(true);
  EXPECT_TRUE(test::Find<QLabel>(dialog, "AllTablesLabel")->isEnabled());
  // Switching to all tables empties the target, so OK goes off again until a folder is chosen.
  EXPECT_TRUE(file->text().isEmpty());
  EXPECT_FALSE(ok->isEnabled());
  prompter.inputs.push_back(std::string("/tmp/folder"));
  dialog.Browse();
  // start_folders records the start folder of each folder chooser, so back() is the one Browse
  // just opened.
  EXPECT_EQ(prompter.start_folders.back(), "/start");
  EXPECT_EQ(dialog.Request().target, "/tmp/folder");
  EXPECT_TRUE(dialog.Request().all_tables);
  // Tab maps to the character '\t' and Blank to an empty delimiter, not to a space.
  test::Find<QRadioButton>(dialog, "TabRadio")->setChecked(true);
  test::Find<QRadioButton>(dialog, "BlankRadio")->setChecked(true);
  EXPECT_EQ(dialog.Request().choices.separator, '\t');
  EXPECT_EQ(dialog.Request().choices.delimiter, "");
}

// Builds a TInsSQL over four table names given out of order; its run callback only stores each
// ScriptRequest in runs_, so clicking Start writes no script.
class ScriptDialog : public ::testing::Test {
 protected:
  TInsSQL& Make() {
    dialog_ = std::make_unique<TInsSQL>(
        prompter_, std::vector<std::string>{"orders", "categories", "products", "customers"},
        "/start", [this](const ScriptRequest& r, TInsSQL&) { runs_.push_back(r); });
    return *dialog_;
  }
  // Selecting items from code does not go through a click, so ListClicked is called by hand to let
  // the dialog react to the new selection.
  void Select(QListWidget* list, std::initializer_list<int> rows) {
    for (int r : rows) list->item(r)->setSelected(true);
    dialog_->ListClicked();
  }
  ScriptedPrompter prompter_;
  // Declared after prompter_, so it is destroyed first and does not outlive the prompter it was
  // built with.
  std::unique_ptr<TInsSQL> dialog_;
  std::vector<ScriptRequest> runs_;
};

// Three selected tables switch the dialog to all-tables mode and open the folder chooser at once.
TEST_F(ScriptDialog, ThreeSelectionsTurnOnAllTablesAndAskForTheFolder) {
  TInsSQL& d = Make();
  auto* list = test::Find<QListWidget>(d, "TableList");
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), "categories");  // sorted
  auto* start = test::Find<QPushButton>(d, "StartButton");
  EXPECT_FALSE(start->isEnabled());
  // Queued before Select because the chooser opens during ListClicked, not on a later click.
  prompter_.inputs.push_back(std::string("/out/scripts"));
  // After sorting, rows 0, 1 and 2 are categories, customers and orders; products is left out.
  Select(list, {0, 1, 2});
  EXPECT_TRUE(test::Find<QCheckBox>(d, "AllTablesCheck")->isChecked());
  // Exactly one chooser was opened, and it started at the folder given to the constructor.
  EXPECT_EQ(prompter_.start_folders, std::vector<std::string>{"/start"});
  EXPECT_EQ(test::Find<QLineEdit>(d, "FileEdit")->text(), "/out/scripts");
  EXPECT_TRUE(start->isEnabled());
  // Start calls the callback straight away, so runs_ can be checked right after the click.
  start->click();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_TRUE(runs_[0].folder_mode);
  EXPECT_EQ(runs_[0].target, "/out/scripts");
  // The request lists the tables in the list's sorted order, not in the order they were given.
  EXPECT_EQ(runs_[0].tables, (std::vector<std::string>{"categories", "customers", "orders"}));
}

// One table to one file: Browse adds ".SQL", and the command options open only after CommandCheck
// is ticked.
TEST_F(ScriptDialog, OneFileCommandAndTerminator) {
  TInsSQL& d = Make();
  EXPECT_EQ(d.windowTitle(), "Create SQL Insert Script(s)");
  prompter_.inputs.push_back(std::string("/out/one"));
  d.Browse();
  EXPECT_EQ(test::Find<QLineEdit>(d, "FileEdit")->text(), "/out/one.SQL");
  auto* list = test::Find<QListWidget>(d, "TableList");
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  // Row 2 of the sorted list is orders.
  Select(list, {2});
  EXPECT_FALSE(test::Find<QWidget>(d, "CommandGroup")->isEnabled());
  test::Find<QCheckBox>(d, "CommandCheck")->setChecked(true);
  EXPECT_TRUE(test::Find<QWidget>(d, "CommandGroup")->isEnabled());
  // The defaults once the group opens are the command "GO" and an interval of 50.
  EXPECT_EQ(test::Find<QLineEdit>(d, "CommandText")->text(), "GO");
  EXPECT_EQ(test::Find<QSpinBox>(d, "EveryBox")->value(), 50);
  auto* command = test::Find<QLineEdit>(d, "CommandText");
  // Focus and selectAll make del() remove the whole text, so the box is empty when the dialog's
  // edit handler sees it.
  command->setFocus();
  command->selectAll();
  command->del();  // as the user's edit: the box empties
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_EQ(prompter_.shown.back().text, "Invalid or blank command, command text ignored.");
  EXPECT_EQ(prompter_.shown.back().kind, MessageKind::Information);
  test::Find<QLineEdit>(d, "TerminatorEdit")->setText(";");
  // The blank command is still sent: insert_command stays on with an empty command and the
  // terminator typed in.
  test::Find<QPushButton>(d, "StartButton")->click();
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_FALSE(runs_[0].folder_mode);
  EXPECT_EQ(runs_[0].tables, std::vector<std::string>{"orders"});
  EXPECT_EQ(runs_[0].choices.terminator, ";");
  EXPECT_TRUE(runs_[0].choices.insert_command);
  EXPECT_EQ(runs_[0].choices.command, "");
}

// The window's commands on a copy of the shipped shop.
class WindowExports : public ::testing::Test {
 protected:
  // Copies the sample database so the exports do not change the shipped file, keeps the INI and
  // log inside the temporary folder, connects through the combo's text and makes the orders table
  // current for the selected-table commands.
  void SetUp() override {
    std::filesystem::copy_file(test::SamplesDir() + "/shop.db", dir_.File("shop.db"));
    form_ = std::make_unique<TADOForm>(prompter_, dir_.File("Quintara.INI"), AdoFormHooks{});
    form_->Session().Log().SetFile(dir_.File("VKLog.log"));
    form_->show();
    auto* box = test::Find<QComboBox>(form_.get(), "ConnectionBox");
    box->setEditText(ToQt(SqliteConnectionString(dir_.File("shop.db"))));
    test::Find<QPushButton>(form_.get(), "ConnectButton")->click();
    auto* tree = test::Find<QTreeWidget>(form_.get(), "ObjectTree");
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // No top-level item means the connection listed no objects, and the test stops here.
    ASSERT_NE(root, nullptr);
    // Only a child whose first column reads "orders" is made current; if none matches, no item is
    // set.
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->text(0) == "orders") tree->setCurrentItem(root->child(i));
  }
  // Matches the end of a line, so whatever the log writes ahead of the message does not matter.
  bool Logged(const std::string& text) {
    for (const std::string& line : form_->Session().Log().Lines())
      if (line.size() >= text.size() &&
          line.compare(line.size() - text.size(), text.size(), text) == 0)
        return true;
    return false;
  }
  // Declared first and so destroyed last, after the form that writes files into it.
  test::TempDir dir_;
  ScriptedPrompter prompter_;
  std::unique_ptr<TADOForm> form_;
};

// The selected table goes to the file named by the chooser with ".XML" added; exporting every
// table asks about system tables first and writes one lowercase ".xml" file per table into the
// folder.
TEST_F(WindowExports, XmlOfTheSelectedTableAndOfAllTables) {
  prompter_.inputs.push_back(dir_.File("orders"));
  form_->Exports().ExportSelectedXml();
  std::string xml = test::ReadFile(dir_.File("orders.XML"));
  // The row of order 1 must appear as a row element with attributes; its first three columns are
  // pinned.
  EXPECT_NE(xml.find("<z:row order_id='1' customer_id='1' order_date='2024-03-01'"),
            std::string::npos);
  EXPECT_TRUE(Logged("XMLExport"));
  // Every table into a folder: the system tables question first.
  std::filesystem::create_directory(dir_.File("all"));
  // Cleared so that shown[0] is the first message of this command.
  prompter_.shown.clear();
  // No answers the system tables question; the folder input is used after it.
  prompter_.answers.push_back(Answer::No);
  prompter_.inputs.push_back(dir_.File("all"));
  form_->Exports().ExportAllXml();
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_EQ(prompter_.shown[0].text, "Include System tables in XML output?");
  // The five tables of the shop database.
  for (const char* t : {"categories", "products", "customers", "orders", "order_lines"})
    EXPECT_TRUE(std::filesystem::exists(dir_.File(std::string("all/") + t + ".xml"))) << t;
  EXPECT_TRUE(Logged("AllTablesXMLExport"));
}

// A path inside folders that do not exist makes the export fail; the message names the full path
// and is shown as an error.
TEST_F(WindowExports, FailedXmlExportNamesTheFile) {
  prompter_.inputs.push_back(dir_.File("no/such/folder/x.xml"));
  form_->Exports().ExportSelectedXml();
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_EQ(prompter_.shown.back().text,
            "Error exporting to " + dir_.File("no/such/folder/x.xml") + " XML format");
  EXPECT_EQ(prompter_.shown.back().kind, MessageKind::Error);
}

// The dialog's choices go into the written file and stay with the window's exports afterwards,
// along with the file as the TextPipe target.
TEST_F(WindowExports, TextExportThroughItsDialogKeepsTheChoices) {
  const std::string file = dir_.File("orders.txt");
  // Taken by the Browse call inside the dialog action, not by ExportText itself.
  prompter_.inputs.push_back(file);
  // Set up before ExportText because that call waits in the dialog until OK is clicked.
  OnNextDialog<TADOExp>([](TADOExp* d) {
    test::Find<QRadioButton>(d, "ColonRadio")->setChecked(true);
    test::Find<QRadioButton>(d, "BlankRadio")->setChecked(true);
    test::Find<QCheckBox>(d, "HeaderCheck")->setChecked(false);
    d->Browse();
    test::Find<QPushButton>(d, "OkButton")->click();
  });
  form_->Exports().ExportText();
  std::string text = test::ReadFile(file);
  // With the header off, the first line is order 1: its id, its customer, then its date month
  // first, cut at 13 characters so only "03/01/202" of the date is pinned.
  EXPECT_EQ(text.substr(0, text.find("\r\n")).substr(0, 13), "1:1:03/01/202");
  EXPECT_EQ(form_->Exports().TextChoices().separator, ':');
  EXPECT_EQ(form_->Exports().TextPipeTarget(), file);
  // TextPipe is not installed here: its entry stays off.
  EXPECT_FALSE(form_->Exports().RunTextPipeAction()->isEnabled());
}

}  // namespace
}  // namespace qz
