/*
 * Shows one table in a modal dialog: a TableDataModel feeds a QTableView, and the tab pages,
 * navigator buttons and status panels all act through that model and the grid's current index.
 * Most commands end with UpdatePosition, so the second panel's "row of count" text follows the
 * current row. ColumnEntered runs on every current-cell change and refreshes the first and third
 * panels and the memo and picture companions. A row started by Insert stays pending in the model
 * until it is posted: by Post, by leaving its row, by a further Insert or by closing the dialog. A
 * refused post keeps the user on that row. Filter and find errors arrive as FilterError and are
 * shown in the first panel, not in message boxes.
 */
#include "database/forms/data_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>

#include "platform/qt_text.h"

namespace qz {

namespace {

// Captions, object names and tooltips of the navigator buttons, in the order Navigate's indices
// use: 0 first, 1 prior, 2 next, 3 last, 4 insert, 5 delete, 6 edit, 7 post, 8 cancel, 9 refresh.
const char* const kNavCaptions[10] = {"|<", "<",    ">",    ">|",     "+",
                                      "-",  "Edit", "Post", "Cancel", "Refresh"};
// Indexed in step with kNavCaptions; BuildNavigator reads all three arrays with the same i.
const char* const kNavNames[10] = {"FirstButton",  "PriorButton",  "NextButton", "LastButton",
                                   "InsertButton", "DeleteButton", "EditButton", "PostButton",
                                   "CancelButton", "RefreshButton"};
const char* const kNavHints[10] = {"First record",  "Prior record",  "Next record", "Last record",
                                   "Insert record", "Delete record", "Edit record", "Post edit",
                                   "Cancel edit",   "Refresh data"};
// Radio labels of the filter group box; each label plus "Radio" is also the button's object name.
const char* const kGroups[4] = {"Pending", "Affected", "Fetched", "Conflicting"};

// A page's panel kept centred when the view is resized.
QWidget* Centred(QWidget* panel, QWidget* page) {
  // Stretches on both sides take up the page's extra width. The page, not the panel, is returned
  // to become the tab.
  auto* outer = new QHBoxLayout(page);
  outer->addStretch();
  outer->addWidget(panel);
  outer->addStretch();
  return page;
}

// The picture column's text is read as hex and turned back into the bytes that QPixmap tries to
// load; fromHex skips characters that are not hex digits.
QByteArray FromHex(const std::string& hex) {
  return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

// The column classes whose values ShowCompanions tries to show as an image.
bool IsGraphic(FieldClass c) {
  return c == FieldClass::Blob || c == FieldClass::VarBytes || c == FieldClass::Bytes;
}

// The field object's kind as the dataset layer names it, without its leading letter.
QString FieldKindName(FieldClass c) {
  // FieldClassName's text with "Field" appended; ColumnEntered shows it in the first panel.
  return QString(FieldClassName(c)) + "Field";
}

}  // namespace

// model_ is made before any page, because the page builders, the grid and the column scan below
// all read it.
TDataView::TDataView(DbConnection& db, const std::string& table, int cache_rows, Prompter& prompter,
                     QWidget* parent)
    : QDialog(parent), db_(db), prompter_(prompter) {
  setObjectName("TDataView");
  setWindowTitle(ToQt(table + " Data"));
  setMinimumSize(420, 400);
  setMaximumSize(1024, 768);
  model_ = new TableDataModel(db, table, cache_rows, prompter, this);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("Pages");
  pages_->addTab(BuildActionsPage(), "Data Actions");
  pages_->addTab(BuildFiltersPage(), "Filters");
  pages_->addTab(BuildLocatePage(), "Locate");
  pages_->setMaximumHeight(170);
  // The indices follow the addTab order above. Switching to Filters or Locate prefills that page
  // from the current cell; Data Actions needs nothing.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) ShowFiltersPage();
    if (i == 2) ShowLocatePage();
  });

