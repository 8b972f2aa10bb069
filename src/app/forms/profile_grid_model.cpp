/*
 * Adapts a DataProfile to a table model. Each model row maps through DataRowOf to a data row;
 * columns 0 to kProfileColumns-1 map to the Col cells, and the two after them to the row's
 * FieldAttributes. Edits write straight into the profile, set its modified flag, then emit
 * dataChanged and ProfileEdited. A Type edit is the exception: it only emits TypeChosen. Red marks
 * live in the shared CellMarks, keyed by column and the row's key, and editability depends on each
 * row's Id controls and on unlocked_.
 */
#include "app/forms/profile_grid_model.h"

#include <QBrush>
#include <QColor>

#include "platform/qt_text.h"
#include "profile/profile_editing.h"

namespace qz {

namespace {
// Headings are in Col order, so a heading's index is its Col value minus 1.
const char* const kHeadings[kProfileColumns] = {"Id",    "Name", "Type",  "Format", "Range",
                                                "Start", "Stop", "Order", "Width",  "Done"};
Col ColumnOf(const QModelIndex& index) {
  return static_cast<Col>(index.column() + 1);
}
}  // namespace

ProfileGridModel::ProfileGridModel(DataProfile& profile, QObject* parent)
    : QAbstractTableModel(parent), profile_(profile), marks_(TheCellMarks()) {
  // marks_ refers to the shared TheCellMarks, so constructing a model wipes the marks for every
  // holder of that object.
  marks_.Clear();  // a new grid starts without the last one's marks
}

int ProfileGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table: any valid parent has no children.
  return parent.isValid() ? 0 : profile_.RowCount();
}

int ProfileGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumns;
}

QVariant ProfileGridModel::AttributeData(int data_row, int column, int role) const {
  const FieldAttributes& a = profile_.Attributes(data_row);
  if (column == kUniqueColumn) {
    // Unique answers only CheckStateRole, so the cell shows a check box and no text.
    if (role == Qt::CheckStateRole) return a.unique ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  // An empty cell for 0: most rows never leave a value out.
  if (role == Qt::DisplayRole) return a.null_percent > 0 ? QVariant(a.null_percent) : QVariant();
  // EditRole gives 0 even when the display is blank, so the spin box always starts from a number.
  if (role == Qt::EditRole) return a.null_percent;
  return {};
}

bool ProfileGridModel::SetAttributeData(const QModelIndex& index, const QVariant& value, int role) {
  const int row = DataRowOf(index.row());
  FieldAttributes a = profile_.Attributes(row);
  if (index.column() == kUniqueColumn && role == Qt::CheckStateRole) {
    a.unique = value.toInt() == Qt::Checked;
  } else if (index.column() == kNullPercentColumn && role == Qt::EditRole) {
    bool ok = false;
    // Blank or whitespace-only text means 0. Any other text must parse as an int in
    // 0..kMaxNullPercent, so "150" or "abc" is rejected and the attributes stay unchanged.
    const int percent = value.toString().trimmed().isEmpty() ? 0 : value.toInt(&ok);
    if (!value.toString().trimmed().isEmpty() && (!ok || percent < 0 || percent > kMaxNullPercent))
      return false;
    a.null_percent = percent;
  } else {
    return false;
  }
  // The attributes are copied, changed and stored back whole.
  profile_.SetAttributes(row, a);
  profile_.SetModified(true);
  Q_EMIT dataChanged(index, index);
  Q_EMIT ProfileEdited();
  return true;
}

QVariant ProfileGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  int row = DataRowOf(index.row());
  // Attribute columns are routed before ColumnOf, which has no valid Col for them.
  if (index.column() >= kProfileColumns) return AttributeData(row, index.column(), role);
  Col col = ColumnOf(index);
  const ProfileCell& cell = profile_.Cell(col, row);
  if (col == Col::Done) {
    if (role == Qt::CheckStateRole) {
      // Done is stored as an int: kDoneChecked shows checked, kDoneGrayed partially checked, and
      // anything else unchecked. The cell has no text.
      switch (cell.Int()) {
        case kDoneChecked:
          return Qt::Checked;
        case kDoneGrayed:
          return Qt::PartiallyChecked;
        default:
          return Qt::Unchecked;
      }
    }
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole) return ToQt(cell.Text());
  // Marks are keyed by KeyOf(row), so a mark follows its row when display positions change.
  if (role == Qt::BackgroundRole && marks_.IsMarked(col, profile_.KeyOf(row)))
    return QBrush(QColor(Qt::red));
  // Negative Start and Stop values are drawn in red; decimal_ tells IsNegativeCellText which
  // character separates the decimals.
  if (role == Qt::ForegroundRole && (col == Col::Start || col == Col::Stop) &&
      IsNegativeCellText(cell.Text(), decimal_))
    return QBrush(QColor(Qt::red));
  return {};
}

