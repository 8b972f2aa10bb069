/*
 * Shows the caller's automation objects in a grid with one row per vector entry, and edits that
 * vector in place. Per-row buttons, a record-count spin box and a context menu change an object's
 * profile, source, id or record count. Each such change goes through Changed, which redraws the
 * row, calls the objects_changed hook and refreshes the three status panels. Stage2 runs RunStage2
 * over all objects with a progress window. After a completed run the Stage2 button stays off until
 * Re-Enable Stage 2 is clicked.
 */
#include "database/forms/status_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "database/stage2.h"
#include "platform/forms/progress_window.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "profile/automation_source.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// kColumns is the column count the grid is built with, not a column of its own.
enum Column { kObject, kLoaded, kPending, kProfile, kSource, kId, kRecs, kColumns };

const FileFilter kProfileFilter{"VK-Automation Object File *.qzo", "*.qzo"};
const FileFilter kSourceFilter{"VK-Automation Source *.qzs", "*.qzs"};

// Only the editable flag is cleared, so the item can still be selected.
QTableWidgetItem* ReadOnly(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

TStatusForm::TStatusForm(Prompter& prompter, std::vector<AutoObject>& objects, AutomateMode& mode,
                         StatusFormHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      prompter_(prompter),
      objects_(objects),
      mode_(mode),
      hooks_(std::move(hooks)) {
  setObjectName("TStatusForm");
  setWindowTitle("Quintara Automation");
  grid_ = new QTableWidget(0, kColumns, this);
  grid_->setObjectName("TDGrid");
  grid_->setHorizontalHeaderLabels(
      {"Object", "Loaded", "Pending", "Auto.Profile", "Auto.Source", "ID", "Auto.#Recs"});
  // The check boxes and the ID are narrow; the paths take the room left.
  grid_->setColumnWidth(kObject, 150);
  for (int c : {kLoaded, kPending}) grid_->setColumnWidth(c, 60);
  grid_->setColumnWidth(kId, 30);
  grid_->setColumnWidth(kRecs, 90);
  grid_->horizontalHeader()->setSectionResizeMode(kProfile, QHeaderView::Stretch);
  grid_->horizontalHeader()->setSectionResizeMode(kSource, QHeaderView::Stretch);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter consume every key except navigation.
  grid_->installEventFilter(this);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { RefreshStatus(); });
  // The right-clicked row becomes current first, so the status panels match it. Unbind and View
  // are enabled only when the object has something to unbind or view.
  connect(grid_, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const int row = grid_->rowAt(at.y());
    if (row < 0) return;
    grid_->setCurrentCell(row, grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
    const AutoObject& o = objects_[static_cast<std::size_t>(row)];
    QMenu menu(this);
    QAction* remove = menu.addAction("Remove Object", this, [this, row] { RemoveObject(row); });
    remove->setShortcut(QKeySequence("Ctrl+R"));
    QAction* source = menu.addAction("Source UnBind ", this, [this, row] { UnbindSource(row); });
    source->setShortcut(QKeySequence("Ctrl+S"));
    source->setEnabled(o.source != kUndefinedSource);
    QAction* profile = menu.addAction("Profile UnBind", this, [this, row] { UnbindProfile(row); });
    profile->setShortcut(QKeySequence("Ctrl+P"));
    profile->setEnabled(!o.profile.empty());
    QAction* view = menu.addAction("View Object", this, [this, row] { ViewObject(row); });
    view->setShortcut(QKeySequence("Ctrl+V"));
    view->setEnabled(!o.profile.empty());
    menu.exec(grid_->viewport()->mapToGlobal(at));
  });

  stage2_ = new QPushButton("Stage2", this);
  stage2_->setObjectName("Stage2Button");
  stage2_->setToolTip("Stage 2: start creating source data");
  stage2_->setEnabled(false);
  connect(stage2_, &QPushButton::clicked, this, [this] { Stage2(); });
  reenable_ = new QCheckBox("Re-Enable Stage 2", this);
  reenable_->setObjectName("ReEnableStage2");
  reenable_->setEnabled(false);
  connect(reenable_, &QCheckBox::clicked, this, [this] { ReEnableStage2(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(stage2_);
  buttons->addWidget(reenable_);
  buttons->addStretch();
  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(false);
  const char* names[] = {"ModePanel", "PositionPanel", "StatusPanel"};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(names[i]);
    status->addWidget(panels_[i], i == 2 ? 1 : 0);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  layout->addWidget(status);
  resize(720, 300);
  Reload();
}

// Rebuilds every cell of one row from objects_[row]. The button and spin box lambdas capture row,
// so a row must be refilled whenever its position changes.
void TStatusForm::FillRow(int row) {
  const AutoObject& o = objects_[static_cast<std::size_t>(row)];
  grid_->setItem(row, kObject, ReadOnly(ToQt(o.object)));
  for (int c : {kLoaded, kPending}) {
    auto* check = ReadOnly(QString());
    // These check boxes only display loaded and pending; clicks cannot change them.
    check->setFlags(check->flags() & ~Qt::ItemIsUserCheckable);
    check->setCheckState((c == kLoaded ? o.loaded : o.pending) ? Qt::Checked : Qt::Unchecked);
    grid_->setItem(row, c, check);
  }
  for (int c : {kProfile, kSource}) {
    grid_->setItem(row, c, ReadOnly(ToQt(c == kProfile ? o.profile : o.source)));
    // A cell widget laid over the path text puts the ... button at the cell's right edge.
    auto* cell = new QWidget(grid_);
    auto* lay = new QHBoxLayout(cell);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch();
    auto* button = new QToolButton(cell);
    button->setText("...");
    button->setObjectName(
        QString(c == kProfile ? "ProfileButton%1" : "SourceButton%1").arg(row + 1));
    lay->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, c, row] {
      if (c == kProfile)
        ProfileButton(row);
      else
        SourceButton(row);
    });
    grid_->setCellWidget(row, c, cell);
  }
  grid_->setItem(row, kId, ReadOnly(ToQt(o.id)));
  auto* spin = new QSpinBox(grid_);
  spin->setObjectName(QString("RecsSpin%1").arg(row + 1));
  // The box allows -1 so that SetRecords can catch it and warn. A recs value that is not a number
  // starts the box at 0.
  spin->setRange(-1, 2147483646);
  spin->setSingleStep(25);
  spin->setValue(std::atoi(o.recs.c_str()));
  connect(spin, &QSpinBox::editingFinished, this,
          [this, row, spin] { SetRecords(row, spin->value()); });
  grid_->setCellWidget(row, kRecs, spin);
}

void TStatusForm::Reload() {
  grid_->setRowCount(static_cast<int>(objects_.size()));
  for (int r = 0; r < grid_->rowCount(); ++r) FillRow(r);
  // Makes the first cell current when there are rows and none is current, so the panels describe a
  // row.
  if (grid_->rowCount() > 0 && grid_->currentRow() < 0) grid_->setCurrentCell(0, 0);
  RefreshStatus();
}

int TStatusForm::SelectedRow() const {
  return grid_->currentRow();
}

// Passes a 1-based column and row, so with nothing selected both are 0. Stage 2 is enabled here
// only while Re-Enable is not pending, so after a completed run the button stays off.
void TStatusForm::RefreshStatus() {
  const int row = grid_->currentRow();
  AutomationStatus s =
      RefreshAutomationStatus(objects_, grid_->currentColumn() + 1, row + 1, mode_);
  panels_[0]->setText(ToQt(s.mode));
  panels_[1]->setText(ToQt(s.position));
  panels_[2]->setText(ToQt(s.status));
  if (s.stage2_enabled && !reenable_->isEnabled()) stage2_->setEnabled(true);
  // Keeps the current row's Loaded check in step with its object.
  if (row >= 0 && row < grid_->rowCount() && grid_->item(row, kLoaded))
    grid_->item(row, kLoaded)
        ->setCheckState(objects_[static_cast<std::size_t>(row)].loaded ? Qt::Checked
                                                                       : Qt::Unchecked);
}

void TStatusForm::Changed(int row) {
  if (row >= 0 && row < grid_->rowCount()) FillRow(row);
  if (hooks_.objects_changed) hooks_.objects_changed();
  RefreshStatus();
}

// Choice 1 takes a .qzo path from a save dialog, so the file need not exist yet, and marks the
// object as waiting. Choice 2 needs a record count of at least 1 when specify_records is set. A
// missing create hook counts as a failure, and the row is redrawn either way.
void TStatusForm::ProfileButton(int row) {
  AutoObject& o = objects_[static_cast<std::size_t>(row)];
  const int choice = prompter_.Choice(
      "Automation Data Profile", "With " + o.object + " data profile", {"File", "Create", "Cancel"},
      {"Assign data profile from file", "Create new data profile now", "Cancel action"});
  if (choice == 1) {
    auto path = prompter_.SaveFile("Automation Data Profile", {kProfileFilter},
                                   hooks_.automation_folder, o.object + ".qzo");
    if (!path) return;
    o.profile = *path;
    o.id = kIdWaiting;
    Changed(row);
  } else if (choice == 2) {
    if (hooks_.specify_records && std::atoi(o.recs.c_str()) < 1) {
      prompter_.Warn(std::string("Auto.#Recs") + " value not entered for " + o.object);
      return;
    }
    if (!hooks_.create || !hooks_.create(o)) prompter_.Fail("Error creating automation profile");
    Changed(row);
  }
}

void TStatusForm::SourceButton(int row) {
  AutoObject& o = objects_[static_cast<std::size_t>(row)];
  const int choice = prompter_.Choice(
      "Automation Source Data File", "Assign/Action " + o.object + " automation source from",
      {"File", "View", "Cancel"},
      {"Assign souce data from file", "View source data file", "Cancel action"});
  // The chosen file is checked with ValidateAutomationSource before it is bound; a valid source
  // marks the object ready.
  if (choice == 1) {
    auto path = prompter_.OpenFile("Automation Source Data File", {kSourceFilter},
                                   hooks_.automation_folder);
    if (!path) return;
    if (!ValidateAutomationSource(*path, false, prompter_)) {
      prompter_.Fail(*path + " is not a valid Automation Source File.");
      return;
    }
    o.source = *path;
    o.id = kIdReady;
    Changed(row);
  } else if (choice == 2 && o.HasSource() && std::filesystem::exists(o.source)) {
    if (hooks_.view) hooks_.view(o.source);
  }
}

void TStatusForm::RemoveObject(int row) {
  const AutoObject& o = objects_[static_cast<std::size_t>(row)];
  if (!prompter_.AskYesNo("Remove the " + o.object + " object, are you sure?")) return;
  // Rows below shift up by one, so they are refilled to give their buttons and spin box the new
  // row numbers.
  objects_.erase(objects_.begin() + row);
  grid_->removeRow(row);
  for (int r = row; r < grid_->rowCount(); ++r) FillRow(r);
  if (hooks_.objects_changed) hooks_.objects_changed();
  RefreshStatus();
}

void TStatusForm::UnbindProfile(int row) {
  AutoObject& o = objects_[static_cast<std::size_t>(row)];
  if (o.profile.empty() || !prompter_.AskYesNo("Unbind Profile " + o.profile + ", are you sure?"))
    return;
  // Unbinding also resets the id to waiting and the record count to 0.
  o.profile.clear();
  o.id = kIdWaiting;
  o.recs = "0";
  Changed(row);
}

void TStatusForm::UnbindSource(int row) {
  AutoObject& o = objects_[static_cast<std::size_t>(row)];
  if (o.source == kUndefinedSource ||
      !prompter_.AskYesNo("Unbind Source " + o.source + ", are you sure?"))
    return;
  // Same reset as when a profile is unbound.
  o.source = kUndefinedSource;
  o.id = kIdWaiting;
  o.recs = "0";
  Changed(row);
}

void TStatusForm::ViewObject(int row) {
  const AutoObject& o = objects_[static_cast<std::size_t>(row)];
  if (o.profile.empty() || !prompter_.AskYesNo("View Object Profile " + o.profile + "?")) return;
  if (hooks_.view) hooks_.view(o.profile);
}

void TStatusForm::SetRecords(int row, int value) {
  AutoObject& o = objects_[static_cast<std::size_t>(row)];
  // For example, -1 from the spin box beeps, warns and stores 0.
  if (value < 0) {
    prompter_.Beep();
    prompter_.Warn("#Rows for " + o.object + " must be greater than -1");
    value = 0;
  }
  o.recs = std::to_string(value);
  Changed(row);
}

void TStatusForm::OfferBinding(const std::string& path) {
  const int row = SelectedRow();
  // With no row selected, nothing is asked; a yes stores path as that row's profile and marks it
  // waiting.
  if (row < 0 || !prompter_.AskYesNo("Bind " + path + " to Automation Source now?")) return;
  objects_[static_cast<std::size_t>(row)].profile = path;
  objects_[static_cast<std::size_t>(row)].id = kIdWaiting;
  Changed(row);
}

void TStatusForm::Stage2() {
  if (!hooks_.profile) return;
  // staging_ is shared with the progress window and the Stage 2 environment while the run lasts,
  // and is cleared afterwards.
  staging_ = true;
  TProF progress(prompter_, this);
  progress.SetAutomationFlag(&staging_);
  progress.BeginRun();
  Stage2Environment env{prompter_,
                        progress,
                        SystemRegional().Read(),
                        hooks_.export_folder,
                        mode_,
                        [this](const AutoObject& o) -> std::optional<std::int64_t> {
                          // Proposes 100. A cancel, text that is not a number (abc reads as 0) or
                          // any value below 1 gives nullopt.
                          auto text = prompter_.Input("Quintara Automation",
                                                      "Records for " + o.object, "100");
                          if (!text) return std::nullopt;
                          const long long n = std::atoll(text->c_str());
                          if (n < 1) return std::nullopt;
                          return n;
                        },
                        hooks_.new_layout,
                        &staging_};
  Stage2Result result = RunStage2(objects_, *hooks_.profile, env);
  progress.EndRun();
  staging_ = false;
  // Rows are redrawn after every run, whether it completed or not.
  Reload();
  if (!result.completed) return;
  // all tells the staged hook whether every object now has a profile.
  bool all = true;
  for (const AutoObject& o : objects_) all = all && !o.profile.empty();
  stage2_->setEnabled(false);
  reenable_->setChecked(false);
  reenable_->setEnabled(true);
  if (hooks_.objects_changed) hooks_.objects_changed();
  if (hooks_.staged) hooks_.staged(all);
}

// Reopens Stage 2 and disables the check box until the next completed run.
void TStatusForm::ReEnableStage2() {
  stage2_->setEnabled(true);
  reenable_->setEnabled(false);
  if (hooks_.reenabled) hooks_.reenabled();
}

// Only navigation keys reach the grid; any other key press beeps and is consumed.
bool TStatusForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool navigation = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left ||
                            key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!navigation) {
      prompter_.Beep();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qz
