/*
 * Keeps every fetched row in rows_ and, in shown_, the stored indexes of the rows the grid sees,
 * so each row number from Qt is a shown position that is mapped through shown_. Rows come from a
 * TableCursor in batches of batch_ through FetchBatch, which fetchMore, FindFrom, Locate and
 * FetchAll drive until done_ is set. A cell edit is written to the database at once, keyed on the
 * primary-key columns. A new row waits in rows_, marked by inserting_, until PostInsert writes it
 * or CancelInsert drops it. affected_ and inserting_ are stored indexes, so every insertion into
 * or removal from rows_ goes through ShiftStored.
 */
#include "database/forms/table_data_model.h"

#include "platform/qt_text.h"

namespace qz {

namespace {

// Byte and blob columns are shown as "(BLOB)" by data and are never made editable by flags.
bool IsBinary(FieldClass c) {
  return c == FieldClass::Bytes || c == FieldClass::VarBytes || c == FieldClass::Blob;
}

}  // namespace

// A cache size of zero or less falls back to batches of 100 rows. The cursor is opened first
// because the field list and the column names come from it. A primary key that cannot be read
// leaves keys_ empty, so HasKey is false and flags keeps existing rows read-only even while
// editing is on. The first batch is fetched here, so a new model already holds up to batch_ rows.
TableDataModel::TableDataModel(DbConnection& db, std::string table, int cache_rows,
                               Prompter& prompter, QObject* parent)
    : QAbstractTableModel(parent),
      db_(db),
      table_(std::move(table)),
      batch_(cache_rows > 0 ? cache_rows : 100),
      prompter_(prompter) {
  cursor_ = std::make_unique<TableCursor>(db_, table_);
  fields_ = cursor_->Fields();
  for (const TableField& f : fields_) names_.push_back(f.ado.name);
  try {
    keys_ = db_.PrimaryKey(table_);
  } catch (const DbError&) {
    keys_.clear();  // without a key the rows are read-only
  }
  FetchBatch();
}

TableDataModel::~TableDataModel() = default;

// Counts shown_, not rows_: rows that were fetched but filtered out are not counted.
int TableDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TableDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

// row is a shown position: with shown_ = {0, 3, 5}, shown row 2 reads rows_[5].
const DbRow& TableDataModel::RowValues(int row) const {
  return rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].values;
}

// None for a row that was never changed. Otherwise previous holds a copy of the whole row, so any
// column's earlier value can be given.
DbValue TableDataModel::PreviousValue(int row, int column) const {
  const Stored& s = rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
  if (s.previous.empty()) return std::nullopt;
  return s.previous[static_cast<std::size_t>(column)];
}

bool TableDataModel::Changed(int row) const {
  return !rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].previous.empty();
}

// NULL displays as an empty string. For editing it gives an invalid QVariant, which setData turns
// back into NULL.
QVariant TableDataModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const DbValue& v = RowValues(index.row())[static_cast<std::size_t>(index.column())];
  if (role == Qt::DisplayRole) {
    if (!v) return QString();
    if (IsBinary(fields_[static_cast<std::size_t>(index.column())].cls))
      return QStringLiteral("(BLOB)");
    return ToQt(*v);
  }
  if (role == Qt::EditRole) return v ? ToQt(*v) : QVariant();
  return {};
}

// Vertical headers number the shown rows from 1, so the numbers follow the filter, not the stored
// order.
QVariant TableDataModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return ToQt(names_[static_cast<std::size_t>(section)]);
  return section + 1;
}

// Binary columns are never editable. Other cells are editable when editing is on and the table has
// a key, or when the cell is in the pending new row.
Qt::ItemFlags TableDataModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid() || IsBinary(fields_[static_cast<std::size_t>(index.column())].cls)) return f;
  // A new row takes its values from the user whatever the editing choice.
  if ((editing_ && HasKey()) || index.row() == InsertingRow()) f |= Qt::ItemIsEditable;
  return f;
}

// The values follow the order of keys_, the same key list handed to UpdateCell, ReadRow and
// DeleteRow.
DbRow TableDataModel::KeyValues(const Stored& s) const {
  DbRow key;
  for (const std::string& k : keys_) key.push_back(s.values[static_cast<std::size_t>(ColumnOf(k))]);
  return key;
}

// Linear search by exact name; -1 when no column has it.
int TableDataModel::ColumnOf(const std::string& name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

// A null QVariant becomes NULL; anything else is stored in its string form. A cell of the pending
// new row is only held and marked typed. Any other cell is written at once, and the grid changes
// only after the server accepts it.
bool TableDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  Stored& s = rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(index.row())])];
  const std::size_t c = static_cast<std::size_t>(index.column());
  DbValue v = value.isNull() ? DbValue() : DbValue(FromQt(value.toString()));
  if (index.row() == InsertingRow()) {
    // Held until the new row is posted.
    s.values[c] = v;
    s.typed[c] = true;
    Q_EMIT dataChanged(index, index);
    return true;
  }
  // The same value, including NULL over NULL, writes nothing and reports no change.
  if (v == s.values[c]) return false;
  try {
    std::int64_t n = UpdateCell(db_, table_, keys_, KeyValues(s), names_[c], v);
    // Any count but one is a failure. For example, 0 means no row matches the key any more.
    if (n != 1)
      throw DbError("The row was not found in " + table_ + "; it may have been changed or deleted");
  } catch (const DbError& e) {
    // The server's message; the value stays as it was in the table and in the grid.
    s.conflicting = true;
    prompter_.Fail(e.what());
    return false;
  }
  // previous takes the whole row as it was before this edit, so PreviousValue gives only the value
  // before the latest change.
  s.previous = s.values;
  s.values[c] = v;
  s.conflicting = false;
  // Only the last written row counts as affected; the Affected group shows just that one.
  affected_ = shown_[static_cast<std::size_t>(index.row())];
  Q_EMIT dataChanged(index, index);
  return true;
}

