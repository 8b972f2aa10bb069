/*
 * Shows the DataObjects tool window, a front end that hands all database work to the DataObjects
 * session and mirrors its state back into the widgets. A connection string is typed or picked from
 * history and connected, and the session's tree of root, tables and fields is shown with each
 * item's depth stored under kLevelRole. The user then picks Active or Passive mode, and clicking a
 * table reads its fields through the session, opens any dialog the mode needs and adds the field
 * items. The field-info, index and error tabs read what the session now holds. Almost every action
 * ends in UpdateStates, which derives each control's enabled state from the session's engage
 * level, mode and connection.
 */
#include "database/forms/ado_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "database/ado_types.h"
#include "database/connection_string.h"
#include "database/forms/conn_edit_form.h"
#include "database/forms/data_view.h"
#include "database/forms/fields_form.h"
#include "database/forms/passive_fields.h"
#include "database/forms/sp_form.h"
#include "database/forms/table_export_actions.h"
#include "database/stored_procedures.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

// Depth of each tree item: 0 for the root, 1 for a table, 2 for a field; SelectedTable, ClickNode
// and the context menu all branch on it.
constexpr int kLevelRole = Qt::UserRole + 1;
// Paired by index with kFieldNames and with the field_values_ slots that ShowField fills, from 0
// for the name to 9 for Can Modify.
const char* const kFieldCaptions[10] = {"Fieldname", "Datatype",    "Size",    "Precision",
                                        "Position",  "Has Default", "Default", "Catalog",
                                        "Nullable",  "Can Modify"};
const char* const kFieldNames[10] = {
    "FieldnameValue",  "DatatypeValue", "SizeValue",    "PrecisionValue", "PositionValue",
    "HasDefaultValue", "DefaultValue",  "CatalogValue", "NullableValue",  "CanModifyValue"};

// A null item gives -1, so callers can test the level of tree_->currentItem() or itemAt() without
// a null check first.
int Level(const QTreeWidgetItem* item) {
  return item ? item->data(0, kLevelRole).toInt() : -1;
}

}  // namespace

TADOForm::TADOForm(Prompter& prompter, std::string history_ini, AdoFormHooks hooks, QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      prompter_(prompter),
      hooks_(std::move(hooks)),
      session_(std::make_unique<DataObjects>(prompter, std::move(history_ini))) {
  setObjectName("TADOForm");
  setWindowTitle("DataObjects");
  // The session reports engage changes here; the form reruns its automation hook, refreshes
  // control states and then forwards the change to the owner's hook.
  session_->on_engage = [this](bool on) {
    EngageAutomation(on);
    UpdateStates();
    if (hooks_.on_engage) hooks_.on_engage(on);
  };
  // A stored string never carries its password: ask for it, masked.
  session_->ask_password = [this](const std::string& conn) -> std::optional<std::string> {
    bool ok = false;
    QString pw =
        QInputDialog::getText(this, "DataObjects", ToQt("Password for " + MaskPassword(conn)),
                              QLineEdit::Password, QString(), &ok);
    // A cancelled prompt yields no password rather than an empty one.
    if (!ok) return std::nullopt;
    return FromQt(pw);
  };
  // Unlike SelectedTable, this gives a name only when a table item itself is current; with a field
  // item current it gives "".
  exports_ = new TableExportActions(this, *session_, prompter_, [this] {
    QTreeWidgetItem* item = tree_->currentItem();
    return Level(item) == 1 ? FromQt(item->text(0)) : std::string();
  });
  // exports_ must exist before BuildMenus, which adds its text-pipe action to the Action menu.
  BuildMenus();
  BuildAutomationMenus();
  pages_ = new QTabWidget(this);
  pages_->setObjectName("Pages");
  pages_->addTab(BuildConnectionPage(), "Connection");
  pages_->addTab(BuildObjectsPage(), "Objects");
  pages_->addTab(BuildPumpPage(), "Data Pump");
  // The Data Pump tab (index 2) starts hidden.
  pages_->setTabVisible(2, false);
  setCentralWidget(pages_);
  pump_panel_ =
      new QLabel(ToQt(std::string("PumpType: ") + PumpTypeName(PumpType::DatabaseDirect)), this);
  pump_panel_->setObjectName("PumpTypePanel");
  statusBar()->addWidget(pump_panel_);
  for (const std::string& entry : session_->History().Entries())
    connection_box_->addItem(ToQt(entry));
  // Index -1 fills the history list without choosing an entry, so the edit text starts empty.
  connection_box_->setCurrentIndex(-1);
  status_label_->setText("DataSet disconnected");
  // UpdateStates touches controls from every page, so it runs only after all pages are built.
  UpdateStates();
  resize(560, 620);
}

TADOForm::~TADOForm() = default;

void TADOForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  close_connection_ = file->addAction("&Close Connection", this, [this] { CloseConnection(); });
  close_connection_->setShortcut(QKeySequence("Ctrl+C"));
  save_structure_ = file->addAction("Save Database Structure", this, [this] { SaveStructure(); });
  save_structure_->setShortcut(QKeySequence("Ctrl+Alt+S"));
  open_structure_ = file->addAction("Open Database Structure", this, [this] { OpenStructure(); });
  open_structure_->setShortcut(QKeySequence("Ctrl+Alt+R"));
  file->addSeparator();
  // Close only hides the tool window; the session and its connection stay as they are.
  QAction* close = file->addAction("Close", this, [this] { hide(); });
  close->setShortcut(QKeySequence("Alt+X"));
  QMenu* connection = menuBar()->addMenu("&Connection");
  properties_ = connection->addAction("&Properties", this, [this] { ShowProperties(); });
  // No slot: Connect reads the checked state just before connecting, so a change takes effect at
  // the next connect.
  system_tables_ = connection->addAction("Get System Tables");
  system_tables_->setCheckable(true);
  stored_procedures_ =
      connection->addAction("Stored Procedures", this, [this] { ShowStoredProcedures(); });
  stored_procedures_->setToolTip("Display system stored procedures");
  QMenu* action = menuBar()->addMenu("&Action");
  // ClickNode does nothing while this is unchecked, which also turns off arrow-key and Expand all
  // reading.
  treeview_default_ = action->addAction("TreeView Default");
  treeview_default_->setCheckable(true);
  treeview_default_->setChecked(true);
  override_test_ = action->addAction("Override Test");
  override_test_->setCheckable(true);
  // ReadTableWithDialog reads this flag to skip the date-role dialog in Active mode.
  connect(override_test_, &QAction::toggled, this,
          [this](bool on) { session_->override_test = on; });
  action->addAction(exports_->RunTextPipeAction());
  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("Data&Types", this, [this] {
    if (hooks_.show_datatypes) hooks_.show_datatypes();
  });
  // Object names come from the captions, e.g. "&Close Connection" becomes "CloseConnectionAction".
  for (QAction* a : {close_connection_, save_structure_, open_structure_, properties_,
                     system_tables_, stored_procedures_, treeview_default_, override_test_})
    a->setObjectName(a->text().remove('&').remove(' ') + "Action");
}