  grid_ = new QTableView(this);
  grid_->setObjectName("DataGrid");
  grid_->setModel(model_);
  // AnyKeyPressed lets typing start an edit; Qt opens an editor only where the model's flags mark
  // the cell editable.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The event filter refreshes the position text on key release in the grid.
  grid_->installEventFilter(this);
  // On each current-cell change, moving to another row (not just another column) first lets
  // RowLeft post a pending new row; the panels and companions then follow the new cell.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            if (before.isValid() && now.row() != before.row()) RowLeft(before.row());
            ColumnEntered();
            UpdatePosition();
          });
  // A click on the cell that is already current emits no currentChanged, so the position is
  // refreshed here as well.
  connect(grid_, &QTableView::clicked, this, [this] { UpdatePosition(); });

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("MemoBox");
  memo_->setReadOnly(true);
  picture_ = new QLabel(this);
  picture_->setObjectName("PictureBox");
  picture_->setAlignment(Qt::AlignCenter);
  // companions_ is this same splitter, held as a QWidget so that BindCompanions can show or hide
  // it.
  companion_splitter_ = new QSplitter(Qt::Vertical, this);
  companion_splitter_->addWidget(memo_);
  companion_splitter_->addWidget(picture_);
  companions_ = companion_splitter_;
  companions_->setObjectName("CompanionPanel");
  auto* body = new QSplitter(Qt::Horizontal, this);
  body->setObjectName("GridSplitter");
  body->addWidget(grid_);
  body->addWidget(companions_);
  // The grid gets three shares of extra width to the companions' one.
  body->setStretchFactor(0, 3);
  body->setStretchFactor(1, 1);

  auto* status = new QStatusBar(this);
  // Only the first panel (hints, field kind, messages) stretches; the second holds the position
  // text and the third the [NULL] or [EMPTY] marker.
  const int widths[3] = {200, 120, 50};
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QString("Panel%1").arg(i + 1));
    panels_[i]->setMinimumWidth(widths[i]);
    panels_[i]->setFrameShape(QFrame::StyledPanel);
    status->addWidget(panels_[i], i == 0 ? 1 : 0);
  }
  auto* close = new QPushButton("O&K", this);
  close->setObjectName("OkButton");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BuildNavigator());
  bottom->addStretch();
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(bottom);
  layout->addWidget(body, 1);
  layout->addWidget(status);

  // The first Memo column and the first graphic column get the companions.
  int memo = -1, picture = -1;
  for (std::size_t i = 0; i < model_->Fields().size(); ++i) {
    FieldClass c = model_->Fields()[i].cls;
    if (memo < 0 && c == FieldClass::Memo) memo = static_cast<int>(i);
    if (picture < 0 && IsGraphic(c)) picture = static_cast<int>(i);
  }
  // Either index may be -1, and that companion then stays hidden; with both at -1 the whole
  // companion panel is hidden.
  BindCompanions(memo, picture);
  // Hints of the view's controls go to the first panel.
  for (QWidget* w : findChildren<QWidget*>())
    if (!w->toolTip().isEmpty()) w->installEventFilter(this);
  resize(760, 560);
  // Making the first cell current emits currentChanged, so ColumnEntered fills the panels and
  // companions before the dialog shows.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  UpdatePosition();
}

// Sets the option defaults: editing off, column resizing and delete confirmation on. The
// setChecked calls run before the connections below, so they trigger nothing. The lambdas read
// grid_ only when toggled, which matters because grid_ is not yet created when this page is built.
QWidget* TDataView::BuildActionsPage() {
  auto* page = new QWidget(this);
  auto* panel = new QWidget(page);
  auto* options = new QGroupBox("Data Options", panel);
  allow_editing_ = new QCheckBox("Allow grid editing", options);
  allow_editing_->setObjectName("AllowEditingCheck");
  column_resizing_ = new QCheckBox("Column resizing", options);
  column_resizing_->setObjectName("ColumnResizingCheck");
  column_resizing_->setChecked(true);
  confirm_delete_ = new QCheckBox("Confirm delete", options);
  confirm_delete_->setObjectName("ConfirmDeleteCheck");
  confirm_delete_->setChecked(true);
  auto* options_layout = new QVBoxLayout(options);
  options_layout->addWidget(allow_editing_);
  options_layout->addWidget(column_resizing_);
  options_layout->addWidget(confirm_delete_);
  auto* empty = new QPushButton("&Empty...", panel);
  empty->setObjectName("EmptyButton");
  // This tooltip also becomes the hint in the first panel on hover, through the event filters
  // installed in the constructor.
  empty->setToolTip("Delete all records from selected table");
  auto* layout = new QHBoxLayout(panel);
  layout->addWidget(options);
  layout->addWidget(empty);
  connect(allow_editing_, &QCheckBox::toggled, this, [this](bool on) { model_->SetEditing(on); });
  connect(column_resizing_, &QCheckBox::toggled, this, [this](bool on) {
    grid_->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive
                                                       : QHeaderView::Fixed);
  });
  connect(empty, &QPushButton::clicked, this, [this] { EmptyTable(); });
  return Centred(panel, page);
}

