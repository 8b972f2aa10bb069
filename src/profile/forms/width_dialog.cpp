/*
 * Shows a modal "Set Width of" dialog with the row's name shown read-only and a spin box for the
 * width. RunWidthDialog presets the spin box to start and returns its value on OK, or nullopt on
 * Cancel.
 */
#include "profile/forms/width_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt_text.h"

namespace qz {

TWidthForm::TWidthForm(const std::string& name, int start, QWidget* parent) : QDialog(parent) {
  setObjectName("TWidthForm");
  setWindowTitle("Set Width of");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* name_edit = new QLineEdit(ToQt(name), this);
  name_edit->setObjectName("NameEdit");
  name_edit->setReadOnly(true);
  form->addRow("Name", name_edit);
  width_ = new QSpinBox(this);
  width_->setObjectName("WidthSpin");
  // The spin box keeps its value within 0..255, so a start outside that range is clamped to the
  // nearer end.
  width_->setRange(0, 255);
  width_->setValue(start);
  form->addRow("Select width", width_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("O&K");
  buttons->button(QDialogButtonBox::Cancel)->setText("&Cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Focusing and selecting the spin box text lets a typed number replace the preset at once.
  width_->setFocus();
  width_->selectAll();
}

int TWidthForm::Width() const {
  return width_->value();
}

std::optional<int> RunWidthDialog(QWidget* parent, const std::string& name, int start) {
  TWidthForm dialog(name, start, parent);
  // The width is read after exec returns and before the stack dialog is destroyed.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Width();
}

}  // namespace qz
