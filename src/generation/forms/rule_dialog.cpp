/*
 * RuleDialog builds the frame the format dialogs share. The constructor sets the caption and
 * object name on a vertical layout, subclasses add radio groups and spin edits with AddChoices and
 * AddSpin, and FinishLayout then appends the summary and the OK/Cancel buttons. OK runs the
 * subclass's Build, and only a result it returns is stored and closes the dialog. RangeOrderDialog
 * lays the Range and Order groups on the left and the Start/Stop spins with their labels on the
 * right. Every control change reaches the subclass's Refresh through Changed unless loading_ is
 * set.
 */
#include "generation/forms/rule_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "generation/forms/decimal_spin_edit.h"

namespace qz {

RuleDialog::RuleDialog(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent,
                       const char* caption, const char* object_name)
    : QDialog(parent), request_(request), prompter_(prompter), layout_(new QVBoxLayout(this)) {
  setWindowTitle(caption);
  setObjectName(object_name);
}

void RuleDialog::accept() {
  // When Build returns nullopt it has already shown its refusal, so the dialog stays open and
  // result_ keeps whatever it held before.
  std::optional<FormatDialogResult> result = Build();
  if (!result) return;
  result_ = std::move(result);
  QDialog::accept();
}

QButtonGroup* RuleDialog::AddChoices(QBoxLayout* into, const QString& title, const char* box_name,
                                     const QStringList& captions, const QStringList& names) {
  auto* box = new QGroupBox(title, this);
  box->setObjectName(box_name);
  auto* box_layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  // captions and names are read by the same index, so names needs at least as many entries as
  // captions; each button's id is its index, which is what kRandom, kSequential, kLowHigh and
  // kHighLow rely on.
  for (int i = 0; i < captions.size(); ++i) {
    auto* radio = new QRadioButton(captions[i], box);
    radio->setObjectName(names[i]);
    group->addButton(radio, i);
    box_layout->addWidget(radio);
  }
  into->addWidget(box);
  return group;
}

QDoubleSpinBox* RuleDialog::AddSpin(QBoxLayout* into, const QString& caption, const char* name,
                                    double min, double max, double value, int decimals, double step,
                                    char decimal) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(caption, this);
  QDoubleSpinBox* spin;
  // A nonzero separator picks DecimalSpinEdit and the decimals argument is not applied to it.
  if (decimal) {
    spin = new DecimalSpinEdit(decimal, this);
  } else {
    spin = new QDoubleSpinBox(this);
    spin->setDecimals(decimals);
  }
  spin->setObjectName(name);
  // The range is set before the value so that setValue clamps against the final limits and not
  // against the spin's default range.
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setValue(value);
  spin->setMinimumWidth(140);
  label->setBuddy(spin);
  row->addWidget(label);
  row->addWidget(spin, 1);
  into->addLayout(row);
  return spin;
}