QWidget* TADOForm::BuildConnectionPage() {
  auto* page = new QWidget(this);
  connection_box_ = new QComboBox(page);
  connection_box_->setObjectName("ConnectionBox");
  connection_box_->setEditable(true);
  connection_box_->setMaxVisibleItems(20);
  // Typed strings are not added to the list; after a successful connect the list is rebuilt from
  // the session history instead.
  connection_box_->setInsertPolicy(QComboBox::NoInsert);
  edit_button_ = new QToolButton(page);
  edit_button_->setObjectName("EditButton");
  edit_button_->setText("...");
  connect_button_ = new QPushButton("&Connect", page);
  connect_button_->setObjectName("ConnectButton");
  tokens_ = new QListWidget(page);
  tokens_->setObjectName("TokensList");
  auto* row = new QHBoxLayout;
  row->addWidget(connection_box_, 1);
  row->addWidget(edit_button_);
  row->addWidget(connect_button_);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Connection string:", page));
  layout->addLayout(row);
  layout->addWidget(new QLabel("Tokens:", page));
  layout->addWidget(tokens_, 1);
  connect(connect_button_, &QPushButton::clicked, this, [this] { Connect(); });
  connect(edit_button_, &QToolButton::clicked, this, [this] { EditConnectionString(); });
  // Tokens follow every edit of the text and are refreshed again on Enter.
  connect(connection_box_, &QComboBox::editTextChanged, this, [this] { RefreshTokens(); });
  connect(connection_box_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { RefreshTokens(); });
  return page;
}

