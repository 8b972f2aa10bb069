// The DataObjects window through its controls on the shipped SQLite shop, with the
// scripted prompter answering its boxes.
#include "database/forms/ado_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "database/connection_string.h"
#include "database/forms/dt_form.h"
#include "database/forms/fields_form.h"
#include "database/forms/passive_fields.h"
#include "database/shop_schema.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Runs act on the next modal dialog of type T once it is shown.
template <typename T>
void OnNextDialog(std::function<void(T*)> act) {
  // singleShot(0) queues the action on the event loop, which next runs inside the dialog's own
  // modal loop, so call this just before the step that opens the dialog; the action has to close
  // the dialog so that step can return.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // A failing ASSERT here returns only from this lambda, not from the test.
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

// Builds and shows the window before each test, with hooks that point at the fixture's profile and
// record each engage change.
class AdoFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AdoFormHooks hooks;
    hooks.profile = profile_.get();
    hooks.on_engage = [this](bool on) { engaged_.push_back(on); };
    // Starting a new layout empties the profile grid the window fills.
    hooks.new_layout = [this] { profile_->Clear(); };
    // form_ is declared last, so it is destroyed before the profile, prompter and directory it
    // uses.
    form_ = std::make_unique<TADOForm>(prompter_, dir_.File("Quintara.INI"), hooks);
    form_->show();
  }
  std::string Shop() const { return SqliteConnectionString(test::SamplesDir() + "/shop.db"); }
  // Types the string into the editable box and presses Connect, as a user would.
  void ConnectTo(const std::string& conn) {
    auto* box = test::Find<QComboBox>(form_.get(), "ConnectionBox");
    box->setEditText(ToQt(conn));
    test::Find<QPushButton>(form_.get(), "ConnectButton")->click();
  }
  // Finds a table item among the root's children by its first column; returns null when nothing is
  // connected or the name is absent.
  QTreeWidgetItem* TableItem(const char* name) {
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
      if (root->child(i)->text(0) == name) return root->child(i);
    return nullptr;
  }
  QTreeWidget* Tree() { return test::Find<QTreeWidget>(form_.get(), "ObjectTree"); }
  QString Label(const char* name) { return test::Find<QLabel>(form_.get(), name)->text(); }

  test::TempDir dir_;
  ScriptedPrompter prompter_;
  std::unique_ptr<DataProfile> profile_ = std::make_unique<DataProfile>();
  std::vector<bool> engaged_;
  std::unique_ptr<TADOForm> form_;
};

TEST_F(AdoFormTest, ConnectFillsTheTreeTokensAndHistory) {
  EXPECT_EQ(form_->windowTitle(), "DataObjects");
  // Before any connection the panel shows the default pump type.
  EXPECT_EQ(test::Find<QLabel>(form_.get(), "PumpTypePanel")->text(), "PumpType: Database Direct");
  ConnectTo(Shop());
  auto* pages = test::Find<QTabWidget>(form_.get(), "Pages");
  EXPECT_EQ(pages->tabText(pages->currentIndex()), "Objects");
  ASSERT_EQ(Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 5);
  EXPECT_EQ(Label("StatusLabel"), "DataSet Active");
  // The hook saw a disengage first and then the engage of the connect.
  EXPECT_EQ(engaged_, (std::vector<bool>{false, true}));
  auto* tokens = test::Find<QListWidget>(form_.get(), "TokensList");
  // SqliteConnectionString yields two tokens, with the driver first.
  ASSERT_EQ(tokens->count(), 2);
  EXPECT_EQ(tokens->item(0)->text(), "Driver={SQLite3}");
  // A typed ODBC string, without the ADO provider token, offers both modes.
  EXPECT_TRUE(test::Find<QRadioButton>(form_.get(), "ActiveRadio")->isEnabled());
  EXPECT_TRUE(test::Find<QRadioButton>(form_.get(), "PassiveRadio")->isEnabled());
  // Connect is disabled while a connection is open and is enabled again after the close.
  EXPECT_FALSE(test::Find<QPushButton>(form_.get(), "ConnectButton")->isEnabled());
  form_->CloseConnection();
  EXPECT_EQ(Tree()->topLevelItemCount(), 0);
  EXPECT_TRUE(test::Find<QPushButton>(form_.get(), "ConnectButton")->isEnabled());
  EXPECT_EQ(form_->Session().History().Entries(), std::vector<std::string>{Shop()});
}

