#pragma once
// The build window TBuildingForm: modal; its fill run makes the columns into the build store
// 500 ms after it is shown, then the grid shows the store and offers sort, shuffle, trim,
// find, replace and the clipboard.
#include <QDialog>
#include <functional>
#include <map>
#include <optional>

#include "buildgrid/build_settings.h"
#include "buildgrid/build_store.h"
#include "buildgrid/fill_run.h"
#include "buildgrid/grid_clipboard.h"
#include "buildgrid/grid_search.h"
#include "buildgrid/grid_sort.h"
#include "platform/prompter.h"
#include "platform/regional.h"
#include "platform/system_facts.h"
#include "profile/data_profile.h"

class QAction;
class QLabel;
class QTableView;
class QToolBar;
class QTimer;

namespace qz {

class BuildGridModel;
class TProF;

// What the build window works with; everything must outlive the window.
struct BuildWindowEnv {
  DataProfile* profile = nullptr;
  BuildStore* store = nullptr;
  Prompter* prompter = nullptr;
  const SystemFacts* facts = nullptr;
  RegionalChars regional;
  BuildSettings settings;
  std::string history_path;              // "VKFR.ini"
  std::function<void()> show_error_log;  // Yes to "View error message?"
  // The settings and memory windows the "Settings" and "&View" menus open, over `parent`.
  std::function<void(QWidget* parent)> open_settings_overview;  // "All Sett&ings"
  std::function<void(QWidget* parent)> open_options;            // "Quintara Optio&ns"
  std::function<void(QWidget* parent)> show_memory;             // "System Memory"
  std::function<bool()> load_text_objects;  // the text-object sources, when any row needs them
  QWidget* main_window = nullptr;           // caption, minimise rule, progress placement
};

class TBuildingForm : public QDialog {
  Q_OBJECT
 public:
  TBuildingForm(BuildWindowEnv env, int rows, QWidget* parent = nullptr);
  ~TBuildingForm() override;

  // Runs the fill now (the timer calls it 500 ms after the window is shown).
  void StartFill();
  bool Filled() const { return filled_; }

  // The grid's bounds, selection and current cell, counted from 1.
  int GridColumns() const;
  int GridRows() const;
  std::optional<GridRect> Selection() const;
  int CurrentColumn() const;
  int CurrentRow() const;
  void SelectCells(const GridRect& area);
  void SetCurrentCell(int column, int row);

  // The commands (the menu entries and toolbar buttons call these).
  void CopySelection(bool cut);
  void PasteClipboard();
  // Sort with a choice already made (the Sort commands ask TSortOrderForm first): the selected
  // column alone, or (whole_rows) every column's rows by the selected column's values.
  void SortSelection(bool descending, std::optional<DateOrder> date_order, bool whole_rows = false);
  void ShuffleSelection();
  void TrimSelection(int width);
  // One search for text from the state's range (Find's "Find &Next", Search Again).
  void Find(const std::string& text);
  void SearchAgain();
  // A replacement of find by replacement with the shared flags.
  void Replace(const std::string& find, const std::string& replacement);
  void AdjustColumns();

  QAction* Action(const QString& object_name) const;
  QTableView* Grid() const { return grid_; }
  BuildGridModel* Model() const { return model_; }
  TProF* ProgressWindow() const { return progress_; }
  const BuildWindowEnv& Env() const { return env_; }
  // Status panels 0 (cell), 1 (value kind, red) and 2 (hints).
  QLabel* Panel(int i) const { return panels_[i]; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Minimising this window minimises the whole application.
  void changeEvent(QEvent* event) override;
  // Restoring the application (its main window) shows this window normally again and gives
  // the main window its caption back.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Esc does not close the window: only Exit and the close box end it (and empty the grid).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QAction* AddAction(QMenu* menu, const QString& name, const QString& caption, const QString& hint,
                     const QKeySequence& shortcut, bool enabled);
  void BuildMenus();
  void UpdateCommandStates();
  void UpdateClipboardState();
  void ShowCurrentCell();
  void RunSortCommand(bool whole_rows);
  void RunTrimCommand();
  void RunFindCommand();
  void RunReplaceCommand();
  void ClearStore();
  // The main window shows "Working" and "Done" while a minimised run borrows its caption;
  // ReturnCaption puts the caption (with the file name) back.
  void BorrowCaption(QWidget* app_window, const QString& text);
  void ReturnCaption();

  BuildWindowEnv env_;
  int rows_;
  int columns_;
  BuildGridModel* model_;
  QTableView* grid_;
  TProF* progress_;
  QTimer* start_timer_;
  QLabel* panels_[3];
  QToolBar* toolbar_;
  QMenu* popup_;
  std::map<QString, QAction*> actions_;
  SearchState search_;
  bool filled_ = false;
  bool fill_started_ = false;
  bool stopped_ = false;
  bool cleared_ = false;
  QWidget* caption_owner_ = nullptr;  // the window whose caption is borrowed, if any
  QString saved_caption_;
};

// What the build window opens outside the build grid; the shell fills these in.
struct BuildWindowCommands {
  std::function<void()> show_error_log;
  std::function<void(QWidget* parent)> open_settings_overview;
  std::function<void(QWidget* parent)> open_options;
  std::function<void(QWidget* parent)> show_memory;
};

// The "Make" action of the main window: checks the profile, asks about duplicate names,
// opens the build window at its stored place for `rows` rows, and stores its place when it
// closes. The build reads `settings` and keeps its place and the find history with `store`,
// the one settings store of the process.
void RunMakeRows(QWidget* main_window, DataProfile& profile, int rows, SettingsStore& store,
                 const Settings& settings, const BuildWindowCommands& commands = {});

}  // namespace qz
