/*
 * A separate window for browsing another profile file and copying its rows into the open profile
 * one at a time. OpenFile reads the file into contents_ and fills a read-only grid, with one grid
 * row per file row at the same index. It also shows the file's format header in side labels and
 * warns when the file's format set differs from the active one. CopySelectedRow passes the
 * selected file row to MergeProfileRow, writes any rename back into both contents_ and the grid,
 * and emits RowMerged. closeEvent drops the loaded contents, so each open starts from a fresh
 * read.
 */
#include "profile/forms/merge_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <algorithm>

#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "profile/data_profile.h"
#include "profile/profile_editing.h"

namespace qz {

namespace {
// The headings follow the column order of a ProfileRow. Column 0 (Id) is filled but kept hidden.
const char* const kHeadings[kProfileColumns] = {"Id",    "Name", "Type",  "Format", "Range",
                                                "Start", "Stop", "Order", "Width",  "Done"};
}

TMergeForm::TMergeForm(DataProfile& profile, Prompter& prompter, std::string profiles_folder,
                       std::string active_set_name, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      profile_(profile),
      prompter_(prompter),
      profiles_folder_(std::move(profiles_folder)),
      active_set_name_(std::move(active_set_name)) {
  setObjectName("TMergeForm");
  setWindowTitle("Quintara - Data Profile Merge");
  setAttribute(Qt::WA_AlwaysShowToolTips);
  resize(860, 420);

  QMenu* file = menuBar()->addMenu("&File");
  QAction* open =
      file->addAction("&Open", QKeySequence("Ctrl+O"), this, &TMergeForm::OpenWithDialog);
  open->setObjectName("OpenAction");
  open->setStatusTip("Open Quintara data profile for merging...");
  QAction* copy =
      file->addAction("&Copy Row", QKeySequence("Ctrl+C"), this, [this] { CopySelectedRow(); });
  copy->setObjectName("CopyRowAction");
  copy->setStatusTip("Copy data profile row");
  file->addSeparator();
  QAction* exit = file->addAction("&Exit", QKeySequence("Alt+X"), this, &QWidget::close);
  exit->setObjectName("ExitAction");
  exit->setStatusTip("Close the merge window");
  QToolBar* tools = addToolBar("Merge");
  tools->addAction(open);
  tools->addAction(copy);
  tools->addAction(exit);
  // Calling statusBar() creates the status bar, which is where the actions' status tips appear.
  statusBar();

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  grid_ = new QTableWidget(0, kProfileColumns, central);
  grid_->setObjectName("MergeGrid");
  for (int c = 0; c < kProfileColumns; ++c)
    grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(kHeadings[c]));
  // The Id column stays in the grid although hidden, because MergeProfileRow reads the file row's
  // Id.
  grid_->hideColumn(0);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With whole-row single selection, currentRow names exactly one file row for Copy Row.
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  row->addWidget(grid_, 1);

  auto* side = new QGroupBox("Profile Format", central);
  auto* form = new QFormLayout(side);
  date_ = AddField(form, "Date", "DateSeparator");
  time_ = AddField(form, "Time", "TimeSeparator");
  thousand_ = AddField(form, "Thousand", "ThousandSeparator");
  decimal_ = AddField(form, "Decimal", "DecimalSeparator");
  am_ = AddField(form, "AM", "AmText");
  pm_ = AddField(form, "PM", "PmText");
  hour24_ = new QCheckBox("24 Hour Time", side);
  hour24_->setObjectName("Hour24");
  // The check box is display-only; ShowHeader sets it from the file header.
  hour24_->setEnabled(false);
  form->addRow(hour24_);
  set_name_ = AddField(form, "Format set", "FormatSetName");
  row->addWidget(side);
  setCentralWidget(central);
}

// Each value label is parented to the group box that owns the form, given a frame so an empty
// value still shows its box, and given an object name so it can be found by name.
QLabel* TMergeForm::AddField(QFormLayout* form, const char* caption, const char* object_name) {
  auto* label = new QLabel(form->parentWidget());
  label->setObjectName(object_name);
  label->setMinimumWidth(90);
  label->setFrameShape(QFrame::StyledPanel);
  form->addRow(caption, label);
  return label;
}

void TMergeForm::OpenWithDialog() {
  auto path = prompter_.OpenFile("Open", {{"Quintara Data Profile", "*.qzd"}}, profiles_folder_);
  if (path) OpenFile(*path);
}

bool TMergeForm::OpenFile(const std::string& path) {
  // The grid is cleared first and contents_ is overwritten by the read result. After a failed
  // read, both the grid and contents_ are empty, and CopySelectedRow returns 0.
  grid_->setRowCount(0);
  contents_ = ReadProfileHeader(path);
  if (!contents_) {
    prompter_.Fail("Error reading Profile.");
    prompter_.Warn("Error occurred when loading " + path);
    return false;
  }
  grid_->setRowCount(static_cast<int>(contents_->rows.size()));
  for (int r = 0; r < grid_->rowCount(); ++r)
    for (int c = 0; c < kProfileColumns; ++c)
      grid_->setItem(r, c, new QTableWidgetItem(ToQt(contents_->rows[r][c].Text())));
  // Columns as wide as their widest text plus 5, at most 205.
  QFontMetrics metrics = grid_->fontMetrics();
  // Column 0 is skipped because it is hidden. The width is the larger of the heading's pixel
  // advance and the widest cell's, plus 17 pixels, capped at 205. For example, a widest text of
  // 150 gives 167, and 200 gives 217, which is capped to 205.
  for (int c = 1; c < kProfileColumns; ++c) {
    int widest = metrics.horizontalAdvance(kHeadings[c]);
    for (int r = 0; r < grid_->rowCount(); ++r)
      widest = std::max(widest, metrics.horizontalAdvance(grid_->item(r, c)->text()));
    grid_->setColumnWidth(c, std::min(widest + 5 + 12, 205));
  }
  setWindowTitle("Quintara - Data Profile Merge " + PathToQt(path));
  ShowHeader(contents_->header);
  // The style is reset when the names match, so red text left over from an earlier file does not
  // carry over to a matching one.
  if (contents_->header.format_set_name != active_set_name_) {
    prompter_.Beep();
    set_name_->setStyleSheet("color: red;");
    prompter_.Warn("Format is different, check formatting for any merged rows");
  } else {
    set_name_->setStyleSheet({});
  }
  // Preselecting the first row lets Copy Row work right after opening, without a click.
  if (grid_->rowCount() > 0) grid_->selectRow(0);
  return true;
}

void TMergeForm::ShowHeader(const ProfileFileHeader& h) {
  date_->setText(ToQt(h.date_separator));
  time_->setText(ToQt(h.time_separator));
  thousand_->setText(ToQt(h.thousands_separator));
  decimal_->setText(ToQt(h.decimal_separator));
  am_->setText(ToQt(h.am));
  pm_->setText(ToQt(h.pm));
  // The time is shown as 24-hour only when both the AM and PM texts are empty.
  hour24_->setChecked(h.am.empty() && h.pm.empty());
  set_name_->setText(ToQt(h.format_set_name));
}

// Returns 0 when no file is loaded or no row is current (currentRow is -1 when there is none).
// Otherwise it returns whatever MergeProfileRow returns: the new profile row number, or 0 if the
// merge was refused or cancelled.
int TMergeForm::CopySelectedRow() {
  if (!contents_) return 0;
  int r = grid_->currentRow();
  if (r < 0 || r >= static_cast<int>(contents_->rows.size())) return 0;
  ProfileRow& file_row = contents_->rows[r];
  int added = MergeProfileRow(profile_, file_row, prompter_);
  if (added > 0) {
    // A renamed row keeps its new name in the window too.
    file_row[1] = profile_.Text(Col::Name, added);
    grid_->item(r, 1)->setText(ToQt(file_row[1].Text()));
    Q_EMIT RowMerged(added);
  }
  return added;
}

void TMergeForm::closeEvent(QCloseEvent* event) {
  // Clearing the grid and contents_ means a reopened window starts empty. The base call then lets
  // the close go ahead.
  grid_->setRowCount(0);
  contents_.reset();
  QMainWindow::closeEvent(event);
}

}  // namespace qz
