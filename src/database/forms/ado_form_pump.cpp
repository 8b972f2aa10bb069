// The automation half of the DataObjects window: adding objects, the automation container,
// the pump type and the "Data Pump" page with its run.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/completion_sound.h"
#include "bulkcopy/forms/server_form.h"
#include "bulkcopy/native_pump.h"
#include "bulkcopy/program_pump.h"
#include "database/automation_add.h"
#include "database/connection_string.h"
#include "database/forms/ado_form.h"
#include "database/forms/status_form.h"
#include "platform/forms/progress_window.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "settings/settings.h"

namespace qz {

namespace {

// Shared by the save and open dialogs for automation profiles: the description shown, then the
// pattern matched.
const FileFilter kContainerFilter{"VK-Automation Container *.qza", "*.qza"};
// The order matters: RefreshPumpPage fills counters_ by the same index from errors, exceptions,
// object records and total records, and BuildPumpPage derives each label and object name from
// these texts.
const char* const kCounterNames[4] = {"Errors", "Exceptions", "Object Records", "Total Records"};

}  // namespace

// Both menus, their actions and the Add toolbar buttons are created here. UpdateBulkMenu runs at
// the end and reads session_, so the session must already exist when this is called.
void TADOForm::BuildAutomationMenus() {
  QMenu* automation = menuBar()->addMenu("A&utomation");
  QAction* open =
      automation->addAction("Open Automation Profile", this, [this] { OpenAutomation(); });
  open->setShortcut(QKeySequence("Ctrl+O"));
  save_automation_ =
      automation->addAction("Save Automation Profile", this, [this] { SaveAutomation(); });
  save_automation_->setShortcut(QKeySequence("Ctrl+S"));
  // Stays disabled until ObjectsChanged enables it, which happens after objects are added or after
  // a container without a connection string is opened.
  save_automation_->setEnabled(false);
  QAction* reset = automation->addAction("Reset Automation", this, [this] { ResetAutomation(); });
  reset->setShortcut(QKeySequence("Ctrl+R"));
  QMenu* bulk = menuBar()->addMenu("&Bulk");
  generic_output_ = bulk->addAction("Generic Output (default)", this, [this] { GenericOutput(); });
  generic_output_->setShortcut(QKeySequence("Ctrl+G"));
  generic_output_->setCheckable(true);
  generic_output_->setChecked(true);
  bcp_settings_ =
      bulk->addAction("BCP Settings", this, [this] { OpenBulkSettings(PumpType::SqlServerBcp); });
  loader_settings_ = bulk->addAction("SQL* Loader Settings", this,
                                     [this] { OpenBulkSettings(PumpType::SqlLoader); });
  bulk->addSeparator();
  pg_copy_ = bulk->addAction(PumpTypeName(PumpType::PostgresCopy), this,
                             [this] { ChooseNativeLoad(PumpType::PostgresCopy); });
  load_data_ = bulk->addAction(PumpTypeName(PumpType::MariaDbLoadData), this,
                               [this] { ChooseNativeLoad(PumpType::MariaDbLoadData); });
  // The output types are a radio group of check marks.
  auto* outputs = new QActionGroup(this);
  // A QActionGroup is exclusive by default, so only one output type carries the check mark.
  // Triggering a settings entry therefore moves the mark at once, and OpenBulkSettings has to put
  // it back when the dialog is cancelled.
  for (QAction* a : {generic_output_, bcp_settings_, loader_settings_, pg_copy_, load_data_}) {
    a->setCheckable(true);
    outputs->addAction(a);
  }
  // The object name is the text with '&', spaces, parentheses and '*' removed, plus "Action". For
  // example, "Generic Output (default)" becomes "GenericOutputdefaultAction" and "SQL* Loader
  // Settings" becomes "SQLLoaderSettingsAction".
  for (QAction* a : {open, save_automation_, reset, generic_output_, bcp_settings_,
                     loader_settings_, pg_copy_, load_data_})
    a->setObjectName(a->text().remove('&').remove(' ').remove('(').remove(')').remove('*') +
                     "Action");
  UpdateBulkMenu();

  QToolBar* tools = addToolBar("Automation");
  tools->setObjectName("AutomationToolBar");
  add_selected_ = new QToolButton(tools);
  add_selected_->setObjectName("AddSelectedButton");
  add_selected_->setText("Add");
  add_selected_->setToolTip("Add selected table object for automation");
  add_all_ = new QToolButton(tools);
  add_all_->setObjectName("AddAllButton");
  add_all_->setText("Add all");
  add_all_->setToolTip("Add all active table objects for automation");
  tools->addWidget(add_selected_);
  tools->addWidget(add_all_);
  connect(add_selected_, &QToolButton::clicked, this, [this] { AddSelectedTableForAutomation(); });
  connect(add_all_, &QToolButton::clicked, this, [this] { AddAllTablesForAutomation(); });
}

// The page's counters_ and pump_grid_ must exist before RefreshPumpPage runs, because
// EngageAutomation and Pump both call it.
QWidget* TADOForm::BuildPumpPage() {
  pump_page_ = new QWidget(this);
  pump_page_->setObjectName("DataPumpPage");
  auto* layout = new QVBoxLayout(pump_page_);
  pump_button_ = new QPushButton("&Pump", pump_page_);
  pump_button_->setObjectName("PumpButton");
  connect(pump_button_, &QPushButton::clicked, this, [this] { Pump(); });
  auto* counters = new QGridLayout;
  // Each counter is a row with its name in column 0 and its value in column 1. Column 2 is left
  // empty and takes the spare width, so the numbers stay next to their names.
  for (int i = 0; i < 4; ++i) {
    counters->addWidget(new QLabel(kCounterNames[i], pump_page_), i, 0);
    counters_[i] = new QLabel("0", pump_page_);
    counters_[i]->setObjectName(QString(kCounterNames[i]).remove(' ') + "Counter");
    counters_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counters_[i]->setMinimumWidth(90);
    counters->addWidget(counters_[i], i, 1);
  }
  counters->setColumnStretch(2, 1);
  // The grid starts with one empty row. Column 0 holds only the status icon, and the Status column
  // takes up the remaining width.
  pump_grid_ = new QTableWidget(1, 4, pump_page_);
  pump_grid_->setObjectName("PumpStatusGrid");
  pump_grid_->setHorizontalHeaderLabels({"", "Object", "Status", "Records"});
  pump_grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  pump_grid_->setColumnWidth(0, 28);
  pump_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  container_label_ = new QLabel(pump_page_);
  container_label_->setObjectName("ContainerLabel");
  layout->addWidget(pump_button_, 0, Qt::AlignLeft);
  layout->addLayout(counters);
  layout->addWidget(pump_grid_, 1);
  layout->addWidget(container_label_);
  return pump_page_;
}

void TADOForm::RefreshPumpPage() {
  const PumpCounters& c = pump_state_.counters;
  const std::int64_t values[4] = {c.errors, c.exceptions, c.object_records, c.total_records};
  for (int i = 0; i < 4; ++i) counters_[i]->setText(QString::number(values[i]));
  const auto& rows = pump_state_.rows;
  pump_grid_->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const PumpStatusRow& row = rows[static_cast<std::size_t>(r)];
    // The information icon is the default, so any mark other than Ok or Failed keeps it.
    QStyle::StandardPixmap picture = QStyle::SP_MessageBoxInformation;
    if (MarkOf(row.status) == StatusMark::Ok) picture = QStyle::SP_DialogApplyButton;
    if (MarkOf(row.status) == StatusMark::Failed) picture = QStyle::SP_MessageBoxCritical;
    // A new item is built on every refresh; setItem deletes the item it replaces in that cell.
    auto* mark = new QTableWidgetItem(style()->standardIcon(picture), QString());
    pump_grid_->setItem(r, 0, mark);
    pump_grid_->setItem(r, 1, new QTableWidgetItem(ToQt(row.object)));
    pump_grid_->setItem(r, 2, new QTableWidgetItem(ToQt(row.status)));
    auto* records = new QTableWidgetItem(QString::number(row.records));
    records->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pump_grid_->setItem(r, 3, records);
  }
  // Making the last row current keeps the most recently reported object in view.
  if (!rows.empty()) pump_grid_->setCurrentCell(static_cast<int>(rows.size()) - 1, 1);
}

