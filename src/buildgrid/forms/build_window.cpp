/*
 * Hosts the modal window in which a build's rows are generated into the build store and then
 * browsed, searched, sorted, shuffled, trimmed, copied and exported. Showing the window sets the
 * model's shape and starts a half-second timer; StartFill then runs RunFill beside a progress
 * window, enables the exports and reveals the grid. Most commands read the selection through
 * Selection, call a store-level routine and report the touched range to the model, so only those
 * cells repaint. Command states are recomputed from the selection and the clipboard. Closing or
 * destroying the window empties the store for the next build, and RunMakeRows builds one window
 * for each request from MakeRows.
 */
#include "buildgrid/forms/build_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/completion_sound.h"
#include "buildgrid/forms/build_grid_model.h"
#include "buildgrid/forms/grid_dialogs.h"
#include "buildgrid/forms/grid_export_commands.h"
#include "buildgrid/grid_edit.h"
#include "buildgrid/grid_sort.h"
#include "buildgrid/make_rows.h"
#include "buildgrid/replace_history.h"
#include "generation/random_source.h"
#include "generation/run_seed.h"
#include "platform/forms/progress_window.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "profile/data_types.h"

namespace qz {

namespace {
// Shown before a single-column sort when the grid's rows are records; the sort goes ahead only on
// Yes.
constexpr const char* kColumnSortTearsRecords =
    "Each row of this grid is one record (names and addresses, or a row for a database "
    "table). Sort sorts only the selected column and so moves its values away from the rest "
    "of their rows; \"Sort rows by this column\" keeps the rows whole.\r\n\r\nSort this "
    "column alone?";

// Types whose columns may be trimmed, and types whose columns can be charted.
bool TrimAllowed(std::optional<TSelectTypez> t) {
  // An unknown type (no value) allows neither trimming nor charting.
  return t && TypeInfoOf(*t).trimmable;
}
bool ChartAllowed(std::optional<TSelectTypez> t) {
  return t && TypeInfoOf(*t).chartable;
}
}  // namespace

TBuildingForm::TBuildingForm(BuildWindowEnv env, int rows, QWidget* parent)
    : QDialog(parent, Qt::Window),
      env_(std::move(env)),
      rows_(rows),
      columns_(env_.profile->RowCount()) {
  setObjectName("TBuildingForm");
  setModal(true);
  setWindowTitle(env_.main_window ? env_.main_window->windowTitle() : QString("Quintara"));
  resize(900, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menu_bar = new QMenuBar(this);
  layout->setMenuBar(menu_bar);
  toolbar_ = new QToolBar(this);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(toolbar_);

  // The model keeps references to the store and profile, so both must outlive this window.
  model_ = new BuildGridModel(*env_.store, *env_.profile, env_.regional.decimal, this);
  grid_ = new QTableView(this);
  grid_->setObjectName("BuildGrid");
  grid_->setModel(model_);
  // Fixed row heights keep a 100000-row grid from measuring rows.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The row height comes from the font's height plus 6 pixels.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->setWordWrap(false);
  grid_->installEventFilter(this);  // the clipboard keys belong to the window's commands
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The grid stays hidden until StartFill has finished the fill.
  grid_->hide();
  layout->addWidget(grid_, 1);

  auto* status = new QStatusBar(this);
  // Panel 0 shows the current cell, panel 1 its value kind in red, and panel 2 action hints; only
  // the last stretches.
  const int widths[3] = {100, 80, 300};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(status);
    panels_[i]->setObjectName(QString("Panel%1").arg(i));
    panels_[i]->setMinimumWidth(widths[i]);
    status->addWidget(panels_[i], i == 2 ? 1 : 0);
  }
  panels_[1]->setStyleSheet("color: red;");
  layout->addWidget(status);

  progress_ = new TProF(*env_.prompter, this);
  BuildMenus();

  start_timer_ = new QTimer(this);
  start_timer_->setSingleShot(true);
  // The fill starts half a second after the window is first shown.
  start_timer_->setInterval(500);
  connect(start_timer_, &QTimer::timeout, this, &TBuildingForm::StartFill);

  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TBuildingForm::UpdateCommandStates);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    ShowCurrentCell();
    // Clicking any cell enables Find and Replace.
    Action("Find")->setEnabled(true);
    Action("Replace")->setEnabled(true);
  });
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popup_->popup(grid_->viewport()->mapToGlobal(p)); });
  // The clipboard is watched, never emptied: whatever the user copied before stays.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          &TBuildingForm::UpdateClipboardState);
  // These run after BuildMenus because they look up actions by name.
  UpdateClipboardState();
  UpdateCommandStates();
  // Watching the main window lets its restore return the caption and bring this window back.
  if (env_.main_window) env_.main_window->window()->installEventFilter(this);
}

