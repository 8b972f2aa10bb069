#pragma once
// The DataObjects window: the connection page with its history and tokens, the data object
// tree with Field Info, Indexes and Other pages, the structure report, the .dts stream and
// the event log. Its state and operations live in the DataObjects session; this window
// shows them and forwards the user's commands.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "bulkcopy/bulk_settings.h"
#include "database/automation.h"
#include "database/data_objects.h"
#include "database/pumping.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qz {

class SettingsStore;
class TableExportActions;
class TStatusForm;

// What the window needs from the rest of the program.
struct AdoFormHooks {
  std::function<void(bool engaged)> on_engage;  // main window: refuse Add row, Merge, moving
  std::function<void()> new_layout;             // main window: new, empty profile layout
  std::function<void()> profile_changed;        // main window: repaint the profile grid
  std::function<void()> show_datatypes;         // the datatype cross-reference window
  DataProfile* profile = nullptr;               // where Create Profile writes
  std::string report_folder;                    // text export folder
  std::string structure_folder;                 // automation folder
  std::function<void(bool running)> pumping;    // main window: control panel and grid greyed
  SettingsStore* settings = nullptr;            // the bulk copy dialog's stored settings
};

class TADOForm : public QMainWindow {
  Q_OBJECT
 public:
  TADOForm(Prompter& prompter, std::string history_ini, AdoFormHooks hooks,
           QWidget* parent = nullptr);
  ~TADOForm() override;

  DataObjects& Session() { return *session_; }
  // The folders of the settings, given again once they are loaded or changed.
  void SetFolders(const std::string& report_folder, const std::string& structure_folder) {
    hooks_.report_folder = report_folder;
    hooks_.structure_folder = structure_folder;
  }
  TableExportActions& Exports() { return *exports_; }

  // The commands of the window (public for tests and other windows).
  bool Connect();
  void CloseConnection();
  void EditConnectionString();
  void ChooseActive();
  void ChoosePassive();
  void ClickNode(QTreeWidgetItem* item);
  void ExpandAll();
  void ExportStructure();
  void SaveStructure();
  void OpenStructure();
  void ShowProperties();
  void MakeProfileFromSelected();
  void NextField();
  void PreviousField();
  void ShowIndexes();
  // "View selected object data" and "Stored Procedures".
  void ViewSelectedData();
  void ShowStoredProcedures();
  // Rebuilds the tree widget from the session's tree.
  void RefreshTree();
  void RefreshTokens();

  // Automation: the objects the automation window shows, the Data Pump page and its run.
  std::vector<AutoObject>& Objects() { return objects_; }
  AutomateMode& Mode() { return automate_mode_; }
  const PumpState& PumpStatus() const { return pump_state_; }
  PumpType CurrentPumpType() const { return pump_type_; }
  void SetAutomationWindow(TStatusForm* form) { status_form_ = form; }
  void AddAllTablesForAutomation();
  void AddSelectedTableForAutomation();
  void ResetAutomation();
  void SaveAutomation();
  void OpenAutomation();
  void GenericOutput();
  // "BCP Settings" / "SQL* Loader Settings": the bulk copy dialog, interactive; on OK (and
  // the beta question) its program becomes the pump type with the dialog's settings.
  void OpenBulkSettings(PumpType program);
  // "PostgreSQL COPY" / "MariaDB LOAD DATA": the server's own bulk load as the pump type.
  void ChooseNativeLoad(PumpType type);
  void Pump();
  // Shows or hides the "Data Pump" page (and switches to it when shown).
  void ShowPumpPage(bool show);
  void RefreshPumpPage();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildAutomationMenus();
  void SetPumpType(PumpType type);
  void UpdateBulkMenu();
  // The pump environment's bulk program or native loader for the pump type; false when the
  // run should not start (the password was not given).
  bool PrepareBulkPump(PumpEnvironment& env, Progress& progress);
  QWidget* BuildPumpPage();
  void EngageAutomation(bool on);
  void ObjectsChanged();
  QWidget* BuildConnectionPage();
  QWidget* BuildObjectsPage();
  void UpdateStates();
  void ShowField(QTreeWidgetItem* field);
  void RefreshErrors();
  QString SelectedTable() const;
  bool ReadTableWithDialog(const std::string& table);

  Prompter& prompter_;
  AdoFormHooks hooks_;
  std::unique_ptr<DataObjects> session_;
  bool stop_request_ = false;
  TableExportActions* exports_ = nullptr;
  QToolButton* view_button_ = nullptr;
  int cache_rows_ = 100;  // rows the data view fetches at a time; keeps the last value set

  QTabWidget* pages_;
  QComboBox* connection_box_;
  QListWidget* tokens_;
  QPushButton* connect_button_;
  QToolButton* edit_button_;
  QTreeWidget* tree_;
  QTabWidget* sub_pages_;
  QToolButton* expand_button_;
  QRadioButton* active_;
  QRadioButton* passive_;
  QLabel* status_label_;
  QListWidget* index_list_;
  QLabel* index_fields_;
  QLabel* index_descending_;
  QCheckBox* index_checks_[4];
  QListWidget* error_list_;
  QPushButton* clear_errors_;
  QPushButton* next_field_;
  QPushButton* previous_field_;
  QLabel* field_values_[10];
  QLabel* pump_panel_;
  QAction* close_connection_;
  QAction* save_structure_;
  QAction* open_structure_;
  QAction* properties_;
  QAction* treeview_default_;
  QAction* override_test_;
  QAction* system_tables_;
  QAction* stored_procedures_;
  QTreeWidgetItem* range_first_ = nullptr;
  QTreeWidgetItem* range_last_ = nullptr;
  QTreeWidgetItem* range_current_ = nullptr;

  std::vector<AutoObject> objects_;
  AutomateMode automate_mode_ = AutomateMode::None;
  PumpState pump_state_;
  PumpType pump_type_ = PumpType::DatabaseDirect;
  TStatusForm* status_form_ = nullptr;
  bool opening_container_ = false;
  QWidget* pump_page_ = nullptr;
  QPushButton* pump_button_ = nullptr;
  QLabel* counters_[4] = {};
  QTableWidget* pump_grid_ = nullptr;
  QLabel* container_label_ = nullptr;
  QAction* save_automation_ = nullptr;
  QAction* generic_output_ = nullptr;
  QAction* bcp_settings_ = nullptr;
  QAction* loader_settings_ = nullptr;
  QAction* pg_copy_ = nullptr;
  QAction* load_data_ = nullptr;
  BcpSettings bcp_;  // what the dialog left, passwords in memory only
  OracleSettings oracle_;
  QToolButton* add_all_ = nullptr;
  QToolButton* add_selected_ = nullptr;
};

}  // namespace qz
