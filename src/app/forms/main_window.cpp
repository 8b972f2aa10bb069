#include "app/forms/main_window.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/forms/profile_grid_model.h"
#include "buildgrid/build_store.h"
#include "platform/qt_text.h"
#include "profile/data_profile.h"

namespace qz {

namespace {
constexpr int kPanelWidths[5] = {140, 80, 80, 46, 500};
}

TVKV2::TVKV2(DataProfile& profile, QWidget* parent)
    : QMainWindow(parent), profile_(profile), model_(new ProfileGridModel(profile, this)) {
  setObjectName("TVKV2");
  setWindowTitle("Quintara");
  resize(900, 560);

  grid_ = new QTableView(this);
  grid_->setObjectName("ProfileGrid");
  grid_->setModel(model_);
  grid_->hideColumn(static_cast<int>(Col::Id) - 1);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setStretchLastSection(false);
  grid_->setColumnWidth(static_cast<int>(Col::Name) - 1, 160);
  grid_->setColumnWidth(static_cast<int>(Col::Format) - 1, 160);
  grid_->setToolTip("Right click for menu options");
  connect(grid_->verticalHeader(), &QHeaderView::sectionMoved, this, &TVKV2::OnRowBarMoved);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TVKV2::ShowCurrentCell);
  connect(model_, &ProfileGridModel::ProfileEdited, this, &TVKV2::UpdateCommandStates);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(grid_, 1);
  layout->addWidget(BuildBottomBar());
  setCentralWidget(central);

  BuildMenus();
  BuildStatusBar();
  UpdateCommandStates();
}