TBuildingForm::~TBuildingForm() {
  // Drops the filter, returns any borrowed caption and empties the store; ClearStore does nothing
  // if closeEvent has already run it.
  if (env_.main_window) env_.main_window->window()->removeEventFilter(this);
  ReturnCaption();
  ClearStore();
}

void TBuildingForm::BorrowCaption(QWidget* app_window, const QString& text) {
  // Only the first borrow saves the title, so "Working" and then "Done" still restore the original
  // caption.
  if (!caption_owner_) {
    caption_owner_ = app_window;
    saved_caption_ = app_window->windowTitle();
  }
  app_window->setWindowTitle(text);
}

void TBuildingForm::ReturnCaption() {
  // Does nothing when no caption is borrowed.
  if (!caption_owner_) return;
  caption_owner_->setWindowTitle(saved_caption_);
  caption_owner_ = nullptr;
}

namespace {
// The window's clipboard command for a key typed in the grid, or "" for any other key.
QString ClipboardCommandOf(QEvent* event) {
  // Both the shortcut-override probe and the key press are recognised, so the filter sees the key
  // before the window's shortcut would.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return {};
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->matches(QKeySequence::Copy)) return "Copy";
  if (key->matches(QKeySequence::Paste)) return "Paste";
  if (key->matches(QKeySequence::Cut)) return "Cut";
  return {};
}
}  // namespace

bool TBuildingForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_) {
    // The grid would copy just its current cell and swallow Paste; the keys run the
    // window's commands on the whole selection instead.
    const QString command = ClipboardCommandOf(event);
    if (!command.isEmpty()) {
      event->accept();
      // Accepting the override delivers the key as a press, not as the window shortcut, so the
      // command runs once, on the press, and only if it is enabled.
      if (event->type() == QEvent::KeyPress && Action(command)->isEnabled())
        Action(command)->trigger();
      return true;
    }
  }
  // The main window coming back from minimised returns the caption this window borrowed.
  if (event->type() == QEvent::WindowStateChange && env_.main_window &&
      watched == env_.main_window->window() && !env_.main_window->window()->isMinimized()) {
    ReturnCaption();
    // The modal build window comes back with the application, or the main window would sit
    // there refusing every click.
    if (isVisible() && isMinimized()) {
      showNormal();
      raise();
      activateWindow();
    }
  }
  return QDialog::eventFilter(watched, event);
}

QAction* TBuildingForm::AddAction(QMenu* menu, const QString& name, const QString& caption,
                                  const QString& hint, const QKeySequence& shortcut, bool enabled) {
  // Actions are owned by the window and registered by object name in actions_, where a repeated
  // name replaces the earlier entry.
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!hint.isEmpty()) {
    a->setToolTip(hint);
    a->setStatusTip(hint);
  }
  if (!shortcut.isEmpty()) {
    a->setShortcut(shortcut);
    // WindowShortcut lets the keys work from any widget in this window.
    a->setShortcutContext(Qt::WindowShortcut);
  }
  a->setEnabled(enabled);
  if (menu) menu->addAction(a);
  // Adding each action to the dialog keeps its shortcut live even when it sits in no menu (Crc) or
  // only in the popup.
  addAction(a);
  actions_[name] = a;
  // Hovering an entry shows its hint in panel 2.
  connect(a, &QAction::hovered, this, [this, a] { panels_[2]->setText(a->statusTip()); });
  return a;
}

