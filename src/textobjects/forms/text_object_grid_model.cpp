/*
 * Shows a TextObjectGrid as a flat Qt table. SetGrid swaps in a new grid inside a model reset and
 * gives it one unchosen flag per heading. SetChosen changes one flag and repaints only that
 * heading. Vertical headings number the rows from 1.
 */
#include "textobjects/forms/text_object_grid_model.h"

#include "platform/qt_text.h"

namespace qz {

QString From1252(const std::string& text) {
  return ToQt(text);
}

void TextObjectGridModel::SetGrid(TextObjectGrid grid) {
  beginResetModel();
  grid_ = std::move(grid);
  // One flag per heading, so headerData can index chosen_ with any section that passed the
  // headings bound.
  chosen_.assign(grid_.headings.size(), false);
  endResetModel();
}

void TextObjectGridModel::SetChosen(int column, bool chosen) {
  // An out-of-range column is ignored, with no signal sent.
  if (column < 0 || column >= static_cast<int>(chosen_.size())) return;
  chosen_[static_cast<std::size_t>(column)] = chosen;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int TextObjectGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(grid_.rows.size());
}

int TextObjectGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(grid_.headings.size());
}

QVariant TextObjectGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const auto& row = grid_.rows[static_cast<std::size_t>(index.row())];
  const auto c = static_cast<std::size_t>(index.column());
  // A row shorter than the headings shows empty cells past its end.
  return c < row.size() ? From1252(row[c]) : QString();
}

QVariant TextObjectGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= static_cast<int>(grid_.headings.size())) return {};
  QString text = From1252(grid_.headings[static_cast<std::size_t>(section)]);
  // For example, a chosen column headed "Amount" shows as "↓ Amount".
  return chosen_[static_cast<std::size_t>(section)] ? QString::fromUtf8("\u2193 ") + text : text;
}

}  // namespace qz