QWidget* TADOForm::BuildObjectsPage() {
  auto* page = new QWidget(this);
  expand_button_ = new QToolButton(page);
  expand_button_->setObjectName("ExpandButton");
  expand_button_->setText("Expand all");
  expand_button_->setToolTip("Expand all tables objects, hit the ESC to stop");
  active_ = new QRadioButton("Active", page);
  active_->setObjectName("ActiveRadio");
  passive_ = new QRadioButton("Passive", page);
  passive_->setObjectName("PassiveRadio");
  active_->setToolTip(
      "Active: the driver reports every column's type; you only choose the date roles");
  passive_->setToolTip("Passive: you set every field's type, size and precision by hand");
  view_button_ = new QToolButton(page);
  view_button_->setObjectName("ViewButton");
  view_button_->setText("View");
  view_button_->setToolTip("View selected object data");
  connect(view_button_, &QToolButton::clicked, this, [this] { ViewSelectedData(); });
  auto* tools = new QHBoxLayout;
  tools->addWidget(expand_button_);
  tools->addWidget(view_button_);
  tools->addStretch();
  tools->addWidget(active_);
  tools->addWidget(passive_);
  connect(expand_button_, &QToolButton::clicked, this, [this] { ExpandAll(); });
  connect(active_, &QRadioButton::clicked, this, [this] { ChooseActive(); });
  connect(passive_, &QRadioButton::clicked, this, [this] { ChoosePassive(); });

  tree_ = new QTreeWidget(page);
  tree_->setObjectName("ObjectTree");
  tree_->setHeaderHidden(true);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Routes the tree's key events through eventFilter, for arrow-key selection and Esc during
  // Expand all.
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ClickNode(item); });
  // The item under the cursor becomes current so that the actions, which read SelectedTable, act
  // on it; over empty space the level is -1 and every level-gated entry is disabled.
  connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTreeWidgetItem* item = tree_->itemAt(at);
    if (item) tree_->setCurrentItem(item);
    QMenu menu(this);
    const int level = Level(item);
    QAction* report = menu.addAction("Export Database Structure (Active Mode)", this,
                                     [this] { ExportStructure(); });
    // The structure export is offered for the root or a table; the other entries only for a table.
    report->setEnabled(level == 0 || level == 1);
    QAction* profile =
        menu.addAction("Create Profile", this, [this] { MakeProfileFromSelected(); });
    profile->setEnabled(level == 1);
    QAction* remove = menu.addAction("Remove this object", this, [this] {
      // The tree is rebuilt only when the session reports that the table was removed.
      if (session_->RemoveTable(FromQt(SelectedTable()))) RefreshTree();
    });
    remove->setEnabled(level == 1);
    QAction* unallocate = menu.addAction("Unallocate Object(s)", this, [this] {
      if (session_->UnallocateTable(FromQt(SelectedTable()))) RefreshTree();
    });
    unallocate->setEnabled(level == 1);
    menu.addSeparator();
    exports_->AddPopupEntries(menu);
    menu.exec(tree_->viewport()->mapToGlobal(at));
  });

  sub_pages_ = new QTabWidget(page);
  sub_pages_->setObjectName("SubPages");
  auto* objects = new QWidget(sub_pages_);
  auto* objects_layout = new QVBoxLayout(objects);
  objects_layout->addLayout(tools);
  objects_layout->addWidget(tree_, 1);
  status_label_ = new QLabel(objects);
  status_label_->setObjectName("StatusLabel");
  objects_layout->addWidget(status_label_);
  sub_pages_->addTab(objects, "Objects");

  auto* info = new QWidget(sub_pages_);
  auto* form = new QFormLayout;
  // Ten value labels, indexed the same way as kFieldCaptions.
  for (int i = 0; i < 10; ++i) {
    field_values_[i] = new QLabel(info);
    field_values_[i]->setObjectName(kFieldNames[i]);
    field_values_[i]->setAutoFillBackground(true);
    form->addRow(kFieldCaptions[i], field_values_[i]);
  }
  previous_field_ = new QPushButton("< Previous", info);
  previous_field_->setObjectName("PreviousFieldButton");
  next_field_ = new QPushButton("Next >", info);
  next_field_->setObjectName("NextFieldButton");
  connect(previous_field_, &QPushButton::clicked, this, [this] { PreviousField(); });
  connect(next_field_, &QPushButton::clicked, this, [this] { NextField(); });
  auto* nav = new QHBoxLayout;
  nav->addWidget(previous_field_);
  nav->addWidget(next_field_);
  auto* info_layout = new QVBoxLayout(info);
  info_layout->addLayout(form);
  info_layout->addLayout(nav);
  info_layout->addStretch();
  sub_pages_->addTab(info, "Field Info");

  auto* indexes = new QWidget(sub_pages_);
  index_list_ = new QListWidget(indexes);
  index_list_->setObjectName("IndexList");
  index_fields_ = new QLabel(indexes);
  index_fields_->setObjectName("IndexFields");
  index_descending_ = new QLabel(indexes);
  index_descending_->setObjectName("IndexDescending");
  auto* index_form = new QFormLayout;
  index_form->addRow("Fields", index_fields_);
  index_form->addRow("Descending fields", index_descending_);
  index_form->addRow("Case-insensitive fields", new QLabel(indexes));
  const char* checks[4] = {"Primary", "Unique", "Descending", "Case Insensitive"};
  auto* index_layout = new QVBoxLayout(indexes);
  index_layout->addWidget(index_list_, 1);
  index_layout->addLayout(index_form);
  for (int i = 0; i < 4; ++i) {
    index_checks_[i] = new QCheckBox(checks[i], indexes);
    index_checks_[i]->setObjectName(QString(checks[i]).remove(' ') + "Check");
    // The checks ignore mouse and focus, so they only display what ShowIndexes sets.
    index_checks_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    index_checks_[i]->setFocusPolicy(Qt::NoFocus);
    index_layout->addWidget(index_checks_[i]);
  }
  sub_pages_->addTab(indexes, "Indexes");

  auto* other = new QWidget(sub_pages_);
  error_list_ = new QListWidget(other);
  error_list_->setObjectName("ErrorList");
  clear_errors_ = new QPushButton("Clear", other);
  clear_errors_->setObjectName("ClearButton");
  connect(clear_errors_, &QPushButton::clicked, this, [this] {
    session_->ClearErrorLines();
    RefreshErrors();
  });
  auto* other_layout = new QVBoxLayout(other);
  other_layout->addWidget(error_list_, 1);
  other_layout->addWidget(clear_errors_);
  sub_pages_->addTab(other, "Other");
  // Indexes load lazily when their tab is opened; ShowIndexes skips a filled list, and ClickNode
  // empties the list so the next visit reloads it for the new table.
  connect(sub_pages_, &QTabWidget::currentChanged, this, [this](int i) {
    if (sub_pages_->tabText(i) == "Indexes") ShowIndexes();
  });

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(sub_pages_);
  return page;
}

