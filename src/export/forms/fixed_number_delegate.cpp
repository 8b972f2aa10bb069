/*
 * Gives a table's number columns a line-edit editor restricted to whole numbers from 0 to
 * kMaxFixedPosition. setModelData stores the text only when the validator accepts it.
 * UseFixedNumberCells installs one delegate per column, parented to the table.
 */
#include "export/forms/fixed_number_delegate.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QTableWidget>

namespace qz {

QWidget* FixedNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
  auto* edit = new QLineEdit(parent);
  edit->setValidator(new QIntValidator(0, kMaxFixedPosition, edit));
  return edit;
}

void FixedNumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  auto* edit = static_cast<QLineEdit*>(editor);
  if (edit->hasAcceptableInput()) model->setData(index, edit->text());
}

void UseFixedNumberCells(QTableWidget* table) {
  for (int c : {1, 2}) table->setItemDelegateForColumn(c, new FixedNumberDelegate(table));
}

}  // namespace qz
