#pragma once
// The build grid's model: holds no data of its own and asks the store only for the cells a
// view paints, so 100000 x 250 scrolls without a stall.
#include <QAbstractTableModel>

#include "buildgrid/build_store.h"
#include "profile/data_profile.h"

namespace qz {

class BuildGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  BuildGridModel(BuildStore& store, const DataProfile& profile, char decimal,
                 QObject* parent = nullptr);

  // Sets the grid's columns x rows (the build's bounds) and resets the view.
  void SetShape(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Tells views that the cells of columns left..right, rows top..bottom changed.
  void CellsChanged(int left, int top, int right, int bottom);
  void AllChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The heading of column c (the Name of the profile row shown at position c).
  QString Heading(int column) const;

 private:
  BuildStore& store_;
  const DataProfile& profile_;
  char decimal_;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace qz