TEST_F(AdoFormTest, ActiveClickReadsFieldsThroughTheDatatypeDialogThenFieldInfoAndIndexes) {
  ConnectTo(Shop());  // typed as for any ODBC client
  test::Find<QRadioButton>(form_.get(), "ActiveRadio")->click();
  EXPECT_EQ(form_->Session().Mode(), DbMode::Active);
  // orders has date columns: the datatype dialog opens and proposes for each a date kind the
  // check accepts: order_date (a DATE, adDBDate) "Dates".
  bool dialog_seen = false;
  // This handler runs while the datatype dialog is modal inside ClickNode below, so it must be
  // queued before that call.
  OnNextDialog<TFieldsForm>([&](TFieldsForm* d) {
    dialog_seen = true;
    EXPECT_EQ(d->windowTitle(), "Set the Field Datatypes for orders");
    auto* list = test::Find<QListWidget>(d, "FieldList");
    ASSERT_EQ(list->count(), 9);
    auto* ok = test::Find<QPushButton>(d, "OkButton");
    auto* build = test::Find<QComboBox>(d, "BuildDataType");
    // Selecting every field runs the date-kind check on each proposal, and none of them may raise
    // a mismatch message.
    for (int i = 0; i < list->count(); ++i) d->SelectField(i);
    for (const PromptRecord& r : prompter_.shown)
      EXPECT_EQ(r.text.find("mismatched"), std::string::npos) << r.text;
    EXPECT_TRUE(ok->isEnabled());
    d->SelectField(2);
    EXPECT_EQ(build->currentText(), "Dates");
    // A kind the column cannot hold is still refused; another allowed one is taken.
    build->setCurrentText("Times");
    d->ApplyChoice();
    EXPECT_EQ(prompter_.LastText(), "Times and adDBDate are mismatched datatypes.");
    EXPECT_FALSE(ok->isEnabled());
    build->setCurrentText("DateTimes");
    d->ApplyChoice();
    EXPECT_TRUE(ok->isEnabled());
    build->setCurrentText("Dates");
    d->ApplyChoice();
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  QTreeWidgetItem* orders = TableItem("orders");
  ASSERT_TRUE(orders);
  // The item is made current first, as a click in the tree would do.
  Tree()->setCurrentItem(orders);
  form_->ClickNode(orders);
  EXPECT_TRUE(dialog_seen);
  ASSERT_EQ(orders->childCount(), 9);
  const TableNode* node = form_->Session().Tree().FindTable("orders");
  // order_date keeps the kind applied last in the dialog; the other two date columns keep their
  // proposals.
  EXPECT_EQ(node->fields[2].rec->DateKind, kRoleDates);      // order_date
  EXPECT_EQ(node->fields[4].rec->DateKind, kRoleDateTimes);  // placed_at (adDate class)
  EXPECT_EQ(node->fields[3].rec->DateKind, kRoleTimes);      // delivery_time

  // The first press shows field 0, and two more reach field 2.
  test::Find<QPushButton>(form_.get(), "NextFieldButton")->click();
  EXPECT_EQ(Label("FieldnameValue"), "order_id");
  EXPECT_EQ(Label("DatatypeValue"), "adInteger");
  EXPECT_EQ(Label("CanModifyValue"), "True");
  test::Find<QPushButton>(form_.get(), "NextFieldButton")->click();
  test::Find<QPushButton>(form_.get(), "NextFieldButton")->click();
  EXPECT_EQ(Label("FieldnameValue"), "order_date");
  // For a date column the label joins the date kind and the ADO type.
  EXPECT_EQ(Label("DatatypeValue"), "Dates-adDBDate");
  EXPECT_EQ(Label("NullableValue"), "False");
  EXPECT_TRUE(test::Find<QPushButton>(form_.get(), "PreviousFieldButton")->isEnabled());

  Tree()->setCurrentItem(orders);
  auto* sub = test::Find<QTabWidget>(form_.get(), "SubPages");
  // The third sub-page lists the indexes of the current table.
  sub->setCurrentIndex(2);
  auto* indexes = test::Find<QListWidget>(form_.get(), "IndexList");
  ASSERT_EQ(indexes->count(), 2);
  EXPECT_EQ(indexes->item(1)->text(), "ix_orders_customer");
  indexes->setCurrentRow(1);
  EXPECT_EQ(test::Find<QLabel>(form_.get(), "IndexFields")->text(), "customer_id");
  EXPECT_FALSE(test::Find<QCheckBox>(form_.get(), "UniqueCheck")->isChecked());
  indexes->setCurrentRow(0);
  // The first index is the primary key.
  EXPECT_TRUE(test::Find<QCheckBox>(form_.get(), "PrimaryCheck")->isChecked());
}

TEST_F(AdoFormTest, CancelledDatatypeDialogWarnsAndTheProfileComesFromTheTable) {
  ConnectTo("Provider=MSDASQL.1;" + Shop());
  test::Find<QRadioButton>(form_.get(), "ActiveRadio")->click();
  OnNextDialog<TFieldsForm>(
      [](TFieldsForm* d) { test::Find<QPushButton>(d, "CancelButton")->click(); });
  QTreeWidgetItem* orders = TableItem("orders");
  Tree()->setCurrentItem(orders);
  form_->ClickNode(orders);
  // Cancelling leaves the table without field objects and gives a warning, not an error.
  EXPECT_EQ(prompter_.LastText(), "Field(s) information for orders not set.");
  EXPECT_EQ(prompter_.shown.back().kind, MessageKind::Warning);
  // The row added here does not survive: the profile ends with nine rows, one per column of
  // orders.
  profile_->AddRow();
  form_->MakeProfileFromSelected();
  ASSERT_EQ(profile_->RowCount(), 9);
  EXPECT_EQ(profile_->Text(Col::Id, 1), "O");
  EXPECT_EQ(profile_->Text(Col::Type, 3), "Dates");
  EXPECT_EQ(profile_->Text(Col::Width, 6), "1");
}

TEST_F(AdoFormTest, ExpandAllStructureReportAndDtsRoundTrip) {
  ConnectTo("Provider=MSDASQL.1;" + Shop());
  test::Find<QRadioButton>(form_.get(), "ActiveRadio")->click();
  // Expanding in Active mode would open a datatype dialog for each table; this flag skips them.
  form_->Session().override_test = true;  // no datatype dialogs during the walk
  prompter_.answers.push_back(Answer::Yes);
  test::Find<QToolButton>(form_.get(), "ExpandButton")->click();
  EXPECT_EQ(prompter_.shown.back().text, "Find info for and expand all data objects?");
  EXPECT_EQ(TableItem("products")->childCount(), 9);
  // The button is disabled once everything has been expanded.
  EXPECT_FALSE(test::Find<QToolButton>(form_.get(), "ExpandButton")->isEnabled());

  std::string report = dir_.File("shop.TXT");
  // The report asks a question first and then for a file name, and they are answered in that
  // order.
  prompter_.answers.push_back(Answer::Yes);
  prompter_.inputs.push_back(report);
  form_->ExportStructure();
  std::string text = test::ReadFile(report);
  // rfind at position 0 checks that the text starts with the data-source line; lines end in CRLF.
  EXPECT_EQ(text.rfind("Data Source " + test::SamplesDir() + "/shop.db\r\n", 0), 0u);
  // The report has one comma-separated line per field; this one is orders.status.
  EXPECT_NE(text.find("orders,status,adChar,Update,5,1,0,True,NOT NULL,n/a,Unknown\r\n"),
            std::string::npos);

  // A name without extension gets ".dts", also in a folder whose name holds a dot.
  std::filesystem::create_directory(dir_.File("v1.2"));
  prompter_.inputs.push_back(dir_.File("v1.2/shop"));
  form_->SaveStructure();
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.File("v1.2/shop.dts")));

  std::string dts = dir_.File("shop.dts");
  prompter_.inputs.push_back(dts);
  form_->SaveStructure();
  // Opening asks two questions before the name: whether to open a structure that may differ, and
  // whether to close the current connection.
  prompter_.answers.push_back(Answer::Yes);  // open although it may differ
  prompter_.answers.push_back(Answer::Yes);  // close the current connection
  prompter_.inputs.push_back(dts);
  form_->OpenStructure();
  EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 5);
  EXPECT_EQ(TableItem("products")->childCount(), 9);
  // A reopened structure works in Passive mode only; Active is not even offered.
  EXPECT_TRUE(test::Find<QRadioButton>(form_.get(), "PassiveRadio")->isChecked());
  EXPECT_FALSE(test::Find<QRadioButton>(form_.get(), "ActiveRadio")->isEnabled());
}