QWidget* TDataView::BuildFiltersPage() {
  auto* page = new QWidget(this);
  auto* panel = new QWidget(page);
  filter_box_ = new QLineEdit(panel);
  filter_box_->setObjectName("FilterBox");
  filter_box_->setToolTip("Filter string");
  filter_box_->setMinimumWidth(260);
  filtered_ = new QCheckBox("Filtered", panel);
  filtered_->setObjectName("FilteredCheck");
  filtered_->setToolTip("Activate filter");
  auto* group_box = new QGroupBox(" Filter Group ", panel);
  auto* group_layout = new QHBoxLayout(group_box);
  for (int i = 0; i < 4; ++i) {
    groups_[i] = new QRadioButton(kGroups[i], group_box);
    groups_[i]->setObjectName(QString(kGroups[i]) + "Radio");
    group_layout->addWidget(groups_[i]);
    connect(groups_[i], &QRadioButton::clicked, this, [this, i] {
      // Radio i selects FilterGroup value i + 1.
      model_->SetGroup(static_cast<FilterGroup>(i + 1));
      UpdatePosition();
    });
  }
  auto* first = new QPushButton("Find &First", panel);
  first->setObjectName("FindFirstButton");
  auto* next = new QPushButton("Find &Next", panel);
  next->setObjectName("FindNextButton");
  auto* row1 = new QHBoxLayout;
  row1->addWidget(filter_box_, 1);
  row1->addWidget(filtered_);
  auto* row2 = new QHBoxLayout;
  row2->addWidget(group_box);
  row2->addWidget(first);
  row2->addWidget(next);
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(row1);
  layout->addLayout(row2);
  // editingFinished fires on Return and on focus loss, so leaving the box re-applies its text with
  // the current Filtered state.
  connect(filter_box_, &QLineEdit::editingFinished, this, [this] { ApplyFilterBox(); });
  connect(filter_box_, &QLineEdit::textEdited, this, [this] {
    // A key press clears the filter group choice.
    for (QRadioButton* r : groups_)
      r->setAutoExclusive(false), r->setChecked(false), r->setAutoExclusive(true);
  });
  // Return also clicks Filtered, which toggles it and so runs SetFiltered with the new state.
  connect(filter_box_, &QLineEdit::returnPressed, this, [this] { filtered_->click(); });
  connect(filtered_, &QCheckBox::clicked, this, [this](bool on) { SetFiltered(on); });
  connect(first, &QPushButton::clicked, this, [this] { FindFirst(); });
  connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
  return Centred(panel, page);
}

QWidget* TDataView::BuildLocatePage() {
  auto* page = new QWidget(this);
  auto* panel = new QWidget(page);
  locate_fields_ = new QComboBox(panel);
  locate_fields_->setObjectName("LocateFieldsBox");
  // Editable: the typed text, not only a listed name, is sent as the request's fields.
  locate_fields_->setEditable(true);
  locate_fields_->setToolTip("Locate from selected field");
  locate_fields_->setMinimumWidth(160);
  locate_values_ = new QLineEdit(panel);
  locate_values_->setObjectName("LocateValuesBox");
  locate_values_->setToolTip("Locate values");
  partial_key_ = new QCheckBox("Partial Key", panel);
  partial_key_->setObjectName("PartialKeyCheck");
  null_value_ = new QCheckBox("Null Value", panel);
  null_value_->setObjectName("NullValueCheck");
  auto* locate = new QPushButton("&Locate", panel);
  locate->setObjectName("LocateButton");
  auto* grid = new QGridLayout(panel);
  grid->addWidget(new QLabel("Field(s):", panel), 0, 0);
  grid->addWidget(locate_fields_, 0, 1);
  grid->addWidget(partial_key_, 0, 2);
  grid->addWidget(new QLabel("Values (comma delimited):", panel), 1, 0);
  grid->addWidget(locate_values_, 1, 1);
  grid->addWidget(null_value_, 1, 2);
  grid->addWidget(locate, 0, 3, 2, 1);
  // A Null Value locate does not use the typed values, so the values box is disabled while Null
  // Value is checked.
  connect(null_value_, &QCheckBox::toggled, locate_values_, &QWidget::setDisabled);
  connect(locate, &QPushButton::clicked, this, [this] { LocateNow(); });
  return Centred(panel, page);
}

