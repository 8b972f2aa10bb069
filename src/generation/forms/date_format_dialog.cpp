/*
 * Implements the Dates rule dialog on top of DateRangeDialog, with RuleDateEdit editors for Start
 * and Stop that hold whole days. The constructor sets the defaults, Restore then overwrites them
 * from the stored rule, and the pattern is pushed to both editors. loading_ stays true until then,
 * so SwapForOrdering ignores the radio toggles that setup causes. OK commits any typed text,
 * checks the order and writes both days formatted with the chosen pattern.
 */
#include "generation/forms/date_format_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "generation/date_format.h"
#include "generation/date_rule_edits.h"
#include "generation/forms/date_dialog_parts.h"
#include "generation/forms/rule_date_edit.h"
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
  start_ = new RuleDateEdit(formats_, prompter_, this);
  start_->setObjectName("StartDate");
  stop_ = new RuleDateEdit(formats_, prompter_, this);
  stop_->setObjectName("StopDate");
  LayOut(start_, stop_);
  connect(start_, &RuleDateEdit::dateChanged, this, [this] { UpdateOk(); });
  connect(stop_, &RuleDateEdit::dateChanged, this, [this] { UpdateOk(); });

  // Defaults: Random from today to a month ahead.
  DateTimeValue today = static_cast<DateTimeValue>(SplitDateTime(NowValue(DateFacts())).day);
  start_->SetDay(today);
  stop_->SetDay(today + 30);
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
  // A rule without a format or a start counts as new, and the defaults stay.
  if (rule.format.empty() || rule.start.empty()) return;
  // rule is a copy of the request's rule. SelectPattern and both date reads below use its format,
  // start and stop as they stand after this call.
  RepairSeparatorToOffered(rule.format, rule.start, rule.stop, formats_.date_separator, false,
                           DatePatternsOf(formats_));
  SelectPattern(format_list_, rule.format);
  try {
    start_->SetDay(static_cast<DateTimeValue>(
        SplitDateTime(ReadRuleDate(rule.start, rule.format, SessionDateOrder(), formats_)).day));
    stop_->SetDay(static_cast<DateTimeValue>(
        SplitDateTime(ReadRuleDate(rule.stop, rule.format, SessionDateOrder(), formats_)).day));
  } catch (const GenerationError&) {
    // Unreadable dates keep the defaults; the rule's other cells still show.
  }
  (rule.range == "Rand" ? random_ : sequential_)->setChecked(true);
  (rule.order == "LH" ? low_high_ : high_low_)->setChecked(true);
}

void TDateFormatz::ApplyFormat() {
  start_->SetPattern(Format());
  stop_->SetPattern(Format());
}

void TDateFormatz::SwapForOrdering() {
  if (loading_) return;
  bool ascending = low_high_->isChecked();
  // A swap happens only when the days run against the checked direction; equal days are left as
  // they are.
  if ((ascending && start_->Day() > stop_->Day()) || (!ascending && start_->Day() < stop_->Day())) {
    DateTimeValue start = start_->Day();
    start_->SetDay(stop_->Day());
    stop_->SetDay(start);
  }
}

void TDateFormatz::UpdateOk() {
  // OK needs two different days; the Random/Sequential test matters only while neither is checked.
  ok_->setEnabled(start_->Day() != stop_->Day() &&
                  (random_->isChecked() || sequential_->isChecked()));
}

void TDateFormatz::accept() {
  // Typing not yet read (OK pressed with Enter) is read first; a date that does not read
  // keeps the dialog open.
  if (!start_->Commit() || !stop_->Commit()) return;
  std::string format = Format();
  // The session date order follows the chosen pattern from here on, even if InOrder below refuses.
  SessionDateOrder() = DateOrderOfFormat(format);
  if (!InOrder(start_->Day(), stop_->Day(), "Start date is greater than or equal to Stop date",
               "Stop date is less than or equal to Start date"))
    return;
  AcceptRule(format, FormatDateTime(start_->Day(), format, formats_),
             FormatDateTime(stop_->Day(), format, formats_));
}

}  // namespace qz
