#include "generation/forms/date_format_dialog.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "generation/date_format.h"
#include "generation/date_rule_edits.h"
#include "generation/forms/date_dialog_parts.h"
#include "generation/generation_error.h"
#include "platform/qt_text.h"

namespace qz {

TDateFormatz::TDateFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                           Prompter& prompter, QWidget* parent)
    : DateRangeDialog(
          formats, prompter, DatePatternsOf(formats),
          {"Range", "RandomDates", "Random Dates", "SequentialDates", "Sequential Dates"}, parent) {
  setObjectName("TDateFormatz");
  setWindowTitle("Dates");
  start_ = MakeDateEdit(this, "StartDate");
  stop_ = MakeDateEdit(this, "StopDate");
  LayOut(start_, stop_);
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
  if (!InOrder(start_->date(), stop_->date(), "Start date is greater than or equal to Stop date",
               "Stop date is less than or equal to Start date"))
    return;
  AcceptRule(format, FormatDateTime(DateEditDay(start_), format, formats_),
             FormatDateTime(DateEditDay(stop_), format, formats_));
}

}  // namespace qz