bool ProfileGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  if (index.column() >= kProfileColumns) return SetAttributeData(index, value, role);
  int row = DataRowOf(index.row());
  Col col = ColumnOf(index);
  // Nothing is stored here, so the cell keeps its old text until the receiver changes the profile.
  if (col == Col::Type && role == Qt::EditRole) {
    // A type change has rules of its own; the main window applies them.
    Q_EMIT TypeChosen(row, value.toString());
    return true;
  }
  if (col == Col::Done && role == Qt::CheckStateRole) {
    // A check gives kDoneChecked; any other check state, including partial, stores kDoneNot. This
    // is the only path a user edit of Done takes.
    profile_.SetCell(col, row, value.toInt() == Qt::Checked ? kDoneChecked : kDoneNot);
  } else if (role == Qt::EditRole) {
    // Any other cell column is stored as text without checks; flags() decides which columns the
    // view lets the user edit.
    profile_.SetCell(col, row, FromQt(value.toString()));
  } else {
    return false;
  }
  profile_.SetModified(true);
  Q_EMIT dataChanged(index, index);
  Q_EMIT ProfileEdited();
  return true;
}

QVariant ProfileGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && section >= 0 && section < kProfileColumns)
    return QString(kHeadings[section]);
  if (orientation == Qt::Horizontal && section == kNullPercentColumn) return QString("Null %");
  if (orientation == Qt::Horizontal && section == kUniqueColumn) return QString("Unique");
  // Row headers show display positions counting from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return {};
}

Qt::ItemFlags ProfileGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kNullPercentColumn) return f | Qt::ItemIsEditable;
  if (index.column() == kUniqueColumn) return f | Qt::ItemIsUserCheckable;
  const std::string id = profile_.Text(Col::Id, DataRowOf(index.row()));
  switch (ColumnOf(index)) {
    case Col::Name:
    case Col::Width:
      return f | Qt::ItemIsEditable;
    case Col::Done:
      return f | Qt::ItemIsUserCheckable;
    case Col::Type:
      return ControlsOf(id).type_drop_down ? f | Qt::ItemIsEditable : f;
    case Col::Format:
      // Typing in Format needs both the Id's controls to allow it and the grid to be unlocked.
      return ControlsOf(id).format_editable && unlocked_ ? f | Qt::ItemIsEditable : f;
    case Col::Range:
    case Col::Start:
    case Col::Stop:
    case Col::Order:
      return unlocked_ ? f | Qt::ItemIsEditable : f;
    default:
      return f;
  }
}

// An empty reset makes views drop what they hold and read every row and column again, matching a
// profile already changed.
void ProfileGridModel::Reload() {
  beginResetModel();
  endResetModel();
}

void ProfileGridModel::SetMarked(int data_row, Col col, bool marked) {
  if (marked)
    marks_.Mark(col, profile_.KeyOf(data_row));
  else
    marks_.Unmark(col, profile_.KeyOf(data_row));
  // The display position counts from 1 and model rows from 0; only this one cell is refreshed.
  int pos = profile_.DisplayPositionOf(data_row) - 1;
  QModelIndex i = index(pos, static_cast<int>(col) - 1);
  Q_EMIT dataChanged(i, i);
}

bool ProfileGridModel::IsMarked(int data_row, Col col) const {
  return marks_.IsMarked(col, profile_.KeyOf(data_row));
}

void ProfileGridModel::SetUnlocked(bool unlocked) {
  unlocked_ = unlocked;
  // Flags change for every row, so the whole model is reset.
  Reload();
}

void ProfileGridModel::ClearMarks() {
  marks_.Clear();
  // Covers only the profile cell columns, because the attribute columns never carry marks.
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kProfileColumns - 1));
}

}  // namespace qz
