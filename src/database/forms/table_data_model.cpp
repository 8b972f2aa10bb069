#include "database/forms/table_data_model.h"

#include "platform/qt_text.h"

namespace qz {

namespace {

bool IsBinary(FieldClass c) {
  return c == FieldClass::Bytes || c == FieldClass::VarBytes || c == FieldClass::Blob;
}

}  // namespace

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

int TableDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TableDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

const DbRow& TableDataModel::RowValues(int row) const {
  return rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].values;
}

DbValue TableDataModel::PreviousValue(int row, int column) const {
  const Stored& s = rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
  if (s.previous.empty()) return std::nullopt;
  return s.previous[static_cast<std::size_t>(column)];
}

bool TableDataModel::Changed(int row) const {
  return !rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].previous.empty();
}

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

QVariant TableDataModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return ToQt(names_[static_cast<std::size_t>(section)]);
  return section + 1;
}

Qt::ItemFlags TableDataModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (editing_ && HasKey() && !IsBinary(fields_[static_cast<std::size_t>(index.column())].cls))
    f |= Qt::ItemIsEditable;
  return f;
}

DbRow TableDataModel::KeyValues(const Stored& s) const {
  DbRow key;
  for (const std::string& k : keys_) key.push_back(s.values[static_cast<std::size_t>(ColumnOf(k))]);
  return key;
}

int TableDataModel::ColumnOf(const std::string& name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

bool TableDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  Stored& s = rows_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(index.row())])];
  const std::size_t c = static_cast<std::size_t>(index.column());
  DbValue v = value.isNull() ? DbValue() : DbValue(FromQt(value.toString()));
  if (v == s.values[c]) return false;
  try {
    std::int64_t n = UpdateCell(db_, table_, keys_, KeyValues(s), names_[c], v);
    if (n != 1)
      throw DbError("The row was not found in " + table_ + "; it may have been changed or deleted");
  } catch (const DbError& e) {
    // The server's message; the value stays as it was in the table and in the grid.
    s.conflicting = true;
    prompter_.Fail(e.what());
    return false;
  }
  s.previous = s.values;
  s.values[c] = v;
  s.conflicting = false;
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

bool TableDataModel::Shows(const Stored& s) const {
  const int index = static_cast<int>(&s - rows_.data());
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

void TableDataModel::Rebuild() {
  beginResetModel();
  shown_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (Shows(rows_[i])) shown_.push_back(static_cast<int>(i));
  endResetModel();
}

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

int TableDataModel::FindFrom(int from, const RowFilter& filter) {
  for (int r = std::max(from, 0);; ++r) {
    while (r >= rowCount() && !done_) FetchBatch();
    if (r >= rowCount()) return -1;
    if (filter.Matches(names_, RowValues(r))) return r;
  }
}

int TableDataModel::Locate(const LocateRequest& request) {
  for (int r = 0;; ++r) {
    while (r >= rowCount() && !done_) FetchBatch();
    if (r >= rowCount()) return -1;
    if (LocateMatches(names_, RowValues(r), request)) return r;
  }
}

bool TableDataModel::DeleteShownRow(int row) {
  if (row < 0 || row >= rowCount()) return false;
  const int stored = shown_[static_cast<std::size_t>(row)];
  try {
    DeleteRow(db_, table_, keys_, KeyValues(rows_[static_cast<std::size_t>(stored)]));
  } catch (const DbError& e) {
    prompter_.Fail(e.what());
    return false;
  }
  beginRemoveRows({}, row, row);
  shown_.erase(shown_.begin() + row);
  for (int& i : shown_)
    if (i > stored) --i;
  rows_.erase(rows_.begin() + stored);
  if (affected_ == stored)
    affected_ = -1;
  else if (affected_ > stored)
    --affected_;
  endRemoveRows();
  return true;
}

void TableDataModel::Reopen() {
  beginResetModel();
  cursor_.reset();
  rows_.clear();
  shown_.clear();
  done_ = false;
  affected_ = -1;
  cursor_ = std::make_unique<TableCursor>(db_, table_);
  endResetModel();
  FetchBatch();
}

}  // namespace qz
