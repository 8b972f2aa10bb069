/*
 * Builds the controls shared by the decimal rule dialogs and runs their checks. BuildRuleControls
 * places the Range and Order groups, two DecimalSpinEdits, a read-only summary and OK/Cancel into
 * the caller's grid, then connects them to RangeChosen, OrderChosen, Refresh and OkPressed.
 * LoadBounds fills these controls from a saved rule with loading_ set, so the handlers return
 * early while it runs. Refresh renders both bounds through the subclass's CurrentFormat. OkPressed
 * checks Start against Stop, stores a FormatDialogResult in result_ and accepts.
 */
#include "generation/forms/decimal_rule_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "generation/forms/decimal_spin_edit.h"
#include "generation/forms/range_order_parts.h"
#include "generation/number_format.h"
#include "generation/number_rule_width.h"
#include "platform/qt_text.h"

namespace qz {

// Trace with decimal ',': "12.5" finds '.' at index 2 and becomes "12,5"; the loop skips ','
// because it is already the separator.
std::string ReplaceForeignSeparators(std::string text, char decimal) {
  for (char foreign : {',', '.'}) {
    if (foreign == decimal) continue;
    auto at = text.find(foreign);
    if (at != std::string::npos) text[at] = decimal;
  }
  return text;
}

DecimalRuleDialog::DecimalRuleDialog(const FormatSet& formats, Prompter& prompter, QWidget* parent)
    : QDialog(parent), formats_(formats), prompter_(prompter) {}

void DecimalRuleDialog::BuildRuleControls(QGridLayout* grid, int row, const char* range_caption,
                                          const char* order_caption) {
  auto* range_box = new QGroupBox(range_caption, this);
  range_box->setObjectName("RangeGroup");
  auto* range_layout = new QVBoxLayout(range_box);
  ranges_ = new QButtonGroup(this);
  random_ = NamedRadio("Random", "RangeRandom", range_box);
  sequential_ = NamedRadio("Sequential", "RangeSequential", range_box);
  ranges_->addButton(random_);
  ranges_->addButton(sequential_);
  range_layout->addWidget(random_);
  range_layout->addWidget(sequential_);

  order_box_ = MakeOrderGroup(this, order_caption, &orders_, &low_high_, &high_low_);

  // Both edits take formats_.decimal, so they show and read the regional separator; their values
  // are set before the signals are connected, so no Refresh runs while summary_ and ok_ are still
  // unset.
  start_ = new DecimalSpinEdit(formats_.decimal, this);
  start_->setObjectName("StartEdit");
  stop_ = new DecimalSpinEdit(formats_.decimal, this);
  stop_->setObjectName("StopEdit");
  start_->setValue(0);
  stop_->setValue(100);
  summary_ = new QLineEdit(this);
  summary_->setObjectName("Summary");
  summary_->setReadOnly(true);
  QHBoxLayout* buttons = MakeOkCancelRow(this, &ok_);

  auto* groups = new QHBoxLayout;
  groups->addWidget(range_box);
  groups->addWidget(order_box_);
  grid->addLayout(groups, row, 0, 1, 2);
  auto* start_label = new QLabel("Start", this);
  auto* stop_label = new QLabel("Stop", this);
  grid->addWidget(start_label, row + 1, 0);
  grid->addWidget(start_, row + 1, 1);
  grid->addWidget(stop_label, row + 2, 0);
  grid->addWidget(stop_, row + 2, 1);
  grid->addWidget(summary_, row + 3, 0, 1, 2);
  grid->addLayout(buttons, row + 4, 0, 1, 2);

  // Connected last, because Refresh and OkPressed read ranges_, ok_ and both edits, which must all
  // exist first.
  WhenChecked(this, {random_, sequential_}, [this] { RangeChosen(); });
  WhenChecked(this, {low_high_, high_low_}, [this] { OrderChosen(); });
  connect(start_, &QDoubleSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(stop_, &QDoubleSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OkPressed(); });
}

void DecimalRuleDialog::LoadBounds(const FormatRule& rule) {
  loading_ = true;
  // Any Range other than "Rand", such as "Sequ", counts as a sequence; Order is applied only then,
  // and any Order other than "LH" checks High to Low.
  bool sequence = rule.range != "Rand";
  (sequence ? sequential_ : random_)->setChecked(true);
  order_box_->setEnabled(sequence);
  if (sequence) (rule.order == "LH" ? low_high_ : high_low_)->setChecked(true);
  // valueFromText keeps the edit's current value when the text does not parse, so an unreadable
  // Start stays at 0 and an unreadable Stop at 100.
  start_->setValue(
      start_->valueFromText(ToQt(ReplaceForeignSeparators(rule.start, formats_.decimal))));
  stop_->setValue(
      stop_->valueFromText(ToQt(ReplaceForeignSeparators(rule.stop, formats_.decimal))));
  loading_ = false;
}

std::string DecimalRuleDialog::Render(double value) const {
  return FormatNumber(value, CurrentFormat(), formats_);
}

void DecimalRuleDialog::SetRandomWhenUnset(bool on) {
  random_when_unset_ = on;
}

void DecimalRuleDialog::RangeChosen() {
  if (loading_) return;
  ShowRangeChoice(random_->isChecked(), order_box_, orders_, low_high_);
  Refresh();
}

void DecimalRuleDialog::OrderChosen() {
  if (loading_) return;
  double a = start_->value(), b = stop_->value();
  // Swaps bounds that contradict the chosen direction: Low to High with Start 10 and Stop 2
  // becomes Start 2, Stop 10.
  if ((low_high_->isChecked() && a > b) || (high_low_->isChecked() && a < b)) {
    loading_ = true;  // one refresh after both moved
    start_->setValue(b);
    stop_->setValue(a);
    loading_ = false;
  }
  Refresh();
}

void DecimalRuleDialog::Refresh() {
  // The summary_ check covers calls made before BuildRuleControls has created the controls.
  if (loading_ || !summary_) return;
  summary_->setText(ToQt(Render(start_->value()) + " To " + Render(stop_->value())));
  MarkNegative(start_, start_->value() < 0);
  // Only equal bounds or a missing Range choice disable OK; the direction of the bounds is checked
  // in OkPressed.
  ok_->setEnabled(stop_->value() != start_->value() && ranges_->checkedButton() != nullptr);
}

void DecimalRuleDialog::OkPressed() {
  // With no Range chosen, OK does nothing unless SetRandomWhenUnset(true) was called, in which
  // case Random is checked and the rule is saved as random.
  if (!ranges_->checkedButton()) {
    if (!random_when_unset_) return;
    random_->setChecked(true);
  }
  double a = start_->value(), b = stop_->value();
  // The shortest decimal texts, with the regional separator, serve both as the warning text and as
  // the saved Start and Stop.
  std::string start = ShortestDecimal(a, formats_.decimal);
  std::string stop = ShortestDecimal(b, formats_.decimal);
  bool descending = sequential_->isChecked() && high_low_->isChecked();
  // Only Sequential with High to Low needs Stop below Start; every other case, Random included,
  // needs Stop above Start, so Random with 5 and 5 warns and Sequential High to Low with 10 and 3
  // passes.
  if (descending ? b >= a : !(b > a)) {
    prompter_.Beep();
    prompter_.Warn(start +
                   (descending ? " is less than or equal to " : " is greater than or equal to ") +
                   stop);
    return;
  }
  FormatDialogResult r;
  bool random = random_->isChecked();
  r.rule.format = CurrentFormat();
  r.rule.range = random ? "Rand" : "Sequ";
  r.rule.start = start;
  r.rule.stop = stop;
  // Random rules store an empty Order.
  r.rule.order = random ? "" : (descending ? "HL" : "LH");
  // Wide enough for the longest value, so fixed-width output keeps every value whole.
  r.width = std::to_string(LongestNumberText(r.rule.format, a, b, formats_));
  result_ = r;
  accept();
}

}  // namespace qz