bool TableDataModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !done_;
}

void TableDataModel::fetchMore(const QModelIndex& parent) {
  if (!parent.isValid()) FetchBatch();
}

// Reads up to batch_ rows. A cursor error is shown and leaves more false, so it ends the data just
// as the end of the cursor does. Every row is kept in rows_, but only those Shows accepts go into
// shown_, under one beginInsertRows at the end. For example, with a batch of 100, 40 rows left and
// 10 of them matching: rows_ gains 40, shown_ gains 10, done_ is set and the result is true.
bool TableDataModel::FetchBatch() {
  if (done_) return false;
  std::vector<int> added;
  for (int i = 0; i < batch_; ++i) {
    bool more = false;
    try {
      more = cursor_->Next();
    } catch (const DbError& e) {
      prompter_.Fail(e.what());
    }
    if (!more) {
      done_ = true;
      break;
    }
    // The new Stored has no previous values, is not conflicting and has no typed flags.
    rows_.push_back({cursor_->Row(), {}, false});
    if (Shows(rows_.back())) added.push_back(static_cast<int>(rows_.size() - 1));
  }
  if (!added.empty()) {
    beginInsertRows({}, static_cast<int>(shown_.size()),
                    static_cast<int>(shown_.size() + added.size() - 1));
    shown_.insert(shown_.end(), added.begin(), added.end());
    endInsertRows();
  }
  return !added.empty() || !done_;
}

void TableDataModel::FetchAll() {
  while (!done_) FetchBatch();
}

// The stored index comes from the address, so s must be an element of rows_. Groups override the
// text filter: Pending shows nothing, Affected shows only affected_, Conflicting shows only rows
// marked conflicting, and Fetched and None fall through to the filter. A filter that throws while
// matching hides the row.
bool TableDataModel::Shows(const Stored& s) const {
  const int index = static_cast<int>(&s - rows_.data());
  if (index == inserting_) return true;  // the row being typed stays in sight
  switch (group_) {
    case FilterGroup::Pending:
      return false;  // edits are written at once: none wait
    case FilterGroup::Affected:
      return index == affected_;
    case FilterGroup::Conflicting:
      return s.conflicting;
    case FilterGroup::Fetched:
    case FilterGroup::None:
      break;
  }
  if (!filtered_) return true;
  try {
    return filter_.Matches(names_, s.values);
  } catch (const FilterError&) {
    return false;
  }
}

// Uses a model reset rather than row-by-row signals, because shown_ may change anywhere.
void TableDataModel::Rebuild() {
  beginResetModel();
  shown_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (Shows(rows_[i])) shown_.push_back(static_cast<int>(i));
  endResetModel();
}

// filtered false keeps the text but stops it narrowing the rows; a group can still narrow them.
void TableDataModel::SetFilter(const std::string& text, bool filtered) {
  RowFilter f(text);  // throws before anything changes
  filter_ = f;
  filtered_ = filtered;
  Rebuild();
}

void TableDataModel::SetGroup(FilterGroup group) {
  group_ = group;
  Rebuild();
}

// The walk stays within shown rows. When it reaches the end it fetches further batches, which add
// only the rows Shows accepts. A negative from starts at 0.
int TableDataModel::FindFrom(int from, const RowFilter& filter) {
  for (int r = std::max(from, 0);; ++r) {
    while (r >= rowCount() && !done_) FetchBatch();
    if (r >= rowCount()) return -1;
    if (filter.Matches(names_, RowValues(r))) return r;
  }
}

// Like FindFrom, but it always starts at the first shown row.
int TableDataModel::Locate(const LocateRequest& request) {
  for (int r = 0;; ++r) {
    while (r >= rowCount() && !done_) FetchBatch();
    if (r >= rowCount()) return -1;
    if (LocateMatches(names_, RowValues(r), request)) return r;
  }
}

// Every stored index at or above stored moves by `by`, and -1 stays -1. For example, shown_ {1, 3,
// 4} with a gain at 3 becomes {1, 4, 5}.
void TableDataModel::ShiftStored(int stored, int by) {
  for (int& i : shown_)
    if (i >= stored) i += by;
  for (int* i : {&affected_, &inserting_})
    if (*i >= stored) *i += by;
}