void TADOForm::UpdateStates() {
  // Only engage level 2 counts as engaged; any other value leaves the controls as for a
  // disconnected session.
  const bool engaged = session_->Engaged() == 2;
  const bool mode = session_->Mode() != DbMode::None;
  connection_box_->setEnabled(!engaged);
  edit_button_->setEnabled(!engaged);
  connect_button_->setEnabled(!engaged);
  close_connection_->setEnabled(session_->IsConnected());
  properties_->setEnabled(engaged);
  expand_button_->setEnabled(engaged && mode);
  // Every sub-tab after Objects (Field Info, Indexes, Other) needs an engaged session.
  for (int i = 1; i < sub_pages_->count(); ++i) sub_pages_->setTabEnabled(i, engaged);
  tree_->setEnabled(engaged && mode);
  status_label_->setText(engaged ? "DataSet Active" : "");
  // A chosen mode disables the other one; Active needs a driver that reports column types.
  active_->setEnabled((!engaged || session_->ActiveOffered()) &&
                      session_->Mode() != DbMode::Passive);
  passive_->setEnabled(session_->Mode() != DbMode::Active);
  const bool passive = session_->Mode() == DbMode::Passive;
  save_structure_->setEnabled(passive);
  // A saved structure may be opened while disconnected or in Passive mode.
  open_structure_->setEnabled(!session_->IsConnected() || passive);
  override_test_->setEnabled(session_->Mode() == DbMode::Active);
  // Every server with procedures; one without says so when asked.
  stored_procedures_->setEnabled(engaged);
  view_button_->setEnabled(engaged && mode);
  // Ending with RefreshErrors keeps the Other tab in step with the session after each state
  // change.
  UpdateBulkMenu();
  RefreshErrors();
}

void TADOForm::RefreshTokens() {
  tokens_->clear();
  for (const std::string& t : ConnectionTokens(FromQt(connection_box_->currentText())))
    tokens_->addItem(ToQt(t));
}

bool TADOForm::Connect() {
  std::string text = FromQt(connection_box_->currentText());
  // Empty text returns at once without touching the session; on a failed connect the box keeps
  // what was typed.
  if (text.empty()) return false;
  session_->system_tables = system_tables_->isChecked();
  if (!session_->Connect(text)) return false;
  // The box shows the stored (password-free) string.
  connection_box_->clear();
  for (const std::string& entry : session_->History().Entries())
    connection_box_->addItem(ToQt(entry));
  connection_box_->setCurrentIndex(0);
  RefreshTokens();
  // An auto-exclusive radio group will not let its checked button be unchecked, so exclusivity is
  // turned off while both are cleared and then turned back on.
  active_->setAutoExclusive(false);
  active_->setChecked(false);
  passive_->setChecked(false);
  active_->setAutoExclusive(true);
  RefreshTree();
  UpdateStates();
  // Moves to the Objects page, which ChooseActive and ChoosePassive require before they act.
  pages_->setCurrentIndex(1);
  return true;
}