void TBuildingForm::BuildMenus() {
  // Relies on the constructor having given the layout its menu bar before calling BuildMenus.
  auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  QMenu* file = bar->addMenu("&File");
  // Exit closes through closeEvent, which refuses while a fill is running.
  connect(AddAction(file, "Exit", "E&xit", "", {}, true), &QAction::triggered, this,
          &QDialog::close);
  QMenu* search = bar->addMenu("&Search");
  // Find and Replace start disabled; clicking a cell enables them.
  AddAction(search, "Find", "&Find", "Find....", QKeySequence("Ctrl+F"), false);
  AddAction(search, "Replace", "&Replace", "Search && Replace", QKeySequence("Ctrl+R"), false);
  AddAction(search, "SearchAgain", "Search &Again", "", QKeySequence("F3"), false);
  QMenu* clip = bar->addMenu("&ClipBoard");
  AddAction(clip, "Cut", "Cu&t", "Cut to clipboard", QKeySequence("Ctrl+X"), false);
  AddAction(clip, "Copy", "&Copy To", "Copy to clipboard", QKeySequence("Ctrl+C"), false);
  AddAction(clip, "Paste", "&Paste From", "Paste from clipboard", QKeySequence("Ctrl+V"), false);
  QMenu* exp = bar->addMenu("&Export");
  // Alt+V, Alt+C and Alt+S open the View, ClipBoard and Search menus; the entries that shared
  // them answer to keys of their own, shown in their hints.
  AddAction(exp, "ViewExport", "&View Export File", "View export text file (Alt+P)",
            QKeySequence("Alt+P"), false);
  AddAction(exp, "ExportText", "Export &Text", "CSV & Text Export", QKeySequence("Alt+T"), false);
  AddAction(exp, "WordExport", "&Word Export", "WinWord Export", QKeySequence("Alt+W"), false);
  AddAction(exp, "ExcelExport", "E&xcel Export", "Excel Export", QKeySequence("Alt+X"), false);
  AddAction(exp, "SqlExport", "S&QL Script Export", "Create an SQL INSERT script",
            QKeySequence("Alt+Q"), false);
  QMenu* grid = bar->addMenu("&Grid");
  AddAction(grid, "SelectAll", "Select &All", "Select all", QKeySequence("Ctrl+A"), true);
  AddAction(grid, "UnselectAll", "&Unselect All", "Unselect all", QKeySequence("Ctrl+U"), false);
  // Shares Ctrl+R with Replace; the menu entry keeps its caption, the key goes to Replace.
  AddAction(grid, "RandomChart", "&Random Chart", "Graph selected column values", {}, false);
  AddAction(grid, "Sort", "&Sort", "Sort column values", QKeySequence("Ctrl+S"), false);
  AddAction(grid, "SortRows", "Sort r&ows by this column",
            "Sort whole rows by the selected column's values (Ctrl+Shift+S)",
            QKeySequence("Ctrl+Shift+S"), false);
  AddAction(grid, "Shuffle", "Shuff&le", "Shuffle column data", QKeySequence("Ctrl+L"), false);
  QAction* adjust =
      AddAction(grid, "AdjustColumns", "Adjust Columns",
                "Automatically adjust column widths (Alt+J)", QKeySequence("Alt+J"), true);
  adjust->setCheckable(true);
  // The checked state comes from the settings; StartFill and the menu entry both honour it.
  adjust->setChecked(env_.settings.adjust_cols);
  QMenu* settings = bar->addMenu("Settings");
  AddAction(settings, "AllSettings", "All Sett&ings", "Check Settings... (Alt+I)",
            QKeySequence("Alt+I"), true);
  AddAction(settings, "Options", "Quintara Optio&ns", "Configuration Options...",
            QKeySequence("Alt+O"), true);
  QMenu* view = bar->addMenu("&View");
  AddAction(view, "SystemMemory", "System Memory", "", QKeySequence("Shift+M"), true);
  popup_ = new QMenu(this);
  // Shares Alt+T with Export Text, which keeps the key.
  AddAction(popup_, "TrimFields", "Trim Fields", "Trim Selected Field Widths...", {}, false);
  // Crc is in no menu; only the toolbar shows it.
  QAction* crc = AddAction(nullptr, "Crc", "CRC", "Get the crc value for this file...", {}, false);

  toolbar_->addAction(Action("Find"));
  toolbar_->addAction(Action("Replace"));
  toolbar_->addSeparator();
  // The toolbar's Cut follows the clipboard watch; the entries follow the selection.
  toolbar_->addAction(Action("Cut"));
  toolbar_->addAction(Action("Copy"));
  toolbar_->addAction(Action("Paste"));
  toolbar_->addSeparator();
  toolbar_->addAction(Action("ExportText"));
  toolbar_->addAction(Action("ViewExport"));
  toolbar_->addAction(Action("WordExport"));
  toolbar_->addAction(Action("ExcelExport"));
  toolbar_->addAction(Action("SqlExport"));
  toolbar_->addAction(crc);
  toolbar_->addSeparator();
  toolbar_->addAction(Action("SelectAll"));
  toolbar_->addAction(Action("UnselectAll"));
  toolbar_->addAction(Action("RandomChart"));
  toolbar_->addAction(Action("Sort"));
  toolbar_->addAction(Action("Shuffle"));
  toolbar_->addAction(Action("AllSettings"));

  connect(Action("Find"), &QAction::triggered, this, &TBuildingForm::RunFindCommand);
  connect(Action("Replace"), &QAction::triggered, this, &TBuildingForm::RunReplaceCommand);
  connect(Action("SearchAgain"), &QAction::triggered, this, &TBuildingForm::SearchAgain);
  connect(Action("Cut"), &QAction::triggered, this, [this] { CopySelection(true); });
  connect(Action("Copy"), &QAction::triggered, this, [this] { CopySelection(false); });
  connect(Action("Paste"), &QAction::triggered, this, &TBuildingForm::PasteClipboard);
  connect(Action("SelectAll"), &QAction::triggered, this, [this] {
    // Select All and Unselect All enable each other; Unselect All also turns Cut and Copy off
    // directly.
    grid_->selectAll();
    Action("SelectAll")->setEnabled(false);
    Action("UnselectAll")->setEnabled(true);
  });
  connect(Action("UnselectAll"), &QAction::triggered, this, [this] {
    grid_->clearSelection();
    Action("Cut")->setEnabled(false);
    Action("Copy")->setEnabled(false);
    Action("SelectAll")->setEnabled(true);
    Action("UnselectAll")->setEnabled(false);
  });
  connect(Action("Sort"), &QAction::triggered, this, [this] { RunSortCommand(false); });
  connect(Action("SortRows"), &QAction::triggered, this, [this] { RunSortCommand(true); });
  connect(Action("Shuffle"), &QAction::triggered, this, &TBuildingForm::ShuffleSelection);
  connect(adjust, &QAction::triggered, this, &TBuildingForm::AdjustColumns);
  connect(Action("TrimFields"), &QAction::triggered, this, &TBuildingForm::RunTrimCommand);

  connect(Action("AllSettings"), &QAction::triggered, this, [this] {
    // These three callbacks are optional; when one is empty its command does nothing.
    if (env_.open_settings_overview) env_.open_settings_overview(this);
  });
  connect(Action("Options"), &QAction::triggered, this, [this] {
    if (env_.open_options) env_.open_options(this);
  });
  connect(Action("SystemMemory"), &QAction::triggered, this, [this] {
    if (env_.show_memory) env_.show_memory(this);
  });
  // Exports whose part of the program is not built yet say so instead of doing nothing.
  WireGridExports(*this);
}