QWidget* TDataView::BuildNavigator() {
  auto* nav = new QWidget(this);
  nav->setObjectName("Navigator");
  auto* layout = new QHBoxLayout(nav);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  for (int i = 0; i < 10; ++i) {
    nav_[i] = new QToolButton(nav);
    nav_[i]->setText(kNavCaptions[i]);
    nav_[i]->setObjectName(kNavNames[i]);
    nav_[i]->setToolTip(kNavHints[i]);
    layout->addWidget(nav_[i]);
    // Each button runs Navigate with its own index, then refreshes the position text.
    connect(nav_[i], &QToolButton::clicked, this, [this, i] {
      Navigate(i);
      UpdatePosition();
    });
  }
  return nav;
}

// Rows out of range are ignored, so callers may pass row - 1 or rowCount() - 1 even on an empty
// model. The current column is kept; with no current cell the column is 0.
void TDataView::MoveTo(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  int column = std::max(grid_->currentIndex().column(), 0);
  grid_->setCurrentIndex(model_->index(row, column));
  grid_->setFocus();
}

void TDataView::Navigate(int button) {
  // -1 when no cell is current.
  const int row = grid_->currentIndex().row();
  switch (button) {
    case 0:
      MoveTo(0);
      break;
    case 1:
      MoveTo(row - 1);
      break;
    case 2:
      // Next, from the last fetched row, first fetches another batch so that the move can continue
      // into rows not loaded yet. At the table's end MoveTo ignores the row.
      if (row + 1 >= model_->rowCount() && model_->canFetchMore({})) model_->fetchMore({});
      MoveTo(row + 1);
      break;
    case 3:
      // Last fetches every remaining row, so the move reaches the table's real end and not just
      // the end of the fetched rows.
      model_->FetchAll();
      MoveTo(model_->rowCount() - 1);
      break;
    case 4:
      StartInsert(row);
      break;
    case 5:
      if (row < 0) return;
      // Deleting the pending new row only drops it from the model, and no confirmation is asked.
      if (row == model_->InsertingRow()) {
        CloseEditor(false);
        model_->CancelInsert();  // nothing of it reached the table
        // The current row keeps its index, or moves to the new last row. For example, removing row
        // 9 of 10 leaves 9 rows, and the move goes to row 8.
        MoveTo(std::min(row, model_->rowCount() - 1));
        break;
      }
      if (confirm_delete_->isChecked() && !prompter_.AskYesNo("Delete record?")) return;
      model_->DeleteShownRow(row);
      MoveTo(std::min(row, model_->rowCount() - 1));
      break;
    case 6:
      // Qt opens the editor only if the model's flags allow editing that cell.
      if (grid_->currentIndex().isValid()) grid_->edit(grid_->currentIndex());
      break;
    case 7:
      // Post: the open editor's text goes to the row; a new row is written.
      CloseEditor(true);
      if (model_->Inserting()) model_->PostInsert();
      grid_->setFocus();
      break;
    case 8:
      // Cancel: the open editor's text and a new row not yet posted are dropped.
      CloseEditor(false);
      if (model_->Inserting()) {
        model_->CancelInsert();
        // Clamped into 0..rowCount()-1; with no rows left MoveTo gets -1 and does nothing.
        MoveTo(std::min(std::max(row, 0), model_->rowCount() - 1));
      }
      grid_->setFocus();
      break;
    case 9:
      CloseEditor(false);
      // Refresh drops the open editor's text, reopens the model and returns to the first row.
      model_->Reopen();
      MoveTo(0);
      break;
    default:
      break;
  }
}

