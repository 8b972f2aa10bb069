/*
 * TScientificFormatz edits a scientific-number rule. It has an editable Value combo filled from
 * the format set's scientific samples, a Format pattern edit, and a Test label with the value
 * rendered. These sit above the range controls from DecimalRuleDialog. A rule with a Range goes
 * through LoadBounds, and its non-empty pattern replaces the default. Every change of value or
 * pattern calls Refresh.
 */
#include "generation/forms/scientific_format_dialog.h"

#include <QGridLayout>
#include <charconv>

#include "generation/number_format.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"

namespace qz {

TScientificFormatz::TScientificFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                                       Prompter& prompter, QWidget* parent)
    : DecimalRuleDialog(formats, prompter, parent) {
  setObjectName("TScientificFormatz");
  setWindowTitle("Scientific Numbers");
  auto* grid = new QGridLayout(this);
  value_ = new QComboBox(this);
  value_->setObjectName("ValueCombo");
  value_->setEditable(true);
  // NoInsert keeps typed test values out of the sample list.
  value_->setInsertPolicy(QComboBox::NoInsert);
  for (const auto& v : formats.scientific_formats) value_->addItem(ToQt(v));
  if (value_->count() > 0) value_->setCurrentIndex(0);
  format_ = new QLineEdit(kDefaultScientificFormat, this);
  format_->setObjectName("FormatEdit");
  test_ = new QLabel(this);
  test_->setObjectName("TestLabel");
  test_->setFrameShape(QFrame::StyledPanel);
  test_->setMinimumWidth(220);
  grid->addWidget(new QLabel("Value", this), 0, 0);
  grid->addWidget(value_, 0, 1);
  grid->addWidget(new QLabel("Format", this), 1, 0);
  grid->addWidget(format_, 1, 1);
  grid->addWidget(new QLabel("Test", this), 2, 0);
  grid->addWidget(test_, 2, 1);
  BuildRuleControls(grid, 3, "Scientific Range", "Scientific Ordering From");
  SetRandomWhenUnset(true);
  if (!request.rule.range.empty()) {
    LoadBounds(request.rule);
    // The stored pattern goes back into the Format edit, so OK on a reopened rule keeps it.
    if (!request.rule.format.empty()) format_->setText(ToQt(request.rule.format));
  }
  connect(value_, &QComboBox::currentTextChanged, this, [this] { Refresh(); });
  connect(format_, &QLineEdit::textChanged, this, [this] { Refresh(); });
  Refresh();
}

std::string TScientificFormatz::CurrentFormat() const {
  return FromQt(format_->text());
}

void TScientificFormatz::Refresh() {
  // Refresh returns while test_ is still null or a load is running.
  if (loading_ || !test_) return;
  // The test value is read with the regional separator (or "."); other text shows nothing.
  std::string text = FromQt(value_->currentText().trimmed());
  // With a ',' separator, "1,5e3" becomes "1.5e3" and reads as 1500.
  for (char& c : text)
    if (c == formats_.decimal) c = '.';
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must parse, so "12abc" or an empty value shows an empty Test label.
  bool number = !text.empty() && ec == std::errc() && end == text.data() + text.size();
  test_->setText(number ? ToQt(Render(v)) : QString());
  // After the test value, the shared range controls are refreshed too.
  DecimalRuleDialog::Refresh();
}

std::optional<FormatDialogResult> RunScientificFormatDialog(QWidget* parent,
                                                            const FormatDialogRequest& request) {
  QtPrompter prompter(parent);
  // The dialog renders with ActiveFormatSet(); the prompter is reparented to it as the other
  // runners do.
  TScientificFormatz dialog(request, ActiveFormatSet(), prompter, parent);
  prompter.SetParent(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

}  // namespace qz
