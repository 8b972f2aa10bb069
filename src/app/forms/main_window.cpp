/*
 * Shows and edits one DataProfile: a grid view through ProfileGridModel and its delegate, menus, a
 * toolbar and a popup whose actions edit rows, a bottom bar for builds and exports, and five
 * status panels. Most changes end in UpdateCommandStates, which works out every action's and
 * button's enabled state from the row count, the Make count, the modified flag and the connection,
 * database and lock flags. UpdateDataMenu does the same for the show and hide pairs of the three
 * tool windows, which an event filter watches for Show and Hide. Build, export, help and
 * configuration requests leave as signals for the owner to answer.
 */
#include "app/forms/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/forms/profile_grid_delegate.h"
#include "app/forms/profile_grid_model.h"
#include "app/text_pipe.h"
#include "buildgrid/build_store.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "profile/forms/width_dialog.h"
#include "profile/profile_editing.h"
#include "settings/format_set.h"

namespace qz {

namespace {
// Fixed pixel widths of panels 0 to 3; the fifth value is not used, since panel 4 only gets a
// minimum width and takes the stretch.
constexpr int kPanelWidths[5] = {140, 80, 80, 46, 500};

// A null shortcut or hint leaves it unset. The hint becomes both the status tip, which event()
// routes to panel 4, and the tool tip.
QAction* MakeAction(QObject* parent, const char* object_name, const char* text,
                    const char* shortcut, const char* hint) {
  auto* a = new QAction(text, parent);
  a->setObjectName(object_name);
  if (shortcut) a->setShortcut(QKeySequence(shortcut));
  if (hint) {
    a->setStatusTip(hint);
    a->setToolTip(hint);
  }
  return a;
}
}  // namespace

// prompter_ starts at the window's own prompter until SetPrompter replaces it. Width dialogs run
// through RunWidthDialog unless width_dialog_ is changed.
TVKV2::TVKV2(DataProfile& profile, QWidget* parent)
    : QMainWindow(parent),
      profile_(profile),
      model_(new ProfileGridModel(profile, this)),
      own_prompter_(std::make_unique<QtPrompter>(this)),
      prompter_(own_prompter_.get()),
      width_dialog_(RunWidthDialog) {
  setObjectName("TVKV2");
  // Help topic numbers of the window and its parts, for context help.
  setProperty("helpTopic", 50);
  setWindowTitle("Quintara");
  setAcceptDrops(true);
  resize(940, 560);
  // The decimal sign is taken from the format set active at construction.
  model_->SetDecimal(ActiveFormatSet().decimal);

  grid_ = new QTableView(this);
  grid_->setObjectName("ProfileGrid");
  grid_->setProperty("helpTopic", 3629);
  grid_->setModel(model_);
  delegate_ = new ProfileGridDelegate(profile_, model_, grid_);
  grid_->setItemDelegate(delegate_);
  // A view column is its Col value minus one (the key filter adds the one back), so this hides the
  // Id column.
  grid_->hideColumn(static_cast<int>(Col::Id) - 1);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  grid_->verticalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setStretchLastSection(false);
  // The widths are indexed by view column. The loop starts at 1, so column 0 keeps the view's
  // default width.
  const int widths[kProfileColumns] = {0, 150, 105, 160, 70, 90, 90, 50, 70, 45};
  for (int c = 1; c < kProfileColumns; ++c) grid_->setColumnWidth(c, widths[c]);
  // These two columns are set after the loop and override any width the table gave them.
  grid_->setColumnWidth(ProfileGridModel::kNullPercentColumn, 55);
  grid_->setColumnWidth(ProfileGridModel::kUniqueColumn, 55);
  grid_->setToolTip("Right click for menu options");
  grid_->setStatusTip("Right click for menu options");
  // The grid's filter refuses keys in locked columns, and the viewport's filter hands drags to
  // HandleEntryDrag.
  grid_->installEventFilter(this);
  grid_->viewport()->setAcceptDrops(true);
  grid_->viewport()->installEventFilter(this);
  // Dragging a row header reorders the profile, through OnRowBarMoved.
  connect(grid_->verticalHeader(), &QHeaderView::sectionMoved, this, &TVKV2::OnRowBarMoved);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TVKV2::ShowCurrentCell);
  connect(model_, &ProfileGridModel::ProfileEdited, this, &TVKV2::UpdateCommandStates);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    // A reload loses the view's current index; the status bar follows.
    ShowCurrentCell();
  });
  connect(model_, &ProfileGridModel::TypeChosen, this,
          [this](int row, const QString& type) { ApplyTypeChoice(row, FromQt(type)); });
  connect(delegate_, &ProfileGridDelegate::FormatButtonClicked, this, &TVKV2::OpenFormatDialog);
  connect(delegate_, &ProfileGridDelegate::WidthButtonClicked, this, &TVKV2::OpenWidthDialog);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(grid_, 1);
  layout->addWidget(BuildBottomBar());
  setCentralWidget(central);

  BuildMenus();
  BuildStatusBar();
  // The flag is cleared after the window is built, so Save, which follows Modified(), starts
  // disabled.
  profile_.SetModified(false);
  UpdateCommandStates();
}

