#pragma once
// The loaded values of the text object window: a table model over TextObjectGrid whose
// headings carry a down arrow while their column is chosen.
#include <QAbstractTableModel>
#include <vector>

#include "textobjects/text_object_grid.h"

namespace qz {

// Windows-1252 text as the user reads it.
QString From1252(const std::string& text);

class TextObjectGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetGrid(TextObjectGrid grid);
  const TextObjectGrid& Grid() const { return grid_; }
  void Clear() { SetGrid({}); }
  // Marks a column (from 0) as chosen or not (its heading shows the arrow).
  void SetChosen(int column, bool chosen);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TextObjectGrid grid_;
  std::vector<bool> chosen_;
};

}  // namespace qz