// Unknown names give null, and callers use the result without checking, so names must match those
// registered in BuildMenus.
QAction* TBuildingForm::Action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

int TBuildingForm::GridColumns() const {
  return model_->Columns();
}
int TBuildingForm::GridRows() const {
  return model_->Rows();
}

std::optional<GridRect> TBuildingForm::Selection() const {
  // The result is the bounding box of every selected range, made one-based. Ranges at columns
  // 0..1, row 4 and column 3, rows 9..10 give left 1, right 4, top 5, bottom 11.
  const QItemSelection sel = grid_->selectionModel()->selection();
  if (sel.isEmpty()) return std::nullopt;
  // Fields run left, right, top, bottom; INT_MAX and 0 let the first range set all four.
  GridRect r{INT_MAX, 0, INT_MAX, 0};
  for (const QItemSelectionRange& range : sel) {
    r.left = std::min(r.left, range.left() + 1);
    r.right = std::max(r.right, range.right() + 1);
    r.top = std::min(r.top, range.top() + 1);
    r.bottom = std::max(r.bottom, range.bottom() + 1);
  }
  return r;
}

int TBuildingForm::CurrentColumn() const {
  // With no current cell the invalid index gives column 0 (and row 0 below); callers clamp with
  // std::max(1, ...).
  return grid_->currentIndex().column() + 1;
}
int TBuildingForm::CurrentRow() const {
  return grid_->currentIndex().row() + 1;
}

void TBuildingForm::SelectCells(const GridRect& a) {
  // Converts the one-based rectangle back to the model's zero-based indexes.
  QItemSelection sel(model_->index(a.top - 1, a.left - 1),
                     model_->index(a.bottom - 1, a.right - 1));
  grid_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void TBuildingForm::SetCurrentCell(int column, int row) {
  QModelIndex i = model_->index(row - 1, column - 1);
  // The target cell becomes the current cell and the only selection, and it is scrolled into view.
  grid_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  grid_->scrollTo(i);
}

void TBuildingForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Minimising this window also minimises the main window, so the two go down together.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && env_.main_window &&
      !env_.main_window->isMinimized())
    env_.main_window->showMinimized();
}

void TBuildingForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing arms the fill; later shows, such as a restore, do nothing.
  if (fill_started_) return;
  model_->SetShape(columns_, rows_);
  start_timer_->start();
}

