/*
 * Presents the build store's cells to Qt views as a table, turning Qt's zero-based rows and
 * columns into the store's one-based column, row addresses. SetShape resets the view to new
 * bounds. CellsChanged and AllChanged only ask views to repaint, so callers change the store first
 * and then report the range. Text, red foreground and yellow background are worked out for each
 * painted cell from the store and the profile.
 */
#include "buildgrid/forms/build_grid_model.h"

#include <QBrush>
#include <QColor>

#include "buildgrid/grid_edit.h"
#include "platform/qt_text.h"

namespace qz {

BuildGridModel::BuildGridModel(BuildStore& store, const DataProfile& profile, char decimal,
                               QObject* parent)
    : QAbstractTableModel(parent), store_(store), profile_(profile), decimal_(decimal) {}

void BuildGridModel::SetShape(int columns, int rows) {
  // A reset makes views drop every index and header size they hold, which is needed whenever the
  // bounds change, including to 0 x 0 on close.
  beginResetModel();
  columns_ = columns;
  rows_ = rows;
  endResetModel();
}

void BuildGridModel::CellsChanged(int left, int top, int right, int bottom) {
  // With no rows or columns, index() gives invalid indexes, so no signal is sent. CellsChanged(2,
  // 5, 2, 9) signals view rows 4..8 of view column 1.
  if (columns_ == 0 || rows_ == 0) return;
  Q_EMIT dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
}

void BuildGridModel::AllChanged() {
  CellsChanged(1, 1, columns_, rows_);
}

int BuildGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}
int BuildGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant BuildGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Store addresses are one-based: view cell (0, 0) is column 1, row 1.
  int column = index.column() + 1;
  int row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ToQt(std::string(store_.CellText(column, row)));
    case Qt::ForegroundRole:
      if (IsDrawnRed(store_.CellText(column, row), decimal_)) return QBrush(Qt::red);
      return {};
    case Qt::BackgroundRole: {
      // Name-list values longer than their field's width are kept whole and shown yellow.
      int data_row = profile_.DataRowAt(column);
      const std::string id = profile_.Text(Col::Id, data_row);
      // Only profile rows whose Id starts with 'B' or 'P' are checked for overlong values; an
      // empty Id gets no highlight.
      if (id.empty() || (id[0] != 'B' && id[0] != 'P')) return {};
      int width = profile_.Cell(Col::Width, data_row).Int();
      // A width of 0 or less sets no limit. With width 10, a 12-byte value turns yellow; the
      // length is counted in bytes.
      if (width > 0 && static_cast<int>(store_.CellText(column, row).size()) > width)
        return QBrush(QColor(Qt::yellow));
      return {};
    }
    default:
      return {};
  }
}

bool BuildGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // Writes straight into the store and repaints only this cell; other roles return false, so the
  // view commits nothing.
  store_.SetCellText(index.column() + 1, index.row() + 1, FromQt(value.toString()));
  Q_EMIT dataChanged(index, index);
  return true;
}

QString BuildGridModel::Heading(int column) const {
  // Columns beyond the profile's rows get an empty heading.
  if (column < 1 || column > profile_.RowCount()) return {};
  return ToQt(profile_.Text(Col::Name, profile_.DataRowAt(column)));
}

QVariant BuildGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return Heading(section + 1);
  // Vertical headers show the one-based row number.
  return section + 1;
}

Qt::ItemFlags BuildGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace qz