void RuleDialog::FinishLayout(bool with_summary) {
  if (with_summary) {
    summary_ = new QLineEdit(this);
    summary_->setObjectName("Summary");
    summary_->setReadOnly(true);
    layout_->addWidget(summary_);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName("OkButton");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
  // OK goes through the overridden accept, so Build validates before the dialog can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &RuleDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &RuleDialog::reject);
  layout_->addWidget(buttons);
}

void RuleDialog::ClearChoice(QButtonGroup* group) {
  // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted for
  // the loop and restored afterwards, leaving checkedId() at -1.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

RangeOrderDialog::RangeOrderDialog(const FormatDialogRequest& request, Prompter& prompter,
                                   QWidget* parent, const char* caption, const char* object_name,
                                   const RangeOrderSetup& setup)
    : RuleDialog(request, prompter, parent, caption, object_name) {
  auto* top = new QHBoxLayout;
  layout_->addLayout(top);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  range_ = AddChoices(left, setup.range_title, "RangeBox", {"Random", "Sequential"},
                      {"RandomRadio", "SequentialRadio"});
  order_ = AddChoices(left, setup.order_title, "OrderBox", {"Low to High", "High to Low"},
                      {"LowHighRadio", "HighLowRadio"});
  auto* values = new QVBoxLayout;
  top->addLayout(values);
  start_ = AddSpin(values, "Start", "StartSpin", setup.start_min, setup.start_max,
                   setup.start_value, setup.decimals, setup.step, setup.decimal);
  start_text_ = new QLabel(this);
  start_text_->setObjectName("StartText");
  values->addWidget(start_text_);
  stop_ = AddSpin(values, "Stop", "StopSpin", setup.stop_min, setup.stop_max, setup.stop_value,
                  setup.decimals, setup.step, setup.decimal);
  stop_text_ = new QLabel(this);
  stop_text_->setObjectName("StopText");
  values->addWidget(stop_text_);
  values->addStretch();
  // The ordering box (the parent of its first button) starts disabled because no range is chosen
  // yet; RangeChosen or a "Sequ" rule enables it.
  order_->buttons().front()->parentWidget()->setEnabled(false);
  connect(range_, &QButtonGroup::idClicked, this, [this] { RangeChosen(); });
  connect(order_, &QButtonGroup::idClicked, this, [this] { OrderChosen(); });
  connect(start_, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
  connect(stop_, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
}

std::string RangeOrderDialog::OrderCell() const {
  if (IsRandom()) return "";
  return IsHighLow() ? "HL" : "LH";
}

void RangeOrderDialog::LoadChoices(const FormatRule& rule) {
  // A Range other than "Rand" or "Sequ" leaves both groups unchecked; the ordering is only set
  // together with Sequential.
  if (rule.range == "Rand") range_->button(kRandom)->setChecked(true);
  if (rule.range == "Sequ") {
    range_->button(kSequential)->setChecked(true);
    order_->button(rule.order == "HL" ? kHighLow : kLowHigh)->setChecked(true);
    order_->buttons().front()->parentWidget()->setEnabled(true);
  }
}

void RangeOrderDialog::LoadRule(const FormatRule& rule, std::optional<double> start,
                                std::optional<double> stop) {
  // setChecked does not emit idClicked, so loading never runs RangeChosen or OrderChosen and never
  // swaps Start and Stop; loading_ only mutes the valueChanged refreshes.
  loading_ = true;
  if (start) start_->setValue(*start);
  if (stop) stop_->setValue(*stop);
  LoadChoices(rule);
  loading_ = false;
}

bool RangeOrderDialog::InOrder(double a, double b, const std::string& rising_refusal,
                               const std::string& falling_refusal) {
  // With Low to High, or no ordering chosen as under Random, a must be strictly below b; with High
  // to Low strictly above. Equal values fail either way, e.g. a=5, b=5 under Low to High gives the
  // rising refusal.
  if (!IsHighLow() && a >= b) {
    prompter_.Warn(rising_refusal);
    return false;
  }
  if (IsHighLow() && b >= a) {
    prompter_.Warn(falling_refusal);
    return false;
  }
  return true;
}

bool RangeOrderDialog::BoundsInOrder(double a, double b, const std::string& a_text,
                                     const std::string& b_text) {
  // For a_text "Start" and b_text "Stop" a failed rising check warns "Start is greater than or
  // equal to Stop".
  return InOrder(a, b, a_text + " is greater than or equal to " + b_text,
                 a_text + " is less than or equal to " + b_text);
}

void RangeOrderDialog::RangeChosen() {
  QWidget* order_box = order_->buttons().front()->parentWidget();
  if (IsRandom()) {
    ClearChoice(order_);
    order_box->setEnabled(false);
  } else {
    order_box->setEnabled(true);
    // Sequential with no ordering yet picks Low to High and runs OrderChosen, which ends in
    // Changed itself; returning avoids a second refresh.
    if (order_->checkedId() < 0) {
      order_->button(kLowHigh)->setChecked(true);
      OrderChosen();
      return;
    }
  }
  Changed();
}

void RangeOrderDialog::OrderChosen() {
  double a = start_->value(), b = stop_->value();
  // A swap is needed only when the values break the ordering: Low to High with Start 10 and Stop 3
  // becomes 3 and 10. Equal values are left alone.
  bool swap = IsHighLow() ? a < b : a > b;
  if (swap) {
    // Both spins must accept the other's value; widen each to the union of the limits.
    double lo = std::min(start_->minimum(), stop_->minimum());
    double hi = std::max(start_->maximum(), stop_->maximum());
    double s_min = start_->minimum(), s_max = start_->maximum();
    double t_min = stop_->minimum(), t_max = stop_->maximum();
    // loading_ is raised so the two setValue calls do not refresh on half-swapped values; the
    // earlier value is put back so a load in progress stays muted. Restoring each spin's own
    // limits clamps a swapped value that lies outside them.
    bool was = loading_;
    loading_ = true;
    start_->setRange(lo, hi);
    stop_->setRange(lo, hi);
    start_->setValue(b);
    stop_->setValue(a);
    start_->setRange(s_min, s_max);
    stop_->setRange(t_min, t_max);
    loading_ = was;
  }
  Changed();
}

}  // namespace qz