// Only an editor on the current cell is found; an editor open on another cell is left alone.
// Emitting commitData makes the view write the editor's text to the model. closeEditor with
// RevertModelCache then discards the editor without writing.
void TDataView::CloseEditor(bool keep) {
  const QModelIndex at = grid_->currentIndex();
  QWidget* editor = at.isValid() ? grid_->indexWidget(at) : nullptr;
  if (!editor) return;
  QAbstractItemDelegate* delegate = grid_->itemDelegateForIndex(at);
  if (keep) Q_EMIT delegate->commitData(editor);
  Q_EMIT delegate->closeEditor(
      editor, keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
}

void TDataView::StartInsert(int row) {
  if (model_->Inserting()) {
    // A new row while one is pending: the pending one is posted first, as a dataset does.
    CloseEditor(true);
    // If the pending row is refused, the user is taken back to it and no second row begins.
    if (!model_->PostInsert()) {
      MoveTo(model_->InsertingRow());
      return;
    }
  } else {
    CloseEditor(true);
  }
  // BeginInsert returns the index at which the new row now appears.
  const int at = model_->BeginInsert(std::max(row, 0));
  // The typing starts in the first column that takes text.
  int column = 0;
  while (column < model_->columnCount() &&
         !(model_->flags(model_->index(at, column)) & Qt::ItemIsEditable))
    ++column;
  // With no editable column this falls back to 0, and Qt then opens no editor.
  if (column >= model_->columnCount()) column = 0;
  grid_->setCurrentIndex(model_->index(at, column));
  grid_->setFocus();
  grid_->edit(model_->index(at, column));
}

void TDataView::RowLeft(int from) {
  // Leaving a new row posts it, as a dataset does; a refusal keeps it pending.
  if (from >= 0 && from == model_->InsertingRow()) model_->PostInsert();
}

void TDataView::done(int result) {
  // Every way of closing ends in done, whether it is OK, Escape or the window's close button.
  if (model_->Inserting()) {
    CloseEditor(true);
    if (!model_->PostInsert()) return;  // refused: the view stays open with the row as typed
  }
  QDialog::done(result);
}

// Rows are counted first so that the question can give the number; a failed count stops before
// asking. A failure while emptying is reported, but the model is still reopened, so the grid shows
// whatever rows remain.
void TDataView::EmptyTable() {
  const std::string table = model_->Table();
  std::int64_t rows = 0;
  try {
    rows = TableRowCount(db_, table);
  } catch (const DbError& e) {
    prompter_.Fail(e.what());
    return;
  }
  if (!prompter_.AskYesNo(EmptyTableQuestion(table, rows))) return;
  try {
    // The qz:: prefix calls the free function, not this member of the same name.
    qz::EmptyTable(db_, table);
  } catch (const DbError& e) {
    prompter_.Fail(e.what());
  }
  model_->Reopen();
  UpdatePosition();
}

// For example, with current row 5 and 7 rows fetched, batches are fetched until row 8 exists or
// nothing more is available. With 10 rows the sample is row 8; if only 7 remain, it is row 6. A
// null value gives an empty string.
QString TDataView::SampleValue(int column) {
  int row = grid_->currentIndex().row();
  if (row < 0 || column < 0) return {};
  // Three rows on (fetching them if needed), or the last row when fewer remain.
  while (row + 3 >= model_->rowCount() && model_->canFetchMore({})) model_->fetchMore({});
  int sample = std::min(row + 3, model_->rowCount() - 1);
  const DbValue& v = model_->RowValues(sample)[static_cast<std::size_t>(column)];
  return v ? ToQt(*v) : QString();
}

// With no current cell the box keeps its text. Otherwise the text is replaced by FilterPrefill for
// the current column, with SampleValue as the example value.
void TDataView::ShowFiltersPage() {
  int column = grid_->currentIndex().column();
  if (column < 0) return;
  const TableField& f = model_->Fields()[static_cast<std::size_t>(column)];
  filter_box_->setText(ToQt(FilterPrefill(f.ado.name, f.cls, FromQt(SampleValue(column)))));
}

// The field list is filled once, in sorted order. Sorting breaks the match between list order and
// column order, so the current column's name is chosen by its text.
void TDataView::ShowLocatePage() {
  if (locate_fields_->count() == 0) {
    QStringList names;
    for (const std::string& n : model_->ColumnNames()) names << ToQt(n);
    names.sort();
    locate_fields_->addItems(names);
  }
  int column = grid_->currentIndex().column();
  if (column < 0) return;
  locate_fields_->setCurrentText(ToQt(model_->ColumnNames()[static_cast<std::size_t>(column)]));
  locate_values_->setText(SampleValue(column));
}

// The box text is recorded as the applied filter even when SetFilter rejects it.
void TDataView::ApplyFilterBox() {
  applied_filter_ = FromQt(filter_box_->text());
  try {
    model_->SetFilter(applied_filter_, filtered_->isChecked());
  } catch (const FilterError& e) {
    panels_[0]->setText(e.what());  // filter failures leave the view as it was
  }
  UpdatePosition();
}

// Turning filtering on takes the box's current text. Turning it off passes the last applied text
// with on set to false.
void TDataView::SetFiltered(bool on) {
  if (on) applied_filter_ = FromQt(filter_box_->text());
  try {
    model_->SetFilter(applied_filter_, on);
  } catch (const FilterError& e) {
    panels_[0]->setText(e.what());
  }
  // After any change the first row becomes current, if there is one.
  if (model_->rowCount() > 0) MoveTo(0);
  grid_->setFocus();
  UpdatePosition();
}

// Searches from row 0, with the box text as the RowFilter. A bad filter throws FilterError, which
// is shown in the first panel. A search with no match leaves the current row where it was.
void TDataView::FindFirst() {
  applied_filter_ = FromQt(filter_box_->text());
  try {
    int row = model_->FindFrom(0, RowFilter(applied_filter_));
    if (row >= 0) MoveTo(row);
  } catch (const FilterError& e) {
    panels_[0]->setText(e.what());
  }
  grid_->setFocus();
  UpdatePosition();
}

// Searching starts at the row after the current one, so repeated presses step through the matches.
// With no current row (-1) the search starts at row 0.
void TDataView::FindNext() {
  if (FromQt(filter_box_->text()) != applied_filter_) applied_filter_ = FromQt(filter_box_->text());
  try {
    int row = model_->FindFrom(grid_->currentIndex().row() + 1, RowFilter(applied_filter_));
    if (row >= 0) MoveTo(row);
  } catch (const FilterError& e) {
    panels_[0]->setText(e.what());
  }
  grid_->setFocus();
  UpdatePosition();
}

// The outcome is shown in the first panel either way; a miss leaves the current row where it was.
void TDataView::LocateNow() {
  LocateRequest r;
  r.fields = FromQt(locate_fields_->currentText());
  r.values = FromQt(locate_values_->text());
  r.null_value = null_value_->isChecked();
  r.partial_key = partial_key_->isChecked();
  int row = model_->Locate(r);
  if (row >= 0) MoveTo(row);
  panels_[0]->setText(row >= 0 ? "Record Found" : "Not found");
  UpdatePosition();
}

// The first panel shows the field's kind, and the third shows [NULL] for a null cell. For a
// changed row, the first panel instead shows the earlier value when it differs from the current
// one, and is cleared otherwise.
void TDataView::ColumnEntered() {
  QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return;
  const TableField& f = model_->Fields()[static_cast<std::size_t>(at.column())];
  const DbValue& v = model_->RowValues(at.row())[static_cast<std::size_t>(at.column())];
  panels_[0]->setText(FieldKindName(f.cls));
  panels_[2]->setText(v ? QString() : QStringLiteral("[NULL]"));
  if (model_->Changed(at.row())) {
    DbValue before = model_->PreviousValue(at.row(), at.column());
    // A null earlier value also clears the panel.
    if (before && before != v)
      panels_[0]->setText(QString("Orignal Value: %1").arg(ToQt(*before)));
    else
      panels_[0]->clear();
  }
  // Entering a memo or graphic column makes that column the one its companion shows, replacing the
  // column found first in the constructor.
  if (f.cls == FieldClass::Memo) memo_column_ = at.column();
  if (IsGraphic(f.cls)) picture_column_ = at.column();
  ShowCompanions();
}

void TDataView::BindCompanions(int memo_column, int picture_column) {
  memo_column_ = memo_column;
  picture_column_ = picture_column;
  memo_->setVisible(memo_column >= 0);
  picture_->setVisible(picture_column >= 0);
  companions_->setVisible(memo_column >= 0 || picture_column >= 0);
  ShowCompanions();
}

// A null memo shows as empty text. A picture shows when its hex decodes to an image Qt can load.
// Otherwise the label shows "(BLOB)" for data, or nothing for a null, and setText replaces any
// earlier pixmap.
void TDataView::ShowCompanions() {
  QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return;
  const DbRow& row = model_->RowValues(at.row());
  if (memo_column_ >= 0)
    memo_->setPlainText(ToQt(row[static_cast<std::size_t>(memo_column_)].value_or("")));
  if (picture_column_ >= 0) {
    QPixmap pixmap;
    const DbValue& v = row[static_cast<std::size_t>(picture_column_)];
    if (v && pixmap.loadFromData(FromHex(*v)))
      picture_->setPixmap(pixmap);
    else
      picture_->setText(v ? "(BLOB)" : "");
  }
}

// For example, row index 4 with 50 rows fetched and more to come shows "5 of 50+". An empty model
// shows [EMPTY] in the third panel and clears the second.
void TDataView::UpdatePosition() {
  if (model_->rowCount() == 0) {
    panels_[2]->setText("[EMPTY]");
    panels_[1]->clear();
    return;
  }
  const int row = grid_->currentIndex().row();
  // The count is of the rows fetched so far; "+" while more are to come.
  panels_[1]->setText(QString("%1 of %2%3")
                          .arg(row + 1)
                          .arg(model_->rowCount())
                          .arg(model_->AllFetched() ? "" : "+"));
}

// i must be 0 to 2; it is not range-checked.
QString TDataView::Panel(int i) const {
  return panels_[i]->text();
}

// Hovering over any watched widget that has a tooltip puts the tooltip in the first panel. The
// event is always passed on to QDialog's handler.
bool TDataView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && !w->toolTip().isEmpty()) panels_[0]->setText(w->toolTip());
  }
  if (watched == grid_ && event->type() == QEvent::KeyRelease) UpdatePosition();
  return QDialog::eventFilter(watched, event);
}

