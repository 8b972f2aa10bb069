#pragma once
// The DataObjects window: the connection page with its history and tokens, the data object
// tree with Field Info, Indexes and Other pages, the structure report, the .dts stream and
// the event log. Its state and operations live in the DataObjects session; this window
// shows them and forwards the user's commands.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "database/data_objects.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qz {

// What the window needs from the rest of the program.
struct AdoFormHooks {
  std::function<void(bool engaged)> on_engage;  // main window: refuse Add row, Merge, moving
  std::function<void()> new_layout;             // main window: new, empty profile layout
  std::function<void()> profile_changed;        // main window: repaint the profile grid
  std::function<void()> show_datatypes;         // the datatype cross-reference window
  DataProfile* profile = nullptr;               // where Create Profile writes
  std::string report_folder;                    // text export folder
  std::string structure_folder;                 // automation folder
};

class TADOForm : public QMainWindow {
  Q_OBJECT
 public:
  TADOForm(Prompter& prompter, std::string history_ini, AdoFormHooks hooks,
           QWidget* parent = nullptr);
  ~TADOForm() override;

  DataObjects& Session() { return *session_; }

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
  // Rebuilds the tree widget from the session's tree.
  void RefreshTree();
  void RefreshTokens();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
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
};

}  // namespace qz