int TableDataModel::ShownRowOf(int stored) const {
  if (stored < 0) return -1;
  for (std::size_t r = 0; r < shown_.size(); ++r)
    if (shown_[r] == stored) return static_cast<int>(r);
  return -1;
}

int TableDataModel::InsertingRow() const {
  return ShownRowOf(inserting_);
}

// While a new row is pending, that row is returned and no second one is started. Inside the shown
// range, the new row takes the stored index of the row at `before`. Otherwise it is appended to
// rows_ and shown_. For example, before = 1 with shown_ {0, 2, 5}: stored is 2, the shift gives
// {0, 3, 6}, and the insert gives {0, 2, 3, 6}. The shift runs first so that the new entry is not
// moved with the others.
int TableDataModel::BeginInsert(int before) {
  if (inserting_ >= 0) return InsertingRow();
  const bool inside = before >= 0 && before < rowCount();
  const int row = inside ? before : rowCount();
  const int stored =
      inside ? shown_[static_cast<std::size_t>(before)] : static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  ShiftStored(stored, 1);
  Stored fresh;
  // Every column starts as NULL and untyped.
  fresh.values.resize(fields_.size());
  fresh.typed.assign(fields_.size(), false);
  rows_.insert(rows_.begin() + stored, std::move(fresh));
  shown_.insert(shown_.begin() + row, stored);
  inserting_ = stored;
  endInsertRows();
  return row;
}

// Only typed columns go into the INSERT, so untyped ones get the server's default. On success the
// row becomes an ordinary, affected row.
bool TableDataModel::PostInsert() {
  if (inserting_ < 0) return false;
  Stored& s = rows_[static_cast<std::size_t>(inserting_)];
  std::vector<std::string> columns;
  DbRow values;
  for (std::size_t c = 0; c < fields_.size(); ++c) {
    if (!s.typed[c]) continue;  // left to the server's default
    columns.push_back(names_[c]);
    values.push_back(s.values[c]);
  }
  try {
    InsertRow(db_, table_, columns, values);
  } catch (const DbError& e) {
    // The server's message; the row stays as typed, to be mended and posted again.
    s.conflicting = true;
    prompter_.Fail(e.what());
    return false;
  }
  // The row as the server keeps it (defaults, conversions), when its key was given.
  bool key_typed = HasKey();
  for (const std::string& k : keys_)
    key_typed = key_typed && s.typed[static_cast<std::size_t>(ColumnOf(k))];
  if (key_typed) {
    try {
      std::optional<DbRow> stored = ReadRow(db_, table_, keys_, KeyValues(s));
      // A row of a different width is ignored, and the typed values are kept.
      if (stored && stored->size() == s.values.size()) s.values = *stored;
    } catch (const DbError&) {
      // The typed values stand.
    }
  }
  s.typed.clear();
  s.conflicting = false;
  affected_ = inserting_;
  inserting_ = -1;
  // shown_ is not rebuilt, so the posted row stays in place even if the filter or group would now
  // hide it.
  const int row = ShownRowOf(affected_);
  if (row >= 0) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
  return true;
}

void TableDataModel::CancelInsert() {
  if (inserting_ < 0) return;
  const int stored = inserting_;
  const int row = InsertingRow();
  // No longer pending before the view hears of the removal (it would post a row it leaves).
  inserting_ = -1;
  if (row >= 0) {
    beginRemoveRows({}, row, row);
    shown_.erase(shown_.begin() + row);
  }
  // rows_ loses the row, and later stored indexes shift down before endRemoveRows, so the view
  // sees a consistent model. An affected mark on the dropped row is cleared.
  rows_.erase(rows_.begin() + stored);
  if (affected_ == stored) affected_ = -1;
  ShiftStored(stored + 1, -1);
  if (row >= 0) endRemoveRows();
}

// Any other row is deleted on the server, keyed on its key values. On failure the message is shown
// and the grid keeps the row.
bool TableDataModel::DeleteShownRow(int row) {
  if (row < 0 || row >= rowCount()) return false;
  const int stored = shown_[static_cast<std::size_t>(row)];
  if (stored == inserting_) {
    CancelInsert();  // a new row not yet posted is only dropped
    return true;
  }
  try {
    DeleteRow(db_, table_, keys_, KeyValues(rows_[static_cast<std::size_t>(stored)]));
  } catch (const DbError& e) {
    prompter_.Fail(e.what());
    return false;
  }
  beginRemoveRows({}, row, row);
  shown_.erase(shown_.begin() + row);
  rows_.erase(rows_.begin() + stored);
  if (affected_ == stored) affected_ = -1;
  ShiftStored(stored + 1, -1);
  endRemoveRows();
  return true;
}

// Drops all fetched rows, the pending new row and the affected mark. The filter, group, fields and
// keys are kept. The old cursor is released before the new one opens, and the first batch is
// fetched after the reset.
void TableDataModel::Reopen() {
  beginResetModel();
  cursor_.reset();
  rows_.clear();
  shown_.clear();
  done_ = false;
  affected_ = -1;
  inserting_ = -1;
  cursor_ = std::make_unique<TableCursor>(db_, table_);
  endResetModel();
  FetchBatch();
}

}  // namespace qz
