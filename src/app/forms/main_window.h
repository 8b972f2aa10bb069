#pragma once
// The main window TVKV2: the profile grid, the "Make" row count, the bottom bar and the
// five status-bar panels; the file, edit, data, options and help commands.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recent_files.h"
#include "profile/variviro_drop.h"

class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;
class QAction;

namespace qz {

class DataProfile;
class ProfileGridModel;
class ProfileGridDelegate;
class Prompter;
class SettingsStore;

// Where a load came from: it decides the save path and the focus afterwards.
enum class LoadOrigin { Open, Reopen, Drop, CommandLine, Automation };

class TVKV2 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TVKV2(DataProfile& profile, QWidget* parent = nullptr);
  ~TVKV2() override;

  ProfileGridModel* GridModel() const { return model_; }
  QTableView* ProfileGrid() const { return grid_; }
  int MakeCount() const;
  void SetMakeCount(int count);

  // Recomputes the enable state of the bottom bar and the row-dependent commands.
  void UpdateCommandStates();
  // Status panel 0: "Format: " + the active format set's name.
  void ShowFormatSetName(const QString& name);
  // A running job's text (a file scan's "Searching" and "Found"), in the hint panel; painted
  // at once, as the job keeps the event loop waiting.
  void ShowRunText(const QString& text);
  // Whether a database access layer is present ("DB" button, Show DataObjects, Show
  // Automation) and a connection is open (which disables the whole bottom bar).
  void SetDatabasePresent(bool present);
  void SetConnectionOpen(bool open);
  // The caption: "Quintara", or "Quintara - " + file title while a file is open.
  void SetFileTitle(const QString& title);

  // ---- Wiring (start-up) ----
  // Message boxes go through this prompter (the window's own QtPrompter by default).
  void SetPrompter(Prompter* prompter);
  Prompter& GetPrompter() const { return *prompter_; }
  // The settings store that keeps the recent-files list; reads the list at once.
  void SetSettingsStore(SettingsStore* store);
  // The Profiles folder setting: first folder of the open and save dialogs.
  void SetProfilesFolder(const std::string& folder) { profiles_folder_ = folder; }
  // The AllowLock setting: whether the lock button and entry are enabled.
  void SetAllowLock(bool allow);
  // The tool windows the "&Data" menu shows and hides (any may be null).
  void SetToolWindows(QWidget* variviro, QWidget* data_objects, QWidget* automation);
  // The width dialog (replaceable in tests); returns the chosen width or nullopt.
  using WidthDialogRunner = std::function<std::optional<int>(QWidget*, const std::string&, int)>;
  void SetWidthDialogRunner(WidthDialogRunner runner) { width_dialog_ = std::move(runner); }
  // Width of a People/Business field (Reset Default Width); set by the name-data owner.
  void SetNameWidthLookup(std::function<std::optional<int>(char, int)> lookup) {
    name_width_ = std::move(lookup);
  }

  // While a database connection is open, Save first runs this check (the profile
  // completeness check: it shows its own message and returns false to stop the save).
  void SetSaveCheck(std::function<bool()> check) { save_check_ = std::move(check); }
  // Automation mode: Open and Save As use "VK-Automation Object File" (.qzo) and the
  // Automation folder; after a save ProfileSaved lets the automation window offer binding.
  void SetAutomationMode(bool on, const std::string& automation_folder = {});

  // ---- Commands (also reachable from menus, toolbar and pop-up) ----
  // The path is taken by value: it may be an entry of the recent list, which the load changes.
  bool LoadProfile(std::string path, LoadOrigin origin);
  void OpenProfile();
  bool SaveProfile();
  bool SaveProfileAs();
  void NewProfile(bool user_started = true);
  void AddRow(bool from_toolbar = false);
  void DeleteCurrentRow(bool from_toolbar = false);
  void DuplicateCurrentRow();
  void ResetWidthOfCurrentRow();
  void UndoObjectsOfCurrentRow();
  void CheckAllRows();
  void ToggleLock();
  void OpenMergeWindow();
  void OpenFormatDialog(int data_row);
  void OpenWidthDialog(int data_row);
  void ApplyTypeChoice(int data_row, const std::string& type);
  void HandleDroppedFiles(const std::vector<std::string>& paths);
  // The command line's arguments (after the options): one profile path, joined at blanks.
  void HandleCommandLine(const std::vector<std::string>& args);
  void ShowDataObjects();
  void ShowMemoryWindow();
  // A VariViro entry dropped on the profile grid at data row data_row (0: below the last).
  void DropEntry(const VariViroEntry& entry, int data_row);
  // Where a dropped entry goes when its row is in use (the "Insert Row" dialog by default).
  void SetInsertChooser(InsertChooser chooser) { insert_chooser_ = std::move(chooser); }