// Index 2 of pages_ is used as the Data Pump page. Showing the page also switches to it and
// enables and focuses the Pump button; hiding it leaves the button as it was.
void TADOForm::ShowPumpPage(bool show) {
  pages_->setTabVisible(2, show);
  if (show) {
    pages_->setCurrentIndex(2);
    pump_button_->setEnabled(true);
    pump_button_->setFocus();
  }
}

// While opening_container_ is set, which OpenAutomation does around Connect, the objects just
// loaded and the page's visibility are kept. Otherwise, engaging or disengaging starts over with
// an empty object list and a hidden page.
void TADOForm::EngageAutomation(bool on) {
  // Engaging sets the Confirm mode, disengaging clears it; the counters start again.
  automate_mode_ = on ? AutomateMode::Confirm : AutomateMode::None;
  pump_state_ = PumpState{};
  RefreshPumpPage();
  if (!opening_container_) {
    objects_.clear();
    ShowPumpPage(false);
  }
  if (status_form_) status_form_->Reload();
}

void TADOForm::ObjectsChanged() {
  save_automation_->setEnabled(true);
  if (status_form_) status_form_->Reload();
}

// AddAllTables appends to objects_ and puts one line in lines for each table it leaves out. Errors
// are announced only when at least one table was skipped.
void TADOForm::AddAllTablesForAutomation() {
  if (!prompter_.AskYesNo("Create data for all tables?")) return;
  if (status_form_) status_form_->show();
  std::vector<std::string> lines;
  AddAllTables(objects_, session_->Tree(), session_->Connection(), &session_->Log(), lines);
  // The tables left out say why on the Other page.
  for (const std::string& l : lines) session_->AddErrorLine(l);
  if (!lines.empty()) session_->NoticeErrors();
  ObjectsChanged();
}