TVKV2::~TVKV2() = default;

void TVKV2::BuildMenus() {
  BuildFileMenu();
  BuildEditMenu();
  BuildDataMenu();

  QMenu* options = menuBar()->addMenu("&Options");
  QAction* config = options->addAction("&Configuration...");
  config->setObjectName("ConfigurationAction");
  connect(config, &QAction::triggered, this, &TVKV2::ConfigurationRequested);
  QAction* memory = MakeAction(this, "MemoryAction", "Memory", "Ctrl+M", "System memory available");
  connect(memory, &QAction::triggered, this, &TVKV2::ShowMemoryWindow);
  options->addAction(memory);

  BuildHelpMenu();
  BuildPopupMenu();

  QToolBar* tools = addToolBar("Profile");
  tools->setObjectName("ProfileToolBar");
  tools->addAction(new_action_);
  tools->addAction(open_action_);
  tools->addAction(save_action_);
  tools->addSeparator();
  // The toolbar's Add and Delete buttons refuse while connected (a beep only), so they are
  // actions of their own.
  tb_new_row_ = MakeAction(this, "ToolbarNewRow", "Ne&w Row", nullptr, "Add row");
  connect(tb_new_row_, &QAction::triggered, this, [this] { AddRow(true); });
  tb_delete_row_ = MakeAction(this, "ToolbarDeleteRow", "&Delete Row", nullptr, "Delete row...");
  connect(tb_delete_row_, &QAction::triggered, this, [this] { DeleteCurrentRow(true); });
  tools->addAction(tb_new_row_);
  tools->addAction(tb_delete_row_);
  // These are the Edit menu's own action objects, so the toolbar shares their enabled states and
  // shortcuts.
  tools->addAction(all_rows_done_action_);
  tools->addAction(reset_width_action_);
  tools->addAction(lock_action_);
}

void TVKV2::BuildFileMenu() {
  QMenu* file = menuBar()->addMenu("&File");
  new_action_ = MakeAction(this, "NewAction", "&New...", "Ctrl+N", "Make new profile layout...");
  connect(new_action_, &QAction::triggered, this, [this] { NewProfile(true); });
  open_action_ = MakeAction(this, "OpenAction", "&Open...", "Ctrl+O", "Load previous profile...");
  connect(open_action_, &QAction::triggered, this, &TVKV2::OpenProfile);
  save_action_ = MakeAction(this, "SaveAction", "&Save", "Ctrl+S", "Save profile layout...");
  connect(save_action_, &QAction::triggered, this, &TVKV2::SaveProfile);
  save_as_action_ = MakeAction(this, "SaveAsAction", "Save &As...", "Ctrl+A", "Save file as...");
  connect(save_as_action_, &QAction::triggered, this, &TVKV2::SaveProfileAs);
  file->addAction(new_action_);
  file->addAction(open_action_);
  file->addAction(save_action_);
  file->addAction(save_as_action_);
  // The Reopen menu is filled by RefreshRecentMenu, both here and after SetSettingsStore loads the
  // recent list.
  reopen_menu_ = file->addMenu("Reopen");
  reopen_menu_->setObjectName("ReopenMenu");
  file->addSeparator();
  QAction* exit = MakeAction(this, "ExitAction", "E&xit", nullptr, "Close Quintara");
  connect(exit, &QAction::triggered, this, &QWidget::close);
  file->addAction(exit);
  RefreshRecentMenu();
}

