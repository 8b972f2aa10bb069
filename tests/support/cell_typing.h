#pragma once
// Typing into a table cell through the cell's own editor, as a user does: the delegate makes
// the editor, the keys go in, and the delegate decides what reaches the cell.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>

namespace qz::test {

// The cell's text after typing; the cell's editor must be a line edit.
inline std::string TypeIntoCell(QTableWidget* table, int row, int column, const char* typed) {
  const QModelIndex index = table->model()->index(row, column);
  QAbstractItemDelegate* delegate = table->itemDelegateForIndex(index);
  std::unique_ptr<QWidget> editor(
      delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
  auto* edit = qobject_cast<QLineEdit*>(editor.get());
  EXPECT_NE(edit, nullptr) << "the cell's editor is no line edit";
  if (!edit) return {};
  QTest::keyClicks(edit, typed);
  delegate->setModelData(edit, table->model(), index);
  return table->item(row, column)->text().toStdString();
}

}  // namespace qz::test