void TADOForm::AddSelectedTableForAutomation() {
  const std::string table = FromQt(SelectedTable());
  // With nothing selected the method returns quietly, without asking.
  if (table.empty() || !prompter_.AskYesNo("Add " + table + " table?")) return;
  bool not_a_table = false;
  if (AddOneTable(objects_, session_->Tree(), session_->Connection(), table, &session_->Log(),
                  &not_a_table)) {
    if (status_form_) status_form_->show();
    ObjectsChanged();
  } else if (not_a_table) {
    prompter_.Beep();
  }
}

// Clears only the object list; pump_state_ and automate_mode_ stay as they are. It also re-enables
// the status grid that OpenAutomation disables when a profile does not match.
void TADOForm::ResetAutomation() {
  if (!prompter_.AskYesNo("Reset Automation, are you sure?")) return;
  objects_.clear();
  add_all_->setEnabled(true);
  expand_button_->setEnabled(true);
  // Connect is enabled only when Engaged() is not 2.
  connect_button_->setEnabled(session_->Engaged() != 2);
  if (status_form_) {
    status_form_->Grid()->setEnabled(true);
    status_form_->Reload();
  }
  session_->Log().Add("ResetAutomation");
}

void TADOForm::GenericOutput() {
  SetPumpType(PumpType::DatabaseDirect);
}

// Every change of pump type is logged, shown in the panel as "PumpType: " followed by the name,
// and mirrored in the Bulk menu's check marks.
void TADOForm::SetPumpType(PumpType type) {
  pump_type_ = type;
  session_->Log().Add(std::string("Set ") + PumpTypeName(pump_type_));
  pump_panel_->setText(ToQt(std::string("PumpType: ") + PumpTypeName(pump_type_)));
  UpdateBulkMenu();
}

