#include "generation/forms/date_format_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "generation/date_format.h"
#include "generation/date_rule_edits.h"
#include "generation/generation_error.h"
#include "generation/forms/date_dialog_parts.h"
#include "platform/qt_text.h"

namespace qz {

TDateFormatz::TDateFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                           Prompter& prompter, QWidget* parent)
    : QDialog(parent), formats_(formats), prompter_(prompter) {
  setObjectName("TDateFormatz");
  setWindowTitle("Dates");
  format_list_ = MakePatternList(this, DatePatternsOf(formats));

  auto* range = new QGroupBox("Range", this);
  range->setObjectName("RangeGroup");
  random_ = MakeRadio(range, "RandomDates", "Random Dates");
  sequential_ = MakeRadio(range, "SequentialDates", "Sequential Dates");
  auto* range_layout = new QVBoxLayout(range);
  range_layout->addWidget(random_);
  range_layout->addWidget(sequential_);

  start_ = MakeDateEdit(this, "StartDate");
  stop_ = MakeDateEdit(this, "StopDate");

  ordering_ = new QGroupBox("Date Ordering From", this);
  ordering_->setObjectName("OrderingGroup");
  low_high_ = MakeRadio(ordering_, "LowToHigh", "Low to High");
  high_low_ = MakeRadio(ordering_, "HighToLow", "High to Low");
  auto* ordering_layout = new QVBoxLayout(ordering_);
  ordering_layout->addWidget(low_high_);
  ordering_layout->addWidget(high_low_);

  auto* buttons = MakeOkCancel(this, &ok_);
  auto* fields = new QFormLayout;
  fields->addRow("Format", format_list_);
  fields->addRow("Start", start_);
  fields->addRow("Stop", stop_);
  auto* groups = new QHBoxLayout;
  groups->addWidget(range);
  groups->addWidget(ordering_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(groups);
  layout->addWidget(buttons);

  connect(format_list_, &QComboBox::currentIndexChanged, this, [this] { ApplyFormat(); });
  connect(random_, &QRadioButton::toggled, this, [this] {
    ordering_->setEnabled(sequential_->isChecked());
    UpdateOk();
  });
  connect(low_high_, &QRadioButton::toggled, this, [this] { SwapForOrdering(); });
  connect(high_low_, &QRadioButton::toggled, this, [this] { SwapForOrdering(); });
  connect(start_, &QDateEdit::dateChanged, this, [this] { UpdateOk(); });
  connect(stop_, &QDateEdit::dateChanged, this, [this] { UpdateOk(); });

  // Defaults: Random from today to a month ahead.
  CivilDate today = DecodeDate(SplitDateTime(NowValue(DateFacts())).day);
  start_->setDate(QDate(today.year, today.month, today.day));
  stop_->setDate(start_->date().addDays(30));
  random_->setChecked(true);
  low_high_->setChecked(true);
  Restore(request);
  ordering_->setEnabled(sequential_->isChecked());
  ApplyFormat();
  loading_ = false;
  UpdateOk();
}

std::string TDateFormatz::Format() const { return FromQt(format_list_->currentText()); }

void TDateFormatz::Restore(const FormatDialogRequest& request) {
  FormatRule rule = request.rule;
  if (rule.format.empty() || rule.start.empty()) return;
  RepairSeparator(rule.format, rule.start, rule.stop, formats_.date_separator, false);
  SelectPattern(format_list_, rule.format);
  try {
    SetDateEditDay(start_, ReadRuleDate(rule.start, rule.format, formats_));
    SetDateEditDay(stop_, ReadRuleDate(rule.stop, rule.format, formats_));
  } catch (const GenerationError&) {
    // Unreadable dates keep the defaults; the rule's other cells still show.
  }
  (rule.range == "Rand" ? random_ : sequential_)->setChecked(true);
  (rule.order == "LH" ? low_high_ : high_low_)->setChecked(true);
}

void TDateFormatz::ApplyFormat() {
  QString qt_format = ToQt(QtDisplayFormatOf(Format(), formats_));
  start_->setDisplayFormat(qt_format);
  stop_->setDisplayFormat(qt_format);
}

void TDateFormatz::SwapForOrdering() {
  if (loading_) return;
  bool ascending = low_high_->isChecked();
  if ((ascending && start_->date() > stop_->date()) ||
      (!ascending && start_->date() < stop_->date())) {
    QDate start = start_->date();
    start_->setDate(stop_->date());
    stop_->setDate(start);
  }
}

void TDateFormatz::UpdateOk() {
  ok_->setEnabled(start_->date() != stop_->date() &&
                  (random_->isChecked() || sequential_->isChecked()));
}

void TDateFormatz::accept() {
  std::string format = Format();
  SetActiveDateOrder(DateOrderOfFormat(format));
  bool ascending = random_->isChecked() || low_high_->isChecked();
  QDate start = start_->date(), stop = stop_->date();
  if (ascending && !(stop > start)) {
    prompter_.Warn("Start date is greater than or equal to Stop date");
    return;
  }
  if (!ascending && stop >= start) {
    prompter_.Warn("Stop date is less than or equal to Start date");
    return;
  }
  FormatDialogResult r;
  r.rule.format = format;
  r.rule.range = random_->isChecked() ? "Rand" : "Sequ";
  r.rule.start = FormatDateTime(DateEditDay(start_), format, formats_);
  r.rule.stop = FormatDateTime(DateEditDay(stop_), format, formats_);
  r.rule.order = random_->isChecked() ? "" : (low_high_->isChecked() ? "LH" : "HL");
  r.width = std::to_string(format.size());
  result_ = std::move(r);
  QDialog::accept();
}

}  // namespace qz