void TVKV2::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  save_action_ = file->addAction("&Save");
  save_action_->setObjectName("SaveAction");
  save_action_->setEnabled(false);
  file->addSeparator();
  QAction* exit = file->addAction("E&xit");
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Edit");
  new_row_action_ = edit->addAction("Ne&w Row");
  new_row_action_->setObjectName("NewRowAction");
  new_row_action_->setStatusTip("Add a new row to the profile");
  connect(new_row_action_, &QAction::triggered, this, &TVKV2::AddRow);
  all_rows_done_action_ = edit->addAction("All &Rows Done");
  all_rows_done_action_->setObjectName("AllRowsDoneAction");
  connect(all_rows_done_action_, &QAction::triggered, this, &TVKV2::CheckAllRows);

  QToolBar* tools = addToolBar("Profile");
  tools->setObjectName("ProfileToolBar");
  tools->addAction(new_row_action_);
  tools->addAction(all_rows_done_action_);

  QMenu* help = menuBar()->addMenu("&Help");
  QAction* about = help->addAction("&About Quintara");
  connect(about, &QAction::triggered, this, [this] {
    QMessageBox::about(this, "Quintara",
                       QString("Quintara %1\nTest data for database developers and testers.")
                           .arg(QUINTARA_VERSION));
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
  connect(make_count_, &QSpinBox::valueChanged, this, [this](int v) {
    if (v > kMaxBuildRows) make_count_->setValue(kMaxBuildRows);
    UpdateCommandStates();
  });
  connect(make_count_->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this, [this] {
    if (bottom_bar_->isEnabled()) Q_EMIT MakeRequested();
  });
  row->addWidget(make_count_);

  auto button = [this, row](const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(text, bottom_bar_);
    b->setObjectName(name);
    b->setToolTip(hint);
    row->addWidget(b);
    return b;
  };
  grid_button_ = button("MR", "Grid", "Show the data in the buildgrid");
  db_button_ = button("DBButton", "DB", "Show Data Objects");
  file_button_ = button("FileButton", "File", "Send the output direct to file...");
  xml_button_ = button("XMLButton", "XML", "Export the data to an xml file...");
  bulk_button_ = button("BulkButton", "Bulk", "Bulk copy");
  row->addStretch(1);
  check_all_button_ = button("CheckAllButton", "Check all", "Mark all rows done");
  connect(grid_button_, &QPushButton::clicked, this, &TVKV2::MakeRequested);
  connect(db_button_, &QPushButton::clicked, this, &TVKV2::DatabaseRequested);
  connect(file_button_, &QPushButton::clicked, this, &TVKV2::FileExportRequested);
  connect(xml_button_, &QPushButton::clicked, this, &TVKV2::XmlExportRequested);
  connect(bulk_button_, &QPushButton::clicked, this, &TVKV2::BulkRequested);
  connect(check_all_button_, &QPushButton::clicked, this, &TVKV2::CheckAllRows);
  return bottom_bar_;
}

void TVKV2::BuildStatusBar() {
  const char* colours[5] = {"blue", nullptr, "red", "blue", nullptr};
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    panels_[i]->setFixedWidth(kPanelWidths[i]);
    panels_[i]->setFrameShape(QFrame::Panel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    if (colours[i]) panels_[i]->setStyleSheet(QString("color: %1;").arg(colours[i]));
    statusBar()->addWidget(panels_[i], i == 4 ? 1 : 0);
  }
  ShowFormatSetName("Default");
}

int TVKV2::MakeCount() const { return make_count_->value(); }

void TVKV2::SetMakeCount(int count) { make_count_->setValue(count); }

void TVKV2::UpdateCommandStates() {
  bool has_rows = profile_.RowCount() > 0;
  if (!has_rows && make_count_->value() != 0) {
    QSignalBlocker block(make_count_);
    make_count_->setValue(0);
  }
  make_count_->setEnabled(has_rows);
  bool can_make = has_rows && make_count_->value() > 0;
  grid_button_->setEnabled(can_make);
  check_all_button_->setEnabled(can_make);
  all_rows_done_action_->setEnabled(can_make);
  if (can_make || profile_.Modified()) save_action_->setEnabled(true);
  file_button_->setEnabled(has_rows);
  xml_button_->setEnabled(has_rows);
  db_button_->setEnabled(database_present_);
  bulk_button_->setEnabled(true);
  bottom_bar_->setEnabled(!connection_open_);
  new_row_action_->setEnabled(profile_.RowCount() < kMaxProfileRows);
}

void TVKV2::ShowFormatSetName(const QString& name) { panels_[0]->setText("Format: " + name); }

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

void TVKV2::AddRow() {
  try {
    int row = profile_.AddRow();
    profile_.SetModified(true);
    model_->Reload();
    int pos = profile_.DisplayPositionOf(row) - 1;
    QModelIndex name = model_->index(pos, static_cast<int>(Col::Name) - 1);
    grid_->setCurrentIndex(name);
    grid_->edit(name);
  } catch (const MaxCreateError& e) {
    QApplication::beep();
    QMessageBox::warning(this, "Quintara", e.what());
  }
  UpdateCommandStates();
}

void TVKV2::CheckAllRows() {
  profile_.CheckAll();
  profile_.SetModified(true);
  model_->Reload();
  UpdateCommandStates();
}

void TVKV2::ShowCurrentCell() {
  QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) {
    panels_[1]->clear();
    panels_[2]->clear();
    return;
  }
  panels_[1]->setText(QString("C:%1 R:%2").arg(current.column() + 1).arg(current.row() + 1));
  int row = model_->DataRowOf(current.row());
  panels_[2]->setText(ValueKindName(ValueKindOf(profile_.Text(Col::Id, row))));
}

void TVKV2::OnRowBarMoved(int, int old_visual, int new_visual) {
  // The profile keeps the display order itself; put the header back and show the new order.
  QHeaderView* header = grid_->verticalHeader();
  {
    QSignalBlocker block(header);
    header->moveSection(new_visual, old_visual);
  }
  profile_.MoveDisplayPosition(old_visual + 1, new_visual + 1);
  model_->Reload();
}

}  // namespace qz