void TVKV2::BuildEditMenu() {
  QMenu* edit = menuBar()->addMenu("&Edit");
  new_row_action_ = MakeAction(this, "NewRowAction", "Ne&w Row", "Ctrl+W", "Add row");
  connect(new_row_action_, &QAction::triggered, this, [this] { AddRow(false); });
  delete_row_action_ =
      MakeAction(this, "DeleteRowAction", "&Delete Row", "Ctrl+D", "Delete row...");
  connect(delete_row_action_, &QAction::triggered, this, [this] { DeleteCurrentRow(false); });
  all_rows_done_action_ =
      MakeAction(this, "AllRowsDoneAction", "All &Rows Done", "Ctrl+R", "Check all");
  connect(all_rows_done_action_, &QAction::triggered, this, &TVKV2::CheckAllRows);
  reset_width_action_ = MakeAction(this, "ResetWidthAction", "Reset De&fault Width", "Ctrl+F",
                                   "Reset the default width of the row");
  connect(reset_width_action_, &QAction::triggered, this, &TVKV2::ResetWidthOfCurrentRow);
  lock_action_ =
      MakeAction(this, "LockAction", "&Unlock ProfileGrid", nullptr, "Unlock the profilegrid...");
  lock_action_->setCheckable(true);
  connect(lock_action_, &QAction::triggered, this, &TVKV2::ToggleLock);
  edit->addAction(new_row_action_);
  edit->addAction(delete_row_action_);
  edit->addAction(all_rows_done_action_);
  edit->addAction(reset_width_action_);
  edit->addSeparator();
  edit->addAction(lock_action_);
}

void TVKV2::BuildDataMenu() {
  QMenu* data = menuBar()->addMenu("&Data");
  // Builds the Show and Hide actions named Show<what> and Hide<what>. Only Hide is connected here,
  // because Show of DataObjects goes to ShowDataObjects. The member pointer is read when the
  // action fires, so Hide acts on whatever window SetToolWindows set last.
  auto pair = [this, data](QAction*& show, QAction*& hide, const char* what, const char* keys[2],
                           const char* hints[2], QWidget* TVKV2::*window) {
    show = MakeAction(this, (std::string("Show") + what).c_str(),
                      (std::string("Show ") + what).c_str(), keys[0], hints[0]);
    hide = MakeAction(this, (std::string("Hide") + what).c_str(),
                      (std::string("Hide ") + what).c_str(), keys[1], hints[1]);
    connect(hide, &QAction::triggered, this, [this, window] {
      if (this->*window) (this->*window)->hide();
      UpdateDataMenu();
    });
    data->addAction(show);
    data->addAction(hide);
    data->addSeparator();
    (void)window;
  };
  // Alt+H, Alt+O and Alt+D open the Help, Options and Data menus; the commands that shared
  // them answer to keys of their own, shown in their hints.
  const char* vk[2] = {"Alt+S", "Alt+V"};
  const char* vh[2] = {"Show the quick data entry form", "Hide the quick data entry form (Alt+V)"};
  pair(show_variviro_, hide_variviro_, "VariViro", vk, vh, &TVKV2::variviro_);
  const char* ok[2] = {"Alt+G", "Alt+J"};
  const char* oh[2] = {"View database connection form (Alt+G)", "Hide database connection form"};
  pair(show_objects_, hide_objects_, "DataObjects", ok, oh, &TVKV2::data_objects_);
  const char* ak[2] = {"Alt+B", "Alt+A"};
  const char* ah[2] = {"View data automation form", "Hide data automation form"};
  pair(show_automation_, hide_automation_, "Automation", ak, ah, &TVKV2::automation_);
  // The Show handlers test for null because SetToolWindows may not have run yet; the menu is
  // refreshed either way.
  connect(show_variviro_, &QAction::triggered, this, [this] {
    if (variviro_) variviro_->show();
    UpdateDataMenu();
  });
  connect(show_objects_, &QAction::triggered, this, &TVKV2::ShowDataObjects);
  connect(show_automation_, &QAction::triggered, this, [this] {
    if (automation_) automation_->show();
    UpdateDataMenu();
  });
  UpdateDataMenu();
}