  // ---- State ----
  int CurrentDataRow() const;
  const std::string& SavePath() const { return save_path_; }
  const std::vector<std::string>& RecentPaths() const { return recent_.Paths(); }
  bool GridUnlocked() const;

 Q_SIGNALS:
  void MakeRequested();
  void FileExportRequested();
  void XmlExportRequested();
  void DatabaseRequested();
  void BulkRequested();
  void ConfigurationRequested();
  void HelpTopicRequested(int topic);  // 0: the contents
  void HelpSearchRequested();
  // The window has accepted its close: the shell saves window places and closes the tools.
  void Closing();
  // A profile file was written successfully (the automation window asks to bind it).
  void ProfileSaved(const QString& path);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildFileMenu();
  void BuildEditMenu();
  void BuildDataMenu();
  void BuildHelpMenu();
  void BuildPopupMenu();
  QWidget* BuildBottomBar();
  void BuildStatusBar();
  void ShowCurrentCell();
  void OnRowBarMoved(int logical, int old_visual, int new_visual);
  void RefreshRecentMenu();
  void AfterEdit();
  void ShowEmptyState();
  bool WriteProfile(const std::string& path);
  void UpdateDataMenu();
  // Drags of VariViro entries over the grid; true when the event was one.
  bool HandleEntryDrag(QEvent* event);

  DataProfile& profile_;
  ProfileGridModel* model_;
  ProfileGridDelegate* delegate_;
  QTableView* grid_;
  QSpinBox* make_count_;
  QPushButton* grid_button_;
  QPushButton* db_button_;
  QPushButton* file_button_;
  QPushButton* xml_button_;
  QPushButton* bulk_button_;
  QPushButton* check_all_button_;
  QWidget* bottom_bar_;
  QAction* new_action_;
  QAction* open_action_;
  QAction* save_action_;
  QAction* save_as_action_;
  QMenu* reopen_menu_;
  QAction* new_row_action_;
  QAction* delete_row_action_;
  QAction* tb_new_row_ = nullptr;
  QAction* tb_delete_row_ = nullptr;
  QAction* all_rows_done_action_;
  QAction* reset_width_action_;
  QAction* lock_action_;
  QAction* duplicate_action_;
  QAction* merge_action_;
  QAction* popup_width_action_;
  QAction* undo_objects_action_;
  QAction* show_variviro_;
  QAction* hide_variviro_;
  QAction* show_objects_;
  QAction* hide_objects_;
  QAction* show_automation_;
  QAction* hide_automation_;
  QMenu* popup_;
  QLabel* panels_[5];
  std::unique_ptr<Prompter> own_prompter_;
  Prompter* prompter_;
  SettingsStore* settings_ = nullptr;
  RecentFiles recent_;
  WidthDialogRunner width_dialog_;
  std::function<std::optional<int>(char, int)> name_width_;
  std::function<bool()> save_check_;
  InsertChooser insert_chooser_;
  bool automation_mode_ = false;
  std::string automation_folder_;
  QWidget* variviro_ = nullptr;
  QWidget* data_objects_ = nullptr;
  QWidget* automation_ = nullptr;
  std::string save_path_;
  std::string open_path_;
  std::string profiles_folder_;
  bool database_present_ = false;
  bool connection_open_ = false;
  bool allow_lock_ = true;
  // "Check all" is enabled by an Open of a profile with rows until the row count changes or a
  // row is added or deleted; Save As by every successful load until New.
  bool check_all_after_open_ = false;
  bool loaded_ = false;
};

}  // namespace qz
