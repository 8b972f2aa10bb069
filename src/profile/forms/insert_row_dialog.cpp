/*
 * Shows a modal "Insert Row" dialog that offers two exclusive radio buttons in one group box, plus
 * OK and Cancel. RunInsertRowDialog builds the dialog on the stack and runs it. It maps the
 * checked button to an InsertChoice on OK, and returns nullopt on Cancel or when the dialog is
 * closed.
 */
#include "profile/forms/insert_row_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qz {

TInsertRowForm::TInsertRowForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TInsertRowForm");
  setWindowTitle("Insert Row");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Insert", this);
  group->setObjectName("InsertGroup");
  auto* inner = new QVBoxLayout(group);
  at_end_ = new QRadioButton("Row at End", group);
  at_end_->setObjectName("RowAtEnd");
  // "Row at End" is checked at the start, so accepting without a click yields RowAtEnd. Radio
  // buttons that share a parent are mutually exclusive, so exactly one stays checked.
  at_end_->setChecked(true);
  overwrite_ = new QRadioButton("Overwrite this Row", group);
  overwrite_->setObjectName("OverwriteRow");
  inner->addWidget(at_end_);
  inner->addWidget(overwrite_);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  auto* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

InsertChoice TInsertRowForm::Choice() const {
  // Only the overwrite button is tested; any other state reads as RowAtEnd.
  return overwrite_->isChecked() ? InsertChoice::OverwriteRow : InsertChoice::RowAtEnd;
}

std::optional<InsertChoice> RunInsertRowDialog(QWidget* parent) {
  TInsertRowForm dialog(parent);
  // Choice is read after exec returns and before the stack dialog is destroyed.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace qz