void TVKV2::BuildHelpMenu() {
  QMenu* help = menuBar()->addMenu("&Help");
  QAction* contents = MakeAction(this, "HelpContents", "Contents", "F1", "Help contents");
  // Topic 0 asks for the help contents.
  connect(contents, &QAction::triggered, this, [this] { Q_EMIT HelpTopicRequested(0); });
  help->addAction(contents);
  struct Topic {
    const char* text;
    int number;
  };
  for (Topic t : {Topic{"How to Use Quintara", 11}, Topic{"Brief Tutorial", 2},
                  Topic{"Tutorial Lessons", 9}, Topic{"Hints and Tips", 3}, Topic{"FAQ", 5}}) {
    QAction* a = help->addAction(t.text);
    a->setObjectName(QString("HelpTopic%1").arg(t.number));
    // Each action captures its own topic number by value.
    connect(a, &QAction::triggered, this, [this, n = t.number] { Q_EMIT HelpTopicRequested(n); });
  }
  QAction* search = help->addAction("Search for Help on...");
  search->setObjectName("HelpSearch");
  connect(search, &QAction::triggered, this, &TVKV2::HelpSearchRequested);
  QMenu* related = help->addMenu("Related Products");
  QAction* text_pipe = related->addAction("TextPipe");
  connect(text_pipe, &QAction::triggered, this,
          [] { QDesktopServices::openUrl(QUrl(kTextPipeWebPage)); });
  help->addSeparator();
  QAction* about = help->addAction("&About Quintara");
  connect(about, &QAction::triggered, this, [this] {
    QMessageBox::about(this, "Quintara",
                       QString("Quintara %1\nTest data for database developers and testers.")
                           .arg(QUINTARA_VERSION));
  });
}

void TVKV2::BuildPopupMenu() {
  popup_ = new QMenu(this);
  popup_->setObjectName("ProfilePopup");
  duplicate_action_ = MakeAction(this, "DuplicateAction", "Duplicate Current Row", "Alt+C",
                                 "Duplicate the current row (Alt+C)");
  connect(duplicate_action_, &QAction::triggered, this, &TVKV2::DuplicateCurrentRow);
  merge_action_ = MakeAction(this, "MergeAction", "Merge Profile", "Alt+M", nullptr);
  connect(merge_action_, &QAction::triggered, this, &TVKV2::OpenMergeWindow);
  popup_width_action_ =
      MakeAction(this, "PopupWidthAction", "Reset Default &Width", "Alt+W", nullptr);
  connect(popup_width_action_, &QAction::triggered, this, &TVKV2::ResetWidthOfCurrentRow);
  undo_objects_action_ = MakeAction(this, "UndoObjectsAction", "Undo Objects", "Alt+U",
                                    "Undo the changes made to a database row (Alt+U)");
  connect(undo_objects_action_, &QAction::triggered, this, &TVKV2::UndoObjectsOfCurrentRow);
  // Each popup action is also added to the grid with a widget-with-children context, so its Alt
  // shortcut works while the grid or one of its editors has focus, and nowhere else.
  for (QAction* a : {duplicate_action_, merge_action_, popup_width_action_, undo_objects_action_}) {
    popup_->addAction(a);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid_->addAction(a);
  }
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click on a cell makes it current first and refreshes the states, so the popup's
  // actions match that row. A click outside the cells keeps the current cell.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QModelIndex index = grid_->indexAt(at);
    if (index.isValid()) grid_->setCurrentIndex(index);
    UpdateCommandStates();
    popup_->popup(grid_->viewport()->mapToGlobal(at));
  });
}