TEST_F(AdoFormTest, PasswordIsMaskedInTheWindowAndAbsentFromTheHistory) {
  const std::string secret = "Wind0w-secret";
  ConnectTo("Provider=MSDASQL.1;" + Shop() + ";UID=ann;PWD=" + secret);
  EXPECT_TRUE(test::Find<QRadioButton>(form_.get(), "ActiveRadio")->isEnabled());
  auto* tokens = test::Find<QListWidget>(form_.get(), "TokensList");
  // Four tokens are listed, yet no control searched below may show the password.
  ASSERT_EQ(tokens->count(), 4);
  // Every label, line edit, combo entry and list entry in the window is searched for the secret.
  for (QWidget* w : form_->findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(w)) EXPECT_FALSE(l->text().contains(ToQt(secret)));
    if (auto* e = qobject_cast<QLineEdit*>(w)) EXPECT_FALSE(e->text().contains(ToQt(secret)));
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) EXPECT_FALSE(c->itemText(i).contains(ToQt(secret)));
    if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->text().contains(ToQt(secret)));
  }
  form_.reset();  // destroying the window saves the history
  EXPECT_EQ(test::ReadFile(dir_.File("Quintara.INI")).find(secret), std::string::npos);
}

TEST_F(AdoFormTest, PassiveClickSetsFieldsByHand) {
  // Without the provider token, Passive is a plain choice with no question.
  ConnectTo(Shop());
  test::Find<QRadioButton>(form_.get(), "PassiveRadio")->click();
  EXPECT_EQ(form_->Session().Mode(), DbMode::Passive);
  // categories is the table clicked below, so the hand editor opens for it.
  OnNextDialog<TPassiveFields>([](TPassiveFields* d) {
    EXPECT_EQ(d->windowTitle(), "Set the Field Datatypes for categories");
    auto* add = test::Find<QPushButton>(d, "AddButton");
    auto* ok = test::Find<QPushButton>(d, "OkButton");
    auto* size = test::Find<QLineEdit>(d, "SizeEdit");
    // Sets the three check boxes to decided states; Add stays disabled until all three are
    // decided.
    auto decide = [d] {
      test::Find<QCheckBox>(d, "SkipCheck")->setCheckState(Qt::Unchecked);
      test::Find<QCheckBox>(d, "CanModifyCheck")->setCheckState(Qt::Checked);
      test::Find<QCheckBox>(d, "AllowNullsCheck")->setCheckState(Qt::Unchecked);
    };
    // adInteger needs neither a size nor a precision, only decided boxes.
    d->SelectField(0);
    d->ChooseType("adInteger");
    // The boxes are still undecided here.
    EXPECT_FALSE(add->isEnabled());
    decide();
    EXPECT_TRUE(add->isEnabled());
    add->click();
    // adDouble cannot be added with precision "0"; a character type needs a size.
    d->SelectField(1);
    decide();
    d->ChooseType("adDouble");
    test::Find<QLineEdit>(d, "PrecisionEdit")->setText("0");
    // A precision of 0 blocks Add.
    EXPECT_FALSE(add->isEnabled());
    d->ChooseType("adVarChar");
    // A character type needs a size, so Add stays disabled until one is typed.
    EXPECT_FALSE(add->isEnabled());
    size->setText("40");
    EXPECT_TRUE(add->isEnabled());
    add->click();
    // OK waits until every field of the table has been added; two of three are done so far.
    EXPECT_FALSE(ok->isEnabled());
    d->SelectField(2);
    decide();
    d->ChooseType("adLongVarChar");
    size->setText("500");
    add->click();
    EXPECT_TRUE(ok->isEnabled());
    // Selecting a character field shows its record and proposes Mixed.
    d->SelectField(1);
    EXPECT_EQ(test::Find<QLabel>(d, "StatusLine")->text(),
              "Also re-assignable to Quintara's Masks and TextObject datatypes");
    EXPECT_EQ(test::Find<QComboBox>(d, "BuildDataType")->currentText(), "Mixed");
    ok->click();
  });
  QTreeWidgetItem* categories = TableItem("categories");
  Tree()->setCurrentItem(categories);
  form_->ClickNode(categories);
  // One child item per field added in the dialog.
  ASSERT_EQ(categories->childCount(), 3);
  const TableNode* node = form_->Session().Tree().FindTable("categories");
  ASSERT_EQ(node->fields.size(), 3u);
  // Size is 40 as typed, Position is 2 for the second field, and Catalog holds the column name.
  EXPECT_EQ(node->fields[1].rec->AdoType, 129);  // "adVarChar" reads back as 129
  EXPECT_EQ(node->fields[1].rec->Size, 40);
  EXPECT_EQ(node->fields[1].rec->Position, 2);
  EXPECT_EQ(node->fields[1].rec->Catalog, "name");
  EXPECT_TRUE(node->fields[0].rec->CanModify);

  // Cancelling the editor for another table warns.
  OnNextDialog<TPassiveFields>([](TPassiveFields* d) { d->reject(); });
  QTreeWidgetItem* products = TableItem("products");
  form_->ClickNode(products);
  EXPECT_EQ(prompter_.LastText(), "Field(s) information for products not set.");
}