// The check mark follows pump_type_, which undoes a mark the action group moved on its own. Each
// bulk entry is enabled only when Engaged() is 2 and the server kind matches; Generic Output is
// never disabled here.
void TADOForm::UpdateBulkMenu() {
  const std::pair<QAction*, PumpType> entries[] = {{generic_output_, PumpType::DatabaseDirect},
                                                   {bcp_settings_, PumpType::SqlServerBcp},
                                                   {loader_settings_, PumpType::SqlLoader},
                                                   {pg_copy_, PumpType::PostgresCopy},
                                                   {load_data_, PumpType::MariaDbLoadData}};
  const ServerKind kind = session_->Server();
  const bool engaged = session_->Engaged() == 2;
  for (const auto& [action, type] : entries) action->setChecked(type == pump_type_);
  bcp_settings_->setEnabled(engaged && kind.ms_sql_server);
  loader_settings_->setEnabled(engaged && kind.oracle);
  pg_copy_->setEnabled(engaged && kind.postgresql);
  load_data_->setEnabled(engaged && kind.mariadb);
}

void TADOForm::OpenBulkSettings(PumpType program) {
  // The hooks' store is used when one was given, otherwise the program-wide settings store.
  SettingsStore* store = hooks_.settings ? hooks_.settings : &TheSettingsStore();
  const bool bcp = program == PumpType::SqlServerBcp;
  // Any program other than SqlServerBcp opens the SQL*Loader page.
  const auto result = OpenServerForm(this, bcp ? ServerFormPage::Bcp : ServerFormPage::SqlLoader,
                                     ServerFormMode::Interactive, prompter_, *store);
  // If the dialog is cancelled or the beta question is declined, the pump type and both stored
  // settings stay unchanged.
  if (!result || !prompter_.AskYesNo(bcp ? kBcpBetaQuestion : kSqlLoaderBetaQuestion)) {
    UpdateBulkMenu();  // the check mark stays where it was
    return;
  }
  // Both sets are taken from the result, whichever page was used.
  bcp_ = result->bcp;
  oracle_ = result->oracle;
  SetPumpType(program);
}

void TADOForm::ChooseNativeLoad(PumpType type) {
  SetPumpType(type);
}

// Installs the run callback for the pump type on env. The lambdas hold progress by reference, so
// they are usable only during the Pump call that owns it. DatabaseDirect falls into the default
// case: nothing is installed and the run goes ahead.
bool TADOForm::PrepareBulkPump(PumpEnvironment& env, Progress& progress) {
  switch (pump_type_) {
    case PumpType::SqlServerBcp:
      env.run_bcp = [this, &progress](const std::string& table, const std::string& data,
                                      const std::string& format) {
        // bcp_ is read through this each time the callback is called, not copied when the callback
        // is set up.
        return RunBcpForObject(bcp_, table, data, format, progress);
      };
      return true;
    case PumpType::SqlLoader:
      env.run_sqlldr = [this, &progress](const std::string&, const std::string& data) {
        return RunSqlLoaderForObject(oracle_, data, progress);
      };
      return true;
    case PumpType::PostgresCopy:
    case PumpType::MariaDbLoadData: {
      // The loader logs in itself: the password of the connection in use, else asked for.
      const std::string& connection = session_->ConnectionString();
      // The password is taken from the connection string when it has one. Otherwise ask_password
      // is called, if it is set; no answer makes Pump return before the run starts.
      std::optional<std::string> password = PasswordOf(connection);
      if (!password && session_->ask_password) password = session_->ask_password(connection);
      if (!password) return false;
      // This reads env.chars, which Pump sets before calling PrepareBulkPump.
      env.native_load = NativeLoader({pump_type_, connection, *password, env.chars}, progress);
      return true;
    }
    default:
      return true;
  }
}