QWidget* TVKV2::BuildBottomBar() {
  bottom_bar_ = new QWidget(this);
  bottom_bar_->setObjectName("BottomBar");
  auto* row = new QHBoxLayout(bottom_bar_);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel("Make", bottom_bar_));
  make_count_ = new QSpinBox(bottom_bar_);
  make_count_->setObjectName("MakeCount");
  // The range is wide so a typed value above the limit can be set back rather than refused.
  make_count_->setRange(0, 999999999);
  make_count_->setMinimumWidth(100);
  make_count_->setToolTip("Number of rows to make");
  make_count_->setStatusTip("Number of rows to make");
  // Any change of the count drops the after-open allowance of Check all. A value above
  // kMaxBuildRows is set back, and that change comes through this slot again with kMaxBuildRows.
  connect(make_count_, &QSpinBox::valueChanged, this, [this](int v) {
    check_all_after_open_ = false;
    if (v > kMaxBuildRows) make_count_->setValue(kMaxBuildRows);
    UpdateCommandStates();
  });
  // Enter in the spin box's editor asks for a build only while the bottom bar is enabled, that is,
  // while no connection is open.
  connect(make_count_->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this, [this] {
    if (bottom_bar_->isEnabled()) Q_EMIT MakeRequested();
  });
  row->addWidget(make_count_);

  auto button = [this, row](const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(text, bottom_bar_);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    row->addWidget(b);
    return b;
  };
  grid_button_ = button("MR", "Grid", "Show the data in the buildgrid");
  db_button_ = button("DBButton", "DB", "Show Data Objects");
  file_button_ = button("FileButton", "File", "Send the output direct to file...");
  xml_button_ = button("XMLButton", "XML", "Export the data to an xml file...");
  bulk_button_ =
      button("BulkButton", "Bulk", "Perfom bulk copy actions for Oracle and SQL Server...");
  row->addStretch(1);
  check_all_button_ = button("CheckAllButton", "Check all", "Check all");
  connect(grid_button_, &QPushButton::clicked, this, &TVKV2::MakeRequested);
  connect(db_button_, &QPushButton::clicked, this, &TVKV2::ShowDataObjects);
  connect(file_button_, &QPushButton::clicked, this, &TVKV2::FileExportRequested);
  connect(xml_button_, &QPushButton::clicked, this, &TVKV2::XmlExportRequested);
  connect(bulk_button_, &QPushButton::clicked, this, &TVKV2::BulkRequested);
  connect(check_all_button_, &QPushButton::clicked, this, &TVKV2::CheckAllRows);
  return bottom_bar_;
}

void TVKV2::BuildStatusBar() {
  // Colour of each panel's text; null keeps the default colour.
  const char* colours[5] = {"blue", nullptr, "red", "blue", nullptr};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    if (i < 4)
      panels_[i]->setFixedWidth(kPanelWidths[i]);
    else
      panels_[i]->setMinimumWidth(120);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    if (colours[i]) panels_[i]->setStyleSheet(QString("color: %1;").arg(colours[i]));
    // Only panel 4 gets stretch 1, so it takes the width left over by the fixed panels.
    statusBar()->addPermanentWidget(panels_[i], i == 4 ? 1 : 0);
  }
  statusBar()->setProperty("helpTopic", 29);
  // Panel 0 starts with the format set that is active now; ShowFormatSetName replaces it later.
  ShowFormatSetName(ToQt(ActiveFormatSet().name));
}

int TVKV2::MakeCount() const {
  return make_count_->value();
}

void TVKV2::SetMakeCount(int count) {
  make_count_->setValue(count);
}

