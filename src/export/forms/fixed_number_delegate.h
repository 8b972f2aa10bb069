#pragma once
// The Start and Width cells of the fixed-width tables take whole numbers only: other text
// would count as 0, and a huge width would pad every line to gigabytes.
#include <QStyledItemDelegate>

class QTableWidget;

namespace qz {

inline constexpr int kMaxFixedPosition = 65535;

class FixedNumberDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // A number out of range or an emptied cell keeps the number the cell had.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};

// Puts the delegate on the table's Start (1) and Width (2) columns.
void UseFixedNumberCells(QTableWidget* table);

}  // namespace qz