void TBuildingForm::StartFill() {
  // Returns once a fill has completed.
  if (fill_started_ && filled_) return;
  // Stopping the timer covers a direct call made before it fires.
  start_timer_->stop();
  fill_started_ = true;
  model_->SetShape(columns_, rows_);
  QWidget* app_window = env_.main_window ? env_.main_window->window() : nullptr;
  // The main window is minimised only if the setting is on, the row count is above its threshold
  // and a main window exists.
  bool minimise = env_.settings.minimize && rows_ > env_.settings.minimize_above && app_window;
  if (minimise) {
    app_window->showMinimized();
    BorrowCaption(app_window, "Working");
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);

  progress_->ShowRowBar(true);
  progress_->SetColumnBar(0);
  progress_->PlaceBelow(this);
  progress_->BeginRun();
  FillRunEnv fill;
  fill.prompter = env_.prompter;
  fill.facts = env_.facts;
  fill.memory = env_.settings.memory;
  fill.thousands = env_.regional.thousands;
  fill.load_text_objects = env_.load_text_objects;
  fill.release_mouse = [this] { progress_->ReleaseMouse(); };
  fill.confine_mouse = [this] { progress_->ConfineMouse(); };
  // If the run stops, a main window minimised for it is restored.
  fill.on_stop = [app_window, minimise] {
    if (minimise && app_window->isMinimized()) app_window->showNormal();
  };
  FillRunResult result;
  try {
    result = RunFill(*env_.profile, rows_, *env_.store, *progress_, fill);
    // The completion sound, without waiting; a failed text-object load made no column.
    if (!result.text_objects_failed) TheCompletionSound().Play(env_.settings.sound_file);
  } catch (...) {
    // Any exception is treated as a stopped run; everything below runs in either case.
    result.stopped = true;
  }
  stopped_ = result.stopped;
  // Finishing: exports open, the progress window goes, whatever happened above.
  for (const char* name : {"ExportText", "WordExport", "ExcelExport", "SqlExport"})
    Action(name)->setEnabled(true);
  progress_->EndRun();
  progress_->ShowRowBar(false);

  grid_->show();
  // The fill wrote the store directly, so the whole grid is repainted.
  model_->AllChanged();
  QApplication::restoreOverrideCursor();
  if (stopped_) {
    if (minimise && app_window->isMinimized()) app_window->showNormal();
    // The error log is offered only after a stopped run.
    if (env_.prompter->AskYesNo("View error message?") && env_.show_error_log)
      env_.show_error_log();
  }
  // Minimised, the taskbar says "Done" until the application is restored; otherwise the
  // caption with the file name is back at once.
  if (app_window && minimise) {
    if (app_window->isMinimized())
      BorrowCaption(app_window, "Done");
    else
      ReturnCaption();
  }
  // The stop flag is cleared once it has been reported; filled_ keeps later calls out.
  stopped_ = false;
  filled_ = true;
  // Columns are sized to the content only when Adjust Columns is checked.
  if (Action("AdjustColumns")->isChecked()) AdjustColumns();
  // The progress window held the focus; gone, it leaves no window active and the keys
  // would reach nothing.
  if (isVisible() && !isMinimized()) activateWindow();
  grid_->setFocus();
  // The window system hands the focus on only once the progress window is really gone:
  // ask again when the events of its hiding have been handled.
  QTimer::singleShot(0, this, [this] {
    // The retry does nothing if, in the meantime, the window was hidden or minimised or another
    // modal window took over.
    if (!isVisible() || isMinimized() || QApplication::activeModalWidget() != this) return;
    activateWindow();
    grid_->setFocus();
  });
}

void TBuildingForm::UpdateCommandStates() {
  auto sel = Selection();
  bool any = sel.has_value();
  // Cut and Copy need at least two rows in the selection box: a box with top 3 and bottom 3
  // disables them.
  bool many_rows = any && sel->bottom > sel->top;
  bool one_column = any && sel->left == sel->right;
  Action("Cut")->setEnabled(many_rows);
  Action("Copy")->setEnabled(many_rows);
  bool column_ops = many_rows && one_column;
  Action("Sort")->setEnabled(column_ops);
  Action("SortRows")->setEnabled(column_ops);
  Action("Shuffle")->setEnabled(column_ops);
  bool chart = false, trim = false;
  if (column_ops) {
    int data_row = env_.profile->DataRowAt(sel->left);
    std::string id = env_.profile->Text(Col::Id, data_row);
    // Ids containing '-' decide by value kind (kinds 2..8 chart, kind 0 trims); other Ids decide
    // by the type named in the Type column.
    if (id.find('-') != std::string::npos) {
      int kind = ValueKindOf(id);
      chart = kind >= 2 && kind <= 8;
      trim = kind == 0;
    } else {
      auto type = TypeFromName(env_.profile->Text(Col::Type, data_row));
      chart = ChartAllowed(type);
      trim = TrimAllowed(type);
    }
  }
  Action("RandomChart")->setEnabled(chart);
  Action("TrimFields")->setEnabled(trim);
  // Select All and Unselect All follow whether anything is selected.
  if (!any) {
    Action("TrimFields")->setEnabled(false);
    Action("UnselectAll")->setEnabled(false);
    Action("SelectAll")->setEnabled(true);
  } else {
    Action("UnselectAll")->setEnabled(true);
  }
}