void TVKV2::UpdateCommandStates() {
  const int rows = profile_.RowCount();
  const bool has_rows = rows > 0;
  // With no rows the count is forced to 0. Signals are blocked so the valueChanged slot neither
  // clears check_all_after_open_ nor calls this method again.
  if (!has_rows && make_count_->value() != 0) {
    QSignalBlocker block(make_count_);
    make_count_->setValue(0);
  }
  make_count_->setEnabled(has_rows);
  make_count_->setStyleSheet(has_rows ? QString() : QString("background: #d4d0c8;"));
  // Example: with 3 rows and a count of 0, Grid and All Rows Done are disabled, and Check all
  // stays enabled only when check_all_after_open_ is set.
  const bool can_make = has_rows && make_count_->value() > 0;
  grid_button_->setEnabled(can_make);
  check_all_button_->setEnabled(can_make || (has_rows && check_all_after_open_));
  all_rows_done_action_->setEnabled(can_make);
  save_action_->setEnabled(profile_.Modified());
  // Save As stays available with an empty grid when the profile is modified or a file was loaded.
  save_as_action_->setEnabled(has_rows || profile_.Modified() || loaded_);
  new_action_->setEnabled(has_rows);
  file_button_->setEnabled(has_rows);
  xml_button_->setEnabled(has_rows);
  const bool objects_shown = data_objects_ && data_objects_->isVisible();
  // The DB button is enabled only when a database is present and the DataObjects window is not
  // already shown.
  db_button_->setEnabled(database_present_ && !objects_shown);
  bulk_button_->setEnabled(true);
  // An open connection disables the whole bottom bar, Make and exports included.
  bottom_bar_->setEnabled(!connection_open_);
  new_row_action_->setEnabled(rows < kMaxProfileRows);
  delete_row_action_->setEnabled(has_rows);
  if (tb_new_row_) tb_new_row_->setEnabled(rows < kMaxProfileRows);
  if (tb_delete_row_) tb_delete_row_->setEnabled(has_rows);
  duplicate_action_->setEnabled(has_rows);
  merge_action_->setEnabled(!connection_open_);
  reset_width_action_->setEnabled(has_rows);
  const int row = CurrentDataRow();
  // Reset width is refused on a TextObject row. With no current data row (0) it follows has_rows
  // alone.
  popup_width_action_->setEnabled(has_rows &&
                                  !(row > 0 && profile_.Text(Col::Type, row) == "TextObject"));
  // Undo Objects needs an open connection and a current row whose Id contains 'O'.
  undo_objects_action_->setEnabled(connection_open_ && row > 0 &&
                                   profile_.Text(Col::Id, row).find('O') != std::string::npos);
  lock_action_->setEnabled(allow_lock_);
  UpdateDataMenu();
}

void TVKV2::UpdateDataMenu() {
  // Show is allowed only while the window is hidden. Hide follows visibility alone, so a shown
  // window can still be hidden when it is no longer allowed.
  auto set = [](QAction* show, QAction* hide, QWidget* w, bool allowed) {
    bool visible = w && w->isVisible();
    show->setEnabled(allowed && !visible);
    hide->setEnabled(visible);
  };
  set(show_variviro_, hide_variviro_, variviro_, true);
  set(show_objects_, hide_objects_, data_objects_, database_present_);
  set(show_automation_, hide_automation_, automation_, database_present_);
  // Repeats the DB-button rule of UpdateCommandStates, so Show and Hide events of the DataObjects
  // window keep the button in step.
  if (db_button_) {
    const bool objects_shown = data_objects_ && data_objects_->isVisible();
    db_button_->setEnabled(database_present_ && !objects_shown);
  }
}

void TVKV2::ShowFormatSetName(const QString& name) {
  panels_[0]->setText("Format: " + name);
}

void TVKV2::ShowRunText(const QString& text) {
  panels_[4]->setText(text);
  // repaint() draws at once, so texts sent during a long run appear without waiting for the event
  // loop.
  if (panels_[4]->isVisible()) panels_[4]->repaint();
}

void TVKV2::SetDatabasePresent(bool present) {
  database_present_ = present;
  UpdateCommandStates();
}

void TVKV2::SetConnectionOpen(bool open) {
  connection_open_ = open;
  UpdateCommandStates();
}

void TVKV2::SetFileTitle(const QString& title) {
  setWindowTitle(title.isEmpty() ? QString("Quintara") : "Quintara - " + title);
}

void TVKV2::SetPrompter(Prompter* prompter) {
  // Null restores the window's own prompter.
  prompter_ = prompter ? prompter : own_prompter_.get();
}

void TVKV2::SetSettingsStore(SettingsStore* store) {
  settings_ = store;
  // The recent list is loaded only when a store is given, but the menu is rebuilt either way.
  if (settings_) recent_.Load(*settings_);
  RefreshRecentMenu();
}