// Asks first whether to set the cache size. An answer that is not an integer fails, and no view
// opens. An empty answer, a cancel or an integer outside 1..1000 keeps cache_rows as it was; for
// example " 250 " is trimmed and stored as 250, while "5000" passes the check but is ignored.
bool ShowDataView(QWidget* parent, DbConnection& db, const std::string& table, Prompter& prompter,
                  int& cache_rows) {
  if (prompter.AskYesNo(
          "Do you want to control how many data rows are cached in memory?\r\n\r\nEg: 100")) {
    std::optional<std::string> answer =
        prompter.Input("Input Cached Rows Value", "No of rows returned", "");
    if (answer && !answer->empty()) {
      long long n = 0;
      std::string text = *answer;
      std::size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
      std::string trimmed = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
      // from_chars must consume the whole trimmed text. "12abc" stops at 'a' and is rejected; a
      // leading '+' and an out-of-range number are rejected too.
      auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), n);
      if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        prompter.Fail("'" + text + "' is not a valid integer value");
        return false;
      }
      if (n >= 1 && n <= 1000) cache_rows = static_cast<int>(n);
    }
  }
  std::unique_ptr<TDataView> view;
  try {
    view = std::make_unique<TDataView>(db, table, cache_rows, prompter, parent);
  } catch (const DbError&) {
    return false;  // the table cannot be opened: nothing is shown
  }
  // Modal: exec returns only after the dialog closes, and the unique_ptr then deletes the view.
  view->exec();
  return true;
}

}  // namespace qz