void TADOForm::CloseConnection() {
  session_->CloseConnection();
  tree_->clear();
  // Index -1 and then an empty edit text clear both the selection and the typed text.
  connection_box_->setCurrentIndex(-1);
  connection_box_->setEditText("");
  tokens_->clear();
  active_->setAutoExclusive(false);
  active_->setChecked(false);
  passive_->setChecked(false);
  active_->setAutoExclusive(true);
  pages_->setCurrentIndex(0);
  UpdateStates();
  // The owner's new_layout hook runs after the form is back on the Connection page.
  if (hooks_.new_layout) hooks_.new_layout();
}

void TADOForm::EditConnectionString() {
  session_->Log().Add("EditConnectionString");
  std::string before = FromQt(connection_box_->currentText());
  TConnEditForm dialog(before, prompter_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  std::string after = dialog.Result();
  // The box and tokens change only when the dialog is accepted with a different string.
  if (after != before) {
    connection_box_->setEditText(ToQt(after));
    RefreshTokens();
  }
}

void TADOForm::ChooseActive() {
  // Ignored unless the Objects page is showing; if the session refuses Active, no control changes.
  if (pages_->currentIndex() != 1 || !session_->ChooseActive()) return;
  passive_->setEnabled(false);
  // Unchecking also clears session_->override_test through the toggled connection.
  override_test_->setChecked(false);
  UpdateStates();
}

void TADOForm::ChoosePassive() {
  if (pages_->currentIndex() != 1) return;
  if (!session_->ChoosePassive()) {
    // The click has already moved the exclusive check to Passive, so a refusal while in Active
    // mode puts the check back on Active.
    if (session_->Mode() == DbMode::Active) active_->setChecked(true);
    UpdateStates();
    return;
  }
  active_->setEnabled(false);
  override_test_->setChecked(false);
  UpdateStates();
}

void TADOForm::RefreshTree() {
  tree_->clear();
  const DataObjectTree& tree = session_->Tree();
  // With no root name the tree stays empty.
  if (tree.root.empty()) return;
  auto* root = new QTreeWidgetItem(tree_, QStringList(ToQt(tree.root)));
  root->setData(0, kLevelRole, 0);
  // Only fields the session already holds get items; a table read nowhere yet has no children,
  // which ClickNode takes as not read.
  for (const TableNode& t : tree.tables) {
    auto* table = new QTreeWidgetItem(root, QStringList(ToQt(t.name)));
    table->setData(0, kLevelRole, 1);
    for (const FieldNode& f : t.fields) {
      auto* field = new QTreeWidgetItem(table, QStringList(ToQt(f.name)));
      field->setData(0, kLevelRole, 2);
    }
  }
  // Depth 0 shows the tables under the root but keeps their fields folded.
  tree_->expandToDepth(0);
}

void TADOForm::ViewSelectedData() {
  const std::string table = FromQt(SelectedTable());
  if (table.empty() || !session_->IsConnected()) return;
  session_->Log().Add("Open table", table);
  ShowDataView(this, session_->Connection(), table, prompter_, cache_rows_);
}

void TADOForm::ShowStoredProcedures() {
  if (!session_->IsConnected()) return;
  std::vector<std::string> names;
  try {
    // A DbError is handled like a database without procedures.
    names = StoredProcedureNames(session_->Connection());
  } catch (const DbError&) {
    names.clear();
  }
  if (names.empty()) {
    prompter_.Inform("This database has no stored procedures.");
    return;
  }
  // The name of the tree's root item, or "" when the tree is empty, is passed to the procedure
  // form.
  const std::string root =
      tree_->topLevelItemCount() ? FromQt(tree_->topLevelItem(0)->text(0)) : std::string();
  TSPForm form(session_->Connection(), prompter_, root, hooks_.report_folder, this);
  form.exec();
}

QString TADOForm::SelectedTable() const {
  QTreeWidgetItem* item = tree_->currentItem();
  // A field item stands for its table; the root or no selection gives an empty string.
  if (Level(item) == 2) item = item->parent();
  return Level(item) == 1 ? item->text(0) : QString();
}

bool TADOForm::ReadTableWithDialog(const std::string& table) {
  // not_set reports, logs and returns false, so "accepted || not_set()" gives true on acceptance
  // and otherwise warns and gives false.
  auto not_set = [this, &table] {
    prompter_.Beep();
    std::string text = "Field(s) information for " + table + " not set.";
    prompter_.Warn(text);
    session_->Log().Add(text);
    return false;
  };
  if (session_->Mode() == DbMode::Passive) {
    // Passive: the user sets each field's attributes by hand.
    std::vector<std::string> names;
    try {
      // Passive mode only needs the column names; their attributes come from the dialog.
      for (const RecordsetField& f : session_->Connection().OpenTableFields(table))
        names.push_back(f.name);
    } catch (const DbError&) {
      prompter_.Fail("Error when opening " + table);
      return false;
    }
    TPassiveFields dialog(session_->Tree(), table, names, prompter_, this);
    return dialog.exec() == QDialog::Accepted || not_set();
  }
  if (!session_->ReadTable(table)) {
    // The session records why the read failed; showing its error lines makes that visible.
    RefreshErrors();
    return false;
  }
  // A successful ReadTable is relied on to have put the table into the session tree.
  const TableNode* node = session_->Tree().FindTable(table);
  bool dates = false;
  for (const FieldNode& f : node->fields)
    dates = dates || (f.rec && IsDateTimeType(f.rec->AdoType));
  // The date-role dialog opens only when some read field has a date-time ADO type and Override
  // Test is off.
  if (dates && !session_->override_test) {
    TFieldsForm dialog(session_->Tree(), table, prompter_, this);
    if (dialog.exec() != QDialog::Accepted) return not_set();
  }
  return true;
}

void TADOForm::ClickNode(QTreeWidgetItem* item) {
  if (!item) return;
  const int level = Level(item);
  // The level is computed first, but nothing happens while TreeView Default is unchecked.
  if (!treeview_default_->isChecked()) return;
  // A table is read only on its first click, while it has no field items and a mode is chosen; the
  // result of the read is not checked.
  if (level == 1 && item->childCount() == 0 && session_->Mode() != DbMode::None) {
    std::string table = FromQt(item->text(0));
    ReadTableWithDialog(table);
    // Rebuild this table's children from the session.
    if (const TableNode* node = session_->Tree().FindTable(table)) {
      for (const FieldNode& f : node->fields) {
        auto* field = new QTreeWidgetItem(item, QStringList(ToQt(f.name)));
        field->setData(0, kLevelRole, 2);
      }
    }
  }
  if (level == 1 && item->childCount() > 0) {
    // Sets the navigation range to the table's fields with no current field, so the first Next
    // shows the first field.
    range_first_ = item->child(0);
    range_last_ = item->child(item->childCount() - 1);
    range_current_ = nullptr;
    next_field_->setEnabled(true);
    previous_field_->setEnabled(false);
    for (QLabel* l : field_values_) l->clear();
  } else if (level == 2) {
    // A clicked field becomes a range of one and is shown at once.
    range_first_ = range_last_ = range_current_ = item;
    ShowField(item);
  }
  // Emptying the index list makes the Indexes tab reload for the new selection.
  index_list_->clear();
}

void TADOForm::ShowField(QTreeWidgetItem* item) {
  const TableNode* table = session_->Tree().FindTable(FromQt(item->parent()->text(0)));
  const FieldNode* field = nullptr;
  // Matches by name and keeps the last match.
  if (table)
    for (const FieldNode& f : table->fields)
      if (ToQt(f.name) == item->text(0)) field = &f;
  // Labels and highlights are reset first, so a field with no read record shows only its name.
  for (QLabel* l : field_values_) {
    l->clear();
    l->setStyleSheet("");
  }
  field_values_[0]->setText(item->text(0));
  if (!field || !field->rec) return;
  const TMyRec& r = *field->rec;
  static const char* const roles[] = {"DateTimes-", "Dates-", "Times-"};
  std::string type = AdoTypeName(r.AdoType);
  // DateKind 0 to 2 prefixes the role to the type: kind 1 with type name T shows "Dates-T" on a
  // yellow background.
  if (r.DateKind >= 0 && r.DateKind <= 2) {
    type = roles[r.DateKind] + type;
    field_values_[1]->setStyleSheet("background-color: yellow; color: blue;");
  }
  field_values_[1]->setText(ToQt(type));
  field_values_[2]->setText(QString::number(r.Size));
  field_values_[3]->setText(QString::number(r.Precision));
  field_values_[4]->setText(QString::number(r.Position));
  field_values_[5]->setText(ToQt(r.HasDefault));
  field_values_[6]->setText(ToQt(r.DefaultValue));
  field_values_[7]->setText(ToQt(r.Catalog));
  field_values_[8]->setText(r.Nullable ? "True" : "False");
  field_values_[9]->setText(r.CanModify ? "True" : "False");
  // A field that cannot be modified shows False in red.
  field_values_[9]->setStyleSheet(r.CanModify ? "color: black;" : "color: red;");
}

void TADOForm::NextField() {
  if (!range_first_) return;
  QTreeWidgetItem* parent = range_first_->parent();
  // From no current field, Next shows the first one; at the last field it stays there. With three
  // fields, three Next clicks show f0, f1 and f2, and the third disables Next.
  if (!range_current_)
    range_current_ = range_first_;
  else if (range_current_ != range_last_)
    range_current_ = parent->child(parent->indexOfChild(range_current_) + 1);
  tree_->setCurrentItem(range_current_);
  ShowField(range_current_);
  next_field_->setEnabled(range_current_ != range_last_);
  previous_field_->setEnabled(range_current_ != range_first_);
}

void TADOForm::PreviousField() {
  // Does nothing at the first field or before any field is shown.
  if (!range_current_ || range_current_ == range_first_) return;
  QTreeWidgetItem* parent = range_current_->parent();
  range_current_ = parent->child(parent->indexOfChild(range_current_) - 1);
  tree_->setCurrentItem(range_current_);
  ShowField(range_current_);
  previous_field_->setEnabled(range_current_ != range_first_);
  next_field_->setEnabled(true);
}

void TADOForm::ShowIndexes() {
  // A filled list means this table's indexes are already shown; with an empty tree there is
  // nothing to read.
  if (index_list_->count() > 0 || tree_->topLevelItemCount() == 0) return;
  std::string table = FromQt(SelectedTable());
  if (table.empty()) return;
  std::vector<IndexInfo> indexes;
  try {
    indexes = session_->Connection().Indexes(table);
  } catch (const DbError&) {
    // A DbError leaves the list empty, so reopening the tab tries again.
    return;
  }
  for (const IndexInfo& x : indexes)
    index_list_->addItem(ToQt(x.name.empty() ? "<Primary>" : x.name));
  // indexes is captured by copy, so the handler still has the list after this method returns.
  auto show = [this, indexes](int row) {
    if (row < 0 || row >= static_cast<int>(indexes.size())) return;
    const IndexInfo& x = indexes[row];
    auto join = [](const std::vector<std::string>& v) {
      std::string out;
      for (const std::string& s : v) out += (out.empty() ? "" : ";") + s;
      return ToQt(out);
    };
    index_fields_->setText(join(x.fields));
    index_descending_->setText(join(x.descending_fields));
    index_checks_[0]->setChecked(x.primary);
    index_checks_[1]->setChecked(x.unique);
    index_checks_[2]->setChecked(!x.descending_fields.empty());
    index_checks_[3]->setChecked(false);
  };
  // Removes the handler of the previous table, so only the current table's list answers row
  // changes.
  disconnect(index_list_, &QListWidget::currentRowChanged, nullptr, nullptr);
  connect(index_list_, &QListWidget::currentRowChanged, this, show);
  // Selecting row 0 emits currentRowChanged, which fills the details for the first index.
  if (!indexes.empty()) index_list_->setCurrentRow(0);
}

void TADOForm::RefreshErrors() {
  error_list_->clear();
  for (const std::string& line : session_->ErrorLines()) error_list_->addItem(ToQt(line));
  clear_errors_->setEnabled(error_list_->count() > 0);
}

void TADOForm::ExpandAll() {
  // Reset before asking, so an Esc from an earlier run does not stop this one.
  stop_request_ = false;
  if (!prompter_.AskYesNo("Find info for and expand all data objects?")) return;
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  if (!root) return;
  for (int i = 0; i < root->childCount() && !stop_request_; ++i) {
    QTreeWidgetItem* table = root->child(i);
    tree_->setCurrentItem(table);
    // Each table is read as if clicked, which may open the field dialogs in turn.
    ClickNode(table);
    table->setExpanded(true);
    // Handling events between tables lets an Esc reach keyPressEvent or eventFilter and set
    // stop_request_.
    QApplication::processEvents();
  }
  // The button is disabled only after a run that went through every table.
  if (!stop_request_) expand_button_->setEnabled(false);
  session_->Log().Add("ExpandAllTables");
}

void TADOForm::keyPressEvent(QKeyEvent* event) {
  // Esc while the tree or the Expand all button has focus asks whether to stop, and the key goes
  // no further.
  if (event->key() == Qt::Key_Escape && (tree_->hasFocus() || expand_button_->hasFocus())) {
    if (prompter_.AskToStop("Stop Expanding?")) stop_request_ = true;
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TADOForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_ && event->type() == QEvent::KeyRelease) {
    int key = static_cast<QKeyEvent*>(event)->key();
    // Qt numbers the four arrow keys contiguously from Left to Down; a key release there treats
    // the newly current item as clicked, so field info follows the keyboard.
    if (key >= Qt::Key_Left && key <= Qt::Key_Down) ClickNode(tree_->currentItem());
  }
  if (watched == tree_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (prompter_.AskToStop("Stop Expanding?")) stop_request_ = true;
    // Returning true keeps the tree from handling the Esc itself.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TADOForm::ExportStructure() {
  const std::string root = session_->Tree().root;
  if (!prompter_.AskYesNo("Save " + root + " data structure to file?")) return;
  // The default file name is the root name plus ".TXT", in the report folder.
  std::optional<std::string> path =
      prompter_.SaveFile("Export Database Structure", {{"Text File *. TXT", "*.TXT"}},
                         hooks_.report_folder, root + ".TXT");
  if (!path) return;
  // The wait cursor covers the whole report write and is restored afterwards.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  session_->WriteStructureReport(*path);
  QApplication::restoreOverrideCursor();
}

void TADOForm::SaveStructure() {
  std::optional<std::string> path =
      prompter_.SaveFile("Save Database Structure", {{"DB structure stream *.dts", "*.dts"}},
                         hooks_.structure_folder, "");
  if (!path) return;
  // A name typed without an extension gets ".dts": "shop" becomes "shop.dts", while "shop.bak" is
  // kept as it is.
  if (!std::filesystem::path(*path).has_extension()) *path += ".dts";
  session_->SaveStructure(*path);
}

void TADOForm::OpenStructure() {
  if (!prompter_.AskYesNo(kOpenStructureQuestion)) return;
  if (session_->IsConnected()) {
    if (!prompter_.AskYesNo("Close current connection?")) return;
    // The connection is closed before the file is chosen, so cancelling the file dialog still
    // leaves the session disconnected.
    session_->CloseConnection();
  }
  std::optional<std::string> path = prompter_.OpenFile(
      "Open Database Structure", {{"DB structure stream *.dts", "*.dts"}}, hooks_.structure_folder);
  if (!path) return;
  // The Objects page is shown before loading, so it is already in front if the load fails.
  pages_->setCurrentIndex(1);
  if (!session_->OpenStructure(*path)) {
    UpdateStates();
    return;
  }
  connection_box_->clear();
  for (const std::string& entry : session_->History().Entries())
    connection_box_->addItem(ToQt(entry));
  connection_box_->setCurrentIndex(0);
  RefreshTokens();
  RefreshTree();
  tree_->expandAll();
  // A loaded structure is shown in Passive mode, with Active locked.
  passive_->setChecked(true);
  active_->setEnabled(false);
  UpdateStates();
}

void TADOForm::ShowProperties() {
  if (!session_->IsConnected()) return;
  std::string text;
  auto add = [&text](const std::string& name, const std::string& value) {
    char line[64];
    // Each name is left-aligned in 30 columns before ": ", e.g. "Provider" is followed by 22
    // spaces; the 64-byte buffer cuts longer names short.
    std::snprintf(line, sizeof line, "%-30s: ", name.c_str());
    text += line + value + "\n";
  };
  for (const auto& [name, value] : session_->Connection().Properties()) add(name, value);
  // The connection string is shown with its password masked.
  add("Extended Properties", MaskPassword(session_->ConnectionString()));
  QDialog box(this);
  box.setObjectName("ConnectionProperties");
  box.setWindowTitle("Connection Properties");
  // The box takes half the screen, or 512 by 384 when no screen is known.
  QSize screen = this->screen() ? this->screen()->size() : QSize(1024, 768);
  box.resize(screen.width() / 2, screen.height() / 2);
  auto* memo = new QPlainTextEdit(ToQt(text), &box);
  memo->setObjectName("PropertiesMemo");
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFont("Courier", 9));
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  ok->setCenterButtons(true);
  connect(ok, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(memo);
  layout->addWidget(ok);
  box.exec();
}

void TADOForm::MakeProfileFromSelected() {
  std::string table = FromQt(SelectedTable());
  if (table.empty() || !hooks_.profile) return;
  const TableNode* node = session_->Tree().FindTable(table);
  // A table known to the session but with no fields read yet is clicked first so that its fields
  // get read; this happens only when a table item itself is current.
  if (node && node->fields.empty()) {
    QTreeWidgetItem* item = tree_->currentItem();
    if (Level(item) == 1) ClickNode(item);
  }
  // The profile_changed hook runs only when the session reports that the profile was made.
  if (session_->MakeProfile(*hooks_.profile, table, hooks_.new_layout) && hooks_.profile_changed)
    hooks_.profile_changed();
}

}  // namespace qz