void TVKV2::SetAllowLock(bool allow) {
  allow_lock_ = allow;
  UpdateCommandStates();
}

void TVKV2::SetToolWindows(QWidget* variviro, QWidget* data_objects, QWidget* automation) {
  variviro_ = variviro;
  data_objects_ = data_objects;
  automation_ = automation;
  // The window filters each tool window's events, so their Show and Hide reach UpdateDataMenu.
  for (QWidget* w : {variviro, data_objects, automation})
    if (w) w->installEventFilter(this);
  UpdateCommandStates();
}

int TVKV2::CurrentDataRow() const {
  QModelIndex current = grid_->currentIndex();
  // 0 means no data row: there is no current index, or the current row lies past the profile's
  // rows. Callers test row > 0.
  if (!current.isValid() || current.row() >= profile_.RowCount()) return 0;
  return model_->DataRowOf(current.row());
}

bool TVKV2::GridUnlocked() const {
  return model_->Unlocked();
}

void TVKV2::ShowCurrentCell() {
  QModelIndex current = grid_->currentIndex();
  if (!current.isValid() || current.row() >= profile_.RowCount()) {
    panels_[1]->clear();
    panels_[2]->clear();
    return;
  }
  // Columns count from Name (the Id column is hidden).
  panels_[1]->setText(QString("C:%1 R:%2").arg(current.column()).arg(current.row() + 1));
  int row = model_->DataRowOf(current.row());
  // Panel 2 names the kind of value that the row's Id text gives.
  panels_[2]->setText(ValueKindName(ValueKindOf(profile_.Text(Col::Id, row))));
  // The popup's width and undo rules depend on the current row, so each move of the current cell
  // refreshes the states.
  UpdateCommandStates();
}

void TVKV2::OnRowBarMoved(int, int old_visual, int new_visual) {
  // The profile keeps the display order itself; put the header back and show the new order.
  QHeaderView* header = grid_->verticalHeader();
  {
    QSignalBlocker block(header);
    // The header's move is undone with signals blocked so sectionMoved does not fire again.
    // Profile positions count from 1, so a drag from visual 0 to 2 calls MoveDisplayPosition(1,
    // 3), and the reload draws the new order.
    header->moveSection(new_visual, old_visual);
  }
  profile_.MoveDisplayPosition(old_visual + 1, new_visual + 1);
  model_->Reload();
}

bool TVKV2::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // Hints go to panel 4, leaving the other panels in place.
    panels_[4]->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

bool TVKV2::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Drag events on the viewport go to HandleEntryDrag first; when it declines, they go on to the
  // default handling.
  if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
      watched == grid_->viewport() && HandleEntryDrag(event))
    return true;
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    QModelIndex current = grid_->currentIndex();
    // Only printable keys, Backspace and Delete are refused in a refused column; navigation keys
    // always pass.
    bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
    bool erasing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    if (current.isValid() && (typing || erasing) &&
        IsKeyRefused(static_cast<Col>(current.column() + 1), model_->Unlocked())) {
      prompter_->Beep();
      return true;
    }
  }
  // Show and Hide are only noticed here, not consumed, so the tool window still handles them
  // itself.
  if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
      (watched == variviro_ || watched == data_objects_ || watched == automation_)) {
    UpdateDataMenu();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TVKV2::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag that carries URLs is accepted; only the drop checks whether they are local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TVKV2::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(PathFromQt(url.toLocalFile()));
  // A drop with no local file is left unaccepted and does nothing.
  if (paths.empty()) return;
  event->acceptProposedAction();
  HandleDroppedFiles(paths);
}

void TVKV2::closeEvent(QCloseEvent* event) {
  // A failed save keeps the window open so no edit is lost.
  bool go_on = AskSaveModified(
      profile_, *prompter_, [this] { return SaveProfile(); },
      /*only_with_rows=*/true);
  if (!go_on) {
    event->ignore();
    return;
  }
  // Closing is sent only after the save question allows it, and while the window is still open, so
  // listeners can still read its state.
  Q_EMIT Closing();
  event->accept();
}

}  // namespace qz