// Size and precision are whole numbers above 0: other characters are refused as typed, and a
// number out of range or 0 leaves "&Add" disabled instead of storing 0.
TEST(PassiveFieldsWindow, SizeAndPrecisionMustBeWholeNumbers) {
  DataObjectTree tree;
  ScriptedPrompter prompter;
  // A bare dialog for table t with one field a, with no window or connection around it.
  TPassiveFields d(tree, "t", {"a"}, prompter);
  auto* add = test::Find<QPushButton>(&d, "AddButton");
  // The three boxes are decided once, so in the cases below only the typed value decides Add.
  d.SelectField(0);
  test::Find<QCheckBox>(&d, "SkipCheck")->setCheckState(Qt::Unchecked);
  test::Find<QCheckBox>(&d, "CanModifyCheck")->setCheckState(Qt::Checked);
  test::Find<QCheckBox>(&d, "AllowNullsCheck")->setCheckState(Qt::Unchecked);
  struct Case {
    const char* type;
    const char* edit;
    const char* typed;
    const char* shown;
    bool accepted;
  };
  // Characters other than digits are dropped as typed ("abc", the minus of "-1", the dot and x of
  // "1.5x"), and the edit keeps at most ten characters; "00" is 0 and "2999999999" is out of
  // range, so Add stays disabled although the text remains.
  const Case cases[] = {
      {"adVarChar", "SizeEdit", "40", "40", true},
      {"adVarChar", "SizeEdit", "abc", "", false},
      {"adVarChar", "SizeEdit", "-1", "1", true},
      {"adVarChar", "SizeEdit", "00", "00", false},
      {"adVarChar", "SizeEdit", "99999999999", "9999999999", false},
      {"adVarChar", "SizeEdit", "2999999999", "2999999999", false},
      {"adDouble", "PrecisionEdit", "15", "15", true},
      {"adDouble", "PrecisionEdit", "1.5x", "15", true},
  };
  for (const Case& c : cases) {
    d.ChooseType(c.type);
    auto* edit = test::Find<QLineEdit>(&d, c.edit);
    edit->clear();
    // keyClicks sends real key events, so the edit filters them as it would a user's typing.
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.shown) << c.typed;
    EXPECT_EQ(add->isEnabled(), c.accepted) << c.type << " " << c.typed;
  }
}

TEST(DatatypesWindow, GridFromTheShippedFile) {
  // Datatypes.txt is read from one level above the samples folder.
  TDTForm form(test::SamplesDir() + "/../Datatypes.txt");
  form.Fill();
  auto* grid = test::Find<QTableWidget>(&form, "DatatypeGrid");
  ASSERT_GT(grid->rowCount(), 10);
  EXPECT_EQ(grid->columnCount(), 9);
  // The first row is a bold header.
  EXPECT_TRUE(grid->item(0, 0)->font().bold());
  EXPECT_EQ(grid->item(0, 1)->text(), "ADO DataType");
  // A missing file leaves the grid empty instead of failing.
  TDTForm missing("/no/such/Datatypes.txt");
  missing.Fill();
  EXPECT_EQ(test::Find<QTableWidget>(&missing, "DatatypeGrid")->rowCount(), 0);
}

}  // namespace
}  // namespace qz