void TBuildingForm::UpdateClipboardState() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  bool text = mime && mime->hasText();
  // Paste follows whether the clipboard holds text.
  Action("Paste")->setEnabled(text);
  // The toolbar's Cut button follows the clipboard too.
  if (text)
    Action("Cut")->setEnabled(true);
  else
    UpdateCommandStates();
}

void TBuildingForm::ShowCurrentCell() {
  int c = CurrentColumn(), r = CurrentRow();
  // Panel 0 reads like "C:3 R:120".
  panels_[0]->setText(QString("C:%1 R:%2").arg(c).arg(r));
  QString kind;
  // The value kind is shown only for a column that exists; with no current cell the column is 0
  // and the panel is emptied.
  if (c >= 1 && c <= columns_)
    kind = ValueKindName(ValueKindOf(env_.profile->Text(Col::Id, env_.profile->DataRowAt(c))));
  panels_[1]->setText(kind);
}

void TBuildingForm::CopySelection(bool cut) {
  std::vector<std::string> headings;
  // Every column's heading is passed on, so copy_titles can decide whether the headings go into
  // the text.
  for (int c = 1; c <= columns_; ++c) headings.push_back(FromQt(model_->Heading(c)));
  auto sel = Selection();
  std::string text = BuildCopyText(*env_.store, sel, columns_, rows_, headings,
                                   env_.settings.clip_ex, env_.settings.copy_titles);
  QApplication::clipboard()->setText(ToQt(text));
  if (cut) {
    // With no selection, as when Cut was enabled by the clipboard, the whole grid area is emptied.
    GridRect area = sel.value_or(GridRect{1, columns_, 1, rows_});
    EmptyCells(*env_.store, area, columns_, rows_);
  }
  // Repainting the viewport shows emptied cells without a model signal.
  grid_->viewport()->update();
}

void TBuildingForm::PasteClipboard() {
  auto sel = Selection();
  // Pasting needs a selection; its top-left corner is where the text starts.
  if (!sel || columns_ == 0 || rows_ == 0) {
    env_.prompter->Fail("Incorrect paste column and row");
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PasteText(*env_.store, FromQt(QApplication::clipboard()->text()), sel->left, sel->top, columns_,
            rows_);
  model_->AllChanged();
  // The columns are re-measured after every paste, whatever Adjust Columns is set to.
  AdjustColumns();
  QApplication::restoreOverrideCursor();
}

void TBuildingForm::SortSelection(bool descending, std::optional<DateOrder> date_order,
                                  bool whole_rows) {
  auto sel = Selection();
  // Fewer than two selected rows leave nothing to sort.
  if (!sel || sel->bottom - sel->top < 1) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SortRequest request{sel->left, sel->top, sel->bottom, descending, date_order};
  std::string error = whole_rows
                          ? SortRows(*env_.profile, *env_.store, request, columns_, env_.regional)
                          : SortColumn(*env_.profile, *env_.store, request, env_.regional);
  // A whole-row sort moves every column's cells in the sorted rows, so all of them are repainted.
  if (whole_rows)
    model_->CellsChanged(1, sel->top, columns_, sel->bottom);
  else
    model_->CellsChanged(sel->left, sel->top, sel->left, sel->bottom);
  QApplication::restoreOverrideCursor();
  // The error is shown only after the wait cursor is gone.
  if (!error.empty()) env_.prompter->Fail(error);
}

void TBuildingForm::RunSortCommand(bool whole_rows) {
  auto sel = Selection();
  if (!sel) return;
  // The grid is a staging area, so one column may be sorted alone; where its rows are records
  // that separates each value from its row, which is said first.
  if (!whole_rows && columns_ > 1 && GridRowsAreRecords(*env_.profile, columns_) &&
      env_.prompter->Message(MessageKind::Warning, kColumnSortTearsRecords, Buttons::YesNo) !=
          Answer::Yes)
    return;
  // The column's data type presets the sort dialog, and a date order, when there is one, lets the
  // dialog offer it.
  auto type = ColumnDataType(*env_.profile, sel->left);
  auto order = ColumnDateOrder(*env_.profile, sel->left, env_.regional);
  QtPrompter prompter(this);
  TSortOrderForm dialog(PresetSortAs(type), order.has_value(), prompter, this);
  if (dialog.exec() != QDialog::Accepted) return;
  SortChoice c = dialog.Choice();
  QTimer wait;  // a short pause so the dialog is gone from the screen before the work starts
  wait.setSingleShot(true);
  QEventLoop loop;
  connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  wait.start(200);
  // The local loop keeps handling events during the 200 ms pause.
  loop.exec();
  SortSelection(c.descending, c.date_order, whole_rows);
}

void TBuildingForm::ShuffleSelection() {
  auto sel = Selection();
  // At least two rows are needed; only the selection's left column is shuffled.
  if (!sel || sel->bottom - sel->top < 1) return;
  ShuffleColumn(*env_.store, sel->left, sel->top, sel->bottom, TheRandom());
  model_->CellsChanged(sel->left, sel->top, sel->left, sel->bottom);
}

void TBuildingForm::TrimSelection(int width) {
  auto sel = Selection();
  if (!sel) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    TrimColumn(*env_.store, *env_.profile, sel->left, sel->top, sel->bottom, width);
  } catch (const std::exception&) {
    // The cursor is restored before the failure message, which names the column being trimmed.
    QApplication::restoreOverrideCursor();
    env_.prompter->Fail("Error trimming fields " +
                        env_.profile->Text(Col::Name, env_.profile->DataRowAt(sel->left)));
    return;
  }
  model_->CellsChanged(sel->left, sel->top, sel->left, sel->bottom);
  QApplication::restoreOverrideCursor();
}

