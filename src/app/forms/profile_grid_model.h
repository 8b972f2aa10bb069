#pragma once
// The profile grid's model: one table row per display position, the ten profile columns
// (the Id column is hidden by the view) and then the row's Null % and Unique. Reads and writes
// the DataProfile directly.
#include <QAbstractTableModel>
#include <QSet>

#include "profile/completeness.h"
#include "profile/data_profile.h"

namespace qz {

class ProfileGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The columns after the ten cells: "Null %" (0..100) and "Unique" (a check box).
  static constexpr int kNullPercentColumn = kProfileColumns;
  static constexpr int kUniqueColumn = kProfileColumns + 1;
  static constexpr int kGridColumns = kProfileColumns + 2;

  explicit ProfileGridModel(DataProfile& profile, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The data row shown at a model row.
  int DataRowOf(int model_row) const { return profile_.DataRowAt(model_row + 1); }
  // Call after the profile changed outside the model.
  void Reload();
  // Red marks of the completeness check (cleared by the format and width dialogs).
  void SetMarked(int data_row, Col col, bool marked);
  bool IsMarked(int data_row, Col col) const;
  void ClearMarks();
  // Range, Start, Stop and Order (and typing in Format) are editable only while unlocked.
  void SetUnlocked(bool unlocked);
  bool Unlocked() const { return unlocked_; }
  // The decimal character used to read negative Start and Stop cells.
  void SetDecimal(char decimal) { decimal_ = decimal; }

 Q_SIGNALS:
  void ProfileEdited();
  // The user picked a type from a row's drop-down (not yet stored).
  void TypeChosen(int data_row, const QString& type);

 private:
  DataProfile& profile_;
  CellMarks& marks_;  // the completeness check writes them, the dialogs clear them
  bool unlocked_ = false;
  char decimal_ = '.';

  QVariant AttributeData(int data_row, int column, int role) const;
  bool SetAttributeData(const QModelIndex& index, const QVariant& value, int role);
};

}  // namespace qz