void TADOForm::SaveAutomation() {
  auto path = prompter_.SaveFile("Save Automation Profile", {kContainerFilter},
                                 hooks_.structure_folder, "");
  if (!path) return;
  // ".qza" is added only when the file-name part has no dot. If there is no '/', npos + 1 wraps to
  // 0 and the whole path is searched. For example, "/data.d/run" becomes "/data.d/run.qza", while
  // "/data/run.v2" is kept as it is.
  if (path->find('.', path->find_last_of('/') + 1) == std::string::npos) *path += ".qza";
  session_->Log().Add("SaveAutomationProfile");
  std::string error;
  if (!SaveContainerFile(*path, {session_->ConnectionString(), objects_}, &error))
    prompter_.Fail(error);
}

void TADOForm::OpenAutomation() {
  // Declining to close the open connection cancels the whole open; the log entry below is written
  // even if the file dialog is then cancelled.
  if (session_->IsConnected()) {
    if (!prompter_.AskYesNo("Close current Connection?")) return;
    CloseConnection();
  }
  session_->Log().Add("OpenAutomationProfile");
  auto path =
      prompter_.OpenFile("Open Automation Profile", {kContainerFilter}, hooks_.structure_folder);
  if (!path) return;
  std::string error;
  auto container = LoadContainerFile(*path, &error);
  if (!container) {
    prompter_.Fail(error);
    return;
  }
  // The loaded objects replace the current ones before any connection is tried.
  objects_ = container->objects;
  connection_box_->setEditText(ToQt(container->connection_string));
  container_label_->setText(ToQt(*path));
  // A container without a connection string loads only its objects and enables Save.
  if (container->connection_string.empty()) {
    ObjectsChanged();
    return;
  }
  // The flag stays set only for the length of Connect, so EngageAutomation keeps the objects just
  // loaded.
  opening_container_ = true;
  const bool connected = Connect();
  opening_container_ = false;
  if (!connected) return;
  if (status_form_) {
    status_form_->show();
    // A beep tells that the container held no objects.
    if (objects_.empty()) prompter_.Beep();
  }
  ChooseActive();
  std::size_t found = 0;
  for (const AutoObject& o : objects_)
    if (session_->Tree().FindTable(o.object) && session_->ReadTable(o.object)) ++found;
  RefreshTree();
  if (status_form_) status_form_->Reload();
  // For example, with 5 objects and 4 found, the status grid is disabled and the mismatch is
  // reported; ResetAutomation enables the grid again.
  if (found != objects_.size()) {
    if (status_form_) status_form_->Grid()->setEnabled(false);
    prompter_.Fail("Automation profile different from last save.");
  }
}

// The counters and rows are cleared first, even when PrepareBulkPump then refuses the run. That
// early return happens before hooks_.pumping(true), so the main window is never greyed for a run
// that did not start.
void TADOForm::Pump() {
  pump_state_ = PumpState{};
  RefreshPumpPage();
  TProF progress(prompter_, this);
  PumpEnvironment env{prompter_, progress, &session_->Log()};
  env.type = pump_type_;
  // The regional settings are read on every run, so a change takes effect at the next Pump.
  env.chars = PumpCharsOf(SystemRegional().Read());
  env.tree = &session_->Tree();
  env.changed = [this] { RefreshPumpPage(); };
  if (!PrepareBulkPump(env, progress)) return;
  progress.ShowRowBar(true);
  progress.PlaceBelow(this);
  progress.BeginRun();
  if (hooks_.pumping) hooks_.pumping(true);
  RunPump(objects_, session_->Connection(), env, pump_state_);
  // However the run ended, the chosen sound says it is over.
  TheCompletionSound().Play(TheSettings().sound_file);
  progress.EndRun();
  // Ungreys the main window in the same order that pumping(true) greyed it, once the synchronous
  // RunPump has returned.
  if (hooks_.pumping) hooks_.pumping(false);
  RefreshPumpPage();
  pump_button_->setFocus();
}

}  // namespace qz
