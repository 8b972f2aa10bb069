#pragma once
// The main window TVKV2: the profile grid, the "Make" row count, the bottom bar and the
// five status-bar panels.
#include <QMainWindow>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QAction;

namespace qz {

class DataProfile;
class ProfileGridModel;

class TVKV2 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TVKV2(DataProfile& profile, QWidget* parent = nullptr);

  ProfileGridModel* GridModel() const { return model_; }
  QTableView* ProfileGrid() const { return grid_; }
  int MakeCount() const;
  void SetMakeCount(int count);

  // Recomputes the enable state of the bottom bar and the row-dependent commands.
  void UpdateCommandStates();
  // Status panel 0: "Format: " + the active format set's name.
  void ShowFormatSetName(const QString& name);
  // Whether a database access layer is present ("DB" button) and a connection is open
  // (which disables the whole bottom bar).
  void SetDatabasePresent(bool present);
  void SetConnectionOpen(bool open);
  // The caption: "Quintara", or "Quintara - " + file title while a file is open.
  void SetFileTitle(const QString& title);

 Q_SIGNALS:
  void MakeRequested();
  void FileExportRequested();
  void XmlExportRequested();
  void DatabaseRequested();
  void BulkRequested();

 private:
  void BuildMenus();
  QWidget* BuildBottomBar();
  void BuildStatusBar();
  void AddRow();
  void CheckAllRows();
  void ShowCurrentCell();
  void OnRowBarMoved(int logical, int old_visual, int new_visual);

  DataProfile& profile_;
  ProfileGridModel* model_;
  QTableView* grid_;
  QSpinBox* make_count_;
  QPushButton* grid_button_;
  QPushButton* db_button_;
  QPushButton* file_button_;
  QPushButton* xml_button_;
  QPushButton* bulk_button_;
  QPushButton* check_all_button_;
  QWidget* bottom_bar_;
  QAction* new_row_action_;
  QAction* all_rows_done_action_;
  QAction* save_action_;
  QLabel* panels_[5];
  bool database_present_ = false;
  bool connection_open_ = false;
};

}  // namespace qz