void TBuildingForm::RunTrimCommand() {
  auto sel = Selection();
  if (!sel) return;
  // Trim stays disabled after this, even on Cancel, until the next selection change turns it back
  // on.
  Action("TrimFields")->setEnabled(false);
  int data_row = env_.profile->DataRowAt(sel->left);
  TTrimForm dialog(ToQt(env_.profile->Text(Col::Name, data_row)),
                   env_.profile->Cell(Col::Width, data_row).Int(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!env_.prompter->AskYesNo("Trim fields, are you sure?")) return;
  TrimSelection(dialog.NewWidth());
}

void TBuildingForm::Find(const std::string& text) {
  search_.find_text = text;
  SearchAgain();
}

void TBuildingForm::SearchAgain() {
  // Searching runs down the current column from the current row; with no current cell both default
  // to 1.
  int column = std::max(1, CurrentColumn());
  if (columns_ == 0 || rows_ == 0) return;
  Action("SearchAgain")->setEnabled(true);
  int row = SearchColumn(*env_.store, column, std::max(1, CurrentRow()), rows_, TheSearchFlags(),
                         search_, *env_.prompter);
  // A nonzero row is a hit and becomes the current cell; a search under way that finds nothing
  // disables Search Again.
  if (row)
    SetCurrentCell(column, row);
  else if (search_.under_way)
    Action("SearchAgain")->setEnabled(false);
}

void TBuildingForm::RunFindCommand() {
  // The find dialog starts with the current cell's text.
  QString current = model_->data(grid_->currentIndex(), Qt::DisplayRole).toString();
  auto* dialog = new TAdvFind(current, TheSearchFlags(), this);
  // The dialog is modeless, deletes itself when closed and sends each Find Next to Find.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &TAdvFind::FindNext, this, [this](const QString& t) { Find(FromQt(t)); });
  connect(dialog, &TAdvFind::RangeChanged, this, [this] { search_.Reset(); });
  connect(dialog, &TAdvFind::ResetSearch, this, [this] {
    search_.Reset();
    Action("SearchAgain")->setEnabled(false);
  });
  dialog->show();
}

void TBuildingForm::Replace(const std::string& find, const std::string& replacement) {
  int column = std::max(1, CurrentColumn());
  if (columns_ == 0 || rows_ == 0) return;
  search_.Reset();  // a replacement starts a new range
  search_.find_text = find;
  search_.replace_text = replacement;
  RunReplace(*env_.store, column, std::max(1, CurrentRow()), rows_, TheSearchFlags(), search_,
             *env_.prompter, [this, column](int row) { SetCurrentCell(column, row); });
  // Replacements can land anywhere in the column, so the whole column is repainted.
  model_->CellsChanged(column, 1, column, rows_);
}

void TBuildingForm::RunReplaceCommand() {
  search_.Reset();
  ReplaceHistory history = ReadReplaceHistory(env_.history_path);
  TReplaceForm dialog(history.find_texts, history.replace_texts,
                      model_->Heading(std::max(1, CurrentColumn())), TheSearchFlags(), this);
  int result = dialog.exec();
  // The history is written back whether the dialog was accepted or cancelled.
  WriteReplaceHistory(env_.history_path, {dialog.FindList(), dialog.ReplaceList()});
  if (result == QDialog::Accepted) Replace(dialog.FindText(), dialog.ReplaceText());
}

void TBuildingForm::AdjustColumns() {
  // An empty grid has nothing to measure.
  if (columns_ == 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QFontMetrics header_metrics(grid_->horizontalHeader()->font());
  QFontMetrics metrics(grid_->font());
  // Cells are measured by the sum of their characters' advances, from a table of the 256
  // one-byte characters: text shaping per cell would take seconds on a full grid.
  int advance[256];
  for (int ch = 0; ch < 256; ++ch) advance[ch] = metrics.horizontalAdvance(QChar(ch));
  // Above 1000 rows every tenth row is measured: rows 1, 11, 21, ...
  int step = rows_ > 1000 ? 10 : 1;
  for (int c = 1; c <= columns_; ++c) {
    int widest = header_metrics.horizontalAdvance(model_->Heading(c));
    for (int r = 1; r <= rows_; r += step) {
      int width = 0;
      // Bytes are read as unsigned so every one indexes the 256-entry table.
      for (unsigned char ch : env_.store->CellText(c, r)) width += advance[ch];
      widest = std::max(widest, width);
    }
    // Each column gets its widest sampled cell, or its heading if wider, plus 20 pixels.
    grid_->setColumnWidth(c - 1, widest + 20);
  }
  QApplication::restoreOverrideCursor();
}

void TBuildingForm::keyReleaseEvent(QKeyEvent* event) {
  // Releasing Shift or Ctrl widens a selection to whole columns.
  if ((event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) && rows_ > 0) {
    // A selection of columns 2..3, rows 5..8 becomes columns 2..3, rows 1..rows_.
    if (auto sel = Selection()) SelectCells({sel->left, sel->right, 1, rows_});
  }
  QDialog::keyReleaseEvent(event);
}

void TBuildingForm::keyPressEvent(QKeyEvent* event) {
  // A dialog rejects itself on Esc, which would throw the whole grid away without a word.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TBuildingForm::ClearStore() {
  // closeEvent and the destructor both call this; the flag makes the store clear only once.
  if (cleared_) return;
  cleared_ = true;
  // The next build starts from empty cells.
  env_.store->ClearCells(columns_, rows_);
  env_.store->SetBounds(0, 0);
}

void TBuildingForm::closeEvent(QCloseEvent* event) {
  if (progress_->Running()) {  // the fill run owns the window until it ends
    event->ignore();
    return;
  }
  // The view drops its indexes before the cells behind them are cleared.
  model_->SetShape(0, 0);
  ClearStore();
  QDialog::closeEvent(event);
}

void RunMakeRows(QWidget* main_window, DataProfile& profile, int rows, SettingsStore& store,
                 const Settings& settings, const BuildWindowCommands& commands) {
  QtPrompter prompter(main_window);
  // The regional characters are read once and shared by every window this call opens.
  RegionalChars regional = SystemRegional().Read();
  HostSystemFacts facts;
  // MakeRows calls the lambda to show a window, passing the stored placement and receiving the
  // geometry it closed at.
  MakeRows(profile, regional, TheCellMarks(), prompter, store,
           [&](const WindowPlace& place, WindowPlace& closed_at) {
             BuildWindowEnv env;
             env.profile = &profile;
             env.store = &TheBuildStore();
             env.prompter = &prompter;
             env.facts = &facts;
             env.regional = regional;
             env.settings = BuildSettings(settings);
             env.history_path = ReplaceHistoryPath(store.Path());
             env.show_error_log = commands.show_error_log;
             env.open_settings_overview = commands.open_settings_overview;
             env.open_options = commands.open_options;
             env.show_memory = commands.show_memory;
             env.main_window = main_window;
             // Before each window, the run is seeded when the settings ask for repeatable runs.
             SeedRunIfRepeatable(settings);
             TBuildingForm window(env, rows, main_window);
             if (place.Stored())
               window.setGeometry(place.left, place.top, place.width, place.height);
             auto remember = [&] {
               QRect g = window.geometry();
               closed_at = {g.top(), g.left(), g.height(), g.width()};
             };
             try {
               // The geometry is recorded both on a normal return and when exec throws; the
               // exception is then passed on.
               window.exec();
             } catch (...) {
               remember();
               throw;
             }
             remember();
           });
}

}  // namespace qz
