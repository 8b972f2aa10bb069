/*
 * A modal dialog that offers six fixed separator choices as radio buttons, plus a text box for
 * "Other". Button ids follow the order of kChoices, so Value maps the checked id straight back to
 * its table row. Tab starts checked, and OK stays disabled while Other is checked with an empty
 * box.
 */
#include "bulkcopy/forms/separator_form.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt_text.h"

namespace qz {

namespace {
// The choices and the values they give, in the dialog's order.
struct SeparatorChoice {
  const char* caption;
  const char* object;
  const char* value;
};
// Ids 0 to 5 follow this order, and the constructor's 4 (Tab) and 5 (Other) depend on it. The
// Backslash value is two backslash characters; Other's null value means the typed text is used
// instead.
constexpr SeparatorChoice kChoices[] = {{"Backslash", "Backslash", "\\\\"},
                                        {"Comma", "Comma", ","},
                                        {"Null terminator", "NullTerminator", "0"},
                                        {"Semicolon", "Semicolon", ";"},
                                        {"Tab (Default)", "Tab", "t"},
                                        {"Other", "Other", nullptr}};
}  // namespace

TSeparatorForm::TSeparatorForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TSeparatorForm");
  setWindowTitle("Set Field Separator");
  auto* layout = new QVBoxLayout(this);
  choices_ = new QButtonGroup(this);
  int id = 0;
  for (const auto& c : kChoices) {
    auto* radio = new QRadioButton(c.caption, this);
    radio->setObjectName(c.object);
    choices_->addButton(radio, id++);
    layout->addWidget(radio);
  }
  other_ = new QLineEdit(this);
  other_->setObjectName("OtherText");
  other_->setEnabled(false);
  layout->addWidget(other_);
  // Checked before the signals are connected, so Tab starts checked without firing any handler,
  // and the Other box stays disabled.
  choices_->button(4)->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName("OkButton");
  // "Other" with nothing typed would hand the loader an empty separator.
  auto update_ok = [this, ok] {
    ok->setEnabled(choices_->checkedId() != 5 || !other_->text().isEmpty());
  };
  // idToggled fires when a button turns off as well as on, so leaving Other disables the box
  // again.
  connect(choices_, &QButtonGroup::idToggled, this, [this, update_ok](int id, bool on) {
    if (id == 5) other_->setEnabled(on);
    update_ok();
  });
  connect(other_, &QLineEdit::textChanged, this, update_ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::string TSeparatorForm::Value() const {
  const int id = choices_->checkedId();
  // With no button checked, the result is the tab code, which is the dialog's default.
  if (id < 0) return "t";
  return kChoices[id].value ? kChoices[id].value : FromQt(other_->text());
}

std::optional<std::string> AskFieldSeparator(QWidget* parent) {
  TSeparatorForm form(parent);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.Value();
}

}  // namespace qz
