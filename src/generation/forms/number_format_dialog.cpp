/*
 * Builds the "Numbers" dialog: an editable combo filled from the format set's number patterns sits
 * above the shared range and ordering controls, and each text change in the combo refreshes them.
 * RunNumberFormatDialog shows the dialog modally and returns its result only when it is accepted.
 */
#include "generation/forms/number_format_dialog.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"

namespace qz {

TNumberFormatz::TNumberFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                               Prompter& prompter, QWidget* parent)
    : DecimalRuleDialog(formats, prompter, parent) {
  setObjectName("TNumberFormatz");
  setWindowTitle("Numbers");
  auto* grid = new QGridLayout(this);
  format_ = new QComboBox(this);
  format_->setObjectName("FormatCombo");
  format_->setEditable(true);
  // NoInsert keeps a typed pattern out of the list; CurrentFormat reads it straight from the edit
  // text.
  format_->setInsertPolicy(QComboBox::NoInsert);
  format_->setMinimumWidth(220);
  for (const auto& f : formats.number_formats) format_->addItem(ToQt(f));
  if (format_->count() > 0) format_->setCurrentIndex(0);
  grid->addWidget(new QLabel("Format", this), 0, 0);
  grid->addWidget(format_, 0, 1);
  BuildRuleControls(grid, 1, "Number Range", "Number Ordering From");
  // An empty range marks a new rule, which keeps the first listed pattern and the default bounds.
  if (!request.rule.range.empty()) {
    LoadBounds(request.rule);
    format_->setCurrentText(ToQt(request.rule.format));
  }
  connect(format_, &QComboBox::currentTextChanged, this, [this] { Refresh(); });
  Refresh();
}

std::string TNumberFormatz::CurrentFormat() const {
  return FromQt(format_->currentText());
}

std::optional<FormatDialogResult> RunNumberFormatDialog(QWidget* parent,
                                                        const FormatDialogRequest& request) {
  QtPrompter prompter(parent);
  TNumberFormatz dialog(request, ActiveFormatSet(), prompter, parent);
  // The prompter is made before the dialog exists, so it is pointed at the dialog afterwards.
  prompter.SetParent(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

}  // namespace qz
